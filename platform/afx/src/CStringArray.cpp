#include "afx/CStringArray.h"

#include <cassert>

void CStringArray::SetSize(int newSize, int /*growBy*/)
{
    m_items.resize(newSize > 0 ? static_cast<std::size_t>(newSize) : 0);
}

const CString& CStringArray::GetAt(int index) const
{
    assert(index >= 0 && index < GetSize());
    return m_items[static_cast<std::size_t>(index)];
}

CString& CStringArray::operator[](int index)
{
    assert(index >= 0 && index < GetSize());
    return m_items[static_cast<std::size_t>(index)];
}

void CStringArray::SetAt(int index, const char* text)
{
    (*this)[index] = CString(text);
}

int CStringArray::Add(const char* text)
{
    // Copied before the array grows: the text may be one of its elements.
    CString item(text);
    m_items.push_back(std::move(item));
    return GetUpperBound();
}
