#include "user/testing/ScriptedUser.h"

#include "user/qtbridge.h"
#include "user/user.h"

#include "base/ascii.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace platform::user::testing {
namespace {

std::string windowText(HWND hwnd)
{
    // The extra byte is for the terminating NUL, so an empty window text still has a valid buffer
    // and gives an empty string.
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1);
    GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    return text.data();
}

bool isClass(HWND hwnd, const char* name)
{
    char className[32] = {};
    GetClassName(hwnd, className, sizeof className);
    return base::equalsNoCase(className, name);
}

// The control a step acts on: it must exist, show and be enabled.
HWND usableControl(HWND dialog, int id, const char* step)
{
    HWND control = GetDlgItem(dialog, id);
    // The failure is reported here with the step's name, so a caller only has to return false on
    // 0.
    if (control == 0) {
        ADD_FAILURE() << step << ": the dialog has no control " << id;
        return 0;
    }
    if (!IsWindowVisible(control) || !IsWindowEnabled(control)) {
        ADD_FAILURE() << step << ": control " << id << " is " << (IsWindowVisible(control) ? "disabled" : "hidden");
        return 0;
    }
    return control;
}

void notify(HWND dialog, HWND control, WORD code)
{
    // WM_COMMAND in its 16-bit form: the identifier is in wParam, the control's handle in the low
    // word of lParam and the notification code in the high word.
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), MAKELPARAM(control, code));
}

