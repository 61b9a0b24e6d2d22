#include "Dialog.h"
#include "Accessible.h"
#include "DialogNavigation.h"

#include "AutoLook3d.h"
#include "Control.h"
#include "DialogFont.h"
#include "Loop.h"
#include "ResourceRegistry.h"
#include "SysColors.h"
#include "WindowClass.h"
#include "user/loop.h"

#include "base/SessionEnd.h"
#include "base/Trace.h"
#include "base/ascii.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace platform::user;

namespace {

// Built on first use, so a template can be registered from a static initialiser in another source
// file whatever the order they run in.
ResourceRegistry<DialogTemplate>& templates()
{
    static ResourceRegistry<DialogTemplate> instance;
    return instance;
}

DialogState* stateOf(HWND dialog)
{
    Window* w = findWindow(dialog);
    return w != nullptr ? w->dialog.get() : nullptr;
}

Control* controlOf(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w != nullptr ? w->control.get() : nullptr;
}

// The control of a dialog not shown yet that will have the focus when it
// shows: the desktop keeps it for the window until then.
HWND focusSetBeforeShowing(HWND dialog)
{
    Window* w = findWindow(dialog);
    if (w == nullptr || w->frame == nullptr)
        return 0;
    // Qt remembers which child was given the focus even while the window is hidden, when no widget
    // in it really has the focus yet.
    HWND focus = windowOfWidget(w->frame->focusWidget());
    while (focus != 0 && GetParent(focus) != dialog && IsChild(dialog, focus))
        focus = GetParent(focus);
    return IsChild(dialog, focus) ? focus : 0;
}

// Where a window of this size stands centred on the owner's window, or on
// the screen when there is no owner on view; always wholly on the screen.
QPoint centredOrigin(HWND owner, int width, int height)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    QRect around = area;
    if (Window* o = findWindow(topLevelOf(owner));
        o != nullptr && o->frame != nullptr && o->frame->isVisible() && !o->frame->isMinimized())
        around = o->frame->geometry();
    QPoint origin(around.x() + (around.width() - width) / 2, around.y() + (around.height() - height) / 2);
    origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() + 1 - width)));
    origin.setY(std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height)));
    return origin;
}

void lowerGroupBoxes(HWND dialog)
{
    for (HWND control : controlsOf(dialog)) {
        Control* c = controlOf(control);
        Window* w = findWindow(control);
        // A group box covers the controls it frames, so it goes behind its siblings to leave them
        // visible and clickable. Only the stacking changes; the tab order stays that of the
        // children list.
        if (c != nullptr && c->isGroupBox() && w->frame != nullptr)
            w->frame->lower();
    }
}

