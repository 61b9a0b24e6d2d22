#include "dos/DosPath.h"
#include "dos/dos.h"
#include "kernel/instance.h"
#include "kernel/loader.h"
#include "kernel/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::kernel::Loader;

namespace {

// A variable the test harness sets; the test fails without it.
std::string testEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        ADD_FAILURE() << name << " is not set: run the test through ctest";
    // ADD_FAILURE records the failure and goes on, and a std::string must not be built from null.
    return value != nullptr ? value : "";
}

class LoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::dos::reloadDrives(); // C: is the test's home
        m_home = fs::current_path();
        m_current = m_home / "current";
        fs::create_directories(m_current);
        ASSERT_EQ(_chdir("C:\\current"), 0);
        char dos[260];
        ASSERT_GT(GetSystemDirectory(dos, sizeof dos), 0u);
        m_system = fs::path(testEnvironment("XDG_DATA_HOME")) / "ombrelo" / "system";
        ASSERT_GT(GetWindowsDirectory(dos, sizeof dos), 0u);
        m_windows = fs::path(testEnvironment("XDG_CONFIG_HOME")) / "ombrelo";
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override
    {
        for (const auto& directory : { m_current, m_system, m_windows, m_home / "onpath" })
            fs::remove(directory / "testord.dll");
        setenv("PATH", m_savedPath.c_str(), 1);
    }
    void install(const fs::path& directory)
    {
        fs::create_directories(directory);
        fs::copy_file(TEST_ORDINAL_LIBRARY, directory / "testord.dll", fs::copy_options::overwrite_existing);
    }
    // Binds both ordinals in a fresh loader; the library's Linux path, or
    // the error text.
    std::string bindFrom(const char* name = "TESTORD.DLL")
    {
        Loader loader;
        void* answer = nullptr;
        void* twice = nullptr;
        loader.declare(name, { { 3, &answer }, { 9, &twice } });
        if (const auto bound = loader.bind(); !bound)
            return bound.error().text;
        EXPECT_EQ(reinterpret_cast<int (*)()>(answer)(), 42);
        EXPECT_EQ(reinterpret_cast<int (*)(int)>(twice)(21), 42);
        const auto path = platform::kernel::instanceLinuxPath(loader.libraryInstance(name));
        return path ? *path : "<no instance>";
    }

    // A failed bind names each directory of the search with the file it
    // looked for there.
    void expectEachDirectoryTried()
    {
        Loader missing;
        void* slot = nullptr;
        missing.declare("TESTORD.DLL", { { 3, &slot } });
        EXPECT_FALSE(missing.bind());
        std::vector<std::string> expected;
        // A directory that already ends in a slash gets no second one: "/" gives "/TESTORD.DLL",
        // "/usr/bin" gives "/usr/bin/TESTORD.DLL".
        for (const std::string& directory : Loader::searchDirectories())
            expected.push_back(directory + (directory.back() == '/' ? "" : "/") + "TESTORD.DLL");
        EXPECT_EQ(missing.pathsTried(), expected);
        // Two empty lists would also compare equal, so this keeps the check above from passing on
        // nothing.
        EXPECT_FALSE(expected.empty());
    }

    fs::path m_home, m_current, m_system, m_windows;
    std::string m_savedPath;
};

TEST_F(LoaderTest, SearchesInOrder)
{
    const auto directories = Loader::searchDirectories();
    // Stops here if the list is short, since the lines below index up to 3.
    ASSERT_GE(directories.size(), 4u);
    EXPECT_EQ(directories[0], fs::canonical("/proc/self/exe").parent_path().string());
    EXPECT_EQ(directories[1], m_current.string());
    EXPECT_EQ(directories[2], m_system.string());
    EXPECT_EQ(directories[3], m_windows.string());

    // Copies are added from the last directory to the first and none is removed, so each bind must
    // prefer the newest over those already there.
    install(m_windows);
    EXPECT_EQ(bindFrom(), (m_windows / "testord.dll").string());
    install(m_system);
    EXPECT_EQ(bindFrom(), (m_system / "testord.dll").string());
    install(m_current);
    EXPECT_EQ(bindFrom("testord.DLL"), (m_current / "testord.dll").string());
}

TEST_F(LoaderTest, PathIsSearchedLastAndOnlyByAbsoluteEntries)
{
    install(m_home / "onpath");
    setenv("PATH", "onpath", 1); // relative to the working directory: ignored
    EXPECT_EQ(bindFrom(), "Cannot find the library TESTORD.DLL, which this program needs.");
    expectEachDirectoryTried();
    setenv("PATH", ("/nonexistent:" + (m_home / "onpath").string()).c_str(), 1);
    EXPECT_EQ(bindFrom(), (m_home / "onpath" / "testord.dll").string());
}

TEST_F(LoaderTest, ClearErrorsNameWhatIsMissing)
{
    EXPECT_EQ(bindFrom(), "Cannot find the library TESTORD.DLL, which this program needs.");
    expectEachDirectoryTried();

    install(m_current);
    Loader loader;
    void* slot = nullptr;
    // Ordinal 3 exists and 21 does not: one missing entry fails the whole bind.
    loader.declare("testord.dll", { { 3, &slot }, { 21, &slot } });
    auto bound = loader.bind();
    ASSERT_FALSE(bound);
    EXPECT_EQ(bound.error().text, "The library testord.dll has no entry with ordinal 21.");

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // bind.
    std::ofstream(m_current / "notlib.dll") << "plain text";
    Loader other;
    other.declare("notlib.dll", { { 1, &slot } });
    bound = other.bind();
    ASSERT_FALSE(bound);
    const std::string& error = bound.error().text;
    // Compares only the start of the text; the reason after the colon is left open.
    EXPECT_EQ(error.rfind("Cannot load the library notlib.dll: ", 0), 0u) << error;
    fs::remove(m_current / "notlib.dll");
}

TEST_F(LoaderTest, LibraryInstanceHasItsModuleFileName)
{
    install(m_current);
    Loader loader;
    void* slot = nullptr;
    loader.declare("testord.dll", { { 9, &slot } });
    const auto bound = loader.bind();
    ASSERT_TRUE(bound) << bound.error().text;
    const HINSTANCE instance = loader.libraryInstance("TESTORD.DLL");
    ASSERT_NE(instance, 0);
    char name[260];
    ASSERT_GT(GetModuleFileName(instance, name, sizeof name), 0);
    EXPECT_STREQ(name, "C:\\current\\testord.dll");
    // A name that was never declared gives 0, not an error.
    EXPECT_EQ(loader.libraryInstance("other.dll"), 0);
}

} // namespace