int defaultAnswer(UINT style)
{
    // The mask drops the icon and default-button bits, leaving the set of buttons. A box with only
    // OK, or with Yes and No, has no Cancel to answer with.
    switch (style & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

} // namespace

// One entry of the queue. The messageBox flag tells which fields count; caption serves both a
// message box and a dialog matched by caption.
struct ScriptedUser::Expectation {
    bool messageBox = false;
    // A message box.
    std::string caption;
    std::string text;
    UINT style = 0;
    int result = 0;
    // A dialog, by template number or by caption.
    UINT templateId = 0;
    bool byCaption = false;
    DialogScript script;

    std::string describe() const
    {
        if (messageBox)
            return "message box \"" + caption + "\": \"" + text + "\"";
        return byCaption ? "dialog \"" + caption + "\"" : "dialog " + std::to_string(templateId);
    }
};

DialogScript& DialogScript::setText(int id, std::string text)
{
    // The closure keeps its own copy of the text, since it runs long after this call has returned.
    m_steps.push_back([id, text](HWND dialog) {
        HWND control = usableControl(dialog, id, "setText");
        if (control == 0)
            return false;
        SetWindowText(control, text.c_str());
        return true;
    });
    return *this;
}

DialogScript& DialogScript::type(int id, std::string text)
{
    m_steps.push_back([id, text](HWND dialog) {
        HWND control = usableControl(dialog, id, "type");
        if (control == 0)
            return false;
        // As the dialog manager leaves an edit it moves the focus to.
        SetFocus(control);
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        QWidget* widget = widgetOf(control);
        for (const QChar ch : QString::fromUtf8(text.c_str())) {
            // Qt's code of a printable ASCII key is its upper-case character.
            const int key
                = ch.unicode() < 0x80 ? static_cast<int>(ch.toUpper().unicode()) : static_cast<int>(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(widget, &release);
        }
        return true;
    });
    return *this;
}

DialogScript& DialogScript::check(int id, bool checked)
{
    m_steps.push_back([id, checked](HWND dialog) {
        HWND control = usableControl(dialog, id, "check");
        if (control == 0)
            return false;
        bool isChecked = SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        auto kind = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & BS_TYPEMASK;
        bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
        if (radio && !checked) {
            ADD_FAILURE() << "check: radio button " << id << " is unchecked by checking another of its group";
            return false;
        }
        // A check box already in the wanted state is left alone, because a click would toggle it
        // away and notify the dialog. A radio button is clicked even when it is already set, so
        // the dialog hears of it.
        if (isChecked != checked || radio)
            SendMessage(control, BM_CLICK, 0, 0);
        return true;
    });
    return *this;
}

DialogScript& DialogScript::select(int id, int index)
{
    m_steps.push_back([id, index](HWND dialog) {
        HWND control = usableControl(dialog, id, "select");
        if (control == 0)
            return false;
        auto style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
        if (isClass(control, "COMBOBOX")) {
            // CB_SETCURSEL returns the index it selected, or CB_ERR when there is no such item.
            if (SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0) != index) {
                ADD_FAILURE() << "select: combo box " << id << " has no item " << index;
                return false;
            }
            // Selecting by message does not notify the parent as a user's choice does, so the
            // notification is sent by hand.
            notify(dialog, control, CBN_SELCHANGE);
            return true;
        }
        if (!isClass(control, "LISTBOX")) {
            ADD_FAILURE() << "select: control " << id << " is neither a list box nor a combo box";
            return false;
        }
        bool multiple = (style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
        if (index < 0 || index >= SendMessage(control, LB_GETCOUNT, 0, 0)) {
            ADD_FAILURE() << "select: list box " << id << " has no entry " << index;
            return false;
        }
        if (multiple) {
            // An index of -1 clears every entry, which leaves just the chosen one selected
            // afterwards, as a plain click would.
            SendMessage(control, LB_SETSEL, FALSE, -1);
            SendMessage(control, LB_SETSEL, TRUE, index);
            SendMessage(control, LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
        } else {
            SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        }
        // A list box without LBS_NOTIFY does not tell its parent about selection changes, so the
        // script does not either.
        if ((style & LBS_NOTIFY) != 0)
            notify(dialog, control, LBN_SELCHANGE);
        return true;
    });
    return *this;
}

DialogScript& DialogScript::click(int id)
{
    m_steps.push_back([id](HWND dialog) {
        HWND control = usableControl(dialog, id, "click");
        if (control == 0)
            return false;
        // A mouse click puts the focus on the button before it presses it.
        SetFocus(control);
        // The dialog's handler runs inside this call. It may end the dialog, or open another one
        // that takes the next expectation while this script waits.
        SendMessage(control, BM_CLICK, 0, 0);
        return true;
    });
    return *this;
}

DialogScript& DialogScript::end(int code)
{
    m_steps.push_back([code](HWND dialog) {
        EndDialog(dialog, code);
        return true;
    });
    return *this;
}

DialogScript& DialogScript::expectText(int id, std::string text)
{
    m_steps.push_back([id, text](HWND dialog) {
        HWND control = GetDlgItem(dialog, id);
        // Unlike the acting steps, this one accepts hidden and disabled controls, and a mismatch
        // does not stop the script.
        EXPECT_NE(control, 0) << "the dialog has no control " << id;
        EXPECT_EQ(windowText(control), text) << "text of control " << id;
        return true;
    });
    return *this;
}

DialogScript& DialogScript::expectEnabled(int id, bool enabled)
{
    m_steps.push_back([id, enabled](HWND dialog) {
        HWND control = GetDlgItem(dialog, id);
        EXPECT_NE(control, 0) << "the dialog has no control " << id;
        EXPECT_EQ(IsWindowEnabled(control) != FALSE, enabled) << "control " << id;
        return true;
    });
    return *this;
}

DialogScript& DialogScript::run(std::function<void(HWND dialog)> step)
{
    m_steps.push_back([step = std::move(step)](HWND dialog) {
        // The script goes on whatever the callback finds; a callback may also close the dialog,
        // which onModal() checks for before the next step.
        step(dialog);
        return true;
    });
    return *this;
}

ScriptedUser::ScriptedUser()
{
    // Both hooks hold a pointer to this object, so the destructor has to remove them before it is
    // gone.
    setMessageBoxHook([this](HWND owner, const std::string& caption, const std::string& text, UINT style) {
        return onMessageBox(owner, caption, text, style);
    });
    setModalHook([this](HWND dialog, UINT templateId) { onModal(dialog, templateId); });
}

ScriptedUser::~ScriptedUser()
{
    verify();
    setMessageBoxHook(nullptr);
    setModalHook(nullptr);
}

ScriptedUser& ScriptedUser::expectMessageBox(std::string caption, std::string text, UINT style, int result)
{
    auto e = std::make_unique<Expectation>();
    e->messageBox = true;
    e->caption = std::move(caption);
    e->text = std::move(text);
    e->style = style;
    e->result = result;
    m_expected.push_back(std::move(e));
    return *this;
}

DialogScript& ScriptedUser::expectDialog(UINT templateId)
{
    auto e = std::make_unique<Expectation>();
    e->templateId = templateId;
    m_expected.push_back(std::move(e));
    // The script lives in its own heap object, so the reference stays good while more expectations
    // are added. It ends when the dialog has been played or verify() clears the queue.
    return m_expected.back()->script;
}

DialogScript& ScriptedUser::expectDialogCaption(std::string caption)
{
    auto e = std::make_unique<Expectation>();
    e->byCaption = true;
    e->caption = std::move(caption);
    m_expected.push_back(std::move(e));
    return m_expected.back()->script;
}

void ScriptedUser::verify()
{
    for (const auto& e : m_expected)
        ADD_FAILURE() << "the " << e->describe() << " never came";
    // Emptying the queue keeps the destructor's own call from reporting the same entries again.
    m_expected.clear();
}

bool ScriptedUser::done() const
{
    return m_expected.empty();
}

std::optional<int> ScriptedUser::onMessageBox(HWND, const std::string& caption, const std::string& text, UINT style)
{
    // An unexpected box does not use up the expectation at the front, which can still be met
    // later.
    if (m_expected.empty() || !m_expected.front()->messageBox) {
        ADD_FAILURE() << "unexpected message box \"" << caption << "\": \"" << text << "\" (style " << style << ")"
                      << (m_expected.empty() ? std::string() : "; expected the " + m_expected.front()->describe());
        return defaultAnswer(style);
    }
    std::unique_ptr<Expectation> e = std::move(m_expected.front());
    m_expected.pop_front();
    // A box of the right kind uses up its expectation even if its caption, text or style differ:
    // the differences are reported and the planned result is still returned.
    EXPECT_EQ(caption, e->caption) << "caption of the message box \"" << text << "\"";
    EXPECT_EQ(text, e->text) << "text of the message box";
    EXPECT_EQ(style, e->style) << "style of the message box \"" << text << "\"";
    return e->result;
}

void ScriptedUser::onModal(HWND dialog, UINT templateId)
{
    std::string caption = windowText(dialog);
    bool matches = !m_expected.empty() && !m_expected.front()->messageBox
        && (m_expected.front()->byCaption ? m_expected.front()->caption == caption
                                          : m_expected.front()->templateId == templateId);
    if (!matches) {
        ADD_FAILURE() << "unexpected dialog " << templateId << " \"" << caption << "\""
                      << (m_expected.empty() ? std::string() : "; expected the " + m_expected.front()->describe());
        EndDialog(dialog, IDCANCEL);
        return;
    }
    // Taken off the queue before any step runs, so that a box or dialog opened by a step meets the
    // next expectation and not this one.
    std::unique_ptr<Expectation> e = std::move(m_expected.front());
    m_expected.pop_front();
    for (const auto& step : e->script.m_steps) {
        // An earlier step may have destroyed the dialog; the remaining steps are then dropped
        // without a failure.
        if (!IsWindow(dialog))
            return;
        if (!step(dialog)) {
            EndDialog(dialog, IDCANCEL);
            return;
        }
    }
    // A script that leaves its dialog open would leave the test waiting.
    QTimer::singleShot(0, [dialog, what = e->describe()] {
        // Runs from the event loop, after the dialog has had its chance to close. The description
        // was copied because the expectation no longer exists by then.
        if (IsWindow(dialog)) {
            ADD_FAILURE() << "the " << what << " was still open when its script ended";
            EndDialog(dialog, IDCANCEL);
        }
    });
}

} // namespace platform::user::testing