WORD defaultButtonOf(const DialogTemplate& t)
{
    for (const DialogControl& c : t.controls) {
        // The button type is a number in the low style bits, so it is masked before comparing. The
        // first default button in the template wins, and 0 stands for none.
        if (platform::base::equalsNoCase(c.className, "BUTTON") && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return static_cast<WORD>(c.id);
    }
    return 0;
}

// What the dialog keeps beside its window, taken from its template.
std::unique_ptr<DialogState> stateFromTemplate(const DialogTemplate& t, DLGPROC proc, DialogMode mode)
{
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->templateId = t.id;
    state->modal = mode == DialogMode::Modal;
    state->font = templateFont(t.fontName, t.pointSize);
    // Measured from the dialog's own font, so the font must be set first; every template
    // coordinate is scaled by these units.
    BaseUnits base = baseUnitsOf(state->font);
    state->baseUnitX = base.x;
    state->baseUnitY = base.y;
    state->defaultId = defaultButtonOf(t);
    return state;
}

// The dialog's rectangle in pixels. A top-level dialog stands centred with
// DS_CENTER, at its template position on the screen with DS_ABSALIGN, and
// otherwise at that position in its owner's client area.
QRect dialogRect(const DialogTemplate& t, HWND parent, BaseUnits base)
{
    QRect rect(
        unitsToPixelsX(t.x, base), unitsToPixelsY(t.y, base), unitsToPixelsX(t.cx, base), unitsToPixelsY(t.cy, base));
    if ((t.style & WS_CHILD) != 0)
        return rect;
    if ((t.style & DS_CENTER) != 0) {
        rect.moveTopLeft(centredOrigin(parent, rect.width(), rect.height()));
    } else if ((t.style & DS_ABSALIGN) == 0 && parent != 0) {
        POINT origin { rect.x(), rect.y() };
        ClientToScreen(topLevelOf(parent), &origin);
        rect.moveTopLeft(QPoint(origin.x, origin.y));
    }
    return rect;
}

// The dialog window, hidden, in its font and colours; its state is there
// from its first message on.
HWND createDialogWindow(
    HINSTANCE instance, const DialogTemplate& t, HWND parent, LPARAM param, std::unique_ptr<DialogState> state)
{
    QRect rect = dialogRect(t, parent, BaseUnits { state->baseUnitX, state->baseUnitY });
    CREATESTRUCT cs;
    cs.lpCreateParams = reinterpret_cast<LPVOID>(param);
    cs.hInstance = instance;
    cs.hMenu = 0;
    cs.hwndParent = parent;
    cs.style = t.style & ~WS_VISIBLE;
    cs.dwExStyle = 0;
    cs.lpszName = t.caption.c_str();
    cs.lpszClass = kDialogClassName;
    cs.x = rect.x();
    cs.y = rect.y();
    cs.cx = rect.width();
    cs.cy = rect.height();
    HWND dialog = createWindow(cs, std::move(state));
    if (dialog == 0)
        return 0;
    Window* w = findWindow(dialog);
    w->client->setFont(w->dialog->font);
    w->client->setPalette(dialogPalette());
    w->client->setAutoFillBackground(true);
    if (w->isTopLevel())
        w->frame->setPalette(dialogPalette());
    return dialog;
}

// The template's controls, in tab order, with their list items; each shows
// when the template says WS_VISIBLE.
void createControls(HWND dialog, HINSTANCE instance, const DialogTemplate& t)
{
    DialogState* state = stateOf(dialog);
    BaseUnits base { state->baseUnitX, state->baseUnitY };
    for (const DialogControl& c : t.controls) {
        int cx = unitsToPixelsX(c.x, base);
        int cy = unitsToPixelsY(c.y, base);
        int cw = unitsToPixelsX(c.cx, base);
        int ch = unitsToPixelsY(c.cy, base);
        HWND control = CreateWindowEx(0, c.className.c_str(), c.text.c_str(), (c.style | WS_CHILD) & ~WS_VISIBLE, cx,
            cy, cw, ch, dialog, static_cast<HMENU>(c.id), instance, nullptr);
        if (control == 0)
            continue;
        bool isCombo = platform::base::equalsNoCase(c.className, "COMBOBOX");
        for (const std::string& item : c.items)
            SendMessage(control, isCombo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        if ((c.style & WS_VISIBLE) != 0)
            ShowWindow(control, SW_SHOWNA);
    }
    lowerGroupBoxes(dialog);
    labelControls(dialog);
}

// WM_INITDIALOG, then the focus: TRUE puts it on the first tab stop, FALSE
// keeps the one the procedure chose. Either way an edit that gets it has its
// whole text selected.
void initDialog(HWND dialog, LPARAM param)
{
    // Passed to the procedure as the control that is due to get the focus.
    HWND first = firstTabStop(dialog);
    if (SendMessage(dialog, WM_INITDIALOG, first, param) != FALSE && IsWindow(dialog)) {
        // Looked up again, since the procedure may have enabled, disabled, shown or hidden
        // controls meanwhile.
        if (HWND focus = firstTabStop(dialog))
            focusControl(focus);
    } else if (HWND focus = focusSetBeforeShowing(dialog)) {
        // The focus the procedure chose is given back when the dialog first
        // activates, and giving it back selects an edit's whole text.
        selectEditText(focus);
    }
}

} // namespace

namespace platform::user {

HWND createDialog(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param, DialogMode mode)
{
    ensureEventHooks();
    HWND dialog = createDialogWindow(instance, t, parent, param, stateFromTemplate(t, proc, mode));
    if (dialog == 0)
        return 0;
    createControls(dialog, instance, t);
    applyAutoLook3d(dialog);
    initDialog(dialog, param);
    if (!IsWindow(dialog))
        return 0;
    // A form (a child dialog) is filled by its owner after this, and traced
    // by it then.
    bool child = (t.style & WS_CHILD) != 0;
    if (!child)
        traceDialog(dialog, t.id);
    if (mode == DialogMode::Modeless && (t.style & WS_VISIBLE) != 0)
        ShowWindow(dialog, child ? SW_SHOWNA : SW_SHOW);
    return dialog;
}

int runModalDialog(HWND dialog, HWND owner)
{
    DialogState* state = stateOf(dialog);
    if (state == nullptr)
        return -1;
    UINT templateId = state->templateId;
    HWND ownerTop = owner != 0 ? topLevelOf(owner) : 0;
    bool ownerWasEnabled = ownerTop != 0 && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled)
        EnableWindow(ownerTop, FALSE);

    QEventLoop loop;
    // Once the session is ending nothing is asked any more: the dialog ends
    // unseen, as cancelled.
    const bool ending = base::sessionEndRequested();
    if (!state->ended && !ending) {
        Window* w = findWindow(dialog);
        // Modal for its owner, as the disabled owner says: the program's other
        // top-level windows, its help window among them, stay usable.
        w->frame->setWindowModality(ownerTop != 0 ? Qt::WindowModal : Qt::ApplicationModal);
        ShowWindow(dialog, SW_SHOW);
        state = stateOf(dialog);
    }
    if (state != nullptr && !state->ended && !ending) {
        state->loop = &loop;
        if (modalHook()) {
            QTimer::singleShot(0, &loop, [dialog, templateId] {
                // Let the desktop activate the dialog first, as it would
                // before a person could act on it.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                if (IsWindow(dialog) && !stateOf(dialog)->ended && modalHook())
                    modalHook()(dialog, templateId);
            });
        }
        runLoop(loop, LoopKind::Modal);
    }
    state = stateOf(dialog);
    int result = state != nullptr && state->ended ? state->result : IDCANCEL;
    if (state != nullptr)
        state->loop = nullptr;
    if (ownerWasEnabled && IsWindow(ownerTop)) {
        EnableWindow(ownerTop, TRUE);
        SetActiveWindow(ownerTop);
    }
    if (platform::base::traceEnabled())
        platform::base::TraceEvent("enddialog").num("id", templateId).num("code", result).write();
    DestroyWindow(dialog);
    return result;
}

void traceDialog(HWND dialog, UINT templateId)
{
    if (!platform::base::traceEnabled())
        return;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::int64_t> disabled;
    for (HWND control : controlsOf(dialog)) {
        Window* w = findWindow(control);
        if (w == nullptr || w->id == 0xFFFF)
            continue;
        if (!IsWindowEnabled(control))
            disabled.push_back(w->id);
        ClassKind kind = w->windowClass->kind;
        if (kind != ClassKind::Static && kind != ClassKind::Edit && kind != ClassKind::Button)
            continue;
        if (kind == ClassKind::Static && (w->style & SS_TYPEMASK) == SS_ICON)
            continue;
        std::vector<char> text(static_cast<std::size_t>(GetWindowTextLength(control)) + 1);
        GetWindowText(control, text.data(), static_cast<int>(text.size()));
        texts.emplace_back(std::to_string(w->id), text.data());
    }
    std::vector<char> caption(static_cast<std::size_t>(GetWindowTextLength(dialog)) + 1);
    GetWindowText(dialog, caption.data(), static_cast<int>(caption.size()));
    platform::base::TraceEvent("dialog")
        .num("id", templateId)
        .str("caption", caption.data())
        .object("texts", texts)
        .list("disabled", disabled)
        .write();
}

} // namespace platform::user

