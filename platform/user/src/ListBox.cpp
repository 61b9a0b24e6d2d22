#include "ListBox.h"

#include "base/ascii.h"

#include <QListWidget>
#include <QScrollBar>


namespace platform::user {
namespace {

// A list widget whose horizontal scroll range is the extent set by
// LB_SETHORIZONTALEXTENT rather than the entries' widths.
class ListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
    int extent = 0;

protected:
    void updateGeometries() override
    {
        QListWidget::updateGeometries();
        int room = viewport()->width();
        horizontalScrollBar()->setRange(0, std::max(0, extent - room));
        horizontalScrollBar()->setPageStep(room);
    }
};

} // namespace

QWidget* ListBox::createWidget(Window& window, QWidget* parent)
{
    m_style = window.style;
    HWND hwnd = window.hwnd;
    auto* list = new ListWidget(parent);
    m_list = list;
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
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this, hwnd] {
        Window* w = findWindow(hwnd);
        if (w != nullptr && !m_quiet && (m_style & LBS_NOTIFY) != 0)
            notifyParent(*w, LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this, hwnd](QListWidgetItem* item) {
        Window* w = findWindow(hwnd);
        if (w == nullptr || item == nullptr || (m_style & LBS_NOTIFY) == 0)
            return;
        {
            Quiet quiet(m_quiet);
            m_list->selectionModel()->setCurrentIndex(m_list->indexFromItem(item), QItemSelectionModel::NoUpdate);
        }
        notifyParent(*w, LBN_DBLCLK);
    });
    return list;
}

bool ListBox::isSelected(LRESULT index) const
{
    return m_list != nullptr && m_list->item(static_cast<int>(index))->isSelected();
}

LRESULT ListBox::caret() const
{
    if (m_list == nullptr || m_entries.empty())
        return 0;
    int row = m_list->currentRow();
    return row < 0 ? 0 : row;
}

