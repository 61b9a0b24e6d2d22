#include "Button.h"
#include "ComboBox.h"
#include "Control.h"
#include "Edit.h"
#include "ListBox.h"
#include "Static.h"

#include "base/ansi.h"
#include "base/ascii.h"

#include <algorithm>
#include <cstring>

namespace platform::user {

std::unique_ptr<Control> makeControl(ClassKind kind)
{
    switch (kind) {
    case ClassKind::Button:
        return std::make_unique<Button>();
    case ClassKind::Static:
        return std::make_unique<Static>();
    case ClassKind::Edit:
        return std::make_unique<Edit>();
    case ClassKind::ListBox:
        return std::make_unique<ListBox>();
    case ClassKind::ComboBox:
        return std::make_unique<ComboBox>();
    default:
        return nullptr;
    }
}

LRESULT controlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return 0;
    if (w->control != nullptr) {
        // Starts true, so a control must clear it to pass a message on; its own result is then
        // dropped.
        bool handled = true;
        LRESULT result = w->control->handle(*w, message, wParam, lParam, handled);
        if (handled)
            return result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void notifyParent(const Window& control, WORD code)
{
    if (!control.isChild())
        return;
    SendMessage(control.parent, WM_COMMAND, control.id, MAKELPARAM(control.hwnd, code));
}

// A text that is not UTF-8 (a file name or list written elsewhere) is shown
// as Windows-1252, never with replacement marks.
QString toQt(const std::string& text)
{
    const std::string utf8 = base::ansiToUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQt(const QString& text)
{
    return text.toUtf8().toStdString();
}

int copyText(const std::string& text, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // Counts bytes and leaves one for the NUL: "hello" with size 4 copies "hel" and returns 3.
    int n = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

QString mnemonicToRichText(const std::string& text)
{
    QString source = toQt(text);
    QString out;
    for (qsizetype i = 0; i < source.size(); ++i) {
        QChar c = source[i];
        // A lone '&' at the end has no letter to underline and falls through to be shown as
        // itself.
        if (c == u'&' && i + 1 < source.size()) {
            QChar next = source[++i];
            if (next == u'&')
                out += QStringLiteral("&amp;");
            else
                out += QStringLiteral("<u>") + QString(next).toHtmlEscaped() + QStringLiteral("</u>");
            continue;
        }
        if (c == u'\n')
            out += QStringLiteral("<br>");
        else if (c != u'\r')
            out += QString(c).toHtmlEscaped();
    }
    return out;
}

QChar mnemonicOf(const std::string& text)
{
    QString source = toQt(text);
    for (qsizetype i = 0; i + 1 < source.size(); ++i) {
        if (source[i] == u'&') {
            if (source[i + 1] == u'&') {
                // Skips both halves of "&&", so that in "A&&B" the second '&' does not make B the
                // mnemonic.
                ++i;
                continue;
            }
            return source[i + 1].toUpper();
        }
    }
    return QChar();
}

} // namespace platform::user