void RegisterDialogTemplate(HINSTANCE instance, UINT id, DialogTemplate dialogTemplate)
{
    // The id registered under replaces the one in the template, so traces and the modal hook
    // report the id by which it is found.
    dialogTemplate.id = id;
    templates().add(instance, id, std::move(dialogTemplate));
}

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name)
{
    return templates().find(instance, name);
}

int DialogBoxIndirectParam(
    HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc, LPARAM param)
{
    if (dialogTemplate == nullptr || (dialogTemplate->style & WS_CHILD) != 0)
        return -1;
    HWND dialog = createDialog(instance, *dialogTemplate, owner, proc, param, DialogMode::Modal);
    if (dialog == 0)
        return -1;
    return runModalDialog(dialog, owner);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    return DialogBoxIndirectParam(instance, FindDialogTemplate(instance, templateName), owner, proc, param);
}

HWND CreateDialogIndirectParam(
    HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND parent, DLGPROC proc, LPARAM param)
{
    if (dialogTemplate == nullptr)
        return 0;
    return createDialog(instance, *dialogTemplate, parent, proc, param, DialogMode::Modeless);
}

BOOL EndDialog(HWND dialog, int result)
{
    DialogState* state = stateOf(dialog);
    if (state == nullptr)
        return FALSE;
    // A modeless dialog has no loop to leave, so it is only hidden; destroying it is left to the
    // program.
    if (!state->modal) {
        ShowWindow(dialog, SW_HIDE);
        return TRUE;
    }
    // The first result stands: IDOK followed by IDCANCEL still returns IDOK.
    if (state->ended)
        return TRUE;
    state->ended = true;
    state->result = result;
    // Null while the dialog is still being created or shown; runModalDialog then finds ended set
    // and skips the loop.
    if (state->loop != nullptr)
        state->loop->exit(result);
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState* state = stateOf(dialog);
    if (state == nullptr)
        return DefWindowProc(dialog, message, wParam, lParam);
    if (state->proc != nullptr) {
        state->msgResult = 0;
        BOOL result = state->proc(dialog, message, wParam, lParam);
        state = stateOf(dialog);
        if (state == nullptr)
            return result;
        // FALSE from WM_INITDIALOG means the procedure set the focus itself.
        if (message == WM_INITDIALOG)
            return result;
        if (result != FALSE) {
            switch (message) {
            case WM_CTLCOLOR:
                return result;
            default:
                return state->msgResult;
            }
        }
    }
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        // Without a procedure that takes them, OK and Cancel end a modal
        // dialog. A modeless one (a form) stays: Escape in it does nothing.
        if (state->modal && (wParam == IDOK || wParam == IDCANCEL) && HIWORD(static_cast<DWORD>(lParam)) == BN_CLICKED)
            EndDialog(dialog, static_cast<int>(wParam));
        return 0;
    case WM_CLOSE:
        pressCancel(dialog);
        return 0;
    case DM_GETDEFID:
        return state->defaultId != 0 ? static_cast<LRESULT>(MAKELONG(state->defaultId, DC_HASDEFID)) : 0;
    case DM_SETDEFID: {
        if (HWND old = GetDlgItem(dialog, state->defaultId); old != 0 && state->defaultId != 0)
            SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        state->defaultId = static_cast<WORD>(wParam);
        if (HWND now = GetDlgItem(dialog, state->defaultId); now != 0) {
            if (Control* c = controlOf(now); c != nullptr && c->isPushButton())
                SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(static_cast<DWORD>(lParam)) != 0
            ? static_cast<HWND>(wParam)
            : GetNextDlgTabItem(dialog, focusedControl(dialog), wParam != 0);
        if (target != 0)
            focusControl(target);
        return 0;
    }
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

HWND GetDlgItem(HWND dialog, int id)
{
    // Ids are 16 bits wide, so -1 is looked up as 0xFFFF. With duplicate ids the first control in
    // tab order is found.
    auto wanted = static_cast<WORD>(id);
    for (HWND control : controlsOf(dialog)) {
        if (Window* w = findWindow(control); w != nullptr && w->id == wanted)
            return control;
    }
    return 0;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return (w != nullptr && w->isChild()) ? w->id : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    SetWindowText(GetDlgItem(dialog, id), text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}

void CheckDlgButton(HWND dialog, int id, UINT check)
{
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int idFirst, int idLast, int idCheck)
{
    for (HWND control : controlsOf(dialog)) {
        int id = GetDlgCtrlID(control);
        // With the range 101 to 103 and idCheck 102, buttons 101 and 103 are cleared and 102 is
        // set; ids outside the range are untouched.
        if (id >= idFirst && id <= idLast)
            SendMessage(control, BM_SETCHECK, id == idCheck ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void MapDialogRect(HWND dialog, RECT* rect)
{
    DialogState* state = stateOf(dialog);
    if (state == nullptr || rect == nullptr)
        return;
    // The same units that placed the template's controls, so a converted rectangle lines up with
    // them. The rectangle is changed in place, each edge on its own.
    BaseUnits base { state->baseUnitX, state->baseUnitY };
    *rect = RECT { unitsToPixelsX(rect->left, base), unitsToPixelsY(rect->top, base), unitsToPixelsX(rect->right, base),
        unitsToPixelsY(rect->bottom, base) };
}
