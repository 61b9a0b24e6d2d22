// Settings and profile files are outside input. Whatever the bytes, parsing
// gives back the same text, and a value set in it reads back.
#include "base/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto file = platform::base::IniFile::parse(text);
    if (file.text() != text)
        std::abort();
    for (const auto& section : file.sections())
        file.entries(section);
    file.setValue("Recent File List", "File1", "C:\\A.OMB");
    const auto reparsed = platform::base::IniFile::parse(file.text());
    if (reparsed.value("recent file list", "FILE1") != "C:\\A.OMB")
        std::abort();
    return 0;
}
