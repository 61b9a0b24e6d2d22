// Resource, command, control and string numbers of the installer, shared by
// the code and the resources.
#pragma once

#include "framework/afxres.h"

// The document template's resources: menu, accelerators, icon and document
// string. The icon is the one the pages show too.
constexpr UINT IDR_MAINFRAME = 2;

// Dialog templates.
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_INCOMPLETE = 200;
constexpr UINT IDD_DIRECTORY = 300;
constexpr UINT IDD_WELCOME = 301;
constexpr UINT IDD_SUCCESS = 700;
constexpr UINT IDD_SHARED_FILE = 7302;
constexpr UINT IDD_CONFIRM = 7304;
constexpr UINT IDD_INSTALL_ERROR = 7305;

// Commands.
constexpr UINT ID_RUN_SETUP = 101;

// Controls of the pages.
constexpr int IDC_PAGE_TEXT = 103;
constexpr int IDC_INCOMPLETE_TEXT = 104;
constexpr int IDC_INCOMPLETE_ICON = 201;
constexpr int IDC_PAGE_ICON = 202;
constexpr int IDC_DIRECTORY = 427;
constexpr int IDC_FILE_NAME = 1003;
constexpr int IDC_DIRECTORY_NAME = 1007;
constexpr int IDC_DONT_UPDATE = 1008;
constexpr int IDC_COPY_ANYWAY = 1008;
constexpr int IDC_ERROR_TEXT = 1009;

// Explanations of a file that the version services refused.
constexpr UINT IDS_VIF_MISMATCH = 61204;
constexpr UINT IDS_VIF_SRCOLD = 61205;
constexpr UINT IDS_VIF_DIFFLANG = 61206;
constexpr UINT IDS_VIF_DIFFCODEPG = 61207;
constexpr UINT IDS_VIF_DIFFTYPE = 61208;
constexpr UINT IDS_VIF_WRITEPROT = 61209;
constexpr UINT IDS_VIF_FILEINUSE = 61210;
constexpr UINT IDS_VIF_OUTOFSPACE = 61211;
constexpr UINT IDS_VIF_ACCESSVIOLATION = 61212;
constexpr UINT IDS_VIF_CANNOTCREATE = 61213;
constexpr UINT IDS_VIF_CANNOTDELETE = 61214;
constexpr UINT IDS_VIF_CANNOTRENAME = 61215;
constexpr UINT IDS_VIF_OUTOFMEMORY = 61216;
constexpr UINT IDS_VIF_CANNOTREADSRC = 61217;
constexpr UINT IDS_VIF_CANNOTREADDST = 61218;
constexpr UINT IDS_VIF_BUFFTOOSMALL = 61219;
constexpr UINT IDS_VIF_SHARINGVIOLATION = 61222;

// The installer's other messages.
constexpr UINT IDS_NO_SOURCE_DIRECTORY = 61220;
constexpr UINT IDS_PROGRAM_GROUP_FAILED = 61221;
constexpr UINT IDS_DESTINATION_DIRECTORY = 61223;
