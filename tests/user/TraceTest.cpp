// The trace events of the window system. The trace file is chosen before
// anything in this program can trace, so this suite is a program of its own.
#include "UserTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace usertest;

namespace {

const char* const kTracePath = "user-trace.jsonl";

// Runs before main: the trace file is opened on first use.
const bool g_traceChosen = [] {
    // A file left by an earlier run could satisfy the searches below, so it is removed first.
    std::remove(kTracePath);
    return setenv("OMBRELO_TRACE", kTracePath, 1) == 0;
}();

// Reads the whole file again on each call. Events of earlier tests are still in it, so each test
// needs texts that no other one traces.
std::string readTrace()
{
    std::ifstream in(kTracePath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TraceTest : public UserTest {
protected:
    void TearDown() override
    {
        // The hooks are global and may refer to a test's locals, so they must not outlive it.
        platform::user::setModalHook(nullptr);
        platform::user::setMessageBoxHook(nullptr);
        UserTest::TearDown();
    }
};

TEST_F(TraceTest, DialogTextsDisabledControlsAndEndCodes)
{
    ASSERT_TRUE(g_traceChosen);
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 200;
    t.cy = 100;
    t.caption = "Sample";
    t.controls = {
        { "STATIC", "File &Name:", 1090, SS_LEFT | WS_VISIBLE, 7, 7, 60, 9 },
        { "STATIC", "no id", -1, SS_LEFT | WS_VISIBLE, 7, 20, 60, 9 },
        { "EDIT", "", 1152, WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 30, 90, 12 },
        { "BUTTON", "&Copy Anyway", 1008, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_DISABLED, 140, 43, 50, 14 },
        { "LISTBOX", "", 1120, WS_BORDER | WS_VISIBLE, 7, 50, 90, 30 },
    };
    RegisterDialogTemplate(kInstance, 7305, t);
    platform::user::setModalHook([](HWND d, UINT) {
        SetDlgItemText(d, 1152, "c:\\ombrelo");
        EndDialog(d, IDOK);
    });
    DialogBoxParam(kInstance, MAKEINTRESOURCE(7305), 0, nullptr, 0);
    std::string trace = readTrace();
    EXPECT_NE(
        trace.find(
            R"("ev":"dialog","id":7305,"caption":"Sample","texts":{"1090":"File &Name:","1152":"","1008":"&Copy Anyway"},"disabled":[1008])"),
        std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("no id"), std::string::npos) << "a control without identifier was traced";
    EXPECT_NE(trace.find(R"("ev":"enddialog","id":7305,"code":1)"), std::string::npos) << trace;
}

TEST_F(TraceTest, MessageBoxWithItsResult)
{
    platform::user::setMessageBoxHook(
        [](HWND, const std::string&, const std::string&, UINT) { return std::optional<int>(IDNO); });
    MessageBox(0, "Save Changes to playlst?", "Ombrelo", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    EXPECT_NE(readTrace().find(
                  R"("ev":"msgbox","caption":"Ombrelo","text":"Save Changes to playlst?","style":51,"result":7)"),
        std::string::npos)
        << readTrace();
}

TEST_F(TraceTest, TopLevelWindowShownAndRetitled)
{
    HWND hwnd = CreateWindow(
        kRecorderClass, "Ombrelo - playlst", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, kInstance, nullptr);
    EXPECT_EQ(readTrace().find(R"("title":"Ombrelo - playlst")"), std::string::npos) << "a hidden window was traced";
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_NE(readTrace().find(R"("ev":"window","title":"Ombrelo - playlst")"), std::string::npos) << readTrace();
    SetWindowText(hwnd, "Ombrelo - list.omb");
    EXPECT_NE(readTrace().find(R"("ev":"window","title":"Ombrelo - list.omb")"), std::string::npos) << readTrace();
    DestroyWindow(hwnd);
}

} // namespace

TEST_F(TraceTest, MessageBoxIsTracedAsItShowsAndAgainWhenAnswered)
{
    std::string whileShown;
    platform::user::setModalHook([&](HWND, UINT) {
        whileShown = readTrace();
        pressKey(Qt::Key_Return);
    });
    MessageBox(0, "Cannot open the file.", "Ombrelo", MB_OK | MB_ICONEXCLAMATION);
    platform::user::setModalHook(nullptr);
    EXPECT_NE(whileShown.find(R"("ev":"msgbox","caption":"Ombrelo","text":"Cannot open the file.","style":48,"t")"),
        std::string::npos)
        << whileShown;
    EXPECT_NE(
        readTrace().find(R"("ev":"msgbox","caption":"Ombrelo","text":"Cannot open the file.","style":48,"result":1)"),
        std::string::npos)
        << readTrace();
}
