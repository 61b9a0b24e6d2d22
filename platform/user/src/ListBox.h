// The LISTBOX class: single, multiple and extended selection, with the
// caret (focus entry) kept apart from the selection.
#pragma once

#include "Control.h"

#include <string>
#include <vector>

class QListWidget;

namespace platform::user {

class ListBox : public Control {
public:
    QWidget* createWidget(Window& window, QWidget* parent) override;
    LRESULT handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool wantsArrows() const override { return true; }

private:
    using Entry = ListEntry;
    bool multiple() const { return (m_style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0; }
    bool valid(LRESULT index) const { return index >= 0 && index < static_cast<LRESULT>(m_entries.size()); }
    LRESULT insert(Window& window, LRESULT index, const char* text);
    LRESULT setSel(bool select, LRESULT index);
    LRESULT selectRange(bool select, LRESULT first, LRESULT last);
    // Moves the caret and scrolls the entry fully into view.
    LRESULT setCaret(LRESULT index);
    LRESULT caret() const;
    bool isSelected(LRESULT index) const;

    DWORD m_style = 0;
    std::vector<Entry> m_entries;
    int m_extent = 0;
    bool m_quiet = false; // changes made by messages do not notify
    QPointer<QListWidget> m_list;
};

} // namespace platform::user
