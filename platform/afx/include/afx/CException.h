// The framework's exceptions. As in the framework they are thrown as
// pointers to new objects by the Afx throw helpers; whoever catches one
// frees it with Delete():
//
//   try { ... } catch (CException* e) { ...; e->Delete(); }
//
// A handler for CException* catches every one of them; dynamic_cast tells
// them apart.
#pragma once

#include "afx/CString.h"
#include "kernel/wintypes.h"

class CException {
public:
    virtual ~CException() = default;
    void Delete() { delete this; }

protected:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
};

class CFileException : public CException {
public:
    enum {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr);

    // The cause for a system error number (errno).
    static int OsErrorToException(LONG osError);
    [[noreturn]] static void ThrowOsError(LONG osError, LPCSTR fileName = nullptr);

    int m_cause;
    LONG m_lOsError; // the errno value, -1 when there is none
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum {
        none = 0,
        generic = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, LPCSTR fileName = nullptr);

    int m_cause;
    CString m_strFileName;
};

// Ends an operation whose failure was already shown to the user.
class CUserException : public CException {};

class CMemoryException : public CException {};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCSTR fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR fileName = nullptr);
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowMemoryException();
