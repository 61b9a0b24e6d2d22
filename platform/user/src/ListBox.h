// The LISTBOX class: single, multiple and extended selection, with the
// caret (focus entry) kept apart from the selection.
#pragma once

#include "ListControl.h"

class QListView;

namespace platform::user {

class ListBox : public ListControl {
public:
    ListBox();
    QWidget* createWidget(Window& window, QWidget* parent) override;
    LRESULT handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool wantsArrows() const override { return true; }

private:
    void added(Window& window, LRESULT result) override;
    bool multiple() const { return (m_style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0; }
    QModelIndex modelIndex(LRESULT index) const;
    LRESULT setSel(bool select, LRESULT index);
    LRESULT selectRange(bool select, LRESULT first, LRESULT last);
    LRESULT setCurSel(LRESULT index);
    LRESULT curSel() const;
    LRESULT selectString(LRESULT start, const char* prefix);
    LRESULT selectedItems(int* out, LRESULT room) const;
    // Moves the caret and scrolls the entry fully into view.
    LRESULT setCaret(LRESULT index);
    LRESULT caret() const;
    bool isSelected(LRESULT index) const;
    LRESULT setExtent(int extent);

    int m_extent = 0;
    QPointer<QListView> m_list;
};

} // namespace platform::user
