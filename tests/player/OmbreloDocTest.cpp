// The play list document and its file: loading byte for byte, the size
// limit, saving without conversion, and the list the form makes of it.
#include "PlayerFixture.h"

#include "resource.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace std::string_literals;

namespace {

struct LoadCase {
    const char* name;
    std::string bytes;
    std::string text;                 // the document's text after loading
    std::vector<std::string> entries; // the form's list
};

const LoadCase kLoadCases[] = {
    { "TwoPathsWithCrLf", "C:\\A.WAV\r\nC:\\B.WAV\r\n", "C:\\A.WAV\r\nC:\\B.WAV\r\n", { "C:\\A.WAV", "C:\\B.WAV" } },
    { "LastLineWithoutCrLf", "C:\\A.WAV\r\nC:\\B.WAV", "C:\\A.WAV\r\nC:\\B.WAV", { "C:\\A.WAV", "C:\\B.WAV" } },
    // The carriage return is skipped before the last-character test, so
    // the pending last line is never added.
    { "BareCrAtTheEnd", "C:\\A.WAV\r\nC:\\B.WAV\r", "C:\\A.WAV\r\nC:\\B.WAV\r", { "C:\\A.WAV" } },
    { "TwoLineFeedsGiveAnEmptyEntry", "C:\\A.WAV\n\nC:\\B.WAV\n", "C:\\A.WAV\n\nC:\\B.WAV\n",
        { "C:\\A.WAV", "", "C:\\B.WAV" } },
    { "CrInsideALineIsDropped", "C:\\A\r.WAV\nC:\\B.WAV", "C:\\A\r.WAV\nC:\\B.WAV", { "C:\\A.WAV", "C:\\B.WAV" } },
    { "NulEndsTheText", "C:\\A.WAV\r\nC:\\B\0.WAV\r\nC:\\C.WAV\r\n"s, "C:\\A.WAV\r\nC:\\B", { "C:\\A.WAV", "C:\\B" } },
    { "NulFirst", "\0C:\\A.WAV\r\n"s, "", {} },
    { "SingleCharacter", "x", "x", { "x" } },
    { "EmptyFile", "", "", {} },
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayListLoad : public PlayerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PlayListLoad, TextIsTheFileAndTheListHasOneEntryPerLine)
{
    const LoadCase& c = GetParam();
    std::string path = writeFile("lists/case.omb", c.bytes);
    startPlayer();

    ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_EQ(std::string(document()->m_strPlayList.view()), c.text);
    EXPECT_EQ(entries(), c.entries);
    EXPECT_FALSE(document()->IsModified());
    EXPECT_EQ(std::string(document()->GetTitle()), "CASE.OMB");
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlayListLoad, ::testing::ValuesIn(kLoadCases), [](const auto& row) { return std::string(row.param.name); });

TEST_F(PlayerTest, TwoSearchedPathsSaveAsTwentyBytes)
{
    startPlayer();
    // What a search that found C:\A.WAV and C:\B.WAV leaves in the text.
    document()->m_strPlayList = "C:\\A.WAV\r\nC:\\B.WAV\r\n";
    document()->SetModifiedFlag();
    document()->UpdateAllViews(nullptr);

    ASSERT_TRUE(document()->OnSaveDocument(dosPath("two.omb").c_str()));
    EXPECT_EQ(readFile("two.omb"), "C:\\A.WAV\r\nC:\\B.WAV\r\n");
    EXPECT_EQ(readFile("two.omb").size(), 20u);
}

TEST_F(PlayerTest, SaveWritesTheLoadedBytesBackUnchanged)
{
    const std::string bytes = "C:\\A.WAV\nC:\\B.WAV\r\n\r\nC:\\C.WAV\rC:\\D.WAV";
    std::string path = writeFile("mixed.omb", bytes);
    startPlayer();
    ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr);

    // Save under the file's own name: no dialog.
    command(ID_FILE_SAVE);
    EXPECT_EQ(readFile("mixed.omb"), bytes);
}

