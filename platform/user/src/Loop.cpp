#include "Loop.h"

#include "Accessible.h"
#include "InputFilter.h"
#include "Window.h"
#include "kernel/MessageQueue.h"
#include "user/window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>

#include <mutex>
#include <vector>

namespace platform::user {
namespace {

// The event that wakes the pump for a posted message: a type of its own,
// given by Qt, so that no other event can be taken for it.
const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Receives one Qt event for each posted message, on the GUI thread, and
// dispatches the oldest message of the queue.
class QueuePump : public QObject {
public:
    bool event(QEvent* event) override;
};

// The pump of the queue kept by kernel: created once, on first use, and
// then woken by every message posted; lives until exit.
QueuePump* pump()
{
    // The first post may come from any thread, so call_once keeps two threads from making two
    // pumps.
    static QueuePump* instance = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        instance = new QueuePump;
        // An object belongs to the thread that creates it and gets its events there. Moved to the
        // application's thread, the pump dispatches on the GUI thread whoever posted first.
        if (QCoreApplication* app = QCoreApplication::instance(); app != nullptr && instance->thread() != app->thread())
            instance->moveToThread(app->thread());
        QueuePump* target = instance;
        kernel::setMessageQueueHooks({
            [target] { QCoreApplication::postEvent(target, new QEvent(kPostedMessageEvent)); },
            windowIsLive,
        });
    });
    return instance;
}

// GUI-thread state of the loops.
struct Loops {
    // Innermost loop last.
    std::vector<QEventLoop*> running;
    int modalDepth = 0;
    int dispatchDepth = 0;
    // Stays set from WM_QUIT until runMessageLoop consumes it; meanwhile runLoop refuses to start
    // another loop.
    bool quitPending = false;
    int quitCode = 0;
    PreTranslateProc preTranslate;
    MessageBoxHook messageBox;
    ModalHook modal;
    CreateHook create;
};

Loops& loops()
{
    static Loops instance;
    return instance;
}

// A message without a window is dropped unless it is WM_QUIT, which asks every running loop to
// exit. The loops then return from the innermost outwards, as each regains control.
void dispatchPosted(const MSG& msg)
{
    if (msg.hwnd == 0) {
        if (msg.message == WM_QUIT) {
            Loops& l = loops();
            l.quitPending = true;
            l.quitCode = static_cast<int>(msg.wParam);
            for (QEventLoop* loop : l.running)
                loop->exit(l.quitCode);
        }
        return;
    }
    DispatchMessage(&msg);
}

bool QueuePump::event(QEvent* event)
{
    if (event->type() != kPostedMessageEvent)
        return QObject::event(event);
    MSG msg;
    // Zero filters accept any message. The queue may be empty by now, as when PeekMessage has
    // removed the message this event was posted for; the event is then spent without effect.
    if (kernel::takeMessage(msg, 0, 0, 0, true))
        dispatchPosted(msg);
    return true;
}

} // namespace

void ensureEventHooks()
{
    pump();
    installInputFilter();
    installAccessibility();
}

// With a quit pending the loop is not entered and the quit code is returned, so a dialog opened
// while the program is ending cannot hold it up.
int runLoop(QEventLoop& loop, LoopKind kind)
{
    Loops& l = loops();
    if (l.quitPending)
        return l.quitCode;
    l.running.push_back(&loop);
    if (kind == LoopKind::Modal)
        ++l.modalDepth;
    int code = loop.exec();
    if (kind == LoopKind::Modal)
        --l.modalDepth;
    // Loops nest strictly, so the last entry is the one pushed above.
    l.running.pop_back();
    return code;
}

bool quitPending()
{
    return loops().quitPending;
}

void dispatchPostedMessages()
{
    MSG msg;
    while (!loops().quitPending && kernel::takeMessage(msg, 0, 0, 0, true))
        dispatchPosted(msg);
}

int dispatchDepth()
{
    return loops().dispatchDepth;
}

DispatchScope::DispatchScope()
{
    ++loops().dispatchDepth;
}

DispatchScope::~DispatchScope()
{
    --loops().dispatchDepth;
}

const PreTranslateProc& preTranslateHook()
{
    return loops().preTranslate;
}

const MessageBoxHook& messageBoxHook()
{
    return loops().messageBox;
}

const ModalHook& modalHook()
{
    return loops().modal;
}

const CreateHook& createHook()
{
    return loops().create;
}

int runMessageLoop(IdleProc idle)
{
    ensureEventHooks();
    QEventLoop loop;
    bool inIdle = false;
    QMetaObject::Connection connection;
    if (idle) {
        connection = QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
                if (inIdle || loops().modalDepth > 0 || loops().running.empty() || loops().running.back() != &loop
                    || !kernel::messageQueueEmpty())
                    return;
                inIdle = true;
                for (LONG count = 0; idle(count) && kernel::messageQueueEmpty() && !loops().quitPending; ++count) {}
                inIdle = false;
            });
    }
    runLoop(loop, LoopKind::Main);
    QObject::disconnect(connection);
    Loops& l = loops();
    int code = l.quitCode;
    l.quitPending = false;
    l.quitCode = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}

void processPendingMessages()
{
    ensureEventHooks();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Deferred deletion is forced only outside every dispatch and loop, where no caller further up
    // can still be using one of the objects.
    if (loops().dispatchDepth == 0 && loops().running.empty())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void setPreTranslateHook(PreTranslateProc hook)
{
    loops().preTranslate = std::move(hook);
}

void setMessageBoxHook(MessageBoxHook hook)
{
    loops().messageBox = std::move(hook);
}

void setModalHook(ModalHook hook)
{
    loops().modal = std::move(hook);
}

void setCreateHook(CreateHook hook)
{
    loops().create = std::move(hook);
}

int modalDepth()
{
    return loops().modalDepth;
}

} // namespace platform::user

using namespace platform::user;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Installs the queue's hooks before the message goes in; otherwise nothing would wake the GUI
    // thread for the first one.
    pump();
    return platform::kernel::postMessage(MSG { hwnd, message, wParam, lParam, 0, {} }) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    pump();
    platform::kernel::postMessage(MSG { 0, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {} });
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (msg == nullptr)
        return FALSE;
    return platform::kernel::takeMessage(*msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE
                                                                                                           : FALSE;
}

// Delivers at once and returns the window's answer; a message without a window has no receiver and
// answers 0.
LRESULT DispatchMessage(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == 0)
        return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
