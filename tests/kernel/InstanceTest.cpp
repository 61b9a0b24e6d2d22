#include "kernel/instance.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::kernel;

TEST(Instance, LibraryStringTablesAreSeparateFromTheProgram)
{
    const HINSTANCE library = createLibraryInstance("/lib/test.so");
    ASSERT_NE(library, 0);
    ASSERT_NE(library, programInstance());
    // Both tables use the number 7, so a lookup in the wrong one would show at once.
    const StringResource programStrings[] = { { 7, "program" } };
    const StringResource libraryStrings[] = { { 7, "library" } };
    ASSERT_TRUE(registerStringTable(programInstance(), programStrings));
    ASSERT_TRUE(registerStringTable(library, libraryStrings));

    char buffer[16];
    EXPECT_EQ(LoadString(library, 7, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "library");
    EXPECT_EQ(LoadString(programInstance(), 7, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "program");
    EXPECT_EQ(instanceLinuxPath(library), "/lib/test.so");

    freeLibraryInstance(library);
    // A freed handle finds no text, accepts no table and has no path.
    EXPECT_EQ(LoadString(library, 7, buffer, sizeof buffer), 0);
    EXPECT_FALSE(registerStringTable(library, libraryStrings));
    EXPECT_FALSE(instanceLinuxPath(library).has_value());
}

TEST(Instance, LoadStringCutsAtACharacterThatFits)
{
    // "caf" then e-acute, two bytes in UTF-8.
    const StringResource table[] = { { 1, "caf\xC3\xA9" } };
    ASSERT_TRUE(registerStringTable(programInstance(), table));
    struct Case {
        int size;
        int length;
        const char* text;
    };
    const Case cases[] = {
        { 6, 5, "caf\xC3\xA9" },
        { 5, 3, "caf" }, // the e-acute would need 2 bytes, 1 is left
        { 4, 3, "caf" },
        { 1, 0, "" },
    };
    for (const auto& c : cases) {
        char buffer[8] = "#######";
        EXPECT_EQ(LoadString(programInstance(), 1, buffer, c.size), c.length) << c.size;
        EXPECT_STREQ(buffer, c.text) << c.size;
    }
    char untouched = '#';
    EXPECT_EQ(LoadString(programInstance(), 1, &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
    char buffer[8];
    EXPECT_EQ(LoadString(programInstance(), 2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(Instance, ProgramPathIsTheRunningExecutable)
{
    const auto path = instanceLinuxPath(programInstance());
    ASSERT_TRUE(path.has_value());
    // Depends on the name of the test executable and has to follow if that changes.
    EXPECT_NE(path->find("kernel_tests"), std::string::npos) << *path;
}
