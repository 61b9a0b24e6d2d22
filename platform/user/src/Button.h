// The BUTTON class: push buttons, check boxes, radio buttons and group boxes.
#pragma once

#include "Control.h"

class QAbstractButton;

namespace platform::user {

class Button : public Control {
public:
    QWidget* createWidget(Window& window, QWidget* parent) override;
    LRESULT handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool isPushButton() const override;
    bool isPressable() const override { return !isGroupBox(); }
    bool isRadio() const override;
    bool isGroupBox() const override;
    // Presses the button: what a click does. FALSE when it is disabled.
    bool click(Window& window);

private:
    DWORD kind() const { return m_style & BS_TYPEMASK; }
    void setCheck(UINT check);
    void uncheckGroupSiblings(Window& window);
    void showText(Window& window);

    DWORD m_style = 0;
    UINT m_check = BST_UNCHECKED;
    bool m_pushed = false;
    QPointer<QAbstractButton> m_button;
    QPointer<QWidget> m_widget;
};

} // namespace platform::user
