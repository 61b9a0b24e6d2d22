// Build-time help compiler: turns a help project into a help file (the format
// of help/HelpFile.h), checking that every topic link leads somewhere.
//
//   ombrelo_helpc PROJECT OUTPUT
//
// A project is a text file of lines, '#' starting a comment:
//   title <caption of the viewer>
//   contents <context>
//   topic <context> <HTML file, relative to the project> <title>
#include "base/AtomicFile.h"
#include "help/HelpFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace base = platform::base;
using platform::base::Error;
using platform::help::HelpFile;
using platform::help::HelpTopic;

namespace {

// Returns the exit status, so main can report and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "ombrelo_helpc: %s\n", message.c_str());
    return 1;
}

bool readFile(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

base::Result<void> compileLine(
    const std::string& line, const std::filesystem::path& base, HelpFile& file, std::optional<DWORD>& contents)
{
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word.starts_with('#'))
        return {};
    std::string context;
    if (word == "title") {
        std::string title;
        std::getline(words >> std::ws, title);
        file.setTitle(title);
        return {};
    }
    if (word == "contents" && words >> context) {
        contents = HelpFile::parseContext(context);
        if (!contents)
            return Error { "bad contents context " + context };
        return {};
    }
    std::string name;
    if (word == "topic" && words >> context >> name) {
        HelpTopic topic;
        const std::optional<DWORD> number = HelpFile::parseContext(context);
        if (!number)
            return Error { "bad context number " + context };
        topic.context = *number;
        std::getline(words >> std::ws, topic.title);
        if (!readFile(base / name, topic.html))
            return Error { "cannot read " + (base / name).string() };
        return file.addTopic(std::move(topic));
    }
    return Error { "cannot read the line \"" + line + "\"" };
}

// Needs the complete topic list, since a topic may link to one defined after it.
base::Result<void> checkLinks(const HelpFile& file)
{
    for (const HelpTopic& topic : file.topics()) {
        for (const std::string& link : HelpFile::topicLinks(topic.html)) {
            const std::optional<DWORD> target = HelpFile::parseContext(link);
            // A link whose text is not a context number is reported the same way as one to an
            // absent topic.
            if (!target || file.topic(*target) == nullptr)
                return Error { "topic " + std::to_string(topic.context) + " links to missing topic " + link };
        }
    }
    return {};
}

base::Result<HelpFile> compile(const std::filesystem::path& projectPath)
{
    std::ifstream project(projectPath);
    if (!project)
        return Error { "cannot open " + projectPath.string() };
    HelpFile file;
    std::optional<DWORD> contents;
    std::string line;
    for (int number = 1; std::getline(project, line); ++number) {
        // Prefixes the path and the line number, counted from 1 with blank and comment lines
        // included, as in "help.txt:3: bad context number x".
        if (auto compiled = compileLine(line, projectPath.parent_path(), file, contents); !compiled)
            return Error { projectPath.string() + ":" + std::to_string(number) + ": " + compiled.error().text };
    }
    if (file.topics().empty())
        return Error { projectPath.string() + ": no topics" };
    // Applied only now that all topics are known, so the contents line may stand anywhere in the
    // project.
    if (contents)
        TRY(file.setContents(*contents));
    TRY(checkLinks(file));
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: ombrelo_helpc PROJECT OUTPUT");
    const auto file = compile(argv[1]);
    if (!file)
        return fail(file.error().text);
    // The result must read back as the viewer will read it.
    const std::string text = file->serialize();
    if (const auto check = HelpFile::parse(text); !check)
        return fail("compiled file does not read back: " + check.error().text);
    // Replaced whole, so a failed build leaves no half-written help file.
    if (const auto written = base::replaceFile(argv[2], text); !written)
        return fail(std::string("cannot write ") + argv[2] + ": " + written.error().describe());
    return 0;
}
