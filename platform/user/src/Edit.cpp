/*
 * Backs an edit control with a Qt widget: a QPlainTextEdit when ES_MULTILINE is set, a QLineEdit
 * otherwise. createWidget fills one of two pointers, and text and handle test both, so before
 * creation or after Qt has deleted the widget they fall back on empty text and zero positions.
 * Text is read back from the widget, since typing changes it there and not in window.text. Changes
 * travel the other way as EN_CHANGE to the parent.
 */
#include "Edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>

namespace platform::user {
namespace {

// The longest text EM_LIMITTEXT 0 allows: the most a 16-bit edit holds.
constexpr int kMaxTextLimit = 32767;

// Changes the case of what is typed or pasted.
class CaseValidator : public QValidator {
public:
    CaseValidator(bool lower, QObject* parent)
        : QValidator(parent)
        , m_lower(lower)
    {
    }
    // Rewrites the input in place and accepts it, so a keystroke is converted and never refused:
    // with m_lower false, "aB1" becomes "AB1".
    State validate(QString& input, int&) const override
    {
        input = m_lower ? input.toLower() : input.toUpper();
        return Acceptable;
    }

private:
    bool m_lower;
};

} // namespace

QWidget* Edit::createWidget(Window& window, QWidget* parent)
{
    m_style = window.style;
    HWND hwnd = window.hwnd;
    QWidget* widget = nullptr;
    if ((m_style & ES_MULTILINE) != 0) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setPlainText(toQt(window.text));
        edit->setReadOnly((m_style & ES_READONLY) != 0);
        edit->setLineWrapMode((m_style & ES_AUTOHSCROLL) != 0 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        if ((window.style & WS_BORDER) == 0)
            edit->setFrameStyle(QFrame::NoFrame);
        // Connected after the initial text is set, so creation sends no EN_CHANGE. The lambda
        // keeps the handle and looks the window up at each signal, because a kept Window pointer
        // could outlive its window.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [hwnd] {
            if (Window* w = findWindow(hwnd))
                notifyParent(*w, EN_CHANGE);
        });
        m_multi = edit;
        widget = edit;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setText(toQt(window.text));
        edit->setFrame((window.style & WS_BORDER) != 0);
        edit->setReadOnly((m_style & ES_READONLY) != 0);
        if ((m_style & ES_PASSWORD) != 0)
            edit->setEchoMode(QLineEdit::Password);
        // Lower case wins when both styles are set. The edit is the validator's parent and deletes
        // it.
        if ((m_style & (ES_LOWERCASE | ES_UPPERCASE)) != 0)
            edit->setValidator(new CaseValidator((m_style & ES_LOWERCASE) != 0, edit));
        if ((m_style & ES_CENTER) != 0)
            edit->setAlignment(Qt::AlignHCenter);
        else if ((m_style & ES_RIGHT) != 0)
            edit->setAlignment(Qt::AlignRight);
        QObject::connect(edit, &QLineEdit::textChanged, edit, [hwnd] {
            if (Window* w = findWindow(hwnd))
                notifyParent(*w, EN_CHANGE);
        });
        m_line = edit;
        widget = edit;
    }
    // Without WS_TABSTOP the Tab key passes the edit by, but a click still gives it the focus.
    widget->setFocusPolicy((window.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    return widget;
}

QString Edit::text() const
{
    if (m_line != nullptr)
        return m_line->text();
    if (m_multi != nullptr)
        return m_multi->toPlainText();
    return {};
}

LRESULT Edit::handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    switch (message) {
    case WM_SETTEXT: {
        // A null lParam empties the edit.
        QString text = lParam != 0 ? QString::fromUtf8(reinterpret_cast<LPCSTR>(lParam)) : QString();
        window.text = fromQt(text);
        if (m_line != nullptr) {
            m_line->setText(text);
            m_line->setModified(false);
        } else if (m_multi != nullptr) {
            m_multi->setPlainText(text);
        }
        return TRUE;
    }
    case WM_GETTEXT:
        return copyText(fromQt(text()), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        // Measures the converted string that WM_GETTEXT copies, so the two messages agree even
        // where its length differs from the widget's character count.
        return static_cast<LRESULT>(fromQt(text()).size());
    case EM_LIMITTEXT:
        // Zero has to be replaced, because setMaxLength(0) would leave no room for any text.
        if (m_line != nullptr)
            m_line->setMaxLength(wParam == 0 ? kMaxTextLimit : static_cast<int>(wParam));
        return 0;
    case EM_GETSEL: {
        int start = 0;
        int end = 0;
        if (m_line != nullptr) {
            // QLineEdit reports -1 as selectionStart when nothing is selected, so the cursor
            // position then serves as both ends: a cursor at 5 gives 5 and 5.
            start = m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
            end = m_line->hasSelectedText() ? m_line->selectionEnd() : start;
        } else if (m_multi != nullptr) {
            start = m_multi->textCursor().selectionStart();
            end = m_multi->textCursor().selectionEnd();
        }
        // The start goes in the low word and the end in the high word: a selection from 2 to 7
        // returns 0x00070002.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    case EM_SETSEL: {
        // Low word of lParam the start, high word the end; end -1 (0xFFFF)
        // means the end of the text.
        int length = static_cast<int>(text().size());
        // The cast to short turns 0xFFFF into -1, which the tests below rely on. With lParam
        // 0xFFFF0000 and a text of 12 characters, start is 0 and end goes from -1 to 12, which
        // selects everything.
        int start = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
        int end = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
        if (end < 0 || end > length)
            end = length;
        // A negative start collapses the selection to a bare cursor at end. This must follow the
        // correction of end, or start could take over its -1.
        if (start < 0) {
            start = end;
        }
        if (m_line != nullptr)
            m_line->setSelection(start, end - start);
        else if (m_multi != nullptr) {
            // textCursor returns a copy, so nothing moves until setTextCursor. The first
            // setPosition moves the anchor as well; KeepAnchor then stretches the selection from
            // it to end.
            QTextCursor cursor = m_multi->textCursor();
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            m_multi->setTextCursor(cursor);
        }
        return TRUE;
    }
    case EM_GETMODIFY:
        if (m_line != nullptr)
            return m_line->isModified() ? TRUE : FALSE;
        return m_multi != nullptr && m_multi->document()->isModified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        if (m_line != nullptr)
            m_line->setModified(wParam != 0);
        else if (m_multi != nullptr)
            m_multi->document()->setModified(wParam != 0);
        return 0;
    case EM_SETREADONLY:
        if (m_line != nullptr)
            m_line->setReadOnly(wParam != 0);
        else if (m_multi != nullptr)
            m_multi->setReadOnly(wParam != 0);
        return TRUE;
    default:
        // Tells the caller that the message was not dealt with here; the other cases leave the
        // flag as the caller set it.
        handled = false;
        return 0;
    }
}

} // namespace platform::user
