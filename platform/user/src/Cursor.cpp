// Cursors: the standard shapes, set for the whole program.
#include "ResourceRegistry.h"
#include "user/system.h"

#include <QApplication>
#include <QCursor>

namespace {

struct CursorState {
    HCURSOR current = 0;
    bool overridden = false;
};

CursorState& state()
{
    static CursorState instance;
    return instance;
}

// A standard cursor's handle is its resource number less 32000.
constexpr UINT kStandardBase = 32000;

bool shapeOf(HCURSOR cursor, Qt::CursorShape& shape)
{
    switch (cursor + kStandardBase) {
    case 32512:
        shape = Qt::ArrowCursor;
        return true;
    case 32513:
        shape = Qt::IBeamCursor;
        return true;
    case 32514:
        shape = Qt::WaitCursor;
        return true;
    case 32515:
        shape = Qt::CrossCursor;
        return true;
    case 32516:
        shape = Qt::UpArrowCursor;
        return true;
    case 32640:
        shape = Qt::SizeAllCursor;
        return true;
    case 32651:
        shape = Qt::WhatsThisCursor;
        return true;
    default:
        return false;
    }
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    UINT id = 0;
    if (instance != 0 || !platform::user::resourceNumber(name, id))
        return 0;
    Qt::CursorShape shape;
    auto handle = static_cast<HCURSOR>(id - kStandardBase);
    return shapeOf(handle, shape) ? handle : 0;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    CursorState& s = state();
    HCURSOR previous = s.current;
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (cursor != 0 && !shapeOf(cursor, shape))
        return previous;
    s.current = cursor;
    if (cursor == 0 || shape == Qt::ArrowCursor) {
        if (s.overridden)
            QApplication::restoreOverrideCursor();
        s.overridden = false;
    } else if (s.overridden) {
        QApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QApplication::setOverrideCursor(QCursor(shape));
        s.overridden = true;
    }
    return previous;
}

HCURSOR GetCursor()
{
    return state().current;
}
