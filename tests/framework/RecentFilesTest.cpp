#include "ProgramFixture.h"

#include "dos/dos.h"
#include "user/testing/ScriptedUser.h"

#include <fstream>
#include <sstream>

using platform::user::testing::ScriptedUser;

namespace {

class RecentFiles : public SampleProgram {
protected:
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the program opens it. Its directory must exist already.
    void makeFile(const char* relative, const char* text = "x") const
    {
        std::ofstream(m_drives.linuxPath('C', relative), std::ios::binary) << text;
    }

    // The texts of the File menu's items from the first recent-file item on,
    // up to the next separator.
    std::vector<std::string> recentMenu() const
    {
        HMENU hFile = ::GetSubMenu(::GetMenu(frame()->m_hWnd), 0);
        std::vector<std::string> texts;
        int nCount = ::GetMenuItemCount(hFile);
        bool inList = false;
        for (int i = 0; i < nCount; ++i) {
            // A separator has the id 0 and a popup has -1 as an unsigned value. Both lie outside
            // the range, so either one ends the list once it has begun.
            UINT nID = ::GetMenuItemID(hFile, i);
            if (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_FILE4) {
                inList = true;
                char szText[128] = {};
                ::GetMenuString(hFile, static_cast<UINT>(i), szText, sizeof szText, MF_BYPOSITION);
                bool grayed = (::GetMenuState(hFile, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0;
                texts.push_back(std::string(szText) + (grayed ? " (grayed)" : ""));
            } else if (inList) {
                break;
            }
        }
        return texts;
    }

    std::string profileText() const
    {
        // Binary mode keeps the \r\n line ends that the tests search for. A file that does not
        // open gives an empty string.
        std::ifstream in(m_drives.linuxPath('C', "WINDOWS/ombrelo/SAMPLE.INI"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(RecentFiles, EmptyListShowsTheGrayedPlaceholder)
{
    EXPECT_EQ(recentMenu(), std::vector<std::string> { "Recent File (grayed)" });
}

TEST_F(RecentFiles, OpenedAndSavedFilesGoToTheTopOfTheMenu)
{
    makeFile("A.TXT");
    makeFile("B.TXT");
    ASSERT_NE(m_app->OpenDocumentFile("C:\\A.TXT"), nullptr);
    ASSERT_NE(m_app->OpenDocumentFile("C:\\B.TXT"), nullptr);
    ASSERT_TRUE(document()->DoSave("C:\\C.TXT"));
    ASSERT_NE(m_app->OpenDocumentFile("C:\\a.txt"), nullptr); // the same file, another case
    EXPECT_EQ(recentMenu(), (std::vector<std::string> { "&1 C:\\a.txt", "&2 C:\\C.TXT", "&3 C:\\B.TXT" }));
}

TEST_F(RecentFiles, ChoosingAnEntryOpensItWithoutADialog)
{
    makeFile("A.TXT", "alpha");
    makeFile("B.TXT", "beta");
    ASSERT_NE(m_app->OpenDocumentFile("C:\\A.TXT"), nullptr);
    ASSERT_NE(m_app->OpenDocumentFile("C:\\B.TXT"), nullptr);
    ASSERT_EQ(_chdir("C:\\WINDOWS"), 0);
    ScriptedUser user; // no dialog, no question
    m_run->Command(ID_FILE_MRU_FILE2);
    EXPECT_EQ(document()->m_strText, "alpha");
    char szDir[260] = {};
    EXPECT_STREQ(_getcwd(szDir, sizeof szDir), "C:\\WINDOWS"); // the current directory stays
    EXPECT_EQ(recentMenu(), (std::vector<std::string> { "&1 C:\\A.TXT", "&2 C:\\B.TXT" }));
}

TEST_F(RecentFiles, AnEntryThatNoLongerOpensIsRemoved)
{
    makeFile("A.TXT");
    makeFile("GONE.TXT");
    ASSERT_NE(m_app->OpenDocumentFile("C:\\GONE.TXT"), nullptr);
    ASSERT_NE(m_app->OpenDocumentFile("C:\\A.TXT"), nullptr);
    ASSERT_EQ(::remove(m_drives.linuxPath('C', "GONE.TXT").c_str()), 0);
    ScriptedUser user;
    user.expectMessageBox("Sample",
        "C:\\GONE.TXT\nCannot find this file.\nPlease verify that the correct path and file name are given.",
        MB_ICONEXCLAMATION, IDOK);
    m_run->Command(ID_FILE_MRU_FILE2);
    EXPECT_EQ(recentMenu(), std::vector<std::string> { "&1 C:\\A.TXT" });
}

TEST_F(RecentFiles, CancellingTheSaveQuestionKeepsTheEntry)
{
    makeFile("A.TXT");
    makeFile("B.TXT");
    ASSERT_NE(m_app->OpenDocumentFile("C:\\A.TXT"), nullptr);
    ASSERT_NE(m_app->OpenDocumentFile("C:\\B.TXT"), nullptr);
    document()->SetModifiedFlag();
    ScriptedUser user;
    user.expectMessageBox("Sample", "Save Changes to B.TXT?", MB_YESNOCANCEL, IDCANCEL);
    m_run->Command(ID_FILE_MRU_FILE2);
    EXPECT_EQ(document()->GetPathName(), "C:\\B.TXT");
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(recentMenu(), (std::vector<std::string> { "&1 C:\\B.TXT", "&2 C:\\A.TXT" }));
}

TEST_F(RecentFiles, LongPathsAreShortenedInTheMiddle)
{
    ASSERT_EQ(_mkdir("C:\\MUSIC"), 0);
    ASSERT_EQ(_mkdir("C:\\MUSIC\\COLLECTION"), 0);
    ASSERT_EQ(_mkdir("C:\\MUSIC\\COLLECTION\\SOUNDS"), 0);
    makeFile("MUSIC/COLLECTION/SOUNDS/LIST.TXT");
    ASSERT_NE(m_app->OpenDocumentFile("C:\\MUSIC\\COLLECTION\\SOUNDS\\LIST.TXT"), nullptr);
    EXPECT_EQ(recentMenu(), std::vector<std::string> { "&1 C:\\...\\SOUNDS\\LIST.TXT" });
    // The list itself keeps the whole path.
    EXPECT_EQ(m_app->GetRecentFile(0), "C:\\MUSIC\\COLLECTION\\SOUNDS\\LIST.TXT");
}

TEST_F(RecentFiles, TheListSurvivesARestartThroughTheProfile)
{
    for (const char* name : { "A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT" }) {
        makeFile(name);
        ASSERT_NE(m_app->OpenDocumentFile((std::string("C:\\") + name).c_str()), nullptr);
    }
    ASSERT_EQ(m_run->Exit(), 0);
    std::string profile = profileText();
    EXPECT_NE(profile.find("[Recent File List]\r\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("File1=C:\\E.TXT\r\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("File4=C:\\B.TXT\r\n"), std::string::npos) << profile;

    restart();
    EXPECT_EQ(
        recentMenu(), (std::vector<std::string> { "&1 C:\\E.TXT", "&2 C:\\D.TXT", "&3 C:\\C.TXT", "&4 C:\\B.TXT" }));

    // A list that shrank leaves no stale keys behind.
    ASSERT_EQ(::remove(m_drives.linuxPath('C', "D.TXT").c_str()), 0);
    {
        ScriptedUser user;
        user.expectMessageBox("Sample",
            "C:\\D.TXT\nCannot find this file.\nPlease verify that the correct path and file name are given.",
            MB_ICONEXCLAMATION, IDOK);
        m_run->Command(ID_FILE_MRU_FILE2);
    }
    ASSERT_EQ(m_run->Exit(), 0);
    profile = profileText();
    EXPECT_NE(profile.find("File3=C:\\B.TXT\r\n"), std::string::npos) << profile;
    EXPECT_EQ(profile.find("File4="), std::string::npos) << profile;

    restart();
    EXPECT_EQ(recentMenu(), (std::vector<std::string> { "&1 C:\\E.TXT", "&2 C:\\C.TXT", "&3 C:\\B.TXT" }));
}

} // namespace
