// Build-time generator: writes a C++ source that holds a version block as
// retained data, so the block survives linking into a program or library.
//
//   ombrelo_verblock OUTPUT.cpp --file-version 1.0.0.2 [--product-version V]
//       [--type app|dll] [--language 0x0409] [--code-page 1252]
//       [--string Key=Value]...
#include "version/VersionBlockBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

using platform::version::StringTable;
using platform::version::VersionInfo;

namespace {

// Returns the exit status, so that main can report and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "ombrelo_verblock: %s\n", message.c_str());
    return 1;
}

bool parseWord(std::string_view text, WORD& value)
{
    const std::string copy(text);
    char* end = nullptr;
    // Base 0 lets the prefix choose the notation: 0x0409 and 1033 are the same language, while
    // 0409 is read as octal and refused at the 9.
    const unsigned long number = std::strtoul(copy.c_str(), &end, 0);
    // Empty text needs its own test, since strtoul then stops at the NUL just as it does after a
    // good number. The range is checked before the cast could cut off high bits.
    if (copy.empty() || *end != '\0' || number > 0xFFFF)
        return false;
    value = static_cast<WORD>(number);
    return true;
}

struct Options {
    std::string output;
    std::string fileVersion;
    // Left empty, it means the same as the file version.
    std::string productVersion;
    std::string type = "app";
    WORD language = 0x0409;
    WORD codePage = 1252;
    std::vector<std::pair<std::string, std::string>> strings;
};

bool parseOptions(int argc, char** argv, Options& options, std::string& error)
{
    if (argc < 2) {
        error = "no output file";
        return false;
    }
    // The first argument is taken as the output path whatever it looks like; options start at the
    // second.
    options.output = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Options come in pairs. Testing before the increment below keeps argv from being read
        // past its end.
        if (i + 1 >= argc) {
            error = "option " + std::string(option) + " has no value";
            return false;
        }
        const std::string_view value = argv[++i];
        // A repeated option overwrites the earlier value, except --string, which adds an entry
        // each time and keeps their order.
        if (option == "--file-version") {
            options.fileVersion = value;
        } else if (option == "--product-version") {
            options.productVersion = value;
        } else if (option == "--type") {
            options.type = value;
        } else if (option == "--language" || option == "--code-page") {
            // The conditional picks which field parseWord fills, so both options share one error
            // path.
            if (!parseWord(value, option == "--language" ? options.language : options.codePage)) {
                error = "bad number " + std::string(value);
                return false;
            }
        } else if (option == "--string") {
            // The first '=' divides key from value, so "Comments=a=b" gives the key Comments and
            // the value a=b.
            const std::size_t equals = value.find('=');
            if (equals == std::string_view::npos) {
                error = "string without '=': " + std::string(value);
                return false;
            }
            options.strings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else {
            error = "unknown option " + std::string(option);
            return false;
        }
    }
    return true;
}

bool makeInfo(const Options& options, VersionInfo& info, std::string& error)
{
    const std::string& product = options.productVersion.empty() ? options.fileVersion : options.productVersion;
    if (!platform::version::parseVersionQuad(options.fileVersion, info.fileVersionMS, info.fileVersionLS)
        || !platform::version::parseVersionQuad(product, info.productVersionMS, info.productVersionLS)) {
        error = "versions must read a.b.c.d";
        return false;
    }
    if (options.type == "app") {
        info.fileType = VFT_APP;
    } else if (options.type == "dll") {
        info.fileType = VFT_DLL;
    } else {
        error = "type must be app or dll";
        return false;
    }
    // Eight hex digits and the NUL. Language 0x0409 with code page 1252 gives "040904E4"; a WORD
    // needs at most four digits, so nothing is cut off.
    char tableName[9];
    std::snprintf(tableName, sizeof tableName, "%04X%04X", options.language, options.codePage);
    info.stringTables.push_back(StringTable { tableName, options.strings });
    // The same pair goes into the translation list, from which a reader can work out the name of
    // the string table.
    info.translations.emplace_back(options.language, options.codePage);
    return true;
}

bool writeSource(const std::string& path, const std::vector<BYTE>& image)
{
    std::ofstream out(path, std::ios::trunc);
    out << "// Generated at build time: this binary's version block.\n"
        << "alignas(4) [[gnu::used, gnu::retain]] static const unsigned char kVersionBlock[" << image.size() << "] = {";
    for (std::size_t i = 0; i < image.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(image[i]) << ',';
    out << "\n};\n";
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    VersionInfo info;
    std::string error;
    if (!parseOptions(argc, argv, options, error) || !makeInfo(options, info, error))
        return fail(error);
    const auto image = platform::version::buildVersionBlock(info);
    if (!image)
        return fail(image.error().describe());
    if (!writeSource(options.output, image.value()))
        return fail("cannot write " + options.output);
    return 0;
}
