// Version-checked installation of the installer's files: each file goes
// through the version services, and a refusal is explained in the
// install-error dialog, where the user skips the file, forces it or stops.
// Every step goes to the setup report.
#pragma once

#include "MakeDirectory.h"

#include "afx/CString.h"
#include "kernel/wintypes.h"

// What the version services last reported, kept for the whole run: where a
// copy already lies, where the file goes, and the name of the temporary
// copy they left behind.
extern char szCurDir[SETUP_PATH_SIZE];
extern char szDstDir[SETUP_PATH_SIZE];
extern char szTmpFile[SETUP_PATH_SIZE];

// Results of DoVerInstall.
constexpr int INSTALL_NEXT_FILE = 1;
constexpr int INSTALL_STOP = 2;

// The directory of the program file of hInstance, without a trailing
// backslash ("a:" for a program in a drive's root). FALSE, with the string
// empty, when the program's path is not known.
BOOL GetSourceDirectory(HINSTANCE hInstance, CString& strSourceDir);

// Installs lpszFileName from lpszSourceDir: a shared file where the
// version services recommend, an application file into lpszInstallDir.
// INSTALL_STOP when the user chose Exit, or Skip File for an application
// file; INSTALL_NEXT_FILE otherwise.
int DoVerInstall(LPCSTR lpszSourceDir, LPCSTR lpszFileName, LPCSTR lpszInstallDir, BOOL bShared);

// The install-error dialog with the explanation nIDError; returns IDOK
// (Skip File), IDCANCEL (Exit) or IDC_COPY_ANYWAY, which is offered only
// when bCanForce.
int ShowInstallError(UINT nIDError, LPCSTR lpszFileName, BOOL bCanForce);
