// The STATIC class: texts (left, centred, right; '&' mnemonics unless
// SS_NOPREFIX), icons and plain rectangles and frames.
#pragma once

#include "Control.h"

class QFontMetrics;
class QLabel;
class QString;

namespace platform::user {

// A DOS path shortened to fit width: drive, "...", then whole last names.
QString shortenedPath(const QString& path, const QFontMetrics& metrics, int width);

class Static : public Control {
public:
    QWidget* createWidget(Window& window, QWidget* parent) override;
    LRESULT handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool isStatic() const override { return true; }
    bool isIcon() const { return (m_style & SS_TYPEMASK) == SS_ICON; }

private:
    void showText(const Window& window);
    void showIcon(HICON icon);

    DWORD m_style = 0;
    HICON m_icon = 0;
    QPointer<QLabel> m_label;
};

} // namespace platform::user
