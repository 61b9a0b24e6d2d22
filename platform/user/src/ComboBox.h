// The COMBOBOX class: drop-down lists (no edit field), drop-downs and simple
// combo boxes. The window text of a drop-down list is its shown selection.
#pragma once

#include "Control.h"

#include <string>
#include <vector>

class QComboBox;

namespace platform::user {

class ComboBox : public Control {
public:
    QWidget* createWidget(Window& window, QWidget* parent) override;
    LRESULT handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool wantsArrows() const override { return true; }
    bool isEdit() const override { return !dropDownList(); }
    int heightFor(int requested) const override;

private:
    using Entry = ListEntry;
    bool dropDownList() const { return (m_style & CBS_TYPEMASK) == CBS_DROPDOWNLIST; }
    bool valid(LRESULT index) const { return index >= 0 && index < static_cast<LRESULT>(m_entries.size()); }
    LRESULT insert(LRESULT index, const char* text);
    std::string shownText() const;

    DWORD m_style = 0;
    std::vector<Entry> m_entries;
    bool m_quiet = false;
    QPointer<QComboBox> m_combo;
};

} // namespace platform::user
