// The test harness gives every test its own home and the variables the
// suites rely on; a harness change that drops one shows here first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(TestHome, EveryVariableArrives)
{
    for (const char* name : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "OMBRELO_PLATFORM_INI",
             "OMBRELO_TEST_SOURCE_DIR", "OMBRELO_DISK_DIR", "QT_QPA_PLATFORM" }) {
        const char* value = std::getenv(name);
        EXPECT_TRUE(value != nullptr && *value != '\0') << name;
    }
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    EXPECT_EQ(config.rfind(home, 0), 0u) << config; // inside the test's own home
    EXPECT_TRUE(std::filesystem::exists(
        std::string(std::getenv("OMBRELO_TEST_SOURCE_DIR") ? std::getenv("OMBRELO_TEST_SOURCE_DIR") : "")
        + "/TestHomeTest.cpp"));
}
