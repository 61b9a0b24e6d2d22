#include "ListBox.h"

#include <QListView>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace platform::user {
namespace {

// With a horizontal extent, entries exactly as wide as it: the part scrolled
// into view shows their text and highlight rather than an empty strip, and
// what lies beyond the extent is cut.
class ExtentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int extent = 0;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        return extent > 0 ? QSize(extent, hint.height()) : hint;
    }
};

// A list view whose horizontal scroll range is the extent set by
// LB_SETHORIZONTALEXTENT rather than the entries' widths.
class ListView : public QListView {
public:
    explicit ListView(QWidget* parent)
        : QListView(parent)
        , m_delegate(new ExtentDelegate(this))
    {
        setItemDelegate(m_delegate);
    }

    void setExtent(int value)
    {
        extent = value;
        m_delegate->extent = value;
        doItemsLayout();
    }

    int extent = 0;

protected:
    // The base class sets the range from the entries' widths, so ours must be set after it. With
    // an extent of 500 and a viewport 200 wide the range is 0 to 300; with an extent of 150 it is
    // 0 to 0 and nothing scrolls.
    void updateGeometries() override
    {
        QListView::updateGeometries();
        int room = viewport()->width();
        horizontalScrollBar()->setRange(0, std::max(0, extent - room));
        horizontalScrollBar()->setPageStep(room);
    }

private:
    ExtentDelegate* m_delegate;
};

} // namespace

ListBox::ListBox()
    : ListControl(ListKind::ListBox)
{
}

