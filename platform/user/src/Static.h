// The STATIC class: texts (left, centred, right; '&' mnemonics unless
// SS_NOPREFIX), icons and plain rectangles and frames.
#pragma once

#include "Control.h"

class QLabel;

namespace platform::user {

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
