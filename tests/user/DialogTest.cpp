// Modal and modeless dialogs: end codes by keys and buttons, tab order,
// mnemonics, the owner's state, message boxes and the trace.
#include "UserTestSupport.h"

#include "user/qtbridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>

using namespace usertest;

namespace {

// Control ids of the sample dialog. The tests find controls by these numbers, and the buttons
// among them double as end codes, so they must differ from each other and from IDOK and IDCANCEL.
constexpr int kName = 1152;
constexpr int kHelp = 1038;
constexpr int kDontUpdate = 1008;
constexpr int kSubdirs = 232;
constexpr int kLabel = 1090;

// Returned by value, so a test can change its own copy before showing it. The order of the
// controls is part of what is tested: it sets the Tab order, it puts the label just before the
// edit that its mnemonic reaches, and some tests address the edit as controls[1].
DialogTemplate sampleTemplate()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 200;
    t.cy = 120;
    t.caption = "Sample";
    t.controls = {
        { "STATIC", "File &Name:", kLabel, SS_LEFT | WS_VISIBLE, 7, 7, 60, 9 },
        { "EDIT", "", kName, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 18, 90, 12 },
        { "BUTTON", "S&earch All Subdirectories", kSubdirs, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 40, 100, 12 },
        { "BUTTON", "O&K", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 140, 7, 50, 14 },
        { "BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 140, 25, 50, 14 },
        { "BUTTON", "&Don't Update", kDontUpdate, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 140, 43, 50, 14 },
        { "BUTTON", "&Help", kHelp, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_DISABLED, 140, 61, 50, 14 },
    };
    return t;
}

// A dialog procedure of the programs' kind: buttons end with their own id.
BOOL endWithButtonId(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The control's id comes in wParam and the notification code in the high word of lParam.
    // BN_CLICKED is 0, so a command with lParam 0 passes too. The check box's id is left out on
    // purpose: a click on it must not end the dialog.
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(lParam)) == BN_CLICKED
        && (wParam == IDOK || wParam == IDCANCEL || wParam == kDontUpdate || wParam == kHelp)) {
        EndDialog(dialog, static_cast<int>(wParam));
        return TRUE;
    }
    return FALSE;
}

// Fixture for the dialog tests. A dialog box call blocks until its dialog ends, so a test hands
// its actions to the modal hook, which runs them from inside the dialog's own loop.
class DialogTest : public UserTest {
protected:
    void TearDown() override
    {
        // The hooks are global and many of them capture locals of a test by reference. Left in
        // place, they would be called in a later test with references to variables that are gone.
        platform::user::setModalHook(nullptr);
        platform::user::setMessageBoxHook(nullptr);
        UserTest::TearDown();
    }
    // Runs the sample dialog modally; act runs once its loop has started.
    int runSample(std::function<void(HWND)> act, HWND owner = 0, DLGPROC proc = endWithButtonId)
    {
        // act is copied into the hook. It has to bring the dialog to an end, by a key, a click or
        // EndDialog, or the call below does not return. The hook stays set afterwards, until the
        // next one replaces it or TearDown clears it.
        platform::user::setModalHook([act](HWND dialog, UINT) { act(dialog); });
        // The template can be a local because the modal call returns only once the dialog is over.
        DialogTemplate t = sampleTemplate();
        return DialogBoxIndirectParam(kInstance, &t, owner, proc, 0);
    }
};

