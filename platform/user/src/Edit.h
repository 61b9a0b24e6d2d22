// The EDIT class: one-line and multi-line edits.
#pragma once

#include "Control.h"

class QLineEdit;
class QPlainTextEdit;

namespace platform::user {

class Edit : public Control {
public:
    QWidget* createWidget(Window& window, QWidget* parent) override;
    LRESULT handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool isEdit() const override { return true; }
    bool wantsArrows() const override { return true; }

private:
    QString text() const;

    // Style at creation; EM_SETREADONLY changes the widget but not this copy.
    DWORD m_style = 0;
    // createWidget sets one of these two. QPointer becomes null when Qt deletes the widget, so
    // test before use.
    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_multi;
};

} // namespace platform::user
