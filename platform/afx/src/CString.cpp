#include "afx/CString.h"

#include "base/ansi.h"
#include "base/ascii.h"
#include "kernel/instance.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

std::string_view viewOf(const char* text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

std::size_t clampCount(int count, std::size_t available)
{
    return count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), available);
}

} // namespace

CString::CString(const char* text)
    : m_text(viewOf(text))
{
}

CString::CString(const char* text, int length)
    : m_text(text != nullptr && length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string())
{
}

CString::CString(char ch, int repeat)
    : m_text(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch)
{
}

CString::CString(std::string_view text)
    : m_text(text)
{
}

CString& CString::operator=(const char* text)
{
    // The text may point into this string.
    m_text = std::string(viewOf(text));
    return *this;
}

CString& CString::operator=(char ch)
{
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    m_text += std::string(viewOf(text));
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_text += ch;
    return *this;
}

char CString::GetAt(int index) const
{
    assert(index >= 0 && index < GetLength());
    return m_text[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    assert(index >= 0 && index < GetLength());
    m_text[static_cast<std::size_t>(index)] = ch;
}

CString CString::Left(int count) const
{
    return CString(std::string_view(m_text).substr(0, clampCount(count, m_text.size())));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    const std::size_t start = clampCount(first, m_text.size());
    return CString(std::string_view(m_text).substr(start, clampCount(count, m_text.size() - start)));
}

CString CString::Right(int count) const
{
    const std::size_t length = clampCount(count, m_text.size());
    return CString(std::string_view(m_text).substr(m_text.size() - length));
}

int CString::Find(char ch) const
{
    const auto at = m_text.find(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub) const
{
    const auto at = m_text.find(viewOf(sub));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    const auto at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper()
{
    m_text = platform::base::ansiUpper(m_text);
}

int CString::Compare(const char* other) const
{
    const int result = std::string_view(m_text).compare(viewOf(other));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const
{
    return platform::base::compareNoCase(m_text, viewOf(other));
}

char* CString::GetBuffer(int minLength)
{
    const std::size_t size = std::max(m_text.size(), minLength > 0 ? static_cast<std::size_t>(minLength) : 0);
    // One byte more than asked for, so the caller's terminator is inside the
    // string's own storage and not on its hidden terminator.
    m_text.resize(size + 1, '\0');
    m_bufferSize = size + 1;
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    const std::size_t size = m_bufferSize != 0 ? m_bufferSize : m_text.size();
    std::size_t length;
    if (newLength < 0) {
        const void* nul = std::memchr(m_text.data(), '\0', size);
        length = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - m_text.data()) : size;
    } else {
        length = std::min(static_cast<std::size_t>(newLength), size);
    }
    m_text.resize(length);
    m_bufferSize = 0;
}

BOOL CString::LoadString(UINT id)
{
    auto text = platform::kernel::findString(platform::kernel::resourceInstance(), id);
    if (!text) {
        m_text.clear();
        return FALSE;
    }
    m_text = std::move(*text);
    return TRUE;
}

CString operator+(const CString& left, const CString& right)
{
    return CString(left) += right;
}
CString operator+(const CString& left, const char* right)
{
    return CString(left) += right;
}
CString operator+(const char* left, const CString& right)
{
    return CString(left) += right;
}
CString operator+(const CString& left, char right)
{
    return CString(left) += right;
}
CString operator+(char left, const CString& right)
{
    return CString(left) += right;
}

namespace {

int compare(const CString& left, const CString& right)
{
    return left.view().compare(right.view());
}
int compare(const CString& left, const char* right)
{
    return left.view().compare(viewOf(right));
}
int compare(const char* left, const CString& right)
{
    return viewOf(left).compare(right.view());
}

} // namespace

bool operator==(const CString& left, const CString& right)
{
    return compare(left, right) == 0;
}
bool operator==(const CString& left, const char* right)
{
    return compare(left, right) == 0;
}
bool operator==(const char* left, const CString& right)
{
    return compare(left, right) == 0;
}
bool operator!=(const CString& left, const CString& right)
{
    return compare(left, right) != 0;
}
bool operator!=(const CString& left, const char* right)
{
    return compare(left, right) != 0;
}
bool operator!=(const char* left, const CString& right)
{
    return compare(left, right) != 0;
}
bool operator<(const CString& left, const CString& right)
{
    return compare(left, right) < 0;
}
bool operator<(const CString& left, const char* right)
{
    return compare(left, right) < 0;
}
bool operator<(const char* left, const CString& right)
{
    return compare(left, right) < 0;
}
bool operator>(const CString& left, const CString& right)
{
    return compare(left, right) > 0;
}
bool operator>(const CString& left, const char* right)
{
    return compare(left, right) > 0;
}
bool operator>(const char* left, const CString& right)
{
    return compare(left, right) > 0;
}
bool operator<=(const CString& left, const CString& right)
{
    return compare(left, right) <= 0;
}
bool operator<=(const CString& left, const char* right)
{
    return compare(left, right) <= 0;
}
bool operator<=(const char* left, const CString& right)
{
    return compare(left, right) <= 0;
}
bool operator>=(const CString& left, const CString& right)
{
    return compare(left, right) >= 0;
}
bool operator>=(const CString& left, const char* right)
{
    return compare(left, right) >= 0;
}
bool operator>=(const char* left, const CString& right)
{
    return compare(left, right) >= 0;
}

namespace {

// One pass over the pattern, so a "%2" inside the first text stays as it is.
CString substitute(const CString& pattern, const char* text1, const char* text2)
{
    std::string out;
    const std::string_view in = pattern.view();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 1 < in.size() && (in[i + 1] == '1' || (in[i + 1] == '2' && text2 != nullptr))) {
            out += viewOf(in[i + 1] == '1' ? text1 : text2);
            ++i;
        } else {
            out += in[i];
        }
    }
    return CString(std::string_view(out));
}

} // namespace

void AfxFormatString1(CString& result, UINT id, const char* text1)
{
    CString pattern;
    pattern.LoadString(id);
    result = substitute(pattern, text1, nullptr);
}

void AfxFormatString2(CString& result, UINT id, const char* text1, const char* text2)
{
    CString pattern;
    pattern.LoadString(id);
    result = substitute(pattern, text1, text2 != nullptr ? text2 : "");
}
