#include "DesktopEntryText.h"
#include "GroupState.h"
#include "ProgmanCommand.h"
#include "ProgmanService.h"
#include "ProgramIdentity.h"
#include "dde/ddeml.h"
#include "dos/testing/TempDrives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that a child sees
// the variables the tests have set.
extern char** environ;

using progman::ProgmanService;
using Answer = platform::dde::DdeServer::Answer;
namespace fs = std::filesystem;

namespace {

// Runs a program and gives its exit status and output.
std::pair<int, std::string> run(const std::vector<std::string>& arguments)
{
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output and errors share one pipe, so a failed check can print both together.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    // The child does not read from the pipe, so it gives up that end.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // posix_spawn takes pointers to non-const characters and needs a null pointer at the end. The
    // pointers stay valid because the arguments outlive the call.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // No search along PATH takes place, so the first argument must be a path to the program.
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    // read returns 0 once the last write end is closed, which is why the parent closes its own
    // copy above. Reading comes before waiting: a child with more output than the pipe holds would
    // otherwise block, and waitpid with it.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    // After a failed spawn there is no child to wait for; the test of spawned comes first so that
    // waitpid is not called with -1, which would mean any child.
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid)
        return { -1, "could not run " + arguments[0] };
    // A child ended by a signal has no exit status and also gives -1, but with the output it wrote
    // up to then.
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, output };
}

