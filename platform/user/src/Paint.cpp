// WM_PAINT, the update state of windows and paint device contexts.
#include "HandleTable.h"
#include "Window.h"
#include "user/qtbridge.h"

#include <QPainter>

using namespace platform::user;

namespace {

// The state behind an HDC from BeginPaint. The painter stays null when BeginPaint is called
// outside a paint event.
struct PaintContext {
    HWND hwnd = 0;
    std::unique_ptr<QPainter> painter;
};

HandleTable<PaintContext>& contexts()
{
    static HandleTable<PaintContext> instance;
    return instance;
}

RECT clientRect(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

} // namespace

namespace platform::user {

// Raises inPaintEvent around WM_PAINT, which is what lets BeginPaint open a painter. The window is
// looked up again afterwards because the handler may have destroyed it, leaving w dangling.
void sendPaint(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->destroying)
        return;
    w->inPaintEvent = true;
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if (Window* after = findWindow(hwnd))
        after->inPaintEvent = false;
}

// The context keeps ownership of the painter, so the pointer must not be used after EndPaint. Null
// means an unknown HDC or a context without a painter.
QPainter* painterOf(HDC dc)
{
    PaintContext* context = contexts().find(dc);
    return context != nullptr ? context->painter.get() : nullptr;
}

} // namespace platform::user

// Pending areas grow into one bounding rectangle: (0,0,10,10) and then (20,20,30,30) leave
// (0,0,30,30). A zero hwnd invalidates every window in full.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL)
{
    if (hwnd == 0) {
        for (HWND each : allWindows())
            InvalidateRect(each, nullptr, TRUE);
        return TRUE;
    }
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->client == nullptr)
        return FALSE;
    RECT area = rect != nullptr ? *rect : clientRect(hwnd);
    if (w->updatePending)
        UnionRect(&w->updateRect, &w->updateRect, &area);
    else
        w->updateRect = area;
    w->updatePending = true;
    if (rect != nullptr)
        w->client->update(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
    else
        w->client->update();
    return TRUE;
}

// The rectangle is ignored: the whole pending area is cleared.
BOOL ValidateRect(HWND hwnd, const RECT*)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return FALSE;
    w->updatePending = false;
    SetRectEmpty(&w->updateRect);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || w->client == nullptr)
        return FALSE;
    // Unlike update(), which only schedules, repaint() paints before it returns. A hidden window
    // keeps its pending area.
    if (w->updatePending && IsWindowVisible(hwnd) && w->client->isVisible())
        w->client->repaint();
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr)
        return FALSE;
    if (rect != nullptr)
        *rect = w->updatePending ? w->updateRect : RECT {};
    return w->updatePending ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    Window* w = findWindow(hwnd);
    if (w == nullptr || paint == nullptr)
        return 0;
    auto context = std::make_unique<PaintContext>();
    context->hwnd = hwnd;
    // Qt allows a painter on a widget only during that widget's paint event.
    if (w->inPaintEvent && w->client != nullptr)
        context->painter = std::make_unique<QPainter>(w->client.data());
    paint->rcPaint = w->updatePending ? w->updateRect : clientRect(hwnd);
    paint->fErase = w->updatePending ? TRUE : FALSE;
    // Has to follow the reads of updateRect and updatePending above, as it clears both.
    ValidateRect(hwnd, nullptr);
    paint->hdc = contexts().add(std::move(context));
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (paint == nullptr || contexts().find(paint->hdc) == nullptr)
        return FALSE;
    contexts().remove(paint->hdc);
    return TRUE;
}
