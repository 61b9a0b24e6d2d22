// Build-time help compiler: turns a help project into a help file (the format
// of help/HelpFile.h), checking that every topic link leads somewhere.
//
//   ombrelo_helpc PROJECT OUTPUT
//
// A project is a text file of lines, '#' starting a comment:
//   title <caption of the viewer>
//   contents <context>
//   topic <context> <HTML file, relative to the project> <title>
#include "help/HelpFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

using platform::help::HelpFile;
using platform::help::HelpTopic;

namespace {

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

bool compileLine(const std::string& line, const std::filesystem::path& base, HelpFile& file,
    std::optional<DWORD>& contents, std::string& error)
{
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word.starts_with('#'))
        return true;
    std::string context;
    if (word == "title") {
        std::string title;
        std::getline(words >> std::ws, title);
        file.setTitle(title);
        return true;
    }
    if (word == "contents" && words >> context) {
        contents = HelpFile::parseContext(context);
        error = "bad contents context " + context;
        return contents.has_value();
    }
    std::string name;
    if (word == "topic" && words >> context >> name) {
        HelpTopic topic;
        const std::optional<DWORD> number = HelpFile::parseContext(context);
        if (!number) {
            error = "bad context number " + context;
            return false;
        }
        topic.context = *number;
        std::getline(words >> std::ws, topic.title);
        if (!readFile(base / name, topic.html)) {
            error = "cannot read " + (base / name).string();
            return false;
        }
        return file.addTopic(std::move(topic), error);
    }
    error = "cannot read the line \"" + line + "\"";
    return false;
}

bool checkLinks(const HelpFile& file, std::string& error)
{
    for (const HelpTopic& topic : file.topics()) {
        for (const std::string& link : HelpFile::topicLinks(topic.html)) {
            const std::optional<DWORD> target = HelpFile::parseContext(link);
            if (!target || file.topic(*target) == nullptr) {
                error = "topic " + std::to_string(topic.context) + " links to missing topic " + link;
                return false;
            }
        }
    }
    return true;
}

bool compile(const std::filesystem::path& projectPath, HelpFile& file, std::string& error)
{
    std::ifstream project(projectPath);
    if (!project) {
        error = "cannot open " + projectPath.string();
        return false;
    }
    std::optional<DWORD> contents;
    std::string line;
    for (int number = 1; std::getline(project, line); ++number) {
        if (!compileLine(line, projectPath.parent_path(), file, contents, error)) {
            error = projectPath.string() + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    if (file.topics().empty()) {
        error = projectPath.string() + ": no topics";
        return false;
    }
    return (!contents || file.setContents(*contents, error)) && checkLinks(file, error);
}

// Written beside the target and renamed over it, so a failed build leaves no
// half-written help file.
bool writeAtomically(const std::filesystem::path& path, const std::string& text)
{
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: ombrelo_helpc PROJECT OUTPUT");
    HelpFile file;
    std::string error;
    if (!compile(argv[1], file, error))
        return fail(error);
    // The result must read back as the viewer will read it.
    const std::string text = file.serialize();
    HelpFile check;
    if (!HelpFile::parse(text, check, error))
        return fail("compiled file does not read back: " + error);
    if (!writeAtomically(argv[2], text))
        return fail(std::string("cannot write ") + argv[2]);
    return 0;
}
