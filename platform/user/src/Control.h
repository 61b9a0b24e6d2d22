// The built-in controls. Each control class keeps its state and its widget
// and answers its messages; the window procedure of the built-in classes
// hands every message to the window's Control, falling back to
// DefWindowProc for the rest.
#pragma once

#include "Window.h"
#include "WindowClass.h"

#include <string>
#include <vector>

namespace platform::user {

class Control {
public:
    virtual ~Control() = default;
    // The control's widget, a child of parent, with the window's style.
    virtual QWidget* createWidget(Window& window, QWidget* parent) = 0;
    // Handles a message; sets handled to false to let DefWindowProc have it.
    virtual LRESULT handle(Window& window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
    // What the control is, for the dialog manager.
    virtual bool isPushButton() const { return false; }
    virtual bool wantsArrows() const { return false; }
    virtual bool isEdit() const { return false; }
    // The height the control takes when asked for this one (a combo box
    // keeps the height of its field; the rest was room for its list).
    virtual int heightFor(int requested) const { return requested; }
    // A button that a click or its mnemonic presses: push buttons, check
    // boxes and radio buttons (not group boxes).
    virtual bool isPressable() const { return false; }
    virtual bool isRadio() const { return false; }
    virtual bool isStatic() const { return false; }
    virtual bool isGroupBox() const { return false; }
};

// Sets a control's quiet flag for a scope: changes the program makes to the
// widget through messages send no notifications, as the user's changes do.
class Quiet {
public:
    explicit Quiet(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    ~Quiet() { m_flag = m_was; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

std::unique_ptr<Control> makeControl(ClassKind kind);
LRESULT controlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_COMMAND with the notification code to the control's parent.
void notifyParent(const Window& control, WORD code);
// The text as a Qt widget shows it, and back.
QString toQt(const std::string& text);
std::string fromQt(const QString& text);
// Copies text into a caller's buffer of size bytes (NUL included); returns
// the length copied.
int copyText(const std::string& text, LPSTR buffer, int size);
// An entry index from a message parameter: -1 also when it came as the
// 16-bit 0xFFFF.
inline LRESULT indexParam(LPARAM value)
{
    return value == 0xFFFF ? -1 : static_cast<LRESULT>(value);
}
// A text with '&' mnemonics as rich text with the letter underlined.
QString mnemonicToRichText(const std::string& text);
// The mnemonic letter of a text, upper case; null when it has none.
QChar mnemonicOf(const std::string& text);

} // namespace platform::user
