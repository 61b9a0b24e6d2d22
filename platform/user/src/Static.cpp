#include "Static.h"

#include "Accessible.h"
#include "Icon.h"

#include <QFontMetrics>
#include <QLabel>

#include <cstdlib>

namespace platform::user {

// Tries the longest tail first and drops one name per round. C:\one\two\three\file.txt becomes
// C:\...\two\three\file.txt, then C:\...\three\file.txt, then C:\...\file.txt. If none fits, the
// last form is elided in the middle.
QString shortenedPath(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const QStringList names = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (names.size() < 2)
        return metrics.elidedText(path, Qt::ElideMiddle, width);
    // The drive, then as many of the last names as fit.
    const QString head = names.first() + QStringLiteral("\\...");
    // Starting at size minus two leaves out at least one name, so the dots stand for something.
    // With two names the loop does not run.
    for (qsizetype keep = names.size() - 2; keep >= 1; --keep) {
        QString candidate = head;
        for (qsizetype i = names.size() - keep; i < names.size(); ++i)
            candidate += QLatin1Char('\\') + names[i];
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return metrics.elidedText(head + QLatin1Char('\\') + names.last(), Qt::ElideMiddle, width);
}

QWidget* Static::createWidget(Window& window, QWidget* parent)
{
    m_style = window.style;
    auto* label = new QLabel(parent);
    m_label = label;
    label->setFocusPolicy(Qt::NoFocus);
    switch (m_style & SS_TYPEMASK) {
    case SS_LEFT:
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        break;
    case SS_CENTER:
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        break;
    case SS_RIGHT:
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setWordWrap(true);
        break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
        label->setAutoFillBackground(true);
        label->setBackgroundRole((m_style & SS_TYPEMASK) == SS_WHITERECT ? QPalette::Light
                : (m_style & SS_TYPEMASK) == SS_GRAYRECT                 ? QPalette::Mid
                                                                         : QPalette::WindowText);
        break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    default:
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    if (isIcon()) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const std::string& name = window.text;
        if (name.size() > 1 && name[0] == '#') {
            unsigned long id = std::strtoul(name.c_str() + 1, nullptr, 10);
            showIcon(LoadIcon(window.instance, MAKEINTRESOURCE(static_cast<UINT>(id))));
        }
    } else {
        showText(window);
    }
    return label;
}

// Icon controls are turned away first, since setting a text on a QLabel would replace its pixmap.
void Static::showText(const Window& window)
{
    if (m_label == nullptr || isIcon())
        return;
    switch (m_style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        break;
    default:
        return; // rectangles and frames show no text
    }
    // Only the label gets the shortened path. window.text keeps the full one, so the next call
    // shortens from the whole again.
    if ((window.style & SS_PATHELLIPSIS) != 0) {
        m_label->setWordWrap(false);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setText(shortenedPath(toQt(window.text), m_label->fontMetrics(), m_label->width()));
    } else if ((m_style & SS_NOPREFIX) != 0 || window.text.find_first_of("&\n") == std::string::npos) {
        // Without a mnemonic or a line break, plain text shows the same.
        m_label->setTextFormat(Qt::PlainText);
        m_label->setText(toQt(window.text));
    } else {
        m_label->setTextFormat(Qt::RichText);
        m_label->setText(mnemonicToRichText(window.text));
    }
}

void Static::showIcon(HICON icon)
{
    // Kept even without a label, so that STM_GETICON still answers with it.
    m_icon = icon;
    if (m_label == nullptr)
        return;
    QPixmap pixmap = iconPixmap(icon);
    m_label->setPixmap(pixmap);
    // An icon control takes the icon's size, whatever the template says.
    if (!pixmap.isNull())
        m_label->resize(pixmap.size());
}

LRESULT Static::handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    switch (message) {
    case WM_SETTEXT:
        DefWindowProc(window.hwnd, message, wParam, lParam);
        showText(window);
        labelControls(window.parent); // a label names the control after it
        return TRUE;
    case STM_SETICON: {
        HICON previous = m_icon;
        showIcon(static_cast<HICON>(wParam));
        return previous;
    }
    case STM_GETICON:
        return m_icon;
    default:
        handled = false;
        return 0;
    }
}

} // namespace platform::user
