// The COMBOBOX class: drop-down lists (no edit field), drop-downs and simple
// combo boxes. The window text of a drop-down list is its shown selection.
#pragma once

#include "ListControl.h"

#include <string>

class QComboBox;

namespace platform::user {

class ComboBox : public ListControl {
public:
    ComboBox();
    QWidget* createWidget(Window& window, QWidget* parent) override;
    LRESULT handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool wantsArrows() const override { return true; }
    bool isEdit() const override { return !dropDownList(); }
    int heightFor(int requested) const override;

private:
    void added(Window& window, LRESULT result) override;
    bool dropDownList() const { return (m_style & CBS_TYPEMASK) == CBS_DROPDOWNLIST; }
    LRESULT setText(Window& window, const char* text);
    std::string shownText() const;
    LRESULT show(LRESULT index);
    LRESULT selectString(LRESULT start, const char* prefix);

    QPointer<QComboBox> m_combo;
};

} // namespace platform::user
