#include "commdlg/commdlg.h"
#include "dos/testing/TempDrives.h"
#include "dos/dos.h"
#include "user/testing/ScriptedUser.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using platform::user::testing::ScriptedUser;

namespace {

// Labels and patterns alternate, each ended by a NUL. The literal's own terminator follows the
// last one and forms the empty string that closes the list, so this has to be passed on as a
// pointer and not measured with strlen.
constexpr const char* kFilter = "Wave Files (*.wav)\0*.wav\0MIDI Files (*.mid)\0*.mid\0All Files (*.*)\0*.*\0";
// The blanks before the separators are deliberate test data: the combo box is expected to show the
// labels with their trailing blank.
constexpr const char* kSearchFilter = "Wave Files (*.wav) \0 *.wav \0MIDI Files (*.mid) \0 *.mid \0";
constexpr HINSTANCE kInstance = 0x0E01;
constexpr UINT kSearchTemplate = 1536;
constexpr int kSubdirsCheck = 232;
constexpr UINT kExclamation = MB_OK | MB_ICONEXCLAMATION;

// Reads a list box or a combo box alike, as the two differ just in the messages for count and
// text. A count of zero or an error value below zero gives an empty vector.
std::vector<std::string> items(HWND dialog, int id, UINT countMessage, UINT textMessage)
{
    std::vector<std::string> texts;
    const LRESULT count = SendDlgItemMessage(dialog, id, countMessage, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The text messages carry no buffer size, so this must be large enough for the longest
        // entry.
        char text[512] = "";
        SendDlgItemMessage(dialog, id, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

std::vector<std::string> listItems(HWND dialog, int id)
{
    return items(dialog, id, LB_GETCOUNT, LB_GETTEXT);
}
std::vector<std::string> comboItems(HWND dialog, int id)
{
    return items(dialog, id, CB_GETCOUNT, CB_GETLBTEXT);
}

// What a person's double-click on a list entry does.
void doubleClick(HWND dialog, int id, int index)
{
    // Setting the selection by message sends no notification, so the double-click is reported by
    // hand: the control's id in wParam, its window in the low word of lParam and the notification
    // code in the high word.
    SendDlgItemMessage(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(dialog, id), LBN_DBLCLK));
}

std::string currentDirectory()
{
    char buffer[512];
    return _getcwd(buffer, sizeof buffer) != nullptr ? buffer : "<none>";
}

// C: holds a small sound tree, D: one file.
class FileDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file :
            { "SOUNDS/WAVE/ding.wav", "SOUNDS/WAVE/Tada.WAV", "SOUNDS/song.mid", "SOUNDS/readme.txt" })
            touch('C', file);
        std::filesystem::create_directories(m_drives.linuxPath('C', "SOUNDS/MIDI"));
        std::filesystem::create_directories(m_drives.linuxPath('C', "SOUNDS/.cache"));
        touch('D', "d.wav");
    }

