// Version services: the version block a program or library embeds, read back
// from any file under the classic names, and version-checked installation of
// files. A file's block is found by its signature wherever it lies in the
// file, so our ELF programs carry theirs as ordinary data. Paths are DOS
// paths on the drive table. The functions keep no state.
#pragma once

#include "kernel/wintypes.h"

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x0000003F;

constexpr DWORD VS_FF_DEBUG = 0x01;
constexpr DWORD VS_FF_PRERELEASE = 0x02;
constexpr DWORD VS_FF_PATCHED = 0x04;
constexpr DWORD VS_FF_PRIVATEBUILD = 0x08;
constexpr DWORD VS_FF_INFOINFERRED = 0x10;
constexpr DWORD VS_FF_SPECIALBUILD = 0x20;

constexpr DWORD VOS_UNKNOWN = 0x00000000;
constexpr DWORD VOS_DOS = 0x00010000;
constexpr DWORD VOS__WINDOWS16 = 0x00000001;
constexpr DWORD VOS_DOS_WINDOWS16 = 0x00010001;

constexpr DWORD VFT_UNKNOWN = 0;
constexpr DWORD VFT_APP = 1;
constexpr DWORD VFT_DLL = 2;
constexpr DWORD VFT_DRV = 3;
constexpr DWORD VFT_FONT = 4;
constexpr DWORD VFT_VXD = 5;
constexpr DWORD VFT_STATIC_LIB = 7;

// The fixed part of a version block, thirteen little-endian DWORDs.
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// Size in bytes of the version block of the file (a DOS path), 0 when the file
// cannot be read or holds no valid block. *lpdwHandle is set to 0.
DWORD GetFileVersionInfoSize(LPCSTR lpszFileName, DWORD* lpdwHandle);

// Copies the file's version block into lpvData. Fails when the file holds no
// valid block or when dwLen is smaller than the block: a cut block could not
// be walked safely afterwards.
BOOL GetFileVersionInfo(LPCSTR lpszFileName, DWORD dwHandle, DWORD dwLen, void* lpvData);

// Looks up a value in a block filled by GetFileVersionInfo: "\" gives the
// VS_FIXEDFILEINFO, "\VarFileInfo\Translation" the language and code page
// pairs, "\StringFileInfo\040904E4\FileVersion" a NUL-terminated string. Keys
// compare without regard to case. *lpuLen gets the value's size in bytes (a
// string's includes its NUL).
BOOL VerQueryValue(const void* lpvBlock, LPCSTR lpszSubBlock, void** lplpBuffer, UINT* lpuLen);

// VerFindFile flags and result bits.
constexpr UINT VFFF_ISSHAREDFILE = 0x0001;

constexpr UINT VFF_CURNEDEST = 0x0001;
constexpr UINT VFF_FILEINUSE = 0x0002;
constexpr UINT VFF_BUFFTOOSMALL = 0x0004;

// VerInstallFile flags and result bits.
constexpr UINT VIFF_FORCEINSTALL = 0x0001;
constexpr UINT VIFF_DONTDELETEOLD = 0x0002;

constexpr DWORD VIF_TEMPFILE = 0x00000001;
constexpr DWORD VIF_MISMATCH = 0x00000002;
constexpr DWORD VIF_SRCOLD = 0x00000004;
constexpr DWORD VIF_DIFFLANG = 0x00000008;
constexpr DWORD VIF_DIFFCODEPG = 0x00000010;
constexpr DWORD VIF_DIFFTYPE = 0x00000020;
constexpr DWORD VIF_WRITEPROT = 0x00000040;
constexpr DWORD VIF_FILEINUSE = 0x00000080;
constexpr DWORD VIF_OUTOFSPACE = 0x00000100;
constexpr DWORD VIF_ACCESSVIOLATION = 0x00000200;
constexpr DWORD VIF_SHARINGVIOLATION = 0x00000400;
constexpr DWORD VIF_CANNOTCREATE = 0x00000800;
constexpr DWORD VIF_CANNOTDELETE = 0x00001000;
constexpr DWORD VIF_CANNOTRENAME = 0x00002000;
constexpr DWORD VIF_CANNOTDELETECUR = 0x00004000;
constexpr DWORD VIF_OUTOFMEMORY = 0x00008000;
constexpr DWORD VIF_CANNOTREADSRC = 0x00010000;
constexpr DWORD VIF_CANNOTREADDST = 0x00020000;
constexpr DWORD VIF_BUFFTOOSMALL = 0x00040000;

// Where to install szFileName. Looks for an existing copy in szAppDir,
// szWinDir, the system directory and PATH, in that order, and puts the
// directory of the first one found into szCurDir ("" when there is none).
// Recommends in szDestDir the system directory for a shared file
// (VFFF_ISSHAREDFILE), szAppDir otherwise. The lengths are in/out: the
// buffer's size in, the bytes written with the NUL out; a buffer that is too
// small gets "" and VFF_BUFFTOOSMALL, and its length the size it needs.
// VFF_CURNEDEST: the existing copy is not in the recommended directory;
// VFF_FILEINUSE: it is the program or a library of a running process.
UINT VerFindFile(UINT uFlags, LPCSTR szFileName, LPCSTR szWinDir, LPCSTR szAppDir, LPSTR szCurDir, UINT* lpuCurDirLen,
    LPSTR szDestDir, UINT* lpuDestDirLen);

// Installs szSrcDir\szSrcFileName as szDestDir\szDestFileName. The new file
// is first copied into szDestDir under a unique temporary name and then
// renamed over the destination in one step, so the destination is never
// half-written. When an existing copy (in szCurDir, else in szDestDir) and
// the new file both have version blocks, they are compared: an older file
// version gives VIF_SRCOLD, another language VIF_DIFFLANG, a code page the
// system cannot show VIF_DIFFCODEPG, another type, subtype or OS
// VIF_DIFFTYPE, other file flags VIF_MISMATCH. Without VIFF_FORCEINSTALL
// these refuse the installation: the temporary copy stays, its name goes to
// szTmpFile (length in/out) and VIF_TEMPFILE is set. With
// VIFF_FORCEINSTALL and a temporary copy in szDestDir as the source, that
// copy itself is renamed over the destination and szTmpFile is not written.
// Unless VIFF_DONTDELETEOLD, a copy in szCurDir other than the destination
// is deleted afterwards (VIF_CANNOTDELETECUR when it cannot be). A physical
// failure sets the bit of its cause (VIF_WRITEPROT, VIF_FILEINUSE,
// VIF_OUTOFSPACE, VIF_ACCESSVIOLATION, VIF_SHARINGVIOLATION) together with
// that of the step that failed (VIF_CANNOTCREATE, VIF_CANNOTDELETE,
// VIF_CANNOTRENAME, VIF_CANNOTREADSRC, VIF_CANNOTREADDST); the temporary
// copy is then removed unless VIF_TEMPFILE says it stays. 0 means installed.
DWORD VerInstallFile(UINT uFlags, LPCSTR szSrcFileName, LPCSTR szDestFileName, LPCSTR szSrcDir, LPCSTR szDestDir,
    LPCSTR szCurDir, LPSTR szTmpFile, UINT* lpuTmpFileLen);
