// CString: the framework's string. It holds bytes (the ANSI code page is
// UTF-8), so lengths, positions and limits count bytes. It never holds more
// than its length; a NUL byte ends the text as seen through const char*.
#pragma once

#include "kernel/wintypes.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* text); // nullptr gives the empty string
    CString(const char* text, int length);
    CString(char ch, int repeat = 1);
    explicit CString(std::string_view text);
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char ch);

    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    // Positions outside the string are programmer errors (asserted).
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    operator const char*() const { return m_text.c_str(); }

    // Counts are clamped to the string, as the framework does.
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // Positions are 0-based; -1 when not found.
    int Find(char ch) const;
    int Find(const char* sub) const;
    int ReverseFind(char ch) const;

    // Case changes follow Unicode; a byte that is not UTF-8 is a
    // Windows-1252 letter and stays in that code page.
    void MakeUpper();

    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    // A writable buffer of at least minLength bytes plus a terminating NUL,
    // holding the current text. ReleaseBuffer(-1) takes the length from the
    // first NUL (bounded by the buffer); any other value sets it.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    // Loads the string of the resource instance's string table; FALSE (and
    // an empty string) when the table has no such string.
    BOOL LoadString(UINT id);

    std::string_view view() const { return m_text; }

private:
    std::string m_text;
    std::size_t m_bufferSize = 0; // set between GetBuffer and ReleaseBuffer
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, const char* right);
CString operator+(const char* left, const CString& right);
CString operator+(const CString& left, char right);
CString operator+(char left, const CString& right);

bool operator==(const CString& left, const CString& right);
bool operator==(const CString& left, const char* right);
bool operator==(const char* left, const CString& right);
bool operator!=(const CString& left, const CString& right);
bool operator!=(const CString& left, const char* right);
bool operator!=(const char* left, const CString& right);
bool operator<(const CString& left, const CString& right);
bool operator<(const CString& left, const char* right);
bool operator<(const char* left, const CString& right);
bool operator>(const CString& left, const CString& right);
bool operator>(const CString& left, const char* right);
bool operator>(const char* left, const CString& right);
bool operator<=(const CString& left, const CString& right);
bool operator<=(const CString& left, const char* right);
bool operator<=(const char* left, const CString& right);
bool operator>=(const CString& left, const CString& right);
bool operator>=(const CString& left, const char* right);
bool operator>=(const char* left, const CString& right);

// Loads string id and replaces every "%1" (and "%2") with the texts given.
void AfxFormatString1(CString& result, UINT id, const char* text1);
void AfxFormatString2(CString& result, UINT id, const char* text1, const char* text2);
