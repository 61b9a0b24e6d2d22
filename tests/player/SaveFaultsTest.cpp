// Saving a play list when the disk, the file or its directory fails under
// it, and when the player is killed half way: the old list is never lost.
#include "PlayerFixture.h"

#include "PrivateMounts.h"
#include "dos/dos.h"
#include "resource.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path home()
{
    return fs::path(std::getenv("HOME"));
}

std::vector<std::string> namesIn(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A play list of about size bytes, every line a path.
std::string playList(std::size_t size, char letter)
{
    std::string text;
    const std::string line = "C:\\SOUNDS\\" + std::string(86, letter) + ".WAV\r\n";
    while (text.size() + line.size() <= size)
        text += line;
    return text;
}

const std::string kOldList = "C:\\OLD.WAV\r\n";

class SaveFaults : public PlayerTest {
protected:
    void SetUp() override
    {
        // Not the small disk a test before it in this process mounted on
        // lists/, nor its files.
        while (::umount2((home() / "lists").c_str(), MNT_DETACH) == 0) {}
        fs::remove_all(home() / "lists");
        PlayerTest::SetUp();
    }

    // lists/mine.omb holds the old list and is open in the player.
    void openOldList()
    {
        const std::string path = writeFile("lists/mine.omb", kOldList);
        startPlayer();
        ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr);
    }

    void changeList(const std::string& text)
    {
        document()->m_strPlayList = text.c_str();
        document()->SetModifiedFlag();
        document()->UpdateAllViews(nullptr);
    }
};

