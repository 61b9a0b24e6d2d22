/*
 * Records the messages that windows of the recorder class receive and lets a test answer them. The
 * class procedure appends each message to one shared list, then asks the current reaction, and
 * calls DefWindowProc unless the reaction handled it. UserTest empties the list and the reaction
 * before and after each test, and registers the class before the test runs.
 */
#include "UserTestSupport.h"

#include "user/qtbridge.h"

namespace usertest {
namespace {

Reaction& reaction()
{
    static Reaction instance;
    return instance;
}

LRESULT recorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    received().push_back(Received { hwnd, message, wParam, lParam });
    LRESULT result = 0;
    if (reaction() && reaction()(hwnd, message, wParam, lParam, result))
        return result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

std::vector<Received>& received()
{
    static std::vector<Received> instance;
    return instance;
}

void setReaction(Reaction r)
{
    reaction() = std::move(r);
}

void registerRecorder()
{
    WNDCLASS wc;
    wc.lpfnWndProc = recorderProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = kRecorderClass;
    RegisterClass(&wc);
}

std::vector<UINT> messagesFor(HWND hwnd)
{
    std::vector<UINT> result;
    for (const Received& r : received()) {
        if (r.hwnd == hwnd)
            result.push_back(r.message);
    }
    return result;
}

int countOf(UINT message, HWND hwnd)
{
    int n = 0;
    for (const Received& r : received()) {
        if (r.message == message && (hwnd == 0 || r.hwnd == hwnd))
            ++n;
    }
    return n;
}

void pressKey(int qtKey, Qt::KeyboardModifiers modifiers, HWND target)
{
    QWidget* widget = target != 0 ? platform::user::widgetOf(target) : QApplication::focusWidget();
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_NE(widget, nullptr) << "no widget to type into";
    QString text;
    // Only printable keys, with Shift at most, carry text: N gives "n", Ctrl+N gives none.
    if (qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde && (modifiers & ~Qt::ShiftModifier) == 0)
        text = QChar(qtKey).toLower();
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    // The press may have closed the widget or moved the focus, so the target is looked up again.
    if (QWidget* focus = QApplication::focusWidget())
        QApplication::sendEvent(focus, &release);
}

void UserTest::SetUp()
{
    received().clear();
    setReaction(nullptr);
    registerRecorder();
}

void UserTest::TearDown()
{
    setReaction(nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        (void)w;
    // Messages still queued are run now, so that they do not reach the next test.
    platform::user::processPendingMessages();
    received().clear();
}

} // namespace usertest
