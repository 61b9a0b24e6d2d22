// The common Open and Save As dialogs. GetOpenFileName and GetSaveFileName run
// a modal dialog on an OPENFILENAME record: the standard template (or the
// program's own, OFN_ENABLETEMPLATE) with a file name edit, the files of the
// current directory that match the chosen file type, the directory list from
// the drive's root down to the current directory and its subdirectories, the
// file types and the mapped drives. Moving to a drive or directory makes it the
// process's current one, and it stays current after the dialog. GUI thread only.
//
// With OFN_ENABLEHOOK every message reaches lpfnHook first; a hook that returns
// TRUE skips the dialog's own processing of it. WM_INITDIALOG reaches the hook
// after the dialog has filled its controls, with lParam the OPENFILENAME. A
// hook that takes IDOK for itself calls FileDialogDefaultOK to have the name
// accepted as OK would.
#pragma once

#include "kernel/wintypes.h"

// Identifiers of the controls a template of either dialog may hold.
constexpr int stc1 = 1088;    // current directory (no prefix)
constexpr int stc2 = 1089;    // label of the file types
constexpr int stc3 = 1090;    // label of the file name
constexpr int stc4 = 1091;    // label of the drives
constexpr int lst1 = 1120;    // file list
constexpr int lst2 = 1121;    // directory list
constexpr int cmb1 = 1136;    // file types
constexpr int cmb2 = 1137;    // drives
constexpr int edt1 = 1152;    // file name
constexpr int pshHelp = 1038; // Help, shown with OFN_SHOWHELP
constexpr int chx1 = 1040;    // Read Only, hidden by OFN_HIDEREADONLY

// The resource number of the standard template, which a program's own
// template usually copies.
constexpr UINT FILEOPENORD = 1536;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// CommDlgExtendedError codes.
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;

using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize; // sizeof(OPENFILENAME)
    HWND hwndOwner;
    HINSTANCE hInstance; // holds lpTemplateName with OFN_ENABLETEMPLATE
    LPCSTR lpstrFilter;  // name, NUL, pattern(s) separated by ';', NUL, ..., NUL
    DWORD nFilterIndex;  // 1-based; in: the type shown first, out: the type chosen
    LPSTR lpstrFile;     // in: initial name (may be empty); out: the full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle; // out, when not null: the name alone
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir; // null or empty: the current directory
    LPCSTR lpstrTitle;      // null: "Open" or "Save As"
    DWORD Flags;
    UINT nFileOffset;    // out: offset of the name in lpstrFile
    UINT nFileExtension; // out: offset of the extension (of the NUL when none)
    LPCSTR lpstrDefExt;  // added, after a dot, to a name typed without one
    LPARAM lCustData;    // for the hook
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName; // MAKEINTRESOURCE(number) of the program's template
};
using LPOPENFILENAME = OPENFILENAME*;

// TRUE when the user chose a name (OK), FALSE for Cancel or a failure (then
// CommDlgExtendedError tells which; 0 for Cancel).
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
DWORD CommDlgExtendedError();

// The dialog's own OK processing, for a hook that handles IDOK itself: the
// name in the file name edit is accepted (the results are written and the
// dialog ends with IDOK when its procedure returns), or it moves the dialog
// to a directory, becomes the filter, or is refused with a message. TRUE when
// the name was accepted.
BOOL FileDialogDefaultOK(HWND dialog);
