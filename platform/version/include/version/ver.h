// Version services: the version block a program or library embeds, read back
// from any file under the classic names. A file's block is found by its
// signature wherever it lies in the file, so our ELF programs carry theirs as
// ordinary data. The functions only read files; they keep no state.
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
