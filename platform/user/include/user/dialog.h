// Dialog boxes built from templates held as data. A template gives the
// dialog's rectangle, style, caption and font and its controls in order; all
// positions and sizes are dialog units of the template's font (a horizontal
// unit is a quarter of the font's average width of a-z and A-Z, a vertical
// unit an eighth of its height). Template order is the tab order.
//
// The dialog's own window procedure handles Enter (the default push button,
// or IDOK), Escape and the system menu's Close (IDCANCEL: a WM_COMMAND with
// IDCANCEL; when no procedure takes IDOK or IDCANCEL, a modal dialog ends
// with it and a modeless one stays), Tab and the arrow keys within
// groups, and mnemonics (Alt+letter, or the letter alone when the focus is
// not in an edit). A disabled control takes no part in any of these.
#pragma once

#include "user/window.h"

#include <string>
#include <vector>

// One control of a template. className is "BUTTON", "EDIT", "STATIC",
// "LISTBOX", "COMBOBOX" or a registered class. For an SS_ICON static, text
// names the icon resource as "#<number>". items are the control's
// initialisation data: strings added in this order when the control is
// created (CB_ADDSTRING or LB_ADDSTRING). id -1 is "no identifier" (0xFFFF).
struct DialogControl {
    std::string className;
    std::string text;
    int id = -1;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::vector<std::string> items = {};
};

struct DialogTemplate {
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::string caption;
    std::string fontName = "MS Sans Serif";
    int pointSize = 8;
    std::vector<DialogControl> controls;
    // The resource number the template is registered under (0 when not
    // registered); reported in the trace.
    UINT id = 0;
};

// Per-instance template registry: a program registers its templates for its
// instance handle at start-up. Registering an existing number replaces it.
void RegisterDialogTemplate(HINSTANCE instance, UINT id, DialogTemplate dialogTemplate);
// nullptr when no template of that number is registered.
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name);

// Modal dialogs: disable the owner, send WM_INITDIALOG (lParam: param) and,
// when it returns TRUE, focus the first control with WS_TABSTOP; then run a
// nested loop until EndDialog, re-enable the owner and destroy the dialog.
// Returns the EndDialog code, or -1 when the dialog could not be created.
int DialogBoxIndirectParam(
    HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
// Modeless dialogs: with WS_CHILD in the template's style they become a child
// of parent (a form). Returns 0 when the dialog could not be created.
HWND CreateDialogIndirectParam(
    HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent, DLGPROC proc, LPARAM param);
// Ends a modal dialog with the code once its procedure returns. For a
// modeless dialog it only hides it.
BOOL EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, MSG* msg);

// Controls of a dialog by identifier.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks idCheck and unchecks the other buttons from idFirst to idLast.
void CheckRadioButton(HWND dialog, int idFirst, int idLast, int idCheck);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Dialog units to pixels for this dialog's font.
void MapDialogRect(HWND dialog, RECT* rect);
