// The installer's text document keeps its file as the player keeps a play
// list: the bytes whole, up to 32767 of them, no conversion either way.
#include "IniDoc.h"
#include "SetupFixture.h"
#include "TxtDoc.h"

#include "kernel/instance.h"

#include <fstream>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Members are destroyed in reverse order: the document first, then the run, then the application
// object the run was given. SetupTest::TearDown comes before all three, so the document is still
// alive while the fixture takes its test down.
class TxtDocTest : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // The installer's application object gives the messages their caption.
        m_run = std::make_unique<platform::framework::testing::ProgramRun>(
            m_application, AfxProgramResources(), "C:\\disk\\setup.exe");
        m_pDocument.reset(static_cast<CTxtDoc*>(RUNTIME_CLASS(CTxtDoc)->CreateObject()));
    }

    CSetupApp m_application;
    std::unique_ptr<platform::framework::testing::ProgramRun> m_run;
    std::unique_ptr<CTxtDoc> m_pDocument;
};

TEST_F(TxtDocTest, LoadsTheBytesUpToTheFirstNul)
{
    // The s suffix makes a std::string of all 19 bytes; a plain literal would stop at the NUL, and
    // "four" would not reach the file. The 14 bytes before the NUL are what must come back, mixed
    // line ends included.
    std::ofstream(home() / "a.txt", std::ios::binary) << "one\r\ntwo\nthree\0four"s;
    ASSERT_TRUE(m_pDocument->OnOpenDocument("C:\\a.txt"));
    EXPECT_EQ(std::string(m_pDocument->m_strText.view()), "one\r\ntwo\nthree");
}

TEST_F(TxtDocTest, SavesTheTextByteForByte)
{
    m_pDocument->m_strText = "line\r\nlast";
    ASSERT_TRUE(m_pDocument->OnSaveDocument("C:\\b.txt"));
    EXPECT_EQ(readFile(home() / "b.txt"), "line\r\nlast");
}

TEST_F(TxtDocTest, RefusesAFileOfMoreThan32767Bytes)
{
    std::ofstream(home() / "big.txt", std::ios::binary) << std::string(32767, 'x');
    ASSERT_TRUE(m_pDocument->OnOpenDocument("C:\\big.txt"));
    EXPECT_EQ(m_pDocument->m_strText.GetLength(), 32767);

    // Opening the stream again truncates the file, so it now holds one byte over the limit.
    std::ofstream(home() / "big.txt", std::ios::binary) << std::string(32768, 'x');
    expectMessage("The file is too large to open.");
    EXPECT_FALSE(m_pDocument->OnOpenDocument("C:\\big.txt"));
    // The refused open must not leave the 32767 characters of the earlier open behind.
    EXPECT_TRUE(m_pDocument->m_strText.IsEmpty());
}

TEST_F(TxtDocTest, DeleteContentsEmptiesTheText)
{
    m_pDocument->m_strText = "something";
    m_pDocument->DeleteContents();
    EXPECT_TRUE(m_pDocument->m_strText.IsEmpty());
}

} // namespace