    // The path is relative to the root of the drive and uses forward slashes; directories on the
    // way are created.
    void touch(char drive, const char* relative)
    {
        const std::filesystem::path path = m_drives.linuxPath(drive, relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

    // The record points into the fixture's buffers, so results are read from m_file and m_title
    // after the call. m_file is also input: text already in it is the proposed name. Without
    // initialDir and a proposal the dialog starts in the current directory.
    OPENFILENAME record(DWORD flags, const char* initialDir = nullptr, const char* filter = kFilter)
    {
        OPENFILENAME ofn {};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = filter;
        // Filters are counted from 1 here, but from 0 in the combo box.
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = m_file;
        ofn.nMaxFile = sizeof m_file;
        ofn.lpstrFileTitle = m_title;
        ofn.nMaxFileTitle = sizeof m_title;
        ofn.lpstrInitialDir = initialDir;
        ofn.Flags = flags;
        return ofn;
    }

    platform::dos::testing::TempDrives m_drives { "CD" };
    ScriptedUser m_user;
    char m_file[260] = "";
    char m_title[64] = "";
};

} // namespace

TEST_F(FileDialogTest, ShowsTheDirectoryTreeFilesTypesAndDrives)
{
    OPENFILENAME ofn = record(OFN_HIDEREADONLY, "c:\\sounds");
    m_user.expectDialog(FILEOPENORD)
        .expectText(stc1, "C:\\SOUNDS")
        .expectText(edt1, "*.wav")
        .run([&](HWND dialog) {
            char caption[64];
            GetWindowText(dialog, caption, sizeof caption);
            EXPECT_STREQ(caption, "Open");
            EXPECT_EQ(
                listItems(dialog, lst2), (std::vector<std::string> { "C:\\", "  SOUNDS", "    MIDI", "    WAVE" }));
            EXPECT_EQ(SendDlgItemMessage(dialog, lst2, LB_GETCURSEL, 0, 0), 1);
            EXPECT_TRUE(listItems(dialog, lst1).empty());
            EXPECT_EQ(comboItems(dialog, cmb1),
                (std::vector<std::string> { "Wave Files (*.wav)", "MIDI Files (*.mid)", "All Files (*.*)" }));
            EXPECT_EQ(comboItems(dialog, cmb2),
                (std::vector<std::string> { "c: [" + m_drives.root('C') + "]", "d: [" + m_drives.root('D') + "]" }));
            EXPECT_EQ(SendDlgItemMessage(dialog, cmb2, CB_GETCURSEL, 0, 0), 0);
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, chx1)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, pshHelp)));
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, edt1));
        })
        .select(cmb1, 2)
        .expectText(edt1, "*.*")
        .run([](HWND dialog) {
            EXPECT_EQ(listItems(dialog, lst1), (std::vector<std::string> { "readme.txt", "song.mid" }));
        })
        .click(IDCANCEL);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, ChosenFileGivesPathOffsetsFilterAndCurrentDirectory)
{
    OPENFILENAME ofn = record(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "C:\\SOUNDS");
    m_user.expectDialog(FILEOPENORD)
        .select(cmb1, 1)
        .expectText(edt1, "*.mid")
        .select(lst1, 0)
        .expectText(edt1, "song.mid")
        .click(IDOK);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(m_file, "C:\\SOUNDS\\song.mid");
    EXPECT_STREQ(m_title, "song.mid");
    // "C:\SOUNDS\" has 10 characters, so the name starts at 10; "song" and its dot take five more,
    // which puts the extension at 15.
    EXPECT_EQ(ofn.nFileOffset, 10);
    EXPECT_EQ(ofn.nFileExtension, 15);
    // Entry 1 of the combo box is the second filter, counted from 1.
    EXPECT_EQ(ofn.nFilterIndex, 2u);
    EXPECT_EQ(currentDirectory(), "C:\\SOUNDS");
}

// Moving through directories and drives makes each one current, and the
// last one stays current even when the dialog is cancelled.
TEST_F(FileDialogTest, MovingToADirectoryOrDriveMakesItCurrent)
{
    OPENFILENAME ofn = record(OFN_HIDEREADONLY);
    m_user.expectDialog(FILEOPENORD)
        .expectText(stc1, "C:\\")
        .run([](HWND dialog) { doubleClick(dialog, lst2, 1); })
        .expectText(stc1, "C:\\SOUNDS")
        .run([](HWND dialog) {
            // Enter in the directory list opens the entry chosen there.
            SetFocus(GetDlgItem(dialog, lst2));
            // The list now reads C:\, SOUNDS, MIDI, WAVE, so entry 3 is WAVE. With the focus in
            // this list, OK opens the entry instead of closing the dialog.
            SendDlgItemMessage(dialog, lst2, LB_SETCURSEL, 3, 0);
            SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
            // The order ignores case: by byte values the "T" would come before the "d".
            EXPECT_EQ(listItems(dialog, lst1), (std::vector<std::string> { "ding.wav", "Tada.WAV" }));
        })
        .expectText(stc1, "C:\\SOUNDS\\WAVE")
        .run([](HWND dialog) { doubleClick(dialog, lst2, 0); })
        .expectText(stc1, "C:\\")
        .run([](HWND) { EXPECT_EQ(currentDirectory(), "C:\\"); })
        .run([](HWND dialog) { doubleClick(dialog, lst2, 1); })
        .select(cmb2, 1)
        .expectText(stc1, "D:\\")
        .run([](HWND dialog) { EXPECT_EQ(listItems(dialog, lst1), (std::vector<std::string> { "d.wav" })); })
        .click(IDCANCEL);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(currentDirectory(), "D:\\");
    char onC[256];
    // Drive 3 is C:. Each drive keeps a directory of its own, so C: is still in SOUNDS, the last
    // place visited there, although D: is current now.
    ASSERT_NE(_getdcwd(3, onC, sizeof onC), nullptr);
    EXPECT_STREQ(onC, "C:\\SOUNDS");
}

