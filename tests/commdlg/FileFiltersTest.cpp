#include "FileFilters.h"

#include <gtest/gtest.h>

using platform::commdlg::FileFilters;

TEST(FileFilters, ParsesNamePatternPairsUpToTheEmptyName)
{
    struct Case {
        const char* what;
        const char* list; // literals end with the list's own NULs
        std::vector<std::string> names;
        std::vector<std::string> patternTexts;
    };
    const Case cases[] = {
        { "two filters", "Play Lists (*.omb)\0*.omb\0All Files (*.*)\0*.*\0",
            { "Play Lists (*.omb)", "All Files (*.*)" }, { "*.omb", "*.*" } },
        // Bars turned into NULs keep the blanks around them in the names.
        { "blanks around the bars", "Wave Files (*.wav) \0 *.wav \0MIDI Files (*.mid) \0 *.mid \0",
            { "Wave Files (*.wav) ", "MIDI Files (*.mid) " }, { "*.wav", "*.mid" } },
        { "empty list", "\0", {}, {} },
        { "a name without patterns ends the list", "Odd\0\0Never\0*.x\0", { "Odd" }, { "" } },
    };
    for (const Case& c : cases) {
        const FileFilters filters = FileFilters::parse(c.list);
        std::vector<std::string> names;
        std::vector<std::string> patternTexts;
        for (const auto& filter : filters.filters()) {
            names.push_back(filter.name);
            patternTexts.push_back(filter.patternText);
        }
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(patternTexts, c.patternTexts) << c.what;
    }
    EXPECT_TRUE(FileFilters::parse(nullptr).empty());
}

TEST(FileFilters, MatchesAnyOfSeveralPatterns)
{
    const std::vector<std::string> patterns = FileFilters::splitPatterns(" *.wav; *.MID ;;");
    EXPECT_EQ(patterns, (std::vector<std::string> { "*.wav", "*.MID" }));
    struct Case {
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        { "ding.wav", true },
        { "DING.WAV", true },
        { "song.mid", true },
        { "song.midi", false },
        { "readme", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileFilters::matchesAny(patterns, c.name), c.matches) << c.name;
}
