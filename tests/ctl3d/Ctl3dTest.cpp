// ctl3dv2.dll, loaded by ordinal the way the player loads it, giving the
// window system's dialogs their three-dimensional look.
#include "ctl3d/ctl3d.h"

#include "kernel/loader.h"
#include "kernel/ordinals.h"
#include "user/qtbridge.h"
#include "user/user.h"
#include "version/VersionBlockReader.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

constexpr HINSTANCE kProgram = 0x0100;
constexpr int kEdit = 10;
constexpr int kButton = 11;
constexpr int kList = 12;

// An unset variable gives an empty string, because a std::string must not be built from a null
// pointer.
std::string diskDirectory()
{
    const char* disk = std::getenv("OMBRELO_DISK_DIR");
    return disk != nullptr ? disk : "";
}

// One control of each of three kinds, so a test with a kind mask can see some change and others
// stay as they were.
DialogTemplate sample()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 160;
    t.cy = 80;
    t.caption = "Sample";
    t.controls = {
        { "EDIT", "", kEdit, WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 90, 12 },
        { "BUTTON", "OK", kButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 100, 7, 50, 14 },
        { "LISTBOX", "", kList, WS_BORDER | WS_VISIBLE, 7, 25, 90, 40 },
    };
    return t;
}

// QWidget::style() gives the application's style unless another was set for the widget, so a
// different style object counts as the 3D look. A handle without a widget counts as flat.
bool looks3d(HWND hwnd)
{
    QWidget* widget = platform::user::widgetOf(hwnd);
    return widget != nullptr && widget->style() != QApplication::style();
}

// Binds the imports once for the whole suite. Every test then starts without a registration,
// because the program is unregistered and the message queue emptied after each one.
class Ctl3dTest : public ::testing::Test {
protected:
    // The directory is put at the head of PATH before the imports are bound. The outcome is kept
    // in statics, so that SetUp can report it in each test.
    static void SetUpTestSuite()
    {
        std::string path = diskDirectory() + ":" + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
        setenv("PATH", path.c_str(), 1);
        const auto bound = platform::kernel::bindImports();
        s_bound = static_cast<bool>(bound);
        s_error = bound ? "" : bound.error().text;
    }
    // A fatal failure here keeps the test's body from running and shows the text of the binding
    // error.
    void SetUp() override { ASSERT_TRUE(s_bound) << s_error; }
    void TearDown() override
    {
        // The result is not checked: some tests never register and one has already unregistered,
        // and the call then returns FALSE.
        Ctl3dUnregister(kProgram);
        platform::user::processPendingMessages();
    }
    // The dialog has no owner and no dialog procedure, and the calling test destroys it.
    HWND createSample()
    {
        DialogTemplate t = sample();
        return CreateDialogIndirectParam(kProgram, &t, 0, nullptr, 0);
    }

    static inline bool s_bound = false;
    static inline std::string s_error;
};