TEST_F(FileDialogTest, TypedNamesMoveFilterOrAreAccepted)
{
    struct Case {
        const char* typed;
        const char* result;             // the accepted path, or nullptr when the dialog stays
        const char* shownDir;           // the current directory afterwards: the chosen file's, or the one shown
        std::vector<std::string> files; // the file list when the dialog stays
    };
    const Case cases[] = {
        { "song.mid", "C:\\SOUNDS\\song.mid", "C:\\SOUNDS", {} },
        { "..\\SOUNDS\\WAVE\\TADA.wav", "C:\\SOUNDS\\WAVE\\Tada.WAV", "C:\\SOUNDS\\WAVE", {} },
        { "C:\\SOUNDS\\MIDI\\x.mid", "C:\\SOUNDS\\MIDI\\x.mid", "C:\\SOUNDS\\MIDI", {} },
        { "  new.wav  ", "C:\\SOUNDS\\new.wav", "C:\\SOUNDS", {} },
        { "d:\\D.WAV", "D:\\d.wav", "D:\\", {} },
        { "wave", nullptr, "C:\\SOUNDS\\WAVE", { "ding.wav", "Tada.WAV" } },
        { "c:\\", nullptr, "C:\\", {} },
        { "*.txt", nullptr, "C:\\SOUNDS", { "readme.txt" } },
        { "*.txt;*.MID", nullptr, "C:\\SOUNDS", { "readme.txt", "song.mid" } },
        { "WAVE\\t*", nullptr, "C:\\SOUNDS\\WAVE", { "Tada.WAV" } },
        { "WAVE/t*", nullptr, "C:\\SOUNDS\\WAVE", { "Tada.WAV" } },
        { "../SOUNDS/WAVE/d*", nullptr, "C:\\SOUNDS\\WAVE", { "ding.wav" } },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(_chdrive(3), 0);
        ASSERT_EQ(_chdir("C:\\SOUNDS"), 0);
        std::memset(m_file, 0, sizeof m_file);
        OPENFILENAME ofn = record(OFN_HIDEREADONLY);
        auto& script = m_user.expectDialog(FILEOPENORD).setText(edt1, c.typed).click(IDOK);
        if (c.result == nullptr)
            script.expectText(stc1, c.shownDir)
                .run([&](HWND dialog) { EXPECT_EQ(listItems(dialog, lst1), c.files) << c.typed; })
                .click(IDCANCEL);
        EXPECT_EQ(GetOpenFileName(&ofn), c.result != nullptr) << c.typed;
        if (c.result != nullptr) {
            EXPECT_STREQ(m_file, c.result) << c.typed;
            EXPECT_EQ(ofn.nFileOffset, std::strrchr(c.result, '\\') - c.result + 1) << c.typed;
        }
        EXPECT_EQ(currentDirectory(), c.shownDir) << c.typed;
        m_user.verify();
    }
}

