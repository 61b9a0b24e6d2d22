// Resource, command, control and string numbers of the player, shared by
// the code and the resources.
#pragma once

#include "framework/afxres.h"

// The main frame's resources: menu, accelerators, icon, document string and
// the form view's template.
constexpr UINT IDR_MAINFRAME = 2;
constexpr UINT IDI_UMBRELLA = 3;
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_OMBRELO_FORM = IDR_MAINFRAME;
constexpr UINT IDD_SEARCH = 1536;

// Commands.
constexpr UINT ID_PLAYLIST_SEARCH = 32768;

// Status bar pane of the current file's length.
constexpr UINT ID_INDICATOR_TIME = 59143;

// Controls of the form.
constexpr int IDC_NEXT = 101;
constexpr int IDC_PLAY_SELECTION = 102;
constexpr int IDC_PREVIOUS = 104;
constexpr int IDC_PLAYLIST = 105;
constexpr int IDC_STOP = 106;
constexpr int IDC_DURATION = 107;
constexpr int IDC_DURATION_LABEL = 108;
constexpr int IDC_ENTIRE_FILE = 111;
constexpr int IDC_PARTIAL = 112;
constexpr int IDC_PLAY_FILE = 113;
constexpr int IDC_PLAY_DURATION_GROUP = 114;
constexpr int IDC_SELECT_ALL = 115;

// Control of the search dialog.
constexpr int IDC_SEARCH_SUBDIRS = 232;

// The player's own messages.
constexpr UINT IDS_KSERR_NO_ERROR_TEXT = 61204;
constexpr UINT IDS_KSERR_INTERNAL = 61205;
constexpr UINT IDS_KSERR_MCI_ERROR = 61206;
constexpr UINT IDS_KSERR_EMPTY_PLAYLIST = 61207;
constexpr UINT IDS_KSERR_NOTIFY_FAILURE = 61208;
constexpr UINT IDS_KSERR_NO_MATCH = 61209;
constexpr UINT IDS_KSERR_PLAYLIST_FULL = 61210;

// Help context of the search dialog's Help button.
constexpr DWORD HID_SEARCH_DIALOG = 0x2000D;
