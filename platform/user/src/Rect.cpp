// Rectangle arithmetic. Rectangles are half-open: right and bottom lie just
// outside.
#include "user/window.h"

#include <algorithm>

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (rect == nullptr)
        return FALSE;
    *rect = RECT { left, top, right, bottom };
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

// A null rectangle counts as empty, and so does one whose edges are reversed.
BOOL IsRectEmpty(const RECT* rect)
{
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

// An empty input is left out, so that a zeroed rectangle does not pull the union to the origin.
// The output may be one of the inputs, as InvalidateRect does, because the result is complete
// before it is assigned.
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b)
{
    if (out == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    if (IsRectEmpty(a)) {
        *out = *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = RECT { std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom) };
    }
    return !IsRectEmpty(out);
}