TEST_F(Ctl3dTest, LibraryExportsItsFunctionsByOrdinal)
{
    std::string path = diskDirectory() + "/ctl3dv2.dll";
    void* library = dlopen(path.c_str(), RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    auto* table = static_cast<const OrdinalExport*>(dlsym(library, OMBRELO_ORDINAL_EXPORTS_SYMBOL));
    ASSERT_NE(table, nullptr);
    std::map<WORD, std::string> exported;
    for (const OrdinalExport* e = table; e->ordinal != 0; ++e) {
        EXPECT_NE(e->address, nullptr) << e->name;
        exported[e->ordinal] = e->name;
    }
    EXPECT_EQ(exported,
        (std::map<WORD, std::string> { { 6, "Ctl3dColorChange" }, { 12, "Ctl3dRegister" }, { 13, "Ctl3dUnregister" },
            { 16, "Ctl3dAutoSubclass" }, { 21, "Ctl3dSubclassDlgEx" } }));
    EXPECT_EQ(dlsym(library, "OmbreloUserHooksTable"), nullptr);
    EXPECT_EQ(dlsym(library, "CreateWindowEx"), nullptr) << "the library carries a window system of its own";
    dlclose(library);
}

TEST_F(Ctl3dTest, LibraryCarriesItsVersionBlock)
{
    std::ifstream in(diskDirectory() + "/ctl3dv2.dll", std::ios::binary);
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto block = platform::version::findVersionBlock(bytes);
    ASSERT_TRUE(block.has_value());
    auto name = platform::version::queryVersionValue(*block, "\\StringFileInfo\\040904E4\\OriginalFilename");
    ASSERT_TRUE(name.has_value());
    EXPECT_STREQ(reinterpret_cast<const char*>(name->data()), "CTL3DV2.DLL");
    auto fixed = platform::version::queryVersionValue(*block, "\\");
    ASSERT_TRUE(fixed.has_value());
    ASSERT_GE(fixed->size(), 16u);
    DWORD fileVersionMS = 0;
    // The file version's upper half lies at offset 8 of the fixed block, after two DWORDs. memcpy
    // is used because the bytes need not be aligned. MAKELONG(31, 2) has the major number in the
    // high word, which gives 0x0002001F.
    std::memcpy(&fileVersionMS, fixed->data() + 8, sizeof fileVersionMS);
    EXPECT_EQ(fileVersionMS, MAKELONG(31, 2)) << "file version 2.31";
}

// Relies on TearDown having removed the registration of any earlier test, since both calls must be
// refused for want of one.
TEST_F(Ctl3dTest, WithoutRegistrationDialogsStayFlat)
{
    HWND dialog = createSample();
    EXPECT_FALSE(Ctl3dSubclassDlgEx(dialog, CTL3D_ALL));
    EXPECT_FALSE(Ctl3dAutoSubclass(kProgram)) << "auto-subclassing needs a registered program";
    EXPECT_FALSE(looks3d(dialog));
    EXPECT_FALSE(looks3d(GetDlgItem(dialog, kEdit)));
    DestroyWindow(dialog);
}

TEST_F(Ctl3dTest, AutoSubclassedProgramGetsThe3dLookOnEveryNewDialog)
{
    // Created before the program registers, to show that auto-subclassing does not reach back to
    // open dialogs.
    HWND before = createSample();
    ASSERT_TRUE(Ctl3dRegister(kProgram));
    ASSERT_TRUE(Ctl3dAutoSubclass(kProgram));
    HWND after = createSample();
    EXPECT_FALSE(looks3d(before)) << "auto-subclassing reaches dialogs created after it";
    for (int id : { kEdit, kButton, kList })
        EXPECT_TRUE(looks3d(GetDlgItem(after, id))) << id;
    EXPECT_TRUE(looks3d(after));
    // The program registered once, so this one call removes the last registration. The dialog
    // "after" is still open and must lose its look without being created anew.
    EXPECT_TRUE(Ctl3dUnregister(kProgram));
    EXPECT_FALSE(looks3d(after)) << "unregistering the last program brings the flat look back";
    HWND flat = createSample();
    EXPECT_FALSE(looks3d(flat));
    for (HWND d : { before, after, flat })
        DestroyWindow(d);
    EXPECT_FALSE(Ctl3dUnregister(kProgram)) << "unregistering twice";
}

TEST_F(Ctl3dTest, SubclassingOneDialogHonoursTheKindMask)
{
    ASSERT_TRUE(Ctl3dRegister(kProgram));
    HWND dialog = createSample();
    // The mask leaves out buttons, so the OK button must keep the application's style while the
    // edit and the list change.
    ASSERT_TRUE(Ctl3dSubclassDlgEx(dialog, CTL3D_EDITS | CTL3D_LISTBOXES));
    EXPECT_TRUE(looks3d(GetDlgItem(dialog, kEdit)));
    EXPECT_TRUE(looks3d(GetDlgItem(dialog, kList)));
    EXPECT_FALSE(looks3d(GetDlgItem(dialog, kButton)));
    DestroyWindow(dialog);
}

TEST_F(Ctl3dTest, ColourChangeRecolours3dControls)
{
    ASSERT_TRUE(Ctl3dRegister(kProgram));
    HWND dialog = createSample();
    ASSERT_TRUE(Ctl3dSubclassDlgEx(dialog, CTL3D_ALL));
    int index = COLOR_BTNFACE;
    COLORREF face = RGB(0x80, 0xA0, 0xC0);
    // Changing the system colour does not recolour the 3D controls by itself. They keep the old
    // face until Ctl3dColorChange is called, so the palette is looked at both before and after
    // that call.
    SetSysColors(1, &index, &face);
    QWidget* button = platform::user::widgetOf(GetDlgItem(dialog, kButton));
    EXPECT_NE(button->palette().color(QPalette::Button), QColor(0x80, 0xA0, 0xC0)) << "recoloured before being told";
    ASSERT_TRUE(Ctl3dColorChange());
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor(0x80, 0xA0, 0xC0));
    DestroyWindow(dialog);
}

TEST_F(Ctl3dTest, TheLookChangesNoBehaviour)
{
    ASSERT_TRUE(Ctl3dRegister(kProgram));
    ASSERT_TRUE(Ctl3dAutoSubclass(kProgram));
    HWND dialog = createSample();
    HWND list = GetDlgItem(dialog, kList);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
    // Indexes count from 0, so 1 selects "b". The style must leave messages and their results as
    // they are on a flat control.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    SetDlgItemText(dialog, kEdit, "text");
    char text[16];
    GetDlgItemText(dialog, kEdit, text, sizeof text);
    EXPECT_STREQ(text, "text");
    DestroyWindow(dialog);
}

} // namespace