std::string readText(const std::string& path)
{
    // A file that cannot be opened gives an empty string, so a search for text in it fails the
    // calling test instead of throwing.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> filesIn(const std::string& directory)
{
    // A directory that does not exist counts as empty, so tests can ask for no files whether or
    // not the directory was ever made. Directory iteration has no fixed order; sorting makes the
    // result comparable.
    std::vector<std::string> names;
    if (fs::is_directory(directory))
        for (const auto& entry : fs::directory_iterator(directory))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The commands the installer sends for an install directory, built as it
// builds them: nothing quoted or escaped.
// A parameter as the installer writes it: in quotes, with quotes doubled,
// when it holds a character that would end it.
std::string quoted(const std::string& text)
{
    if (text.find_first_of(",()[]\" ") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::vector<std::string> quotedInstallerTexts(const std::string& installDir)
{
    return { "[CreateGroup(Ombrelo)]", "[ReplaceItem(Ombrelo)]",
        "[AddItem(" + quoted(installDir + "\\ombrelo") + ",Ombrelo,,,,," + quoted(installDir) + ")]",
        "[ShowGroup(Ombrelo,4)]" };
}

std::vector<std::string> installerTexts(const std::string& installDir)
{
    return { "[CreateGroup(Ombrelo)]", "[ReplaceItem(Ombrelo)]",
        "[AddItem(" + installDir + "\\ombrelo,Ombrelo,,,,," + installDir + ")]", "[ShowGroup(Ombrelo,4)]" };
}

// Drive C: with the player installed where a test says, and a desktop's
// applications menu that merges the user's menu files.
class ProgmanTest : public testing::Test {
protected:
    void SetUp() override
    {
        // No group, menu entry or icon of a test that ran before in this process.
        const progman::MenuLocations user = progman::userMenuLocations();
        for (const std::string& directory : { user.applications, user.directories, user.mergedMenus, user.icons })
            fs::remove_all(directory);
        for (const std::string& merged : user.prefixedMergedMenus)
            fs::remove_all(merged);
        fs::remove(progman::groupStatePath());

        const std::string home = std::getenv("HOME");
        const std::string systemMenus = home + "/xdg/menus";
        fs::create_directories(systemMenus);
        std::ofstream(systemMenus + "/applications.menu")
            << "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
               "<Menu>\n  <Name>Applications</Name>\n  <DefaultAppDirs/>\n  <DefaultDirectoryDirs/>\n"
               "  <DefaultMergeDirs/>\n</Menu>\n";
        ::setenv("XDG_CONFIG_DIRS", (home + "/xdg").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (home + "/no-system-data").c_str(), 1);
        ::unsetenv("XDG_MENU_PREFIX");
    }

    // The player's program file in the directory below C:\ (a Linux name).
    std::string installPlayer(const std::string& directory)
    {
        const std::string linuxDir = m_drives.linuxPath('C', directory);
        fs::create_directories(linuxDir);
        const std::string program = linuxDir + "/ombrelo.exe";
        // copy_file fails if the target exists, so a directory can be installed into once, unless
        // it is removed in between.
        fs::copy_file(std::string(std::getenv("OMBRELO_DISK_DIR")) + "/ombrelo.exe", program);
        return program;
    }

    // Each call gives a server with no memory of earlier ones but the same paths, so what a second
    // one knows must have come from the state file.
    ProgmanService newService() { return ProgmanService(progman::userMenuLocations(), progman::groupStatePath()); }

    std::vector<Answer> send(ProgmanService& service, const std::vector<std::string>& texts)
    {
        // The texts go to one service in turn, and the active group lasts from one text to the
        // next: the installer's AddItem relies on the CreateGroup sent two texts before.
        std::vector<Answer> answers;
        for (const std::string& text : texts)
            answers.push_back(service.execute(text));
        return answers;
    }

    std::pair<int, std::string> checkMenu(const std::string& program, const std::string& directory)
    {
        // The check runs in a process of its own and inherits this environment, so it looks at the
        // menu set up in SetUp. Both paths are Linux paths, not the DOS paths given to the
        // service.
        return run({ "/usr/bin/python3", std::string(std::getenv("OMBRELO_TEST_SOURCE_DIR")) + "/menu_check.py",
            "Ombrelo", "Ombrelo", program, directory });
    }

    // Every menu file written, through desktop-file-validate.
    void expectValidEntries()
    {
        // The merged menus are left out because they are XML, while .desktop and .directory files
        // share the format the validator knows. With no files there is nothing to check, so tests
        // that need an entry also count the files.
        const auto locations = progman::userMenuLocations();
        for (const std::string& directory : { locations.applications, locations.directories }) {
            for (const std::string& name : filesIn(directory)) {
                const auto [status, output] = run({ "/usr/bin/desktop-file-validate", directory + "/" + name });
                EXPECT_EQ(status, 0) << name << "\n" << readText(directory + "/" + name) << output;
                // The output is searched as well, so a complaint that calls itself an error fails
                // the test even with status 0.
                EXPECT_EQ(output.find("error"), std::string::npos) << output;
            }
        }
    }

    // GoogleTest makes a new fixture object for each test, so the drive is built anew before every
    // SetUp and goes away after the test.
    platform::dos::testing::TempDrives m_drives { "C" };
};

} // namespace

TEST(ProgmanCommand, ParsesCommandsAndQuotedParameters)
{
    // Blanks and line ends between commands, and blanks around names and unquoted parameters, are
    // dropped. The five commas after X enclose four empty parameters, which must be kept, as the
    // position of a parameter gives its meaning.
    const auto commands = progman::parseProgmanCommands(
        " [CreateGroup(Ombrelo)]\r\n[AddItem(\"c:\\my apps\\x.exe\", X ,,,,,c:\\my apps)][ ShowGroup ( Ombrelo , 4 ) ][Reload]");
    ASSERT_TRUE(commands);
    ASSERT_EQ(commands->size(), 4u);
    EXPECT_EQ(commands.value()[0].name, "CreateGroup");
    EXPECT_EQ(commands.value()[0].parameters, std::vector<std::string> { "Ombrelo" });
    EXPECT_EQ(commands.value()[1].parameters,
        (std::vector<std::string> { "c:\\my apps\\x.exe", "X", "", "", "", "", "c:\\my apps" }));
    EXPECT_EQ(commands.value()[2].parameters, (std::vector<std::string> { "Ombrelo", "4" }));
    // A command may come without parentheses and then has no parameters.
    EXPECT_TRUE(commands.value()[3].parameters.empty());

    // A quote opens a quoted parameter only at the parameter's start; inside c:\a"b it is an
    // ordinary character. Within quotes, commas, parentheses and brackets lose their meaning.
    const auto quote = progman::parseProgmanCommands("[AddItem(c:\\a\"b\\ombrelo,\"a,(b)]\")]");
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote.value()[0].parameters, (std::vector<std::string> { "c:\\a\"b\\ombrelo", "a,(b)]" }));
}

TEST(ProgmanCommand, TwoQuotesWithinQuotesAreOne)
{
    const auto commands
        = progman::parseProgmanCommands("[AddItem(\"c:\\a\"\"b\\ombrelo\",\"\"\"\",,,,,\"c:\\a\"\"b\")]");
    ASSERT_TRUE(commands) << commands.error().text;
    EXPECT_EQ(commands.value()[0].parameters,
        (std::vector<std::string> { "c:\\a\"b\\ombrelo", "\"", "", "", "", "", "c:\\a\"b" }));
}

TEST(ProgmanCommand, RefusesTextsThatDoNotParse)
{
    for (const char* text :
        { "", "  ", "CreateGroup(A)", "[CreateGroup(A)", "[CreateGroup(A]", "[(A)]", "[CreateGroup(A)] x",
            "[CreateGroup(\"A)]", "[CreateGroup(\"A\"B)]", "[AddItem(c:\\a)b\\ombrelo,X)]", "[CreateGroup(A)]]" })
        EXPECT_FALSE(progman::parseProgmanCommands(text)) << text;
}

TEST(GroupState, ASectionRepeatedInTheFileIsOneGroupOrItem)
{
    // Hand-edited or merged: group "a" and its item "x" appear twice.
    const auto groups = progman::parseGroupState("[Group a]\nName=A\n"
                                                 "[Item a/x]\nName=X\nCommand0=/bin/true\n"
                                                 "[Item a/x]\nName=Y\nCommand0=/bin/false\n"
                                                 "[Group b]\nName=B\n"
                                                 "[Group a]\nName=Again\n");
    ASSERT_EQ(groups.groups().size(), 2u);
    EXPECT_EQ(groups.groups()[0].name, "A");
    ASSERT_EQ(groups.groups()[0].items.size(), 1u);
    EXPECT_EQ(groups.groups()[0].items[0].name, "X");
    EXPECT_EQ(groups.groups()[1].slug, "b");
    // What is stored reads back the same.
    const std::string stored = progman::groupStateText(groups);
    EXPECT_EQ(progman::groupStateText(progman::parseGroupState(stored)), stored);
}

namespace {

struct IdentityCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool found;
    std::string entryName;
    std::size_t iconSize;
};

void PrintTo(const IdentityCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

const std::vector<std::uint8_t> kMarker { 'O', 'm', 'b', 'r', 'e', 'l', 'o', 'D', 'e', 's', 'k', 't', 'o', 'p', 'I',
    'd' };
const std::vector<std::uint8_t> kPng { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0x00 };

class ProgramIdentityTest : public testing::TestWithParam<IdentityCase> {};

TEST_P(ProgramIdentityTest, ReadsTheNameAndIconAfterTheMarkerWithinTheFile)
{
    const IdentityCase& c = GetParam();
    const auto identity = progman::parseProgramIdentity(c.bytes);
    ASSERT_EQ(identity.has_value(), c.found);
    if (c.found) {
        EXPECT_EQ(identity->entryName, c.entryName);
        EXPECT_EQ(identity->iconPng.size(), c.iconSize);
    }
}

INSTANTIATE_TEST_SUITE_P(ProgramFiles, ProgramIdentityTest,
    testing::Values(
        IdentityCase { "NameAndPicture",
            concat({ { 0x7F, 'E', 'L', 'F' }, kMarker, { 3, 0, 0, 0 }, { 'a', '.', 'b' }, // name length, name
                { 9, 0, 0, 0 }, kPng,                                                     // picture length, picture
                { 0xFF } }),                                                              // the rest of the file
            true, "a.b", 9 },
        IdentityCase {
            "NoMarker", concat({ { 0x7F, 'E', 'L', 'F' }, { 3, 0, 0, 0 }, { 'a', '.', 'b' } }), false, "", 0 },
        IdentityCase { "MarkerAtTheEnd", concat({ { 0x7F }, kMarker }), false, "", 0 },
        IdentityCase {
            "NameLongerThanTheFile", concat({ kMarker, { 0xFF, 0xFF, 0xFF, 0x7F }, { 'a' } }), false, "", 0 },
        IdentityCase { "NameThatIsAPath",
            concat({ kMarker, { 4, 0, 0, 0 }, { '.', '.', '/', 'x' }, { 9, 0, 0, 0 }, kPng }), false, "", 0 },
        IdentityCase { "EmptyName", concat({ kMarker, { 0, 0, 0, 0 }, { 9, 0, 0, 0 }, kPng }), false, "", 0 },
        IdentityCase { "PictureLongerThanTheFile", concat({ kMarker, { 1, 0, 0, 0 }, { 'a' }, { 10, 0, 0, 0 }, kPng }),
            false, "", 0 },
        IdentityCase { "PictureThatIsNoPng",
            concat({ kMarker, { 1, 0, 0, 0 }, { 'a' }, { 4, 0, 0, 0 }, { 'G', 'I', 'F', '8' } }), true, "a", 0 }),
    [](const testing::TestParamInfo<IdentityCase>& row) { return std::string(row.param.name); });

} // namespace

TEST(DesktopEntryText, EscapesValuesAndQuotesCommands)
{
    // The line end becomes a backslash and an n. Left as it was, it would end the value, and
    // Exec=x would be read as a key of its own.
    EXPECT_EQ(progman::escapeValue("a\\b\nExec=x\tc\r"), "a\\\\b\\nExec=x\\tc\\r");
    // Blanks at either end are written as \s, since a reader may drop them there; the one in the
    // middle stays.
    EXPECT_EQ(progman::escapeValue(" a b "), "\\sa b\\s");
    EXPECT_EQ(progman::unescapeValue(progman::escapeValue(" x\\y\nz ")), " x\\y\nz ");
    // Two layers apply. Quoting puts a backslash before a quote, dollar, backquote or backslash,
    // and value escaping then doubles every backslash: a quote ends up with two in front of it,
    // and a single backslash becomes four. A percent sign is doubled because it would otherwise
    // start a field code.
    EXPECT_EQ(progman::execValue({ "/home/u/a \"b\"/x$y`z%f\\.exe", "arg" }),
        "\"/home/u/a \\\\\"b\\\\\"/x\\\\$y\\\\`z%%f\\\\\\\\.exe\" \"arg\"");
    EXPECT_EQ(progman::slugOf("Ombrelo"), "ombrelo");
    // Letters become lower case, and a run of other characters becomes one hyphen, with none left
    // at the ends. As no dot or slash survives, a slug can stand in a file name. When nothing is
    // left, x takes its place.
    EXPECT_EQ(progman::slugOf("../My Apps!"), "my-apps");
    EXPECT_EQ(progman::slugOf("%%%"), "x");
    // Control characters without an escape and incomplete UTF-8 sequences are refused, while a
    // line end can be escaped and passes.
    EXPECT_FALSE(progman::isRepresentable("a\x01"));
    EXPECT_FALSE(progman::isRepresentable("\xC3"));
    EXPECT_TRUE(progman::isRepresentable("caf\xC3\xA9\n"));
}

TEST_F(ProgmanTest, TheInstallersCommandsMakeAMenuFolderWithThePlayer)
{
    const std::string program = installPlayer("ombrelo");
    ProgmanService service = newService();
    // The texts are sent one by one, so the refused ReplaceItem does not keep AddItem from being
    // carried out.
    EXPECT_EQ(send(service, installerTexts("c:\\ombrelo")),
        (std::vector<Answer> { Answer::accepted, Answer::notProcessed, Answer::accepted, Answer::accepted }))
        << "a first ReplaceItem finds nothing to replace";

    const auto [status, output] = checkMenu(program, m_drives.linuxPath('C', "ombrelo"));
    EXPECT_EQ(status, 0) << output;
    expectValidEntries();
    const auto locations = progman::userMenuLocations();
    // A file name is the common prefix, the group's slug and, for an item, the item's slug, joined
    // by underscores.
    EXPECT_EQ(filesIn(locations.applications), std::vector<std::string> { "ombrelo-progman_ombrelo_ombrelo.desktop" });
    EXPECT_EQ(filesIn(locations.directories), std::vector<std::string> { "ombrelo-progman_ombrelo.directory" });
    EXPECT_EQ(filesIn(locations.mergedMenus), std::vector<std::string> { "ombrelo-progman_ombrelo.menu" });
}

TEST_F(ProgmanTest, ReplaceItemThenAddItemReplacesAcrossRuns)
{
    const std::string program = installPlayer("ombrelo");
    {
        // The block ends the first service before the second is made, so nothing but the files
        // connects the two.
        ProgmanService service = newService();
        send(service, installerTexts("c:\\ombrelo"));
    }
    // A second installation, into another directory, by a new server.
    const std::string moved = installPlayer("apps/player");
    ProgmanService service = newService();
    // ReplaceItem is accepted this time, because the item was found in the stored state.
    // CreateGroup for a group that exists is accepted as well and makes no second one.
    EXPECT_EQ(send(service, installerTexts("c:\\apps\\player")),
        (std::vector<Answer> { Answer::accepted, Answer::accepted, Answer::accepted, Answer::accepted }));
    ASSERT_EQ(service.groups().groups().size(), 1u);
    EXPECT_EQ(service.groups().groups()[0].items.size(), 1u);
    const auto [status, output] = checkMenu(moved, m_drives.linuxPath('C', "apps/player"));
    EXPECT_EQ(status, 0) << output;
    // The entry that started the player from the old directory is gone; a leftover would make two.
    EXPECT_EQ(filesIn(progman::userMenuLocations().applications).size(), 1u);
}

TEST_F(ProgmanTest, AnInstallDirectoryCannotAddAKeyOrACommand)
{
    struct Case {
        const char* name; // the directory below C:\, as DOS and Linux name
        bool accepted;    // false: the text cannot name the program at all
    };
    const Case cases[] = {
        { "my apps", true },
        { "a\"b", true },
        { "100%", true },
        { "a;b", true },
        { "a=b", true },
        { "a\nExec=sh -c evil", true },
        { "x\" \"evil", true },
        { "$HOME`evil`", true },
        { "$(evil)", false },
        { "a,b", false },
        { "a(b", true },
        { "a)b", false },
        { "x)][AddItem(sh", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(std::getenv("XDG_DATA_HOME"));
        fs::remove_all(std::string(std::getenv("XDG_CONFIG_HOME")) + "/menus");
        const std::string program = installPlayer(c.name);
        ProgmanService service = newService();
        const auto answers = send(service, installerTexts(std::string("c:\\") + c.name));
        EXPECT_EQ(answers[2], c.accepted ? Answer::accepted : Answer::notProcessed);
        const auto items = filesIn(progman::userMenuLocations().applications);
        if (c.accepted) {
            const auto [status, output] = checkMenu(program, m_drives.linuxPath('C', c.name));
            EXPECT_EQ(status, 0) << output;
            expectValidEntries();
            EXPECT_EQ(items.size(), 1u);
        } else {
            EXPECT_TRUE(items.empty());
        }
        fs::remove_all(m_drives.linuxPath('C', c.name));
    }
}

TEST_F(ProgmanTest, NamesOfAnyTextStayValues)
{
    installPlayer("ombrelo");
    ProgmanService service = newService();
    EXPECT_EQ(service.execute("[CreateGroup(\"Tools\nExec=evil\")][AddItem(c:\\ombrelo\\ombrelo,\" Name; =%f \")]"),
        Answer::accepted);
    expectValidEntries();
    const std::string entry
        = readText(progman::userMenuLocations().applications + "/ombrelo-progman_tools-exec-evil_name-f.desktop");
    EXPECT_NE(entry.find("\nName=\\sName; =%f\\s\n"), std::string::npos) << entry;
    const std::string directory
        = readText(progman::userMenuLocations().directories + "/ombrelo-progman_tools-exec-evil.directory");
    EXPECT_NE(directory.find("\nName=Tools\\nExec=evil\n"), std::string::npos) << directory;
    EXPECT_EQ(newService().groups().groups()[0].name, "Tools\nExec=evil") << "the state file keeps the name whole";
}

TEST_F(ProgmanTest, NoNameWritesOutsideTheMenuDirectoriesAndTheStateFile)
{
    installPlayer("ombrelo");
    const std::string home = std::getenv("HOME");
    const std::string outside = home + "/outside";
    fs::create_directories(outside);
    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        { "parent directories", "../../../outside/evil" },
        { "DOS parent directories", "..\\..\\..\\outside\\evil" },
        { "an absolute path", outside + "/evil" },
        { "a DOS path", "c:\\outside\\evil" },
        { "dot", "." },
        { "dot dot", ".." },
        { "a slash alone", "/" },
        { "control characters", "a\x01\x02\x1b[31mb\x7f" },
        { "line ends and a tab", "a\r\nb\tc" },
        { "a long name", std::string(5000, 'n') },
        { "many slashes", std::string(300, '/') + "outside" },
        { "many parents",
            [] {
                std::string name;
                for (int i = 0; i < 200; ++i)
                    name += "../";
                return name + "outside";
            }() },
        { "a menu file's name", "ombrelo-progman_x.desktop" },
        { "bytes that are not UTF-8", "caf\xE9" },
    };
    const auto locations = progman::userMenuLocations();
    const std::string statePath = progman::groupStatePath();
    std::vector<std::string> menuDirectories { locations.applications, locations.directories, locations.mergedMenus,
        locations.icons, locations.programs };
    menuDirectories.insert(
        menuDirectories.end(), locations.prefixedMergedMenus.begin(), locations.prefixedMergedMenus.end());
    std::vector<std::string> owns = menuDirectories;
    owns.push_back(statePath);
    // What the server may make: the menu directories, the icons directory
    // and the state file, with the directories that lead to them.
    const auto isServersOwn = [&](const fs::path& path) {
        for (const std::string& own : owns)
            if (own == path.string() || own.starts_with(path.string() + "/"))
                return true;
        const std::string parent = path.parent_path().string();
        return std::find(menuDirectories.begin(), menuDirectories.end(), parent) != menuDirectories.end()
            && path.filename().string().starts_with("ombrelo-progman_");
    };
    std::vector<fs::path> before;
    for (const auto& entry : fs::recursive_directory_iterator(home))
        before.push_back(entry.path());
    int accepted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgmanService service = newService();
        const std::string quoted = "\"" + c.name + "\"";
        const Answer answer
            = service.execute("[CreateGroup(" + quoted + ")][AddItem(c:\\ombrelo\\ombrelo," + quoted + ")]");
        accepted += answer == Answer::accepted ? 1 : 0;
        for (const auto& entry : fs::recursive_directory_iterator(home)) {
            if (std::find(before.begin(), before.end(), entry.path()) == before.end()) {
                EXPECT_TRUE(isServersOwn(entry.path())) << entry.path();
            }
        }
        EXPECT_TRUE(fs::is_empty(outside));
        expectValidEntries();
        EXPECT_EQ(service.execute("[DeleteGroup(" + quoted + ")]"), answer) << "what was made is removed";
    }
    // Only the names that no desktop entry can hold are refused.
    EXPECT_EQ(accepted, static_cast<int>(std::size(cases)) - 2);
}

TEST_F(ProgmanTest, ARefusedTextChangesNothing)
{
    installPlayer("ombrelo");
    ProgmanService service = newService();
    const char* refused[] = {
        "[CreateGroup(A)][AddItem(c:\\nowhere\\x)]", // no such program
        "[CreateGroup(A)][Frobnicate()]",            // no such command
        "[CreateGroup(A)][ShowGroup(B,4)]",          // no such group
        "[CreateGroup(A)][DeleteGroup(B)]", "[CreateGroup(A)][DeleteItem(X)]", "[CreateGroup(A)][ShowGroup(A,99)]",
        "[CreateGroup(A)][AddItem(c:\\ombrelo\\ombrelo,X,,zero)]",
        "[CreateGroup(A)][AddItem(c:\\ombrelo\\ombrelo,X,,,,,c:\\nowhere)]", "[CreateGroup(A)][CreateGroup(A",
        "[AddItem(c:\\ombrelo\\ombrelo)]", // no active group
    };
    for (const char* text : refused) {
        EXPECT_EQ(service.execute(text), Answer::notProcessed) << text;
        EXPECT_TRUE(service.groups().groups().empty()) << text;
    }
    EXPECT_TRUE(filesIn(progman::userMenuLocations().directories).empty());
    EXPECT_FALSE(fs::exists(progman::groupStatePath()));
}

// The installer names no icon: the item shows the player's own, drawn from
// its program file, and ties the player's windows to itself by their class.
// The icon goes with the item.
TEST_F(ProgmanTest, AnItemWithoutIconShowsTheProgramsOwnAndMatchesItsWindows)
{
    installPlayer("ombrelo");
    {
        ProgmanService service = newService();
        send(service, installerTexts("c:\\ombrelo"));
    }
    const auto locations = progman::userMenuLocations();
    const std::string icon = locations.icons + "/ombrelo-progman_ombrelo_ombrelo.png";
    const std::string entry = readText(locations.applications + "/ombrelo-progman_ombrelo_ombrelo.desktop");
    EXPECT_NE(entry.find("\nIcon=" + icon + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nStartupWMClass=org.ombrelo.Ombrelo\n"), std::string::npos) << entry;
    EXPECT_TRUE(readText(icon).starts_with("\x89PNG\r\n\x1a\n")) << "the icon is a PNG picture";
    expectValidEntries();

    // A server started later reads its state and keeps the icon; the group
    // gone, the icon goes.
    ProgmanService later = newService();
    ASSERT_EQ(later.execute("[CreateGroup(Tools)][AddItem(c:\\ombrelo\\ombrelo.exe,Other)]"), Answer::accepted);
    EXPECT_TRUE(fs::exists(icon)) << "rewritten from the state file";
    ASSERT_EQ(later.execute("[DeleteGroup(Ombrelo)]"), Answer::accepted);
    EXPECT_FALSE(fs::exists(icon));
    EXPECT_EQ(filesIn(locations.icons), std::vector<std::string> { "ombrelo-progman_tools_other.png" });
}

TEST_F(ProgmanTest, DeleteItemAndDeleteGroupRemoveTheirFiles)
{
    installPlayer("ombrelo");
    ProgmanService service = newService();
    ASSERT_EQ(
        service.execute("[CreateGroup(G)][AddItem(c:\\ombrelo\\ombrelo,One)][AddItem(c:\\ombrelo\\ombrelo.exe,Two)]"),
        Answer::accepted);
    const auto locations = progman::userMenuLocations();
    EXPECT_EQ(filesIn(locations.applications).size(), 2u);
    ASSERT_EQ(service.execute("[DeleteItem(one)]"), Answer::accepted);
    EXPECT_EQ(filesIn(locations.applications), std::vector<std::string> { "ombrelo-progman_g_two.desktop" });
    EXPECT_NE(readText(locations.mergedMenus + "/ombrelo-progman_g.menu").find("ombrelo-progman_g_two.desktop"),
        std::string::npos);
    ASSERT_EQ(service.execute("[DeleteGroup(g)]"), Answer::accepted);
    EXPECT_TRUE(filesIn(locations.applications).empty());
    EXPECT_TRUE(filesIn(locations.directories).empty());
    EXPECT_TRUE(filesIn(locations.mergedMenus).empty());
}

// Started with its output on a pipe, the server lets the pipe go once it
// serves: the reader sees the end while the server still answers.
TEST(ProgmanServer, ServesWithoutHoldingThePipeOfItsStarter)
{
    const std::string server = std::string(std::getenv("OMBRELO_DISK_DIR")) + "/progman";
    // With the start on demand switched off, a connection can succeed only if the server started
    // by hand is still running.
    platform::dos::testing::TempDrives drives("C", "[Shell]\nprogman=off\n");
    // run returns when the pipe has ended and the started process has exited, so the serving must
    // go on in another process. A server that kept the pipe open would hold the test here.
    const auto [status, output] = run({ server });
    ASSERT_EQ(status, 0) << output;

    DWORD instance = 0;
    ASSERT_EQ(DdeInitialize(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    const HSZ name = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
    // Program Manager uses the same name for the service and the topic.
    const HCONV conversation = DdeConnect(instance, name, name, nullptr);
    // An EXPECT, not an ASSERT, so that the string handle and the instance are released below even
    // without a conversation.
    EXPECT_NE(conversation, 0u) << "the server was gone when its pipe ended";
    if (conversation != 0) {
        // The transaction takes a pointer to writable data, hence an array, and sizeof counts the
        // terminating null that a text command needs. The command ends the server, which would
        // otherwise outlive the test.
        char exit[] = "[ExitProgman(0)]";
        EXPECT_NE(DdeClientTransaction(exit, sizeof exit, conversation, 0, CF_TEXT, XTYP_EXECUTE, 1000, nullptr), 0u);
        DdeDisconnect(conversation);
    }
    DdeFreeStringHandle(instance, name);
    DdeUninitialize(instance);
}

// Over DDE, as the installer talks to it: the server starts when the first
// client connects, and not at all when platform.ini switches it off.
TEST(ProgmanServer, StartsOnDemandUnlessSwitchedOff)
{
    const std::string server = std::string(std::getenv("OMBRELO_DISK_DIR")) + "/progman";
    for (const bool on : { true, false }) {
        platform::dos::testing::TempDrives drives(
            "C", on ? "[Shell]\nprogman=" + server + "\n" : "[Shell]\nprogman=off\n");
        DWORD instance = 0;
        ASSERT_EQ(DdeInitialize(&instance, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        const HSZ name = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
        const HCONV conversation = DdeConnect(instance, name, name, nullptr);
        if (on) {
            ASSERT_NE(conversation, 0u);
            // What is tested is the start, not the installer's timeout: the
            // first group's files are synced to disk, which a loaded machine
            // can make take longer than a second.
            constexpr DWORD kPatient = 10000;
            char create[] = "[CreateGroup(Ombrelo)]";
            EXPECT_NE(
                DdeClientTransaction(create, sizeof create, conversation, 0, CF_TEXT, XTYP_EXECUTE, kPatient, nullptr),
                0u);
            char exit[] = "[ExitProgman(0)]";
            EXPECT_NE(
                DdeClientTransaction(exit, sizeof exit, conversation, 0, CF_TEXT, XTYP_EXECUTE, kPatient, nullptr), 0u);
            DdeDisconnect(conversation);
            EXPECT_NE(readText(progman::groupStatePath()).find("Ombrelo"), std::string::npos);
            // Gone once it has given up its name.
            const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/ombrelo-dde/PROGMAN";
            for (int i = 0; i < 200 && fs::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_FALSE(fs::exists(socket));
        } else {
            EXPECT_EQ(conversation, 0u);
            EXPECT_EQ(DdeGetLastError(instance), DMLERR_NO_CONV_ESTABLISHED);
        }
        DdeFreeStringHandle(instance, name);
        DdeUninitialize(instance);
    }
}

TEST_F(ProgmanTest, AnyDirectoryTheInstallerQuotesGetsAnEntryThatStartsThePlayer)
{
    for (const char* name : { "a\"b", "100%done", "$HOME", "`id`", "a,b", "p(q)", "a)b", "my apps", "caf\xC3\xA9",
             "x)][AddItem(sh", "it's" }) {
        SCOPED_TRACE(name);
        fs::remove_all(std::getenv("XDG_DATA_HOME"));
        fs::remove_all(std::string(std::getenv("XDG_CONFIG_HOME")) + "/menus");
        const std::string program = installPlayer(name);
        ProgmanService service = newService();
        EXPECT_EQ(send(service, quotedInstallerTexts(std::string("c:\\") + name)),
            (std::vector<Answer> { Answer::accepted, Answer::notProcessed, Answer::accepted, Answer::accepted }));
        const auto [status, output] = checkMenu(program, m_drives.linuxPath('C', name));
        EXPECT_EQ(status, 0) << output;
        expectValidEntries();
        fs::remove_all(m_drives.linuxPath('C', name));
    }
}

TEST_F(ProgmanTest, AProgramLaunchersCannotReadFromExecIsStartedThroughALink)
{
    const std::string program = installPlayer("100%done");
    ProgmanService service = newService();
    send(service, quotedInstallerTexts("c:\\100%done"));
    const auto locations = progman::userMenuLocations();
    const std::string link = locations.programs + "/ombrelo-progman_ombrelo_ombrelo";
    EXPECT_EQ(fs::read_symlink(link), program);
    const std::string entry = readText(locations.applications + "/ombrelo-progman_ombrelo_ombrelo.desktop");
    EXPECT_NE(entry.find("\nExec=\"" + link + "\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nPath=" + m_drives.linuxPath('C', "100%done") + "\n"), std::string::npos) << entry;

    // A plain directory needs none; the link of the item it replaced goes.
    const std::string plain = installPlayer("ombrelo");
    send(service, quotedInstallerTexts("c:\\ombrelo"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_NE(readText(locations.applications + "/ombrelo-progman_ombrelo_ombrelo.desktop")
                  .find("\nExec=\"" + plain + "\"\n"),
        std::string::npos);
}

TEST_F(ProgmanTest, AGroupWhoseItemIsRefusedLeavesNoFolder)
{
    ProgmanService service = newService();
    // No program at that place: AddItem is refused.
    EXPECT_EQ(send(service, installerTexts("c:\\missing")),
        (std::vector<Answer> { Answer::accepted, Answer::notProcessed, Answer::notProcessed, Answer::accepted }));
    const auto locations = progman::userMenuLocations();
    EXPECT_TRUE(filesIn(locations.applications).empty());
    EXPECT_TRUE(filesIn(locations.directories).empty());
    EXPECT_TRUE(filesIn(locations.mergedMenus).empty());
    for (const std::string& merged : locations.prefixedMergedMenus)
        EXPECT_TRUE(filesIn(merged).empty());
}

TEST_F(ProgmanTest, TheFolderIsMergedWhereEveryDesktopLooks)
{
    installPlayer("ombrelo");
    ProgmanService service = newService();
    send(service, installerTexts("c:\\ombrelo"));
    const auto locations = progman::userMenuLocations();
    const std::string menu = readText(locations.mergedMenus + "/ombrelo-progman_ombrelo.menu");
    EXPECT_NE(menu.find("<Filename>ombrelo-progman_ombrelo_ombrelo.desktop</Filename>"), std::string::npos);
    ASSERT_FALSE(locations.prefixedMergedMenus.empty());
    for (const std::string& merged : locations.prefixedMergedMenus)
        EXPECT_EQ(readText(merged + "/ombrelo-progman_ombrelo.menu"), menu) << merged;
    ASSERT_EQ(service.execute("[DeleteGroup(Ombrelo)]"), Answer::accepted);
    for (const std::string& merged : locations.prefixedMergedMenus)
        EXPECT_TRUE(filesIn(merged).empty()) << merged;
}

TEST_F(ProgmanTest, AFirstReplaceItemIsNotReportedAsAFailure)
{
    installPlayer("ombrelo");
    ProgmanService service = newService();
    ::testing::internal::CaptureStderr();
    send(service, installerTexts("c:\\ombrelo"));
    EXPECT_EQ(service.execute("[DeleteItem(Nothing)]"), Answer::notProcessed);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("ReplaceItem"), std::string::npos) << said;
    EXPECT_NE(said.find("progman: refused [DeleteItem]: no item Nothing in Ombrelo"), std::string::npos) << said;
}

TEST_F(ProgmanTest, AStateFileThatIsAFifoIsNotWaitedFor)
{
    fs::create_directories(fs::path(progman::groupStatePath()).parent_path());
    ASSERT_EQ(::mkfifo(progman::groupStatePath().c_str(), 0600), 0); // nobody writes it
    ProgmanService service = newService();
    EXPECT_TRUE(service.groups().groups().empty());
}
