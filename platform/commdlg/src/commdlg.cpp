/*
 * Both file dialog calls go through one runner, which checks the caller's record, runs a
 * FileDialog on it and keeps the error in lastError. CommDlgExtendedError reads that value without
 * clearing it, so it stands until the next call.
 */
#include "commdlg/commdlg.h"

#include "FileDialog.h"

namespace {

// The error of the last GetOpenFileName or GetSaveFileName, as the
// platform's own per-process state.
DWORD lastError = 0;

BOOL runFileDialog(LPOPENFILENAME ofn, platform::commdlg::DialogKind kind)
{
    // The null test must come first, and the size must match before any other field is read.
    if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAME)) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        lastError = FNERR_INVALIDFILENAME;
        return FALSE;
    }
    platform::commdlg::FileDialog dialog(*ofn, kind);
    const BOOL chosen = dialog.run();
    // Stored after a successful run too, so an older error does not linger.
    lastError = dialog.error();
    return chosen;
}

} // namespace

BOOL GetOpenFileName(LPOPENFILENAME ofn)
{
    return runFileDialog(ofn, platform::commdlg::DialogKind::Open);
}

BOOL GetSaveFileName(LPOPENFILENAME ofn)
{
    return runFileDialog(ofn, platform::commdlg::DialogKind::Save);
}

DWORD CommDlgExtendedError()
{
    return lastError;
}

BOOL FileDialogDefaultOK(HWND dialog)
{
    platform::commdlg::FileDialog* fileDialog = platform::commdlg::FileDialog::fromWindow(dialog);
    return fileDialog != nullptr ? fileDialog->processOK() : FALSE;
}
