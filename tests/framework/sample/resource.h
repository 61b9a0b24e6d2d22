// Resource numbers of the sample program.
#pragma once

#include "framework/afxres.h"

constexpr UINT IDR_MAINFRAME = 2; // menu, accelerators, icon, document string, form
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_FIND = 1536; // the Find dialog's own file dialog template

// Commands.
constexpr UINT ID_NOTES_FIND = 32768;
constexpr UINT ID_ROUTE_ALL = 32770;   // handled by view, document, frame and application
constexpr UINT ID_ROUTE_DOC = 32771;   // handled by document, frame and application
constexpr UINT ID_ROUTE_FRAME = 32772; // handled by frame and application
constexpr UINT ID_ROUTE_APP = 32773;   // handled by the application only
constexpr UINT ID_INDICATOR_LENGTH = 59200;
constexpr UINT ID_NOTES_PRINT = 32780; // a menu item no one handles

// Controls of the form.
constexpr int IDC_COUNT = 101;  // edit: a number from 1 to 100
constexpr int IDC_NAME = 102;   // edit: any text
constexpr int IDC_LINES = 105;  // list box of the document's lines
constexpr int IDC_MODE_A = 111; // radio group
constexpr int IDC_MODE_B = 112;
constexpr int IDC_LOUD = 120;  // check box
constexpr int IDC_APPLY = 130; // reads the form

// Controls of the Find dialog's template.
constexpr int IDC_SUBDIRS = 232;

// The document refuses files larger than this.
constexpr DWORD kMaxNotesLength = 1000;
// Help context of the Find dialog's Help button.
constexpr DWORD kFindHelpContext = 0x2000D;
