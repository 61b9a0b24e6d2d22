// CStringArray: the framework's growable array of CString. Indexes outside
// the array are programmer errors (asserted).
#pragma once

#include "afx/CString.h"

#include <vector>

class CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetUpperBound() const { return GetSize() - 1; }
    // Grows with empty strings or cuts the array; growBy is accepted for
    // the framework's signature, the storage grows as it needs.
    void SetSize(int newSize, int growBy = -1);
    void RemoveAll() { m_items.clear(); }

    const CString& GetAt(int index) const;
    void SetAt(int index, const char* text);
    int Add(const char* text);

    CString& operator[](int index);
    const CString& operator[](int index) const { return GetAt(index); }

private:
    std::vector<CString> m_items;
};
