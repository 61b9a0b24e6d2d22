// The program group: the four Program Manager commands, each in its own
// conversation, in order; which refusals matter; the installed files stay
// whatever happens here.
#include "FakeDde.h"
#include "SetupFixture.h"

#include "resource.h"

namespace fs = std::filesystem;
using setup_testing::fakeDde;

namespace {

constexpr char kGroupFailed[]
    = "Ombrelo files have been installed correctly, but an error occurred while creating the program group. You may "
      "either attempt to re-install, or create a program group manually.";

// One command's conversation, as the stand-in logs it.
std::vector<std::string> conversation(const std::string& command)
{
    return { "string PROGMAN", "connect PROGMAN PROGMAN", "execute " + command, "disconnect", "free PROGMAN" };
}

std::vector<std::string> session(const std::vector<std::string>& commands)
{
    std::vector<std::string> log = { "initialize" };
    for (const std::string& command : commands) {
        const auto one = conversation(command);
        log.insert(log.end(), one.begin(), one.end());
    }
    log.push_back("uninitialize");
    return log;
}

// The order counts: the refusal cases take a prefix of this list by length, and the directory
// cases look for AddItem at index 2.
const std::vector<std::string> kDefaultCommands = {
    "[CreateGroup(Ombrelo)]",
    "[ReplaceItem(Ombrelo)]",
    "[AddItem(c:\\ombrelo\\ombrelo,Ombrelo,,,,,c:\\ombrelo)]",
    "[ShowGroup(Ombrelo,4)]",
};

TEST_F(SetupTest, FirstInstallationSendsTheFourCommandsInTurn)
{
    answerPagesUpToInstall();
    expectSuccess();

    runSetup();

    EXPECT_EQ(fakeDde().log, session(kDefaultCommands));
}

struct RefusalCase {
    const char* name;
    const char* refused;
    size_t nSent; // commands sent, from the first
    bool bSucceeds;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgmanRefusal : public SetupTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ProgmanRefusal, OnlyCreateGroupAndAddItemCount)
{
    const RefusalCase& c = GetParam();
    fakeDde().refused = { c.refused };
    answerPagesUpToInstall();
    if (c.bSucceeds) {
        expectSuccess();
    } else {
        expectMessage(kGroupFailed);
        expectIncomplete();
    }

    runSetup();

    EXPECT_EQ(
        fakeDde().log, session(std::vector<std::string>(kDefaultCommands.begin(), kDefaultCommands.begin() + c.nSent)));
    EXPECT_TRUE(fs::exists(home() / "ombrelo" / "ombrelo.exe"));
    EXPECT_TRUE(fs::exists(home() / "ombrelo" / "ombrelo.hlp"));
}

INSTANTIATE_TEST_SUITE_P(Commands, ProgmanRefusal,
    ::testing::Values(RefusalCase { "CreateGroup", "CreateGroup", 1, false },
        RefusalCase { "ReplaceItem", "ReplaceItem", 4, true }, RefusalCase { "AddItem", "AddItem", 3, false },
        RefusalCase { "ShowGroup", "ShowGroup", 4, true }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SetupTest, NoProgramManagerGivesTheGroupMessage)
{
    fakeDde().serverRunning = false;
    answerPagesUpToInstall();
    expectMessage(kGroupFailed);
    expectIncomplete();

    runSetup();

    EXPECT_EQ(fakeDde().log,
        (std::vector<std::string> {
            "initialize", "string PROGMAN", "connect PROGMAN PROGMAN", "free PROGMAN", "uninitialize" }));
    EXPECT_TRUE(fs::exists(home() / "ombrelo" / "ombrelo.exe"));
}

TEST_F(SetupTest, NoDdemlSendsNothing)
{
    fakeDde().initializeFails = true;
    answerPagesUpToInstall();
    expectMessage(kGroupFailed);
    expectIncomplete();

    runSetup();

    EXPECT_EQ(fakeDde().log, (std::vector<std::string> { "initialize", "uninitialize 0" }));
}

// The text typed on the directory page and the whole AddItem command that has to come of it.
struct DirectoryCase {
    const char* name;
    const char* typed;
    const char* addItem;
};

void PrintTo(const DirectoryCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgmanDirectory : public SetupTest, public ::testing::WithParamInterface<DirectoryCase> {};

// A comma, parenthesis, blank, bracket or quote in the directory puts the program path and the
// directory each in quotes, and a quote inside is doubled: x]"y becomes "x]""y". A plain path goes
// without quotes, and a trailing backslash is kept, so the program path then has two in a row.
TEST_P(ProgmanDirectory, StaysOneParameterOfAddItem)
{
    const DirectoryCase& c = GetParam();
    answerWelcome(IDOK);
    answerDirectory(IDOK, c.typed);
    answerSharedFile(IDOK);
    answerConfirm(IDOK, c.typed);
    expectSuccess();

    runSetup();

    // Stops the test before index 2 is read if fewer commands arrived.
    ASSERT_EQ(fakeDde().commands.size(), 4u);
    EXPECT_EQ(fakeDde().commands[2], c.addItem);
}

INSTANTIATE_TEST_SUITE_P(Directories, ProgmanDirectory,
    ::testing::Values(DirectoryCase { "TrailingBackslash", "c:\\ombrelo\\",
                          "[AddItem(c:\\ombrelo\\\\ombrelo,Ombrelo,,,,,c:\\ombrelo\\)]" },
        DirectoryCase {
            "CommaAndParenthesis", "c:\\a,b)c", "[AddItem(\"c:\\a,b)c\\ombrelo\",Ombrelo,,,,,\"c:\\a,b)c\")]" },
        DirectoryCase { "Blank", "c:\\my apps", "[AddItem(\"c:\\my apps\\ombrelo\",Ombrelo,,,,,\"c:\\my apps\")]" },
        DirectoryCase {
            "BracketAndQuote", "c:\\x]\"y", "[AddItem(\"c:\\x]\"\"y\\ombrelo\",Ombrelo,,,,,\"c:\\x]\"\"y\")]" }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