TEST_F(FileDialogTest, RefusesMissingFilesAndPathsWithAMessage)
{
    struct Case {
        DWORD flags;
        const char* typed;
        const char* message; // nullptr: accepted
    };
    const Case cases[] = {
        { OFN_FILEMUSTEXIST, "missing.wav",
            "C:\\SOUNDS\\missing.wav\nFile not found.\nPlease verify the correct file name was given." },
        { 0, "missing.wav", nullptr },
        { OFN_PATHMUSTEXIST, "NODIR\\x.wav",
            "C:\\SOUNDS\\NODIR\nPath does not exist.\nPlease verify the correct path was given." },
        { 0, "NODIR\\x.wav", "C:\\SOUNDS\\NODIR\nPath does not exist.\nPlease verify the correct path was given." },
        { 0, "Q:\\x.wav", "Q:\\\nPath does not exist.\nPlease verify the correct path was given." },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(_chdir("C:\\SOUNDS"), 0);
        OPENFILENAME ofn = record(OFN_HIDEREADONLY | c.flags);
        auto& script = m_user.expectDialog(FILEOPENORD).setText(edt1, c.typed).click(IDOK);
        if (c.message != nullptr) {
            m_user.expectMessageBox("Open", c.message, kExclamation, IDOK);
            script.expectText(edt1, c.typed).click(IDCANCEL);
        }
        EXPECT_EQ(GetOpenFileName(&ofn), c.message == nullptr) << c.typed;
        m_user.verify();
    }
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacingAndAddsTheDefaultExtension)
{
    ASSERT_EQ(_chdir("C:\\SOUNDS"), 0);
    const DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    {
        OPENFILENAME ofn = record(flags, nullptr, "Play Lists (*.omb)\0*.omb\0");
        ofn.lpstrTitle = "File Save As";
        ofn.lpstrDefExt = "omb";
        // The buffer is filled before the call, so the dialog opens with this name in the edit
        // field.
        std::strcpy(m_file, "playlst.omb");
        m_user.expectDialog(FILEOPENORD).expectText(edt1, "playlst.omb").setText(edt1, "list").click(IDOK);
        ASSERT_TRUE(GetSaveFileName(&ofn));
        EXPECT_STREQ(m_file, "C:\\SOUNDS\\list.omb");
        // "C:\SOUNDS\list." has 15 characters; the offset counts the extension that the dialog
        // added.
        EXPECT_EQ(ofn.nFileExtension, 15);
    }
    {
        OPENFILENAME ofn = record(flags);
        ofn.lpstrTitle = "File Save As";
        const char* question = "C:\\SOUNDS\\readme.txt already exists.\nDo you want to replace it?";
        // Two clicks on OK, because the first question is answered with No, which must leave the
        // dialog open; Yes to the second one ends it. The name is typed in capitals, yet question
        // and result use the spelling on disk.
        m_user.expectDialog(FILEOPENORD).setText(edt1, "README.TXT").click(IDOK).click(IDOK);
        m_user.expectMessageBox("File Save As", question, MB_YESNO | MB_ICONEXCLAMATION, IDNO);
        m_user.expectMessageBox("File Save As", question, MB_YESNO | MB_ICONEXCLAMATION, IDYES);
        ASSERT_TRUE(GetSaveFileName(&ofn));
        EXPECT_STREQ(m_file, "C:\\SOUNDS\\readme.txt");
    }
}

TEST_F(FileDialogTest, DefaultExtensionGoesOnlyToNamesThatNeedIt)
{
    // A file without an extension that exists under the typed name must be taken as it is, whereas
    // "rock" exists just as rock.omb.
    touch('C', "SOUNDS/LIST");
    touch('C', "SOUNDS/rock.omb");
    struct Case {
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        { "rock", "C:\\SOUNDS\\rock.omb" },
        { "LIST", "C:\\SOUNDS\\LIST" },
        { "song.mid", "C:\\SOUNDS\\song.mid" },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(_chdir("C:\\SOUNDS"), 0);
        // OFN_FILEMUSTEXIST makes a wrongly added extension visible: LIST.omb or song.mid.omb
        // would be refused as missing.
        OPENFILENAME ofn = record(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
        // The default extension is given without its dot.
        ofn.lpstrDefExt = "omb";
        m_user.expectDialog(FILEOPENORD).setText(edt1, c.typed).click(IDOK);
        ASSERT_TRUE(GetOpenFileName(&ofn)) << c.typed;
        EXPECT_STREQ(m_file, c.result);
        m_user.verify();
    }
}

TEST_F(FileDialogTest, ProposedNameWithADirectoryStartsThere)
{
    // The proposal is split: its directory becomes the one shown, in the spelling on disk, and the
    // rest goes into the edit field. The file does not exist, which is no obstacle to saving.
    std::strcpy(m_file, "c:\\sounds\\wave\\new.wav");
    OPENFILENAME ofn = record(OFN_HIDEREADONLY);
    m_user.expectDialog(FILEOPENORD).expectText(stc1, "C:\\SOUNDS\\WAVE").expectText(edt1, "new.wav").click(IDOK);
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_STREQ(m_file, "C:\\SOUNDS\\WAVE\\new.wav");
    EXPECT_EQ(currentDirectory(), "C:\\SOUNDS\\WAVE");
}

TEST_F(FileDialogTest, ReadOnlyAndHelpFollowTheFlags)
{
    // OFN_READONLY without OFN_HIDEREADONLY shows the box already checked.
    OPENFILENAME ofn = record(OFN_READONLY | OFN_SHOWHELP, "C:\\SOUNDS");
    m_user.expectDialog(FILEOPENORD)
        .run([](HWND dialog) {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, chx1)));
            EXPECT_EQ(IsDlgButtonChecked(dialog, chx1), BST_CHECKED);
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, pshHelp)));
        })
        .check(chx1, false)
        .setText(edt1, "song.mid")
        .click(IDOK);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    // The flags are output as well: unchecking the box has to clear the bit the caller had set.
    EXPECT_EQ(ofn.Flags & OFN_READONLY, 0u);
}

