#include "base/PlatformSettings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace platform::base;

namespace {

class PlatformSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = std::getenv("OMBRELO_PLATFORM_INI") ? std::getenv("OMBRELO_PLATFORM_INI") : "";
        m_path = std::filesystem::current_path() / "platform-settings-test.ini";
    }
    void TearDown() override
    {
        std::filesystem::remove(m_path);
        setenv("OMBRELO_PLATFORM_INI", m_saved.c_str(), 1);
        reloadPlatformSettings();
    }
    void write(const char* text)
    {
        std::ofstream(m_path, std::ios::binary) << text;
        setenv("OMBRELO_PLATFORM_INI", m_path.c_str(), 1);
        reloadPlatformSettings();
    }

    std::string m_saved;
    std::filesystem::path m_path;
};

TEST_F(PlatformSettingsTest, ReadsSettingsAndSections)
{
    write("[Sound]\r\noutput=file:/x/out.wav\r\nSoundFont = /sf/gm.sf2\r\n"
          "[mci extensions]\r\nwav=waveaudio\r\nmid=sequencer\r\nrmi=sequencer\r\n");
    EXPECT_EQ(platformIniPath(), m_path.string());
    EXPECT_EQ(platformSetting("sound", "OUTPUT"), "file:/x/out.wav");
    EXPECT_EQ(platformSetting("Sound", "soundfont", "none"), "/sf/gm.sf2");
    EXPECT_EQ(platformSetting("Sound", "volume", "100"), "100");
    const auto extensions = platformSection("MCI Extensions");
    ASSERT_EQ(extensions.size(), 3u);
    EXPECT_EQ(extensions[1], (std::pair<std::string, std::string> { "mid", "sequencer" }));
}

TEST_F(PlatformSettingsTest, MissingFileMeansDefaults)
{
    setenv("OMBRELO_PLATFORM_INI", (m_path.string() + ".absent").c_str(), 1);
    reloadPlatformSettings();
    EXPECT_FALSE(platformSetting("Sound", "output").has_value());
    EXPECT_TRUE(platformSection("Drives").empty());
}

TEST_F(PlatformSettingsTest, AFileThatCannotBeUsedIsSaidAndTheDefaultsHold)
{
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& path);
        const char* reason;
    };
    const Case cases[] = {
        { "FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
            "not a regular file" },
        { "/dev/zero", [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); },
            "not a regular file" },
        { "1 GiB sparse file",
            [](const std::filesystem::path& path) {
                std::ofstream(path, std::ios::binary) << "[Sound]\noutput=null\n";
                std::filesystem::resize_file(path, std::uintmax_t(1) << 30);
            },
            "larger than 1 MiB" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_path);
        c.make(m_path);
        setenv("OMBRELO_PLATFORM_INI", m_path.c_str(), 1);
        testing::internal::CaptureStderr();
        reloadPlatformSettings();
        EXPECT_FALSE(platformSetting("Sound", "output").has_value());
        EXPECT_TRUE(platformSection("Drives").empty());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string(program_invocation_short_name) + ": " + m_path.string() + ": " + c.reason
                + "; the built-in settings are used instead\n");
    }
}

TEST_F(PlatformSettingsTest, ReloadSeesTheNewFile)
{
    write("[Sound]\noutput=null\n");
    EXPECT_EQ(platformSetting("Sound", "output"), "null");
    write("[Sound]\noutput=device\n");
    EXPECT_EQ(platformSetting("Sound", "output"), "device");
}

TEST_F(PlatformSettingsTest, PathFallsBackToTheConfigHome)
{
    unsetenv("OMBRELO_PLATFORM_INI");
    const std::string configHome = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    ASSERT_FALSE(configHome.empty());
    EXPECT_EQ(platformIniPath(), configHome + "/ombrelo/platform.ini");
}

} // namespace
