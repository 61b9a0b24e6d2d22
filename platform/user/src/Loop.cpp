#include "Loop.h"

#include "InputFilter.h"
#include "Window.h"
#include "user/window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>

#include <deque>
#include <mutex>
#include <vector>

namespace platform::user {
namespace {

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::User + 0x4D);

// Receives one Qt event for each posted message, on the GUI thread, and
// dispatches the oldest message of the queue.
class QueuePump : public QObject {
public:
    bool event(QEvent* event) override;
};

struct Queue {
    std::mutex mutex; // guards messages
    std::deque<MSG> messages;
    QueuePump* pump = nullptr; // created once, on first use; lives until exit
    std::once_flag pumpOnce;
};

Queue& queue()
{
    static Queue instance;
    return instance;
}

QueuePump* pump()
{
    Queue& q = queue();
    std::call_once(q.pumpOnce, [&q] {
        q.pump = new QueuePump;
        if (QCoreApplication* app = QCoreApplication::instance(); app != nullptr && q.pump->thread() != app->thread())
            q.pump->moveToThread(app->thread());
    });
    return q.pump;
}

// GUI-thread state of the loops.
struct Loops {
    std::vector<QEventLoop*> running;
    int modalDepth = 0;
    int dispatchDepth = 0;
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
    if (takeFromQueue(msg, 0, 0, 0, true))
        dispatchPosted(msg);
    return true;
}

} // namespace

void ensureEventHooks()
{
    pump();
    installInputFilter();
}

void postToQueue(const MSG& msg)
{
    QueuePump* target = pump();
    {
        std::lock_guard lock(queue().mutex);
        queue().messages.push_back(msg);
    }
    QCoreApplication::postEvent(target, new QEvent(kPostedMessageEvent));
}

bool takeFromQueue(MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove)
{
    std::lock_guard lock(queue().mutex);
    auto& messages = queue().messages;
    for (auto it = messages.begin(); it != messages.end(); ++it) {
        if (hwnd != 0 && it->hwnd != hwnd)
            continue;
        if ((filterMin != 0 || filterMax != 0) && (it->message < filterMin || it->message > filterMax))
            continue;
        msg = *it;
        if (remove)
            messages.erase(it);
        return true;
    }
    return false;
}

bool queueEmpty()
{
    std::lock_guard lock(queue().mutex);
    return queue().messages.empty();
}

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
    l.running.pop_back();
    return code;
}

bool quitPending()
{
    return loops().quitPending;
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
        connection = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
            &loop, [&] {
                if (inIdle || loops().modalDepth > 0 || loops().running.empty() || loops().running.back() != &loop
                    || !queueEmpty())
                    return;
                inIdle = true;
                for (LONG count = 0; idle(count) && queueEmpty() && !loops().quitPending; ++count) {
                }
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
    if (hwnd != 0 && !windowIsLive(hwnd))
        return FALSE;
    postToQueue(MSG { hwnd, message, wParam, lParam, 0, {} });
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    postToQueue(MSG { 0, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {} });
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (msg == nullptr)
        return FALSE;
    return takeFromQueue(*msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (msg == nullptr || msg->hwnd == 0)
        return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
