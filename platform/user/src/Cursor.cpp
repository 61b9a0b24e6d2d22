// Cursors: the standard shapes, set for the whole program.
#include "ResourceRegistry.h"
#include "user/system.h"

#include <QApplication>
#include <QCursor>

namespace {

struct CursorState {
    HCURSOR current = 0;
    // True while this code has its one entry on Qt's override cursor stack; each push must be
    // matched by one restore.
    bool overridden = false;
};

CursorState& state()
{
    static CursorState instance;
    return instance;
}

// A standard cursor's handle is its resource number less 32000.
constexpr UINT kStandardBase = 32000;

// The standard cursors and the shapes that show them.
struct StandardCursor {
    LPCSTR name;
    Qt::CursorShape shape;
};

const StandardCursor kStandardCursors[] = {
    { IDC_ARROW, Qt::ArrowCursor },
    { IDC_IBEAM, Qt::IBeamCursor },
    { IDC_WAIT, Qt::WaitCursor },
    { IDC_CROSS, Qt::CrossCursor },
    { IDC_UPARROW, Qt::UpArrowCursor },
    { IDC_SIZE, Qt::SizeAllCursor },
    { IDC_HELP, Qt::WhatsThisCursor },
};

bool shapeOf(HCURSOR cursor, Qt::CursorShape& shape)
{
    for (const StandardCursor& standard : kStandardCursors) {
        // Names here are numbers carried in pointers, so they are compared by value and never read
        // as strings.
        if (standard.name == MAKEINTRESOURCE(cursor + kStandardBase)) {
            shape = standard.shape;
            return true;
        }
    }
    return false;
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    UINT id = 0;
    // Only the system's own cursors, with instance 0 and a numeric name, can be loaded.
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
    // An unknown handle changes nothing, neither the shown cursor nor the one GetCursor reports.
    if (cursor != 0 && !shapeOf(cursor, shape))
        return previous;
    s.current = cursor;
    if (cursor == 0 || shape == Qt::ArrowCursor) {
        // The arrow is shown by removing the override, which lets widgets show their own cursors
        // again.
        if (s.overridden)
            QApplication::restoreOverrideCursor();
        s.overridden = false;
    } else if (s.overridden) {
        // Replaces the entry on the stack instead of pushing a second, so one restore is still
        // enough.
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