TEST_F(DialogTest, EndCodesByKeysButtonsAndClose)
{
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        int expected;
    };
    const std::vector<Case> cases = {
        { "Enter presses the default button", [](HWND) { pressKey(Qt::Key_Return); }, IDOK },
        { "Escape is Cancel", [](HWND) { pressKey(Qt::Key_Escape); }, IDCANCEL },
        { "system menu Close is Cancel", [](HWND d) { platform::user::widgetOf(d)->close(); }, IDCANCEL },
        { "a button ends with its id",
            [](HWND d) {
                qobject_cast<QAbstractButton*>(platform::user::widgetOf(GetDlgItem(d, kDontUpdate)))->click();
            },
            kDontUpdate },
        { "a mnemonic presses its button", [](HWND) { pressKey(Qt::Key_D, Qt::AltModifier); }, kDontUpdate },
        { "EndDialog from outside", [](HWND d) { EndDialog(d, 77); }, 77 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(runSample(c.act), c.expected) << c.what;
}

TEST_F(DialogTest, EndedDialogGivesBackTheRecordsOfItsWindows)
{
    // Taken once, outside the loop, so records left behind by one run would also show up in the
    // runs after it.
    const std::size_t before = platform::user::windowRecordCount();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        std::size_t during = 0;
        EXPECT_EQ(runSample([&](HWND d) {
            // Counted before the click, since the click ends the dialog.
            during = platform::user::windowRecordCount();
            qobject_cast<QAbstractButton*>(platform::user::widgetOf(GetDlgItem(d, IDOK)))->click();
        }),
            IDOK);
        // One record for the dialog and one for each control: with the seven controls of the
        // sample, during is before + 8.
        EXPECT_EQ(during, before + 1 + sampleTemplate().controls.size());
        // The count is compared only after the queue has been drained, so work still pending from
        // the ended dialog does not distort it.
        platform::user::processPendingMessages();
        EXPECT_EQ(platform::user::windowRecordCount(), before);
    }
}

TEST_F(DialogTest, WithoutAProcedureOkAndCancelStillEndTheDialog)
{
    // With a null procedure nothing calls endWithButtonId, so these codes can only come from the
    // default handling of dialogs.
    EXPECT_EQ(runSample([](HWND) { pressKey(Qt::Key_Return); }, 0, nullptr), IDOK);
    EXPECT_EQ(runSample([](HWND) { pressKey(Qt::Key_Escape); }, 0, nullptr), IDCANCEL);
}

TEST_F(DialogTest, EscapeInAFormLeavesItShown)
{
    HWND frame = CreateWindow(
        kRecorderClass, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, kInstance, nullptr);
    DialogTemplate t = sampleTemplate();
    t.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
    HWND form = CreateDialogIndirectParam(kInstance, &t, frame, nullptr, 0);
    ASSERT_NE(form, 0);
    EXPECT_EQ(GetParent(form), frame);
    platform::user::processPendingMessages(); // the desktop activates the frame
    SetFocus(GetDlgItem(form, kName));
    ASSERT_EQ(GetFocus(), GetDlgItem(form, kName));
    pressKey(Qt::Key_Escape);
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(IsWindowVisible(form));
    DestroyWindow(frame);
}