TEST_F(FileDialogTest, APathLongerThanTheBufferIsRefusedNotCut)
{
    // "C:\SOUNDS\song.mid" needs 19 bytes with its terminator and there are 12. The dialog must
    // say so, stay open until cancelled and leave the buffer as it was.
    char small[12] = "";
    OPENFILENAME ofn = record(OFN_HIDEREADONLY, "C:\\SOUNDS");
    ofn.lpstrFile = small;
    ofn.nMaxFile = sizeof small;
    m_user.expectDialog(FILEOPENORD).setText(edt1, "song.mid").click(IDOK).click(IDCANCEL);
    m_user.expectMessageBox("Open", "C:\\SOUNDS\\song.mid\nThe path is too long.", kExclamation, IDOK);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_STREQ(small, "");
}

TEST_F(FileDialogTest, BadRecordsFailWithTheirCode)
{
    // No dialog is scripted in this test: each call has to fail before one appears. The record is
    // built afresh each time, so that one defect at a time is tested.
    OPENFILENAME ofn = record(0);
    ofn.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);

    ofn = record(OFN_ENABLETEMPLATE);
    ofn.hInstance = kInstance;
    // No template is registered under this number, so the lookup fails.
    ofn.lpTemplateName = MAKEINTRESOURCE(4242);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);

    ofn = record(0);
    // Without a buffer there is nowhere to put the result.
    ofn.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);
}

