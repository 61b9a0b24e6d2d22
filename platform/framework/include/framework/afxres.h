// The framework's standard identifiers: commands, strings, prompts and
// window identifiers. Programs use them in their resources and maps; the
// strings themselves live in the program's own string table.
#pragma once

#include "kernel/wintypes.h"

// Commands.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_FILE_NEW = 0xE100;       // 57600
constexpr UINT ID_FILE_OPEN = 0xE101;      // 57601
constexpr UINT ID_FILE_CLOSE = 0xE102;     // 57602
constexpr UINT ID_FILE_SAVE = 0xE103;      // 57603
constexpr UINT ID_FILE_SAVE_AS = 0xE104;   // 57604
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110; // 57616
constexpr UINT ID_FILE_MRU_FILE2 = 0xE111;
constexpr UINT ID_FILE_MRU_FILE3 = 0xE112;
constexpr UINT ID_FILE_MRU_FILE4 = 0xE113; // 57619
constexpr UINT ID_EDIT_COPY = 0xE122;      // 57634
constexpr UINT ID_EDIT_CUT = 0xE123;       // 57635
constexpr UINT ID_EDIT_PASTE = 0xE125;     // 57637
constexpr UINT ID_EDIT_UNDO = 0xE12B;      // 57643
constexpr UINT ID_APP_ABOUT = 0xE140;      // 57664
constexpr UINT ID_APP_EXIT = 0xE141;       // 57665
constexpr UINT ID_HELP_INDEX = 0xE142;     // 57666
constexpr UINT ID_HELP_USING = 0xE143;     // 57667
constexpr UINT ID_CONTEXT_HELP = 0xE144;   // 57668
constexpr UINT ID_HELP = 0xE145;           // 57669
constexpr UINT ID_DEFAULT_HELP = 0xE146;   // 57670
constexpr UINT ID_NEXT_PANE = 0xE150;      // 57680
constexpr UINT ID_PREV_PANE = 0xE151;      // 57681

// Strings of the application's shell.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;       // 57344 application name
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;     // 57345 status bar when idle
constexpr UINT AFX_IDS_HELPMODEMESSAGE = 0xE002; // 57346 status bar in help mode
constexpr UINT AFX_IDS_OPENFILE = 0xF000;        // 61440 "File Open"
constexpr UINT AFX_IDS_SAVEFILE = 0xF001;        // 61441 "File Save As"
constexpr UINT AFX_IDS_ALLFILTER = 0xF002;       // 61442 "All Files (*.*)"
constexpr UINT AFX_IDS_UNTITLED = 0xF003;        // 61443 title of a document with no name

// Messages (the program's string table carries their texts).
constexpr UINT AFX_IDP_INVALID_FILENAME = 0xF100;      // 61696
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF101;    // 61697
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF102;    // 61698
constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF103;           // 61699 "Save Changes to %1?"
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104;  // 61700
constexpr UINT AFX_IDP_FILE_TOO_LARGE = 0xF105;        // 61701
constexpr UINT AFX_IDP_PARSE_INT = 0xF110;             // 61712
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF112;       // 61714
constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 0xF120; // 61728
constexpr UINT AFX_IDP_FAILED_INVALID_PATH = 0xF121;   // 61729
constexpr UINT AFX_IDP_FAILED_DISK_FULL = 0xF122;      // 61730
constexpr UINT AFX_IDP_FAILED_ACCESS_READ = 0xF123;    // 61731
constexpr UINT AFX_IDP_FAILED_ACCESS_WRITE = 0xF124;   // 61732
constexpr UINT AFX_IDP_FAILED_IO_ERROR_READ = 0xF125;  // 61733
constexpr UINT AFX_IDP_FAILED_IO_ERROR_WRITE = 0xF126; // 61734

// The resource numbers of the framework's Open and Save As dialogs, which
// their help goes by.
constexpr UINT AFX_IDD_FILEOPEN = 0x7004; // 28676
constexpr UINT AFX_IDD_FILESAVE = 0x7005; // 28677

// Window identifiers.
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801; // 59393
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900; // 59648, the view of a frame

// Help context numbers: a command's help is HID_BASE_COMMAND + its
// identifier, a window's HID_BASE_RESOURCE + its resource number.
constexpr DWORD HID_BASE_COMMAND = 0x00010000;
constexpr DWORD HID_BASE_RESOURCE = 0x00020000;
constexpr DWORD HID_BASE_PROMPT = 0x00030000; // + a message's string number

// Control bar styles (the status bar).
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