TEST_F(SaveFaults, ADiskFullWhileSavingKeepsTheOldListAndSaysSo)
{
    fs::create_directories(home() / "lists");
    if (!testsupport::enterPrivateMounts() || !testsupport::mountSmallDisk((home() / "lists").string(), 64 * 1024))
        GTEST_SKIP() << "this system lets the test mount no tmpfs";
    openOldList();
    ASSERT_TRUE(testsupport::fillDisk((home() / "lists").string(), 8 * 1024));
    const std::string text = playList(32767, 'n');
    changeList(text);

    m_user.expectMessageBox("Ombrelo", "Destination disk drive is full.", MB_ICONEXCLAMATION, IDOK);
    command(ID_FILE_SAVE);
    m_user.verify();
    EXPECT_EQ(readFile("lists/mine.omb"), kOldList);
    EXPECT_EQ(namesIn(home() / "lists"), (std::vector<std::string> { "filler", "mine.omb" }));
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(document()->m_strPlayList.GetLength(), static_cast<int>(text.size()));

    // With room again, the same Save writes the list.
    fs::remove(home() / "lists" / "filler");
    command(ID_FILE_SAVE);
    EXPECT_TRUE(readFile("lists/mine.omb") == text);
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(SaveFaults, ADiskThatCannotKeepTheWritesFailsTheSaveAndKeepsTheOldList)
{
    fs::create_directories(home() / "lists");
    fs::create_directories(home() / "scratch");
    if (!testsupport::enterPrivateMounts()
        || !testsupport::mountDiskThatCannotKeepWrites((home() / "lists").string(), (home() / "scratch").string()))
        GTEST_SKIP() << "only root with a loop device can make a disk that fails its writes late";
    openOldList();
    // The file system has room; its device has not.
    changeList(playList(32767, 'n'));
    m_user.expectMessageBox("Ombrelo", "Destination disk drive is full.", MB_ICONEXCLAMATION, IDOK);
    command(ID_FILE_SAVE);
    m_user.verify();
    EXPECT_EQ(readFile("lists/mine.omb"), kOldList);
    EXPECT_EQ(namesIn(home() / "lists"), (std::vector<std::string> { "lost+found", "mine.omb" }));
    // The changed list is not lost either: leaving asks about it.
    m_user.expectMessageBox("Ombrelo", "Save Changes to MINE.OMB?", MB_YESNOCANCEL, IDNO);
}

TEST_F(SaveFaults, AListMadeReadOnlyAfterOpeningIsSavedElsewhere)
{
    openOldList();
    ASSERT_EQ(::chmod((home() / "lists" / "mine.omb").c_str(), 0444), 0);
    if (::geteuid() == 0) {
        ASSERT_TRUE(testsupport::dropCapabilities()); // root writes read-only files
    }
    changeList("C:\\NEW.WAV\r\n");
    const std::string path = dosPath("lists/mine.omb");

    // Save cannot write the file: Save As comes up with its name. Insisting
    // on that name is refused, and the list stays as it was.
    m_user.expectDialogCaption("File Save As").expectText(1152, "mine.omb").setText(1152, path).click(IDOK);
    m_user.expectMessageBox(
        "File Save As", path + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION, IDYES);
    m_user.expectMessageBox("Ombrelo", "Unable to write to " + path + ", it is read-only or opened by someone else.",
        MB_ICONEXCLAMATION, IDOK);
    command(ID_FILE_SAVE);
    m_user.verify();
    EXPECT_EQ(readFile("lists/mine.omb"), kOldList);
    EXPECT_TRUE(document()->IsModified());
    EXPECT_EQ(std::string(document()->GetTitle()), "MINE.OMB");

    // Save As under another name works, and the list is that file from now on.
    m_user.expectDialogCaption("File Save As").setText(1152, dosPath("lists/copy.omb")).click(IDOK);
    command(ID_FILE_SAVE_AS);
    m_user.verify();
    EXPECT_EQ(readFile("lists/copy.omb"), "C:\\NEW.WAV\r\n");
    EXPECT_EQ(readFile("lists/mine.omb"), kOldList);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(std::string(document()->GetTitle()), "COPY.OMB");
}

TEST_F(SaveFaults, AListWhoseDirectoryWasRemovedIsSavedElsewhere)
{
    openOldList();
    writeFile("saved/keep.txt", "");
    // The directory was the current one, too: the dialog starts in a
    // directory that is gone.
    ASSERT_EQ(::_chdir(dosPath("lists").c_str()), 0);
    fs::remove_all(home() / "lists");
    changeList("C:\\NEW.WAV\r\n");

    m_user.expectDialogCaption("File Save As")
        .expectText(1152, "mine.omb")
        .setText(1152, dosPath("saved/mine.omb"))
        .click(IDOK);
    command(ID_FILE_SAVE);
    m_user.verify();
    EXPECT_EQ(readFile("saved/mine.omb"), "C:\\NEW.WAV\r\n");
    EXPECT_FALSE(fs::exists(home() / "lists"));
    EXPECT_EQ(std::string(document()->GetTitle()), "MINE.OMB");
    EXPECT_FALSE(document()->IsModified());
}

TEST_F(SaveFaults, APlayerKilledDuringASaveLeavesTheOldOrTheNewListWhole)
{
    const std::string first = playList(32767, 'a');
    const std::string second = playList(32767, 'b');
    openOldList();
    std::mt19937 random(17);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const std::string before = readFile("lists/mine.omb");
        // The player saves one list after the other until it is killed, at
        // any moment of a save.
        const pid_t player = ::fork();
        ASSERT_GE(player, 0);
        if (player == 0) {
            for (int n = 0;; ++n) {
                document()->m_strPlayList = (n % 2 == 0 ? first : second).c_str();
                document()->OnSaveDocument(dosPath("lists/mine.omb").c_str());
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ASSERT_EQ(::kill(player, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(player, &status, 0), player);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string after = readFile("lists/mine.omb");
        EXPECT_TRUE(after == before || after == first || after == second) << after.size() << " bytes";
        // The next start opens the list and finds nothing but the list.
        ASSERT_NE(m_app->OpenDocumentFile(dosPath("lists/mine.omb").c_str()), nullptr);
        EXPECT_TRUE(std::string(document()->m_strPlayList) == after);
        EXPECT_EQ(namesIn(home() / "lists"), std::vector<std::string> { "mine.omb" });
    }
}

} // namespace