QWidget* ListBox::createWidget(Window& window, QWidget* parent)
{
    // Kept because later messages test the selection and notify styles long after creation.
    m_style = window.style;
    // The handlers below capture the handle and look the window up at each signal, so they hold no
    // reference to a Window that may be gone by then.
    HWND hwnd = window.hwnd;
    auto* list = new ListView(parent);
    m_list = list;
    // The model comes before the connections: setModel gives the view a new selection model, and a
    // connection made earlier would stay with the old one.
    list->setModel(makeModel(list));
    list->setUniformItemSizes(true);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A long entry is cut at the scrollable width, not shortened with "...".
    list->setTextElideMode(Qt::ElideNone);
    list->setFrameStyle((window.style & WS_BORDER) != 0 ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
    list->setSelectionMode((m_style & LBS_EXTENDEDSEL) != 0 ? QAbstractItemView::ExtendedSelection
            : (m_style & LBS_MULTIPLESEL) != 0              ? QAbstractItemView::MultiSelection
                                                            : QAbstractItemView::SingleSelection);
    Qt::ScrollBarPolicy shown = (m_style & LBS_DISABLENOSCROLL) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    list->setVerticalScrollBarPolicy((window.style & WS_VSCROLL) != 0 ? shown : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy((window.style & WS_HSCROLL) != 0 ? shown : Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy((window.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [this, hwnd] {
        Window* w = findWindow(hwnd);
        if (w != nullptr && !m_quiet && (m_style & LBS_NOTIFY) != 0)
            notifyParent(*w, LBN_SELCHANGE);
    });
    QObject::connect(list, &QAbstractItemView::doubleClicked, list, [this, hwnd](const QModelIndex& index) {
        Window* w = findWindow(hwnd);
        if (w == nullptr || !index.isValid() || (m_style & LBS_NOTIFY) == 0)
            return;
        {
            // NoUpdate moves the caret to the entry and leaves the selection alone. The guard has
            // a block of its own so that it has ended when the parent handles LBN_DBLCLK.
            Quiet quiet(m_quiet);
            m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
        notifyParent(*w, LBN_DBLCLK);
    });
    return list;
}

void ListBox::added(Window& window, LRESULT result)
{
    // A full list is told to the parent as well as returned to the sender; a successful add is not
    // announced.
    if (result == LB_ERRSPACE && (m_style & LBS_NOTIFY) != 0)
        notifyParent(window, LBN_ERRSPACE);
}

QModelIndex ListBox::modelIndex(LRESULT index) const
{
    return m_entries->index(static_cast<int>(index), 0);
}

bool ListBox::isSelected(LRESULT index) const
{
    return m_list->selectionModel()->isSelected(modelIndex(index));
}

// Answers 0 both for an empty list and when the view has no current index, whose row is -1.
LRESULT ListBox::caret() const
{
    if (m_entries->count() == 0)
        return 0;
    int row = m_list->currentIndex().row();
    return row < 0 ? 0 : row;
}

LRESULT ListBox::setSel(bool select, LRESULT index)
{
    if (!multiple())
        return LB_ERR;
    Quiet quiet(m_quiet);
    if (index == -1) {
        if (select)
            m_list->selectAll();
        else
            m_list->clearSelection();
        return LB_OKAY;
    }
    if (!m_entries->valid(index))
        return LB_ERR;
    m_list->selectionModel()->select(
        modelIndex(index), select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    if (select && (m_style & LBS_EXTENDEDSEL) != 0)
        m_list->selectionModel()->setCurrentIndex(modelIndex(index), QItemSelectionModel::NoUpdate);
    return LB_OKAY;
}

// Accepts the bounds in either order and cuts the upper one to the last entry. In a list of five,
// 7 and 2 become 2 to 4, while 6 and 9 give LB_ERR because the range starts past the end. An empty
// list answers LB_OKAY.
LRESULT ListBox::selectRange(bool select, LRESULT first, LRESULT last)
{
    if (!multiple())
        return LB_ERR;
    if (first > last)
        std::swap(first, last);
    last = std::min(last, m_entries->count() - 1);
    if (!m_entries->valid(first) || last < first)
        return m_entries->count() == 0 ? LB_OKAY : LB_ERR;
    Quiet quiet(m_quiet);
    QItemSelection range(modelIndex(first), modelIndex(last));
    m_list->selectionModel()->select(range, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    return LB_OKAY;
}

// An invalid index clears the selection and still answers LB_ERR, so a sender that clears the list
// this way must not take the answer for a failure. The caret is not moved by clearing.
LRESULT ListBox::setCurSel(LRESULT index)
{
    if (multiple())
        return LB_ERR;
    Quiet quiet(m_quiet);
    if (!m_entries->valid(index)) {
        m_list->clearSelection();
        return LB_ERR;
    }
    m_list->selectionModel()->setCurrentIndex(modelIndex(index), QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(modelIndex(index));
    return index;
}

// With multiple selection the caret stands in for the selected entry, whether it is selected or
// not. With single selection LB_ERR means that nothing is selected.
LRESULT ListBox::curSel() const
{
    if (multiple())
        return m_entries->count() == 0 ? LB_ERR : caret();
    QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? LB_ERR : selected.front().row();
}

LRESULT ListBox::selectString(LRESULT start, const char* prefix)
{
    LRESULT found = m_entries->find(start, prefix);
    if (found == LB_ERR || multiple())
        return LB_ERR;
    Quiet quiet(m_quiet);
    m_list->selectionModel()->setCurrentIndex(modelIndex(found), QItemSelectionModel::ClearAndSelect);
    return found;
}

// Walks the entries from the top, so the indexes come out in ascending order, and stops when the
// buffer is full. With 1, 3 and 4 selected and room for two, it writes 1 and 3 and returns 2.
LRESULT ListBox::selectedItems(int* out, LRESULT room) const
{
    if (!multiple() || out == nullptr)
        return LB_ERR;
    LRESULT n = 0;
    for (LRESULT i = 0; i < m_entries->count() && n < room; ++i) {
        if (isSelected(i))
            out[n++] = static_cast<int>(i);
    }
    return n;
}

LRESULT ListBox::setCaret(LRESULT index)
{
    if (!m_entries->valid(index))
        return LB_ERR;
    Quiet quiet(m_quiet);
    m_list->selectionModel()->setCurrentIndex(modelIndex(index), QItemSelectionModel::NoUpdate);
    m_list->scrollTo(modelIndex(index), QAbstractItemView::EnsureVisible);
    return LB_OKAY;
}

LRESULT ListBox::setExtent(int extent)
{
    m_extent = extent;
    static_cast<ListView*>(m_list.data())->setExtent(extent);
    return 0;
}

LRESULT ListBox::handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The pointer is null before createWidget and again once Qt has destroyed the view.
    if (m_list == nullptr) {
        handled = false;
        return 0;
    }
    if (std::optional<LRESULT> answer = answerEntryMessage(window, message, wParam, lParam))
        return *answer;
    // Decoded once for the messages that carry the index in wParam. LB_SETSEL has a flag there and
    // its index in lParam, so it decodes its own.
    LRESULT index = indexParam(static_cast<LPARAM>(wParam));
    switch (message) {
    case LB_SETSEL:
        return setSel(wParam != 0, indexParam(lParam));
    case LB_GETSEL:
        return m_entries->valid(index) ? (isSelected(index) ? 1 : 0) : LB_ERR;
    case LB_SELITEMRANGE:
        // Both bounds travel in one lParam, 16 bits each, so neither can be above 65535.
        return selectRange(wParam != 0, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
    case LB_SETCURSEL:
        return setCurSel(index);
    case LB_GETCURSEL:
        return curSel();
    case LB_SETCARETINDEX:
        return setCaret(index);
    case LB_GETCARETINDEX:
        return caret();
    case LB_SELECTSTRING:
        return selectString(index, reinterpret_cast<const char*>(lParam));
    case LB_GETSELCOUNT:
        return multiple() ? static_cast<LRESULT>(m_list->selectionModel()->selectedIndexes().size()) : LB_ERR;
    case LB_GETSELITEMS:
        return selectedItems(reinterpret_cast<int*>(lParam), static_cast<LRESULT>(wParam));
    case LB_GETTOPINDEX: {
        // A point just inside the viewport's corner hits the topmost visible entry; an empty list
        // has none there and answers 0.
        QModelIndex top = m_list->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case LB_SETTOPINDEX:
        if (!m_entries->valid(index))
            return LB_ERR;
        m_list->scrollTo(modelIndex(index), QAbstractItemView::PositionAtTop);
        return LB_OKAY;
    case LB_SETHORIZONTALEXTENT:
        return setExtent(static_cast<int>(wParam));
    case LB_GETHORIZONTALEXTENT:
        return m_extent;
    default:
        handled = false;
        return 0;
    }
}

} // namespace platform::user