LRESULT ListBox::insert(Window& window, LRESULT index, const char* text)
{
    if (static_cast<int>(m_entries.size()) >= LIST_CAPACITY) {
        if ((m_style & LBS_NOTIFY) != 0)
            notifyParent(window, LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    std::string value = text != nullptr ? text : "";
    if (index < 0 || index > static_cast<LRESULT>(m_entries.size()))
        index = static_cast<LRESULT>(m_entries.size());
    m_entries.insert(m_entries.begin() + index, Entry { value, 0 });
    Quiet quiet(m_quiet);
    m_list->insertItem(static_cast<int>(index), toQt(value));
    return index;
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
    if (!valid(index))
        return LB_ERR;
    QModelIndex model = m_list->model()->index(static_cast<int>(index), 0);
    m_list->selectionModel()->select(model, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    if (select && (m_style & LBS_EXTENDEDSEL) != 0)
        m_list->selectionModel()->setCurrentIndex(model, QItemSelectionModel::NoUpdate);
    return LB_OKAY;
}

LRESULT ListBox::selectRange(bool select, LRESULT first, LRESULT last)
{
    if (!multiple())
        return LB_ERR;
    if (first > last)
        std::swap(first, last);
    last = std::min(last, static_cast<LRESULT>(m_entries.size()) - 1);
    if (!valid(first) || last < first)
        return m_entries.empty() ? LB_OKAY : LB_ERR;
    Quiet quiet(m_quiet);
    QItemSelection range(m_list->model()->index(static_cast<int>(first), 0),
        m_list->model()->index(static_cast<int>(last), 0));
    m_list->selectionModel()->select(range, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    return LB_OKAY;
}

LRESULT ListBox::setCaret(LRESULT index)
{
    if (!valid(index))
        return LB_ERR;
    Quiet quiet(m_quiet);
    QModelIndex model = m_list->model()->index(static_cast<int>(index), 0);
    m_list->selectionModel()->setCurrentIndex(model, QItemSelectionModel::NoUpdate);
    m_list->scrollTo(model, QAbstractItemView::EnsureVisible);
    return LB_OKAY;
}

LRESULT ListBox::handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (m_list == nullptr) {
        handled = false;
        return 0;
    }
    const char* text = reinterpret_cast<const char*>(lParam);
    LRESULT index = indexParam(static_cast<LPARAM>(wParam));
    switch (message) {
    case LB_ADDSTRING: {
        LRESULT at = static_cast<LRESULT>(m_entries.size());
        if ((m_style & LBS_SORT) != 0) {
            at = 0;
            while (at < static_cast<LRESULT>(m_entries.size())
                && base::compareNoCase(m_entries[static_cast<std::size_t>(at)].text, text != nullptr ? text : "") <= 0)
                ++at;
        }
        return insert(window, at, text);
    }
    case LB_INSERTSTRING:
        return insert(window, index, text);
    case LB_DELETESTRING: {
        if (!valid(index))
            return LB_ERR;
        m_entries.erase(m_entries.begin() + index);
        Quiet quiet(m_quiet);
        delete m_list->takeItem(static_cast<int>(index));
        return static_cast<LRESULT>(m_entries.size());
    }
    case LB_RESETCONTENT: {
        Quiet quiet(m_quiet);
        m_entries.clear();
        m_list->clear();
        return LB_OKAY;
    }
    case LB_GETCOUNT:
        return static_cast<LRESULT>(m_entries.size());
    case LB_SETSEL:
        return setSel(wParam != 0, indexParam(lParam));
    case LB_GETSEL:
        return valid(index) ? (isSelected(index) ? 1 : 0) : LB_ERR;
    case LB_SELITEMRANGE:
        return selectRange(wParam != 0, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
    case LB_SETCURSEL: {
        if (multiple())
            return LB_ERR;
        Quiet quiet(m_quiet);
        if (!valid(index)) {
            m_list->clearSelection();
            return LB_ERR;
        }
        m_list->setCurrentRow(static_cast<int>(index));
        m_list->scrollToItem(m_list->item(static_cast<int>(index)));
        return index;
    }
    case LB_GETCURSEL: {
        if (multiple())
            return m_entries.empty() ? LB_ERR : caret();
        QList<QListWidgetItem*> selected = m_list->selectedItems();
        return selected.isEmpty() ? LB_ERR : m_list->row(selected.front());
    }
    case LB_SETCARETINDEX:
        return setCaret(index);
    case LB_GETCARETINDEX:
        return caret();
    case LB_GETTEXT:
        if (!valid(index) || text == nullptr)
            return LB_ERR;
        std::strcpy(reinterpret_cast<char*>(lParam), m_entries[static_cast<std::size_t>(index)].text.c_str());
        return static_cast<LRESULT>(m_entries[static_cast<std::size_t>(index)].text.size());
    case LB_GETTEXTLEN:
        return valid(index) ? static_cast<LRESULT>(m_entries[static_cast<std::size_t>(index)].text.size()) : LB_ERR;
    case LB_FINDSTRING:
        return findEntry(m_entries, index, text);
    case LB_SELECTSTRING: {
        LRESULT found = findEntry(m_entries, index, text);
        if (found == LB_ERR)
            return LB_ERR;
        if (multiple())
            return LB_ERR;
        Quiet quiet(m_quiet);
        m_list->setCurrentRow(static_cast<int>(found));
        return found;
    }
    case LB_GETSELCOUNT: {
        if (!multiple())
            return LB_ERR;
        return static_cast<LRESULT>(m_list->selectedItems().size());
    }
    case LB_GETSELITEMS: {
        if (!multiple() || lParam == 0)
            return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        LRESULT n = 0;
        for (LRESULT i = 0; i < static_cast<LRESULT>(m_entries.size()) && n < static_cast<LRESULT>(wParam); ++i) {
            if (isSelected(i))
                out[n++] = static_cast<int>(i);
        }
        return n;
    }
    case LB_GETTOPINDEX: {
        QModelIndex top = m_list->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case LB_SETTOPINDEX:
        if (!valid(index))
            return LB_ERR;
        m_list->scrollToItem(m_list->item(static_cast<int>(index)), QAbstractItemView::PositionAtTop);
        return LB_OKAY;
    case LB_GETITEMDATA:
        return valid(index) ? static_cast<LRESULT>(m_entries[static_cast<std::size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid(index))
            return LB_ERR;
        m_entries[static_cast<std::size_t>(index)].data = static_cast<DWORD>(lParam);
        return LB_OKAY;
    case LB_SETHORIZONTALEXTENT:
        m_extent = static_cast<int>(wParam);
        static_cast<ListWidget*>(m_list.data())->extent = m_extent;
        m_list->doItemsLayout();
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return m_extent;
    default:
        handled = false;
        return 0;
    }
}

} // namespace platform::user
