// The installer's view: a blank client area that holds the installer state
// and runs the installation, page by page, in modal dialogs. The sequence
// fills the state; InstallFiles and CreateProgramGroup read it.
#pragma once

#include "framework/afxwin.h"

class CSetupView : public CView {
    DECLARE_DYNCREATE(CSetupView)
protected:
    CSetupView();

public:
    ~CSetupView() override;

    CStringArray m_appFiles;    // bare names, installed into the install directory
    CStringArray m_sharedFiles; // bare names, installed where the version services say
    CString m_strInstallDir;

    void OnDraw(CDC* pDC) override;

    // The whole sequence of pages and steps, from the welcome page to the
    // success page, or to the "not complete" page when a step stops.
    void OnRunSetup();
    BOOL SetSharedFiles();
    BOOL SetAppFiles();
    // FALSE when the user chose Exit on the shared-file page; Don't Update
    // empties the shared file list.
    BOOL ConfirmSharedFiles();
    // Installs the shared files, then the application files; FALSE when the
    // installation stopped (its message has been shown).
    BOOL InstallFiles();
    // The program group "Ombrelo" with an item for the player; FALSE after
    // showing why it could not be made.
    BOOL CreateProgramGroup();

    DECLARE_MESSAGE_MAP()
};

// The active view of the main window when it is a CSetupView, else NULL.
CSetupView* GetSetupView();
