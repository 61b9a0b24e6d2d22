#include "ComboBox.h"

#include "base/ascii.h"

#include <QComboBox>
#include <QLineEdit>


namespace platform::user {

QWidget* ComboBox::createWidget(Window& window, QWidget* parent)
{
    m_style = window.style;
    HWND hwnd = window.hwnd;
    auto* combo = new QComboBox(parent);
    m_combo = combo;
    combo->setEditable(!dropDownList());
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFocusPolicy((window.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    if (!dropDownList() && !window.text.empty())
        combo->setEditText(toQt(window.text));
    // Only the person's choices notify, as on the original platform.
    QObject::connect(combo, &QComboBox::activated, combo, [this, hwnd](int) {
        Window* w = findWindow(hwnd);
        if (w != nullptr && !m_quiet)
            notifyParent(*w, CBN_SELCHANGE);
    });
    if (combo->lineEdit() != nullptr) {
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [hwnd] {
            if (Window* w = findWindow(hwnd))
                notifyParent(*w, CBN_EDITCHANGE);
        });
    }
    return combo;
}

int ComboBox::heightFor(int requested) const
{
    if (m_combo == nullptr)
        return requested;
    return std::min(requested, m_combo->sizeHint().height());
}

LRESULT ComboBox::insert(LRESULT index, const char* text)
{
    if (static_cast<int>(m_entries.size()) >= LIST_CAPACITY)
        return CB_ERRSPACE;
    std::string value = text != nullptr ? text : "";
    if (index < 0 || index > static_cast<LRESULT>(m_entries.size()))
        index = static_cast<LRESULT>(m_entries.size());
    m_entries.insert(m_entries.begin() + index, Entry { value, 0 });
    Quiet quiet(m_quiet);
    int shown = m_combo->currentIndex();
    m_combo->insertItem(static_cast<int>(index), toQt(value));
    // Adding entries never changes what the closed list shows.
    if (dropDownList())
        m_combo->setCurrentIndex(shown < 0 ? -1 : (shown >= index ? shown + 1 : shown));
    return index;
}

std::string ComboBox::shownText() const
{
    if (!dropDownList())
        return fromQt(m_combo->currentText());
    int index = m_combo->currentIndex();
    return valid(index) ? m_entries[static_cast<std::size_t>(index)].text : std::string();
}

LRESULT ComboBox::handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (m_combo == nullptr) {
        handled = false;
        return 0;
    }
    const char* text = reinterpret_cast<const char*>(lParam);
    LRESULT index = indexParam(static_cast<LPARAM>(wParam));
    switch (message) {
    case WM_SETTEXT:
        // A drop-down list takes no text: what it shows is its selection.
        if (dropDownList())
            return CB_ERR;
        window.text = text != nullptr ? text : "";
        m_combo->setEditText(toQt(window.text));
        return TRUE;
    case WM_GETTEXT:
        return copyText(shownText(), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(shownText().size());
    case CB_ADDSTRING: {
        LRESULT at = static_cast<LRESULT>(m_entries.size());
        if ((m_style & CBS_SORT) != 0) {
            at = 0;
            while (at < static_cast<LRESULT>(m_entries.size())
                && base::compareNoCase(m_entries[static_cast<std::size_t>(at)].text, text != nullptr ? text : "") <= 0)
                ++at;
        }
        return insert(at, text);
    }
    case CB_INSERTSTRING:
        return insert(index, text);
    case CB_DELETESTRING: {
        if (!valid(index))
            return CB_ERR;
        m_entries.erase(m_entries.begin() + index);
        Quiet quiet(m_quiet);
        m_combo->removeItem(static_cast<int>(index));
        return static_cast<LRESULT>(m_entries.size());
    }
    case CB_RESETCONTENT: {
        Quiet quiet(m_quiet);
        m_entries.clear();
        m_combo->clear();
        return CB_OKAY;
    }
    case CB_GETCOUNT:
        return static_cast<LRESULT>(m_entries.size());
    case CB_SETCURSEL: {
        Quiet quiet(m_quiet);
        if (!valid(index)) {
            m_combo->setCurrentIndex(-1);
            return CB_ERR;
        }
        m_combo->setCurrentIndex(static_cast<int>(index));
        return index;
    }
    case CB_GETCURSEL: {
        int current = m_combo->currentIndex();
        return valid(current) ? current : CB_ERR;
    }
    case CB_GETLBTEXT:
        if (!valid(index) || text == nullptr)
            return CB_ERR;
        std::strcpy(reinterpret_cast<char*>(lParam), m_entries[static_cast<std::size_t>(index)].text.c_str());
        return static_cast<LRESULT>(m_entries[static_cast<std::size_t>(index)].text.size());
    case CB_GETLBTEXTLEN:
        return valid(index) ? static_cast<LRESULT>(m_entries[static_cast<std::size_t>(index)].text.size()) : CB_ERR;
    case CB_FINDSTRING:
        return findEntry(m_entries, index, text);
    case CB_SELECTSTRING: {
        LRESULT found = findEntry(m_entries, index, text);
        if (found == CB_ERR)
            return CB_ERR;
        Quiet quiet(m_quiet);
        m_combo->setCurrentIndex(static_cast<int>(found));
        return found;
    }
    case CB_GETITEMDATA:
        return valid(index) ? static_cast<LRESULT>(m_entries[static_cast<std::size_t>(index)].data) : CB_ERR;
    case CB_SETITEMDATA:
        if (!valid(index))
            return CB_ERR;
        m_entries[static_cast<std::size_t>(index)].data = static_cast<DWORD>(lParam);
        return CB_OKAY;
    case CB_SHOWDROPDOWN:
        if (wParam != 0)
            m_combo->showPopup();
        else
            m_combo->hidePopup();
        return TRUE;
    default:
        handled = false;
        return 0;
    }
}

} // namespace platform::user
