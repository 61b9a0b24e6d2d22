// Message boxes, built as dialogs from a template made to fit the text.
#include "Dialog.h"
#include "DialogFont.h"
#include "Loop.h"
#include "user/messagebox.h"

#include "base/SessionEnd.h"
#include "base/Trace.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>
#include <vector>

using namespace platform::user;

namespace {

struct ButtonSpec {
    int id;
    const char* text;
};

// The order of a list is the order of the buttons from left to right, and the default button is an
// index into it. An unlisted type gets a lone OK button, so the list is not empty.
std::vector<ButtonSpec> buttonsFor(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { { IDOK, "OK" }, { IDCANCEL, "Cancel" } };
    case MB_ABORTRETRYIGNORE:
        return { { IDABORT, "&Abort" }, { IDRETRY, "&Retry" }, { IDIGNORE, "&Ignore" } };
    case MB_YESNOCANCEL:
        return { { IDYES, "&Yes" }, { IDNO, "&No" }, { IDCANCEL, "Cancel" } };
    case MB_YESNO:
        return { { IDYES, "&Yes" }, { IDNO, "&No" } };
    case MB_RETRYCANCEL:
        return { { IDRETRY, "&Retry" }, { IDCANCEL, "Cancel" } };
    default:
        return { { IDOK, "OK" } };
    }
}

// Zero means no icon: makeTemplate then adds no icon control and the text starts at the left
// margin.
UINT iconFor(UINT style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return 32513;
    case MB_ICONQUESTION:
        return 32514;
    case MB_ICONEXCLAMATION:
        return 32515;
    case MB_ICONASTERISK:
        return 32516;
    default:
        return 0;
    }
}

// Dialog units of a pixel length, rounded up.
int toUnitsX(int pixels, const BaseUnits& base)
{
    return (pixels * 4 + base.x - 1) / base.x;
}
int toUnitsY(int pixels, const BaseUnits& base)
{
    return (pixels * 8 + base.y - 1) / base.y;
}

// The width the desktop's title bar takes for the whole caption: the text in
// a bold title font (window managers draw titles bold, up to 12 points),
// beside the window's icon and its close, minimize and maximize buttons,
// each about as wide as the title bar is high.
int captionPixels(const std::string& caption)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (font.pointSizeF() < 12)
        font.setPointSizeF(12);
    QFontMetrics metrics(font);
    constexpr int kTitleBarItems = 4;
    return metrics.horizontalAdvance(QString::fromStdString(caption)) + kTitleBarItems * (metrics.height() + 8);
}

DialogTemplate makeTemplate(const std::string& caption, const std::string& text, UINT style)
{
    constexpr int kMargin = 8;
    constexpr int kButtonWidth = 40;
    constexpr int kButtonHeight = 14;
    constexpr int kButtonGap = 6;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.caption = caption;
    QFont font = templateFont(t.fontName, t.pointSize);
    BaseUnits base = baseUnitsOf(font);
    QFontMetrics metrics(font);
    QScreen* screen = QGuiApplication::primaryScreen();
    int maxWidth = screen != nullptr ? screen->geometry().width() * 5 / 8 : 480;
    QRect bounds = metrics.boundingRect(QRect(0, 0, maxWidth, 10000), Qt::TextWordWrap, QString::fromStdString(text));
    int textWidth = std::max(toUnitsX(bounds.width(), base) + 4, 40);
    int textHeight = std::max(toUnitsY(bounds.height(), base), 8);

    UINT icon = iconFor(style);
    int textX = kMargin;
    int top = kMargin;
    if (icon != 0) {
        t.controls.push_back(
            DialogControl { "STATIC", "#" + std::to_string(icon), -1, SS_ICON | WS_VISIBLE, kMargin, kMargin, 18, 20 });
        textX = kMargin + 18 + kMargin;
        textHeight = std::max(textHeight, 20);
    }
    t.controls.push_back(DialogControl {
        "STATIC", text, 0xFFFF, SS_LEFT | SS_NOPREFIX | WS_VISIBLE, textX, top + 2, textWidth, textHeight });
    std::vector<ButtonSpec> buttons = buttonsFor(style);
    int count = static_cast<int>(buttons.size());
    int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    int width
        = std::max({ textX + textWidth + kMargin, rowWidth + 2 * kMargin, toUnitsX(captionPixels(caption), base) });
    int buttonY = top + textHeight + kMargin;
    int x = (width - rowWidth) / 2;
    int def = static_cast<int>((style & MB_DEFMASK) >> 8);
    if (def >= count)
        def = 0;
    for (int i = 0; i < count; ++i) {
        DWORD kind = i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        t.controls.push_back(DialogControl { "BUTTON", buttons[static_cast<std::size_t>(i)].text,
            buttons[static_cast<std::size_t>(i)].id, kind | WS_TABSTOP | WS_VISIBLE | (i == 0 ? WS_GROUP : 0), x,
            buttonY, kButtonWidth, kButtonHeight });
        x += kButtonWidth + kButtonGap;
    }
    t.cx = width;
    t.cy = buttonY + kButtonHeight + kMargin;
    return t;
}

