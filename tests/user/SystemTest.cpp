// System-wide services: windows whose widget the caller makes, icons from
// resource data, cursors, dialog colours and the desktop palette.
#include "UserTestSupport.h"

#include "user/qtbridge.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPalette>

using namespace usertest;

namespace {

class SystemTest : public UserTest {
protected:
    void TearDown() override
    {
        // The cursor and the dialog colours belong to the whole program, so a test that stopped
        // halfway must not leave them changed for the next one.
        SetCursor(LoadCursor(0, IDC_ARROW));
        platform::user::resetDialogColors();
        UserTest::TearDown();
    }
};

// A status-bar-like widget the caller draws itself.
class PaneWidget : public QLabel {
public:
    using QLabel::QLabel;
};

TEST_F(SystemTest, ClassWithAWidgetFactoryGetsTheCallersWidgetAndStillItsMessages)
{
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        received().push_back(Received { hwnd, message, wParam, lParam });
        return DefWindowProc(hwnd, message, wParam, lParam);
    };
    wc.hInstance = kInstance;
    wc.lpszClassName = "Pane";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND made = 0;
    ASSERT_TRUE(platform::user::setClassWidgetFactory("pane", kInstance, [&](HWND hwnd, QWidget* parent) -> QWidget* {
        made = hwnd;
        return new PaneWidget(QStringLiteral("For Help, press F1"), parent);
    }));
    EXPECT_FALSE(platform::user::setClassWidgetFactory("NoSuchClass", kInstance, nullptr));
    HWND frame = CreateWindow(kRecorderClass, "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, kInstance, nullptr);
    HWND pane = CreateWindow(
        "Pane", "", WS_CHILD | WS_VISIBLE, 0, 180, 300, 20, frame, static_cast<HMENU>(59393), kInstance, nullptr);
    ASSERT_NE(pane, 0);
    EXPECT_EQ(made, pane);
    auto* widget = dynamic_cast<PaneWidget*>(platform::user::widgetOf(pane));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), platform::user::clientWidgetOf(frame));
    EXPECT_EQ(platform::user::windowFromWidget(widget), pane);
    EXPECT_EQ(GetDlgItem(frame, 59393), pane);
    EXPECT_EQ(countOf(WM_CREATE, pane), 1);
    MoveWindow(pane, 0, 150, 300, 30, TRUE);
    EXPECT_EQ(widget->geometry(), QRect(0, 150, 300, 30));
    DestroyWindow(frame);
    EXPECT_FALSE(IsWindow(pane));
}

TEST_F(SystemTest, IconFromResourceDataHasThePaletteColoursAndClearPixels)
{
    IconImage image {};
    // Each character is one pixel: a hexadecimal digit picks one of 16 colours and a dot is clear.
    // Row 0 has 16 digits and 16 dots, so pixel 9 is red and pixel 16 is clear.
    static const char* const rows[32] = {
        "0123456789ABCDEF................",
        "F", // shorter rows are clear beyond their end
    };
    // The 30 rows without an initializer are null pointers, which become empty strings and so
    // fully clear rows.
    for (int i = 0; i < 32; ++i)
        image.rows[static_cast<std::size_t>(i)] = rows[i] != nullptr ? rows[i] : "";
    RegisterIcon(kInstance, 3, image);
    HICON icon = LoadIcon(kInstance, MAKEINTRESOURCE(3));
    ASSERT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(kInstance, MAKEINTRESOURCE(3)), icon) << "a resource loads to one handle";
    EXPECT_EQ(LoadIcon(kInstance, MAKEINTRESOURCE(4)), 0);
    EXPECT_NE(LoadIcon(0, IDI_EXCLAMATION), 0);

    DialogTemplate t;
    t.style = WS_POPUP;
    t.cx = 100;
    t.cy = 50;
    // The text "#3" names icon resource 3. The template's size of 18 by 20 is not kept, as the
    // control takes the icon's 32 by 32 pixels.
    t.controls = { { "STATIC", "#3", 202, SS_ICON | WS_VISIBLE, 11, 17, 18, 20 } };
    HWND dialog = CreateDialogIndirectParam(kInstance, &t, 0, nullptr, 0);
    auto* label = qobject_cast<QLabel*>(platform::user::widgetOf(GetDlgItem(dialog, 202)));
    ASSERT_NE(label, nullptr);
    QImage shown = label->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(32, 32)) << "an icon control takes the icon's size";
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(7, 0), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(shown.pixelColor(9, 0), QColor(0xFF, 0, 0));
    EXPECT_EQ(shown.pixelColor(15, 0), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(shown.pixelColor(16, 0).alpha(), 0);
    EXPECT_EQ(shown.pixelColor(0, 1), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(shown.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(SendDlgItemMessage(dialog, 202, STM_GETICON, 0, 0), icon);
    DestroyWindow(dialog);
}

TEST_F(SystemTest, WaitCursorCoversTheProgramUntilTheArrowReturns)
{
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    HCURSOR help = LoadCursor(0, IDC_HELP);
    ASSERT_NE(wait, 0);
    ASSERT_NE(help, 0);
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0);
    SetCursor(wait);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // SetCursor returns the cursor it replaces.
    EXPECT_EQ(SetCursor(help), wait);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    // The arrow is not set as an override; it removes the override, so widgets show their own
    // cursors again.
    SetCursor(LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SystemTest, DialogColoursApplyToDialogsMadeAfterwards)
{
    DialogTemplate t;
    t.style = WS_POPUP;
    t.cx = 100;
    t.cy = 50;
    t.controls = { { "STATIC", "Text", 5, SS_LEFT | WS_VISIBLE, 1, 1, 50, 8 } };
    // The colours are taken when a dialog is made: the first dialog gets the grey, and the one
    // made after the reset gets the application's palette.
    platform::user::setDialogColors(RGB(192, 192, 192), RGB(0, 0, 0));
    HWND grey = CreateDialogIndirectParam(kInstance, &t, 0, nullptr, 0);
    QWidget* client = platform::user::clientWidgetOf(grey);
    EXPECT_EQ(client->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(platform::user::widgetOf(GetDlgItem(grey, 5))->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    platform::user::resetDialogColors();
    HWND plain = CreateDialogIndirectParam(kInstance, &t, 0, nullptr, 0);
    EXPECT_EQ(platform::user::clientWidgetOf(plain)->palette().color(QPalette::Window),
        QApplication::palette().color(QPalette::Window));
    DestroyWindow(grey);
    DestroyWindow(plain);
}

TEST_F(SystemTest, DesktopPaletteChangeIsASystemColourChange)
{
    HWND hwnd = CreateWindow(kRecorderClass, "Top", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, kInstance, nullptr);
    QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::Button, QColor(10, 20, 30));
    QApplication::setPalette(changed);
    // The change may reach the window through Qt's event queue, so the queue is run before the
    // messages are counted. More than one message is accepted.
    QApplication::processEvents();
    EXPECT_GE(countOf(WM_SYSCOLORCHANGE, hwnd), 1);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(10, 20, 30));
    // The palette belongs to the application, and TearDown does not restore it.
    QApplication::setPalette(original);
    DestroyWindow(hwnd);
}

} // namespace