TEST_F(PlayerTest, EmptyPlayListSavesAsAnEmptyFileAndOpensEmpty)
{
    startPlayer();
    ASSERT_TRUE(document()->OnSaveDocument(dosPath("empty.omb").c_str()));
    EXPECT_EQ(readFile("empty.omb"), "");

    ASSERT_NE(m_app->OpenDocumentFile(dosPath("empty.omb").c_str()), nullptr);
    EXPECT_TRUE(document()->m_strPlayList.IsEmpty());
    EXPECT_EQ(std::string(document()->GetTitle()), "EMPTY.OMB");
}

TEST_F(PlayerTest, LargestPlayListOpens)
{
    std::string line = std::string(98, 'a') + "\r\n"; // 100 bytes a line
    std::string bytes;
    while (bytes.size() + line.size() <= 32767)
        bytes += line;
    bytes += std::string(32767 - bytes.size(), 'b');
    ASSERT_EQ(bytes.size(), 32767u);
    std::string path = writeFile("largest.omb", bytes);
    startPlayer();

    ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_EQ(document()->m_strPlayList.GetLength(), 32767);
    EXPECT_EQ(entries().size(), 328u);
    EXPECT_EQ(entries().back(), std::string(67, 'b'));
}

TEST_F(PlayerTest, TooLargePlayListIsRefusedAndLeavesANewOne)
{
    writeFile("small.omb", "C:\\A.WAV\r\n");
    startPlayer();
    // One byte over the limit, and sparse files whose length does not fit in 32 bits.
    for (const std::uintmax_t length :
        { std::uintmax_t(32768), std::uintmax_t(1) << 32, (std::uintmax_t(1) << 32) + 1 }) {
        SCOPED_TRACE(length);
        ASSERT_NE(m_app->OpenDocumentFile(dosPath("small.omb").c_str()), nullptr);
        std::string path = writeFile("large.omb", "a");
        std::filesystem::resize_file(std::string(std::getenv("HOME")) + "/large.omb", length);

        m_user.expectMessageBox("Ombrelo", "The file is too large to open.", MB_OK, IDOK);
        m_app->OpenDocumentFile(path.c_str());
        m_user.verify();

        EXPECT_TRUE(document()->m_strPlayList.IsEmpty());
        EXPECT_TRUE(document()->GetPathName().IsEmpty());
        EXPECT_EQ(std::string(document()->GetTitle()), "playlst");
        EXPECT_FALSE(document()->IsModified());
        EXPECT_TRUE(entries().empty());
    }
}

TEST_F(PlayerTest, AFifoAsPlayListIsRefusedWithoutWaiting)
{
    writeFile("small.omb", "C:\\A.WAV\r\n");
    ASSERT_EQ(::mkfifo((std::string(std::getenv("HOME")) + "/fifo.omb").c_str(), 0600), 0); // nobody writes it
    startPlayer();
    ASSERT_NE(m_app->OpenDocumentFile(dosPath("small.omb").c_str()), nullptr);

    const std::string path = dosPath("fifo.omb");
    m_user.expectMessageBox(
        "Ombrelo", "Unable to read from " + path + ", it is opened by someone else.", MB_ICONEXCLAMATION, IDOK);
    EXPECT_EQ(m_app->OpenDocumentFile(path.c_str()), nullptr);
    m_user.verify();
    EXPECT_EQ(std::string(document()->GetTitle()), "SMALL.OMB"); // nothing was read: the list stays
    EXPECT_EQ(entries(), std::vector<std::string> { "C:\\A.WAV" });
}

TEST_F(PlayerTest, MissingPlayListIsReportedByItsPath)
{
    startPlayer();
    std::string path = dosPath("nowhere.omb");
    m_user.expectMessageBox("Ombrelo",
        path + "\nCannot find this file.\nPlease verify that the correct path and file name are given.",
        MB_ICONEXCLAMATION, IDOK);
    EXPECT_EQ(m_app->OpenDocumentFile(path.c_str()), nullptr);
}

} // namespace