namespace {

// A program's own template, made like the search dialog: the file name, its
// label and the file list are there but hidden, a check box is added.
DialogTemplate searchTemplate()
{
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.x = 36;
    t.y = 24;
    t.cx = 213;
    t.cy = 134;
    t.caption = "Search";
    t.fontName = "Helv";
    t.id = kSearchTemplate;
    t.controls = {
        { "STATIC", "File &Name:", stc3, WS_CHILD, 133, 89, 8, 9 },
        { "EDIT", "", edt1, child | WS_BORDER | ES_AUTOHSCROLL | ES_OEMCONVERT, 118, 109, 30, 12 },
        { "LISTBOX", "", lst1, WS_CHILD | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 107, 95, 8, 9 },
        { "STATIC", "Start From &Directory:", -1, child, 7, 7, 92, 9 },
        { "STATIC", "", stc1, child | SS_NOPREFIX, 7, 18, 92, 9 },
        { "LISTBOX", "", lst2, child | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 7, 33,
            92, 68 },
        { "STATIC", "Find Files of &Type:", stc2, child, 113, 7, 93, 9 },
        { "COMBOBOX", "", cmb1, child | WS_BORDER | CBS_DROPDOWNLIST, 113, 18, 93, 36 },
        { "STATIC", "Dri&ves:", stc4, child, 7, 102, 92, 9 },
        { "COMBOBOX", "", cmb2, child | WS_BORDER | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT,
            7, 114, 92, 68 },
        { "BUTTON", "OK", IDOK, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 156, 73, 50, 14 },
        { "BUTTON", "Cancel", IDCANCEL, child | WS_TABSTOP, 156, 91, 50, 14 },
        { "BUTTON", "&Help", pshHelp, child | WS_TABSTOP, 156, 113, 50, 14 },
        { "BUTTON", "&Read Only", chx1, WS_CHILD | BS_AUTOCHECKBOX, 114, 81, 14, 12 },
        { "BUTTON", "S&earch All Subdirectories", kSubdirsCheck, child | WS_TABSTOP | BS_AUTOCHECKBOX, 113, 42, 93,
            12 },
    };
    return t;
}

// What the program's derived dialog does through the hook.
struct SearchHook {
    // Records each message the hook gets, in order, including those it then leaves to the dialog.
    std::vector<UINT> messages;
    int helpClicks = 0;
    // Works once: the hook clears it when it swallows a Cancel, so the next one gets through.
    bool swallowFirstCancel = false;
};
// The hook is a plain function without an object of its own, so it finds its state here. The
// pointer must be set for as long as a dialog with this hook is open.
SearchHook* g_searchHook = nullptr;

// Returning TRUE means the message is dealt with and the dialog skips its own processing; FALSE
// lets the dialog carry on.
UINT searchHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_searchHook->messages.push_back(message);
    if (message == WM_INITDIALOG) {
        // At WM_INITDIALOG lParam is the caller's record; 77 is the value that searchRecord put
        // there.
        EXPECT_EQ(reinterpret_cast<OPENFILENAME*>(lParam)->lCustData, 77);
        for (int id : { stc3, edt1, lst1 })
            ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
        SetFocus(GetDlgItem(dialog, lst2));
        CheckDlgButton(dialog, kSubdirsCheck, BST_CHECKED);
        // For this message FALSE has another meaning: the focus was set here, so the default
        // control must not take it.
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    if (wParam == IDOK) {
        // The user sees no name field, so the hook supplies a placeholder name and starts the
        // usual OK processing itself. The result is then the chosen directory plus this name. TRUE
        // keeps OK from being processed a second time.
        SetDlgItemText(dialog, edt1, "absJunk0");
        FileDialogDefaultOK(dialog);
        return TRUE;
    }
    if (wParam == static_cast<WPARAM>(pshHelp)) {
        ++g_searchHook->helpClicks;
        return TRUE;
    }
    if (wParam == IDCANCEL && g_searchHook->swallowFirstCancel) {
        g_searchHook->swallowFirstCancel = false;
        return TRUE;
    }
    return FALSE;
}

class SearchDialogTest : public FileDialogTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since it lays out the files on the drives.
        FileDialogTest::SetUp();
        RegisterDialogTemplate(kInstance, kSearchTemplate, searchTemplate());
        g_searchHook = &m_hook;
    }
    // m_hook dies with the fixture, so the global must not go on pointing at it.
    void TearDown() override { g_searchHook = nullptr; }

    OPENFILENAME searchRecord()
    {
        OPENFILENAME ofn = record(0x56 | OFN_ENABLEHOOK, nullptr, kSearchFilter);
        // This caller wants no separate title, which the dialog must accept.
        ofn.lpstrFileTitle = nullptr;
        ofn.hInstance = kInstance;
        // MAKEINTRESOURCE packs the number into the pointer argument, so there is no string behind
        // it.
        ofn.lpTemplateName = MAKEINTRESOURCE(kSearchTemplate);
        ofn.lpfnHook = &searchHookProc;
        ofn.lCustData = 77;
        return ofn;
    }

    SearchHook m_hook;
};

} // namespace