bool hasCancel(UINT style)
{
    for (const ButtonSpec& b : buttonsFor(style)) {
        if (b.id == IDCANCEL)
            return true;
    }
    return false;
}

// Reads the box's style from DWL_USER, which MessageBox fills only after createDialog has
// returned, so the WM_INITDIALOG branch must not depend on it.
BOOL messageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // The default button has the focus, so Enter and Space press it.
        LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID)
            SetFocus(GetDlgItem(dialog, LOWORD(static_cast<DWORD>(def))));
        // By the Windows convention, FALSE says that the focus is already set and the dialog must
        // not choose it again.
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    auto style = static_cast<UINT>(GetWindowLong(dialog, DWL_USER));
    int id = static_cast<int>(wParam);
    if (id == IDCANCEL && !hasCancel(style)) {
        // Escape or Close: OK for a box with OK alone, nothing otherwise.
        if ((style & MB_TYPEMASK) == MB_OK)
            EndDialog(dialog, IDOK);
        return TRUE;
    }
    // Only the id of a control in this box ends it, and that id becomes the result.
    if (GetDlgItem(dialog, id) != 0)
        EndDialog(dialog, id);
    return TRUE;
}

// {"ev":"msgbox",...} when a box shows (no result) and when it is answered.
void traceMessageBox(const std::string& caption, const std::string& text, UINT style, std::optional<int> result)
{
    if (!platform::base::traceEnabled())
        return;
    platform::base::TraceEvent event("msgbox");
    event.str("caption", caption).str("text", text).num("style", style);
    if (result)
        event.num("result", *result);
    event.write();
}

} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    std::string body = text != nullptr ? text : "";
    std::string title = caption != nullptr ? caption : "Error";
    if (const MessageBoxHook& hook = messageBoxHook()) {
        if (std::optional<int> answer = hook(owner, title, body, style)) {
            traceMessageBox(title, body, style, *answer);
            return *answer;
        }
    }
    // Once the session is ending nothing is asked any more: no box shows,
    // as when one cannot be made.
    if (platform::base::sessionEndRequested())
        return 0;
    DialogTemplate t = makeTemplate(title, body, style);
    HWND dialog = createDialog(0, t, owner, messageBoxProc, 0, DialogMode::Modal);
    int result = 0;
    if (dialog != 0) {
        SetWindowLong(dialog, DWL_USER, style);
        findWindow(dialog)->dialog->alert = true;
        // Said as it shows, so that a watcher can wait for it.
        traceMessageBox(title, body, style, std::nullopt);
        result = runModalDialog(dialog, owner);
    }
    traceMessageBox(title, body, style, result);
    return result;
}
