/*
 * Runs a COMBOBOX window on a QComboBox whose model is built by the shared list code. Messages
 * about entries go to answerEntryMessage() first; handle() deals with the text, the selection and
 * the drop-down. Changes made by the program run under a Quiet guard on m_quiet, which the
 * selection handler checks before it notifies the parent. Text comes from the widget or the
 * selected entry, so what the user types or picks is seen without copying it into window.text.
 */
#include "ComboBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace platform::user {

ComboBox::ComboBox()
    : ListControl(ListKind::ComboBox)
{
}

QWidget* ComboBox::createWidget(Window& window, QWidget* parent)
{
    m_style = window.style;
    HWND hwnd = window.hwnd;
    auto* combo = new QComboBox(parent);
    m_combo = combo;
    combo->setModel(makeModel(combo));
    combo->setEditable(!dropDownList());
    // Otherwise Qt would add typed text to the model when Enter is pressed.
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
    // There is a line edit only when the box is editable. textEdited is emitted for typing but not
    // for text set by the program, so WM_SETTEXT causes no CBN_EDITCHANGE.
    if (combo->lineEdit() != nullptr) {
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [hwnd] {
            if (Window* w = findWindow(hwnd))
                notifyParent(*w, CBN_EDITCHANGE);
        });
    }
    return combo;
}

// The requested height may include room for the dropped list, so the closed box is capped at its
// natural height: with a hint of 24, a request of 100 gives 24 and one of 20 stays 20.
int ComboBox::heightFor(int requested) const
{
    if (m_combo == nullptr)
        return requested;
    return std::min(requested, m_combo->sizeHint().height());
}

void ComboBox::added(Window&, LRESULT result)
{
    // Adding entries never changes what the closed list shows; Qt's combo
    // box would show the first entry added to an empty list.
    if (dropDownList() && result >= 0 && m_entries->count() == 1) {
        Quiet quiet(m_quiet);
        m_combo->setCurrentIndex(-1);
    }
}

LRESULT ComboBox::setText(Window& window, const char* text)
{
    // A drop-down list takes no text: what it shows is its selection.
    if (dropDownList())
        return CB_ERR;
    window.text = text != nullptr ? text : "";
    m_combo->setEditText(toQt(window.text));
    return TRUE;
}

std::string ComboBox::shownText() const
{
    if (!dropDownList())
        return fromQt(m_combo->currentText());
    int index = m_combo->currentIndex();
    // With nothing selected the index is -1, which is not valid and gives an empty text.
    return m_entries->valid(index) ? m_entries->at(index).text : std::string();
}

// An index outside the list, such as -1, clears the selection and returns CB_ERR, so a deliberate
// clear gets that answer too.
LRESULT ComboBox::show(LRESULT index)
{
    Quiet quiet(m_quiet);
    if (!m_entries->valid(index)) {
        m_combo->setCurrentIndex(-1);
        return CB_ERR;
    }
    m_combo->setCurrentIndex(static_cast<int>(index));
    return index;
}

// Unlike show(), a failed search leaves the current selection as it was.
LRESULT ComboBox::selectString(LRESULT start, const char* prefix)
{
    LRESULT found = m_entries->find(start, prefix);
    if (found == CB_ERR)
        return CB_ERR;
    Quiet quiet(m_quiet);
    m_combo->setCurrentIndex(static_cast<int>(found));
    return found;
}

LRESULT ComboBox::handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (m_combo == nullptr) {
        handled = false;
        return 0;
    }
    // An empty answer means that the message was not about entries, and the switch below takes it.
    if (std::optional<LRESULT> answer = answerEntryMessage(window, message, wParam, lParam))
        return *answer;
    // Meaningful for CB_SETCURSEL and CB_SELECTSTRING; for WM_GETTEXT wParam is the buffer size
    // and is read directly.
    LRESULT index = indexParam(static_cast<LPARAM>(wParam));
    switch (message) {
    case WM_SETTEXT:
        return setText(window, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:
        return copyText(shownText(), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(shownText().size());
    case CB_SETCURSEL:
        return show(index);
    case CB_GETCURSEL: {
        int current = m_combo->currentIndex();
        return m_entries->valid(current) ? current : CB_ERR;
    }
    case CB_SELECTSTRING:
        return selectString(index, reinterpret_cast<const char*>(lParam));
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