TEST_F(SearchDialogTest, PlaceholderNameGivesTheChosenDirectory)
{
    struct Case {
        const char* start;
        // An index into the combo box, counted from 0; the record reports it plus one.
        int filter;
        const char* path;
        UINT offset;
    };
    const Case cases[] = {
        { "C:\\", 0, "C:\\absJunk0", 3 },
        { "C:\\SOUNDS\\WAVE", 1, "C:\\SOUNDS\\WAVE\\absJunk0", 15 },
        { "D:\\", 0, "D:\\absJunk0", 3 },
    };
    for (const Case& c : cases) {
        std::memset(m_file, 0, sizeof m_file);
        // Turns the letter into a drive number: C becomes 3 and D becomes 4.
        ASSERT_EQ(_chdrive(c.start[0] - 'A' + 1), 0);
        ASSERT_EQ(_chdir(c.start), 0);
        OPENFILENAME ofn = searchRecord();
        m_user.expectDialog(kSearchTemplate)
            .expectText(stc1, c.start)
            .run([](HWND dialog) {
                // The template hides stc3, lst1 and chx1 from the start; the hook also hides edt1.
                for (int id : { stc3, edt1, lst1, chx1 })
                    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, id))) << id;
                for (int id : { lst2, cmb1, cmb2, pshHelp, kSubdirsCheck })
                    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, id))) << id;
                EXPECT_EQ(GetFocus(), GetDlgItem(dialog, lst2));
                // The hook has to be shown paint messages too, not just commands.
                EXPECT_NE(std::find(g_searchHook->messages.begin(), g_searchHook->messages.end(), WM_PAINT),
                    g_searchHook->messages.end());
                EXPECT_EQ(comboItems(dialog, cmb1),
                    (std::vector<std::string> { "Wave Files (*.wav) ", "MIDI Files (*.mid) " }));
            })
            .select(cmb1, c.filter)
            .click(pshHelp)
            .click(IDOK);
        ASSERT_TRUE(GetOpenFileName(&ofn)) << c.start;
        EXPECT_STREQ(m_file, c.path);
        // The name starts right after the directory: 3 for "C:\" and 15 for "C:\SOUNDS\WAVE\".
        EXPECT_EQ(ofn.nFileOffset, c.offset);
        EXPECT_EQ(ofn.nFilterIndex, static_cast<DWORD>(c.filter + 1));
        EXPECT_EQ(currentDirectory(), c.start);
        // The placeholder is just a name in the result; accepting it must not create a file.
        EXPECT_FALSE(std::filesystem::exists(m_drives.linuxPath(c.start[0], "absJunk0")));
        m_user.verify();
    }
    // The hook state lives through the three rounds, with one click on Help in each.
    EXPECT_EQ(m_hook.helpClicks, 3);
    const auto seen = [&](UINT message) {
        return std::find(m_hook.messages.begin(), m_hook.messages.end(), message) != m_hook.messages.end();
    };
    EXPECT_TRUE(seen(WM_INITDIALOG));
    EXPECT_TRUE(seen(WM_COMMAND));
}

TEST_F(SearchDialogTest, DirectoryChosenInTheListIsTheResult)
{
    ASSERT_EQ(_chdir("C:\\"), 0);
    OPENFILENAME ofn = searchRecord();
    m_user.expectDialog(kSearchTemplate)
        .run([](HWND dialog) { doubleClick(dialog, lst2, 1); })
        .run([](HWND dialog) { doubleClick(dialog, lst2, 3); })
        .expectText(stc1, "C:\\SOUNDS\\WAVE")
        .click(IDOK);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(m_file, "C:\\SOUNDS\\WAVE\\absJunk0");
    EXPECT_EQ(ofn.nFileOffset, 15);
    EXPECT_EQ(currentDirectory(), "C:\\SOUNDS\\WAVE");
}

TEST_F(SearchDialogTest, HookThatHandlesAMessageSkipsTheDialogsOwnProcessing)
{
    m_hook.swallowFirstCancel = true;
    OPENFILENAME ofn = searchRecord();
    m_user.expectDialog(kSearchTemplate)
        .click(IDCANCEL)
        .run([](HWND dialog) { EXPECT_TRUE(IsWindow(dialog)); })
        .click(IDCANCEL);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // One initialisation in total shows that the swallowed Cancel left the same dialog open, not a
    // new one.
    EXPECT_EQ(std::count(m_hook.messages.begin(), m_hook.messages.end(), WM_INITDIALOG), 1);
}

TEST_F(SearchDialogTest, TemplateWithoutSomeControlsStillWorks)
{
    DialogTemplate t = searchTemplate();
    // Takes out the file list, the drive box and the directory label. The controls that the hook
    // uses for the name and the focus, edt1 and lst2, remain.
    std::erase_if(t.controls, [](const DialogControl& c) { return c.id == lst1 || c.id == cmb2 || c.id == stc1; });
    // Registered under the id that SetUp has already used, so the record needs no change.
    RegisterDialogTemplate(kInstance, kSearchTemplate, t);
    ASSERT_EQ(_chdir("C:\\SOUNDS"), 0);
    OPENFILENAME ofn = searchRecord();
    // With no label to read the directory from, the returned path is what shows where the dialog
    // started.
    m_user.expectDialog(kSearchTemplate).click(IDOK);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_STREQ(m_file, "C:\\SOUNDS\\absJunk0");
}
