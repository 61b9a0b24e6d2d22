#include "ProgramFixture.h"

#include "commdlg/commdlg.h"
#include "user/testing/ScriptedUser.h"

#include <fstream>
#include <sstream>

using platform::user::testing::ScriptedUser;

namespace {

struct QuestionCase {
    const char* name;
    UINT nCommand;
    int nAnswer;
    bool saved;    // the changes reached the file
    bool replaced; // the document was replaced (or the program ended)
};

void PrintTo(const QuestionCase& c, std::ostream* os)
{
    *os << '"' << c.name << '"';
}

// SampleProgram already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SaveQuestion : public SampleProgram, public testing::WithParamInterface<QuestionCase> {
protected:
    std::string fileText(const char* relative) const
    {
        std::ifstream in(m_drives.linuxPath('C', relative), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_P(SaveQuestion, AsksBeforeAModifiedDocumentIsReplacedOrClosed)
{
    const QuestionCase& c = GetParam();
    std::ofstream(m_drives.linuxPath('C', "A.TXT"), std::ios::binary) << "old";
    std::ofstream(m_drives.linuxPath('C', "B.TXT"), std::ios::binary) << "other";
    ASSERT_NE(m_app->OpenDocumentFile("C:\\A.TXT"), nullptr);
    document()->m_strText = "changed";
    // Assigning m_strText does not mark the document as changed, so the flag has to be set by
    // hand.
    document()->SetModifiedFlag();
    {
        ScriptedUser user;
        // For Open the file is chosen first and the question follows, so Cancel here drops a
        // choice already made.
        if (c.nCommand == ID_FILE_OPEN)
            user.expectDialogCaption("File Open").setText(edt1, "C:\\B.TXT").click(IDOK);
        user.expectMessageBox("Sample", "Save Changes to A.TXT?", MB_YESNOCANCEL, c.nAnswer);
        m_run->Command(c.nCommand);
    }
    EXPECT_EQ(fileText("A.TXT"), c.saved ? "changed" : "old");
    // After a successful exit there may be no frame left to ask for a document, so the check stops
    // at the file and the running state.
    if (c.nCommand == ID_APP_EXIT) {
        EXPECT_EQ(m_run->IsRunning(), !c.replaced);
        return;
    }
    ASSERT_TRUE(m_run->IsRunning());
    if (!c.replaced) {
        EXPECT_EQ(document()->m_strText, "changed");
        EXPECT_TRUE(document()->IsModified());
        EXPECT_EQ(document()->GetPathName(), "C:\\A.TXT");
    } else if (c.nCommand == ID_FILE_NEW) {
        EXPECT_EQ(document()->m_strText, "");
        EXPECT_EQ(document()->GetTitle(), "notes");
    } else {
        EXPECT_EQ(document()->m_strText, "other");
    }
    // Whatever took the old document's place must start unmodified; after Cancel the condition is
    // false from the start.
    EXPECT_FALSE(c.replaced && document()->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestion,
    testing::Values(QuestionCase { "NewYes", ID_FILE_NEW, IDYES, true, true },
        QuestionCase { "NewNo", ID_FILE_NEW, IDNO, false, true },
        QuestionCase { "NewCancel", ID_FILE_NEW, IDCANCEL, false, false },
        QuestionCase { "OpenYes", ID_FILE_OPEN, IDYES, true, true },
        QuestionCase { "OpenNo", ID_FILE_OPEN, IDNO, false, true },
        QuestionCase { "OpenCancel", ID_FILE_OPEN, IDCANCEL, false, false },
        QuestionCase { "ExitYes", ID_APP_EXIT, IDYES, true, true },
        QuestionCase { "ExitNo", ID_APP_EXIT, IDNO, false, true },
        QuestionCase { "ExitCancel", ID_APP_EXIT, IDCANCEL, false, false }),
    [](const testing::TestParamInfo<QuestionCase>& row) { return std::string(row.param.name); });

using Unmodified = SampleProgram;

TEST_F(Unmodified, AnUnchangedDocumentIsReplacedWithoutAQuestion)
{
    // The text differs but the flag is not set, which shows that the question depends on the flag
    // and not on the content.
    document()->m_strText = "not marked as changed";
    ScriptedUser user;
    m_run->Command(ID_FILE_NEW);
    EXPECT_EQ(document()->m_strText, "");
}

TEST_F(Unmodified, ANewDocumentThatWasChangedAsksWithItsTitleAndSavesThroughSaveAs)
{
    document()->m_strText = "fresh";
    document()->SetModifiedFlag();
    ScriptedUser user;
    // Without a path the question uses the title, and Yes has to ask for a file name before it can
    // save.
    user.expectMessageBox("Sample", "Save Changes to notes?", MB_YESNOCANCEL, IDYES);
    user.expectDialogCaption("File Save As").setText(edt1, "C:\\FRESH.TXT").click(IDOK);
    m_run->Command(ID_FILE_NEW);
    std::ifstream in(m_drives.linuxPath('C', "FRESH.TXT"));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "fresh");
    // The New command is carried through once the save has succeeded.
    EXPECT_EQ(document()->m_strText, "");
}

} // namespace