TEST_F(DialogTest, DisabledDefaultButtonIgnoresEnterAndItsMnemonic)
{
    // The checks in this lambda are EXPECT, not ASSERT. A failed ASSERT would return from the
    // lambda before EndDialog and leave the dialog running.
    int code = runSample([](HWND d) {
        // Makes the disabled Help button the default one, so that Enter has a default button that
        // must not be pressed.
        SendMessage(d, DM_SETDEFID, kHelp, 0);
        EXPECT_NE(GetFocus(), 0) << "keys would go nowhere";
        // The third argument sends the key to the disabled button's widget instead of leaving the
        // choice of target to pressKey.
        pressKey(Qt::Key_Escape, Qt::NoModifier, GetDlgItem(d, kHelp));
        EXPECT_TRUE(IsWindow(d)) << "Escape to a disabled control's widget was taken";
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_H, Qt::AltModifier);
        EXPECT_TRUE(IsWindow(d)) << "a disabled button ended the dialog";
        // The button type sits in the low style bits, hence the mask. Moving the default must
        // change both buttons: Help gains the default type and OK drops back to a plain push
        // button.
        EXPECT_EQ(GetWindowLong(GetDlgItem(d, kHelp), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_EQ(GetWindowLong(GetDlgItem(d, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
        EndDialog(d, 5);
    });
    // 5 is none of the button ids, so getting it back proves that no earlier key ended the dialog.
    EXPECT_EQ(code, 5);
}

TEST_F(DialogTest, FocusStartsOnTheFirstTabStopAndTabFollowsTemplateOrder)
{
    std::vector<int> visited;
    runSample([&](HWND d) {
        // The procedure answers FALSE to WM_INITDIALOG and sets no focus itself, yet the edit, the
        // first tab stop, is expected to have it here.
        visited.push_back(GetDlgCtrlID(GetFocus()));
        // The sample has five enabled tab stops, so the fifth Tab comes back to the edit. The
        // Backtab after the loop then wraps the other way, to Don't Update.
        for (int i = 0; i < 5; ++i) {
            pressKey(Qt::Key_Tab);
            visited.push_back(GetDlgCtrlID(GetFocus()));
        }
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        visited.push_back(GetDlgCtrlID(GetFocus()));
        EndDialog(d, IDOK);
    });
    // The label and the disabled Help button are skipped; Tab wraps round.
    EXPECT_EQ(visited, (std::vector<int> { kName, kSubdirs, IDOK, IDCANCEL, kDontUpdate, kName, kDontUpdate }));
}

TEST_F(DialogTest, FocusMovesOfTheDialogSelectAnEditsTextSoTypingReplacesIt)
{
    std::vector<std::string> texts;
    auto nameText = [](HWND d) {
        char text[64] = {};
        GetDlgItemText(d, kName, text, sizeof text);
        return std::string(text);
    };
    platform::user::setModalHook([&](HWND d, UINT) {
        // Each typed letter shows whether the text was selected. Here "b" must replace "*.omb";
        // after Tab and Backtab "c" must replace "b". Without a selection the letter would be
        // added to the old text, giving two letters in the second step.
        pressKey(Qt::Key_B);
        texts.push_back(nameText(d));
        pressKey(Qt::Key_Tab);
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        pressKey(Qt::Key_C);
        texts.push_back(nameText(d));
        // Moves the focus off the edit first, so that the mnemonic really brings it back.
        SetFocus(GetDlgItem(d, kSubdirs));
        pressKey(Qt::Key_N, Qt::AltModifier);
        pressKey(Qt::Key_D);
        texts.push_back(nameText(d));
        EndDialog(d, IDOK);
    });
    DialogTemplate t = sampleTemplate();
    // The edit needs some text at the start. In an empty one, typing "b" would give "b" with or
    // without a selection.
    t.controls[1].text = "*.omb";
    // Asks the dialog manager for the initial focus.
    DLGPROC focusByDefault = [](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        return message == WM_INITDIALOG ? TRUE : endWithButtonId(d, message, wParam, lParam);
    };
    DialogBoxIndirectParam(kInstance, &t, 0, focusByDefault, 0);
    // Initial focus, Tab and the label's mnemonic each select the whole text.
    EXPECT_EQ(texts, (std::vector<std::string> { "b", "c", "d" }));
}

TEST_F(DialogTest, LabelMnemonicFocusesTheNextControlAndCheckBoxMnemonicChecksIt)
{
    runSample([](HWND d) {
        // Starts away from the edit, which has the focus when the dialog opens and would make the
        // next check pass by itself.
        SetFocus(GetDlgItem(d, kSubdirs));
        pressKey(Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kName);
        pressKey(Qt::Key_E, Qt::AltModifier);
        // The box starts unchecked, so a single press leaves it checked. Its click also reaches
        // endWithButtonId, which ignores this id, and the dialog stays open for the remaining
        // checks.
        EXPECT_EQ(IsDlgButtonChecked(d, kSubdirs), BST_CHECKED);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kSubdirs);
        EndDialog(d, IDOK);
    });
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogRunsAndEnabledAfter)
{
    HWND owner = CreateWindow(
        kRecorderClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, kInstance, nullptr);
    bool disabledDuring = false;
    HWND parentDuring = 0;
    runSample(
        [&](HWND d) {
            disabledDuring = !IsWindowEnabled(owner);
            parentDuring = GetParent(d);
            EndDialog(d, IDOK);
        },
        owner);
    EXPECT_TRUE(disabledDuring);
    EXPECT_EQ(parentDuring, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// Whatever activates a window that a modal dialog has disabled, a click on
// it or the desktop's own activation, the activation and the keyboard go
// back to the newest enabled window it owns: the dialog, or the message box
// the dialog shows.
TEST_F(DialogTest, ActivatingTheDisabledOwnerActivatesTheModalWindowInstead)
{
    HWND owner = CreateWindow(
        kRecorderClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, kInstance, nullptr);
    auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    auto activateOwner = [&] {
        platform::user::widgetOf(owner)->activateWindow();
        settle();
    };
    auto clickOwner = [&] {
        QWidget* client = platform::user::clientWidgetOf(owner);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), client->mapToGlobal(QPointF(20, 20)),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(client, &press);
        settle();
    };
    HWND activeAfterActivation = 0;
    HWND activeAfterClick = 0;
    HWND boxActive = 0;
    HWND ownerActiveForBox = 0;
    runSample(
        [&](HWND d) {
            settle();
            activateOwner();
            activeAfterActivation = GetActiveWindow();
            clickOwner();
            activeAfterClick = GetActiveWindow();
            platform::user::setModalHook([&](HWND box, UINT) {
                boxActive = box;
                activateOwner();
                ownerActiveForBox = GetActiveWindow();
                EndDialog(box, IDOK);
            });
            MessageBox(d, "Replace it?", "Sample", MB_OK);
            EndDialog(d, IDOK);
        },
        owner);
    EXPECT_NE(activeAfterActivation, owner);
    EXPECT_NE(activeAfterActivation, 0);
    EXPECT_EQ(activeAfterActivation, activeAfterClick);
    EXPECT_NE(boxActive, 0);
    EXPECT_EQ(ownerActiveForBox, boxActive) << "the message box, not the dialog under it";
    // With the dialog gone, the owner keeps an activation it is given.
    activateOwner();
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
}

TEST_F(DialogTest, InitDialogSeesTheControlsAndItsParameter)
{
    static LPARAM s_param = 0;
    static std::string s_text;
    platform::user::setModalHook([](HWND d, UINT) { EndDialog(d, IDOK); });
    DialogTemplate t = sampleTemplate();
    DialogBoxIndirectParam(
        kInstance, &t, 0,
        [](HWND d, UINT m, WPARAM, LPARAM l) -> BOOL {
            if (m != WM_INITDIALOG)
                return FALSE;
            s_param = l;
            char text[32];
            GetDlgItemText(d, kLabel, text, sizeof text);
            s_text = text;
            return TRUE;
        },
        1234);
    EXPECT_EQ(s_param, 1234);
    EXPECT_EQ(s_text, "File &Name:");
}

TEST_F(DialogTest, RegisteredTemplatesAreFoundByNumberPerInstance)
{
    RegisterDialogTemplate(kInstance, 300, sampleTemplate());
    const DialogTemplate* found = FindDialogTemplate(kInstance, MAKEINTRESOURCE(300));
    ASSERT_NE(found, nullptr);
    // sampleTemplate sets no id, so the 300 comes from the registration.
    EXPECT_EQ(found->id, 300u);
    EXPECT_EQ(found->caption, "Sample");
    EXPECT_EQ(FindDialogTemplate(kInstance + 1, MAKEINTRESOURCE(300)), nullptr);
    // "#300" is the string form of the number 300 and must lead to the same stored template, not
    // to a copy.
    EXPECT_EQ(FindDialogTemplate(kInstance, "#300"), found);
    // No template has the number 999, so the call reports -1 without a dialog. That is why no hook
    // is set to end one.
    EXPECT_EQ(DialogBoxParam(kInstance, MAKEINTRESOURCE(999), 0, nullptr, 0), -1);
}

TEST_F(DialogTest, MessageBoxResultsByKeys)
{
    struct Case {
        UINT style;
        int key;
        int expected;
    };
    // With MB_OK alone, Escape gives IDOK, as there is no other answer. MB_DEFBUTTON2 makes the
    // second button, No, the one that Enter presses. The last case presses N without Alt: in a
    // message box the bare letter is enough.
    const std::vector<Case> cases = {
        { MB_OK, Qt::Key_Return, IDOK },
        { MB_OK, Qt::Key_Escape, IDOK },
        { MB_OKCANCEL, Qt::Key_Escape, IDCANCEL },
        { MB_OKCANCEL | MB_ICONEXCLAMATION, Qt::Key_Return, IDOK },
        { MB_YESNOCANCEL | MB_ICONQUESTION, Qt::Key_Return, IDYES },
        { MB_YESNOCANCEL | MB_DEFBUTTON2, Qt::Key_Return, IDNO },
        { MB_YESNOCANCEL, Qt::Key_Escape, IDCANCEL },
        { MB_YESNOCANCEL, Qt::Key_N, IDNO },
    };
    for (const Case& c : cases) {
        platform::user::setModalHook([key = c.key](HWND, UINT) { pressKey(key); });
        EXPECT_EQ(MessageBox(0, "Save Changes to playlst?", "Ombrelo", c.style), c.expected)
            << "style " << c.style << " key " << c.key;
    }
}

TEST_F(DialogTest, MessageBoxWithoutCancelIgnoresEscape)
{
    int escapes = 0;
    platform::user::setModalHook([&](HWND box, UINT) {
        pressKey(Qt::Key_Escape);
        // Counts 1 only if the box is still there after Escape. Y then answers it, so the call
        // returns.
        escapes += IsWindow(box) ? 1 : 0;
        pressKey(Qt::Key_Y);
    });
    EXPECT_EQ(MessageBox(0, "Replace?", "Setup", MB_YESNO), IDYES);
    EXPECT_EQ(escapes, 1);
}

TEST_F(DialogTest, MessageBoxHookAnswersWithoutShowingAnything)
{
    std::string seenCaption, seenText;
    UINT seenStyle = 0;
    // Serves as an alarm: it would run only if a box were shown despite the answer from the
    // message box hook.
    platform::user::setModalHook([](HWND, UINT) { ADD_FAILURE() << "a box was shown"; });
    platform::user::setMessageBoxHook([&](HWND, const std::string& caption, const std::string& text, UINT style) {
        seenCaption = caption;
        seenText = text;
        seenStyle = style;
        // The optional holds a value, and that value becomes the result of MessageBox.
        return std::optional<int>(IDNO);
    });
    EXPECT_EQ(MessageBox(0, "Save Changes to playlst?", "Ombrelo", MB_YESNOCANCEL | MB_ICONEXCLAMATION), IDNO);
    EXPECT_EQ(seenCaption, "Ombrelo");
    EXPECT_EQ(seenText, "Save Changes to playlst?");
    EXPECT_EQ(seenStyle, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
}

TEST_F(DialogTest, QuitWhileADialogRunsEndsTheDialogAndTheLoop)
{
    int dialogCode = 0;
    HWND owner = CreateWindow(
        kRecorderClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, kInstance, nullptr);
    PostMessage(owner, WM_USER + 9, 0, 0);
    setReaction([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message != WM_USER + 9)
            return false;
        dialogCode = runSample([](HWND) { PostQuitMessage(4); }, owner);
        return true;
    });
    EXPECT_EQ(platform::user::runMessageLoop(nullptr), 4);
    EXPECT_EQ(dialogCode, IDCANCEL);
    DestroyWindow(owner);
}

} // namespace

TEST_F(DialogTest, CaptionShowsFromCreationAndAModalFrameOffersOnlyClose)
{
    HWND owner = CreateWindow(
        kRecorderClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, kInstance, nullptr);
    runSample(
        [&](HWND d) {
            QWidget* frame = platform::user::widgetOf(d);
            EXPECT_EQ(frame->windowTitle().toStdString(), "Sample");
            Qt::WindowFlags flags = frame->windowFlags();
            EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
            EXPECT_EQ(frame->minimumSize(), frame->maximumSize()) << "a modal frame is not resizable";
            // Owned: transient for the owner's window, which it stays above.
            EXPECT_EQ(frame->parentWidget(), platform::user::widgetOf(owner));
            EndDialog(d, IDOK);
        },
        owner);
    DestroyWindow(owner);
}

TEST_F(DialogTest, PopupWithoutCaptionHasNoTitleBar)
{
    DialogTemplate t = sampleTemplate();
    // Replaces the whole style, so the caption and the system menu go, although the template still
    // has its caption text.
    t.style = WS_POPUP | DS_MODALFRAME;
    platform::user::setModalHook([](HWND d, UINT) {
        EXPECT_TRUE(platform::user::widgetOf(d)->windowFlags() & Qt::FramelessWindowHint);
        EndDialog(d, IDOK);
    });
    DialogBoxIndirectParam(kInstance, &t, 0, endWithButtonId, 0);
}

TEST_F(DialogTest, ProcedureFocusOnAnEditSelectsItsTextAtStart)
{
    DialogTemplate t = sampleTemplate();
    t.controls[1].text = "*.omb";
    std::string typed;
    platform::user::setModalHook([&](HWND d, UINT) {
        pressKey(Qt::Key_M);
        char text[64] = {};
        GetDlgItemText(d, kName, text, sizeof text);
        typed = text;
        EndDialog(d, IDOK);
    });
    // The procedure sets the focus itself, after filling the edit.
    DialogBoxIndirectParam(
        kInstance, &t, 0,
        [](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
            if (message != WM_INITDIALOG)
                return endWithButtonId(d, message, wParam, lParam);
            SetDlgItemText(d, kName, "playlst.omb");
            SetFocus(GetDlgItem(d, kName));
            return FALSE;
        },
        0);
    EXPECT_EQ(typed, "m");
}

TEST_F(DialogTest, MessageBoxIsCentredOnItsOwnerOrTheScreen)
{
    HWND owner = CreateWindow(
        kRecorderClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 400, 0, 0, kInstance, nullptr);
    for (HWND boxOwner : { owner, HWND(0) }) {
        QRect box;
        platform::user::setModalHook([&](HWND d, UINT) {
            box = platform::user::widgetOf(d)->geometry();
            EndDialog(d, IDOK);
        });
        MessageBox(boxOwner, "The file cannot be opened.", "Ombrelo", MB_OK | MB_ICONEXCLAMATION);
        QRect around = boxOwner != 0 ? platform::user::widgetOf(owner)->geometry()
                                     : QApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(std::abs(box.center().x() - around.center().x()), 1) << "owner " << boxOwner;
        EXPECT_LE(std::abs(box.center().y() - around.center().y()), 1) << "owner " << boxOwner;
    }
    DestroyWindow(owner);
}

// A box is as wide as its whole caption needs in the desktop's title bar
// (bold, beside the title bar's buttons), however short its text; a short
// caption leaves the box as wide as its text.
TEST_F(DialogTest, MessageBoxIsWideEnoughForItsWholeCaption)
{
    auto boxWidth = [](const char* text, const char* caption) {
        int width = 0;
        platform::user::setModalHook([&](HWND d, UINT) {
            width = platform::user::widgetOf(d)->width();
            EndDialog(d, IDOK);
        });
        MessageBox(0, text, caption, MB_OK);
        return width;
    };
    const char* caption = "Setup Windows Application";
    QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    bold.setBold(true);
    QFontMetrics title(bold);
    const int needed = title.horizontalAdvance(QString::fromLatin1(caption)) + 3 * title.height();
    EXPECT_GE(boxWidth("Done.", caption), needed);
    EXPECT_GT(boxWidth("Done.", caption), boxWidth("Done.", "Ombrelo"));
    const std::string longText(120, 'W');
    EXPECT_GT(boxWidth(longText.c_str(), "Ombrelo"), boxWidth("Done.", caption) / 2) << "the text still counts";
}

// The classic sans fonts name a family that is installed, and the
// application font takes that family at the desktop's size, so menus and
// dialogs share one family.
TEST_F(DialogTest, ClassicFontsNameAnInstalledFamilyThatTheApplicationFontShares)
{
    const QFont desktopFont = QApplication::font();
    const QStringList installed = QFontDatabase::families();
    QString dialogFamily;
    for (const char* classic : { "MS Sans Serif", "Helv", "MS Shell Dlg" }) {
        DialogTemplate t = sampleTemplate();
        t.fontName = classic;
        t.pointSize = 8;
        platform::user::setModalHook([&](HWND d, UINT) {
            const QFont font = platform::user::clientWidgetOf(d)->font();
            EXPECT_TRUE(installed.contains(font.family(), Qt::CaseInsensitive))
                << classic << ": " << font.family().toStdString();
            EXPECT_EQ(font.pixelSize(), 11) << classic;
            dialogFamily = font.family();
            EndDialog(d, IDOK);
        });
        DialogBoxIndirectParam(kInstance, &t, 0, endWithButtonId, 0);
    }

    platform::user::useDialogFamilyForApplication();
    EXPECT_EQ(QApplication::font().family(), dialogFamily);
    EXPECT_EQ(QApplication::font().pointSizeF(), desktopFont.pointSizeF());
    QApplication::setFont(desktopFont);
}
