// A scripted person for GUI tests: answers message boxes and drives modal
// dialogs by control identifier, in the order the test expects them. While
// it exists it takes every message box and modal dialog of the program:
// an unexpected one, or one that does not match the next expectation, fails
// the test (ADD_FAILURE) and is closed with IDCANCEL, so a test never hangs.
// An expectation that never came fails the test when the ScriptedUser is
// destroyed (or at verify()).
//
//   ScriptedUser user;
//   user.expectMessageBox("Ombrelo", "Save Changes to playlst?", MB_YESNOCANCEL, IDNO);
//   user.expectDialog(300).setText(427, "c:\\ombrelo").click(IDOK);
#pragma once

#include "user/types.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::user::testing {

// Steps on one dialog, run in order once its modal loop has started. Each
// step acts as a person would: through the control's own messages and the
// notification the control would send to the dialog.
class DialogScript {
public:
    // Types the text into an edit (or sets the window text of another control),
    // notifying EN_CHANGE.
    DialogScript& setText(int id, std::string text);
    // Types the text into an edit key by key, as a person does after the
    // focus moved there (replacing the selected text): the edit's own rules,
    // such as a case conversion, apply to every character.
    DialogScript& type(int id, std::string text);
    // Sets a check box or radio button and notifies BN_CLICKED as a click on
    // it would (auto radio buttons uncheck the rest of their group).
    DialogScript& check(int id, bool checked = true);
    // Selects item index in a list box or combo box and notifies the
    // selection change.
    DialogScript& select(int id, int index);
    // Clicks a button; a disabled or hidden button fails the test.
    DialogScript& click(int id);
    // Ends the dialog with the code, as EndDialog would.
    DialogScript& end(int code);
    // Checks the text of a control, as the person reads it.
    DialogScript& expectText(int id, std::string text);
    // Checks whether a control is enabled.
    DialogScript& expectEnabled(int id, bool enabled);
    // Anything else the test wants to do or check on the dialog.
    DialogScript& run(std::function<void(HWND dialog)> step);

private:
    friend class ScriptedUser;
    std::vector<std::function<bool(HWND dialog)>> m_steps;
};

class ScriptedUser {
public:
    ScriptedUser();
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // The next message box must have this caption, text and style; it is
    // answered with the result.
    ScriptedUser& expectMessageBox(std::string caption, std::string text, UINT style, int result);
    // The next modal dialog must be built from this template number.
    DialogScript& expectDialog(UINT templateId);
    // The next modal dialog must have this caption (for dialogs built from
    // templates without a number).
    DialogScript& expectDialogCaption(std::string caption);

    // Fails the test for every expectation that has not come yet, and
    // forgets them.
    void verify();
    bool done() const;

private:
    struct Expectation;
    std::optional<int> onMessageBox(HWND owner, const std::string& caption, const std::string& text, UINT style);
    void onModal(HWND dialog, UINT templateId);

    std::deque<std::unique_ptr<Expectation>> m_expected;
};

} // namespace platform::user::testing
