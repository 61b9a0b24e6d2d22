// The installer run fifty times into fresh directories and fifty times over
// the same one: every run succeeds and leaves exactly the installed files,
// and no thread or descriptor is left over. The time and memory of each run
// are printed for the record.
#include "FakeDde.h"
#include "ProcessFigures.h"
#include "SetupFixture.h"
#include "user/qtbridge.h"

#include <chrono>
#include <iostream>

namespace fs = std::filesystem;
using testsupport::sampleProcess;

namespace {

class Installs : public SetupTest {
protected:
    // One whole installation into the directory (a DOS path in lower case).
    double install(const std::string& directory)
    {
        setup_testing::fakeDde() = {};
        answerWelcome(IDOK);
        answerDirectory(IDOK, directory.c_str());
        answerSharedFile(IDOK);
        answerConfirm(IDOK, directory.c_str());
        expectSuccess();
        const auto start = std::chrono::steady_clock::now();
        runSetup();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Exactly the installed files, whole, in the directory and the system
    // directory; nothing beside the disk's files.
    void expectInstalled(const fs::path& directory)
    {
        EXPECT_EQ(listDirectory(directory), (std::vector<std::string> { "ombrelo.exe", "ombrelo.hlp" }));
        EXPECT_EQ(readFile(directory / "ombrelo.exe"), readFile(home() / "disk" / "ombrelo.exe"));
        EXPECT_EQ(readFile(directory / "ombrelo.hlp"), readFile(home() / "disk" / "ombrelo.hlp"));
        EXPECT_EQ(listDirectory(systemDirectory()), std::vector<std::string> { "ctl3dv2.dll" });
        EXPECT_EQ(
            listDirectory(home() / "disk"), (std::vector<std::string> { "ctl3dv2.dll", "ombrelo.exe", "ombrelo.hlp" }));
    }

    void report(const char* what, const std::vector<double>& milliseconds, const std::vector<double>& rss)
    {
        std::cout << what << ": ms each (min median max) " << testsupport::spread(milliseconds)
                  << "\n  RSS KiB after each: " << testsupport::spread(rss) << "\n";
    }
};

TEST_F(Installs, FiftyIntoFreshDirectoriesAndFiftyOverTheSameOne)
{
    std::vector<double> milliseconds;
    std::vector<double> rss;
    testsupport::ProcessFigures settled;
    std::size_t settledRecords = 0;
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(run);
        const std::string name = "fresh" + std::to_string(run);
        milliseconds.push_back(install("c:\\installs\\" + name));
        expectInstalled(home() / "installs" / name);
        const auto now = sampleProcess();
        rss.push_back(static_cast<double>(now.rssKiB));
        if (run == 4) {
            settled = now; // once the allocator and Qt's caches have settled
            settledRecords = platform::user::windowRecordCount();
        }
    }
    report("50 installs into fresh directories", milliseconds, rss);
    const auto fresh = sampleProcess();

    milliseconds.clear();
    rss.clear();
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(run);
        milliseconds.push_back(install("c:\\ombrelo"));
        expectInstalled(home() / "ombrelo");
        rss.push_back(static_cast<double>(sampleProcess().rssKiB));
    }
    report("50 installs over the same directory", milliseconds, rss);
    const auto after = sampleProcess();

    EXPECT_EQ(fresh.ownThreads(), settled.ownThreads());
    EXPECT_EQ(after.ownThreads(), settled.ownThreads());
    EXPECT_EQ(fresh.ownDescriptors(), settled.ownDescriptors());
    EXPECT_EQ(after.ownDescriptors(), settled.ownDescriptors());
    // No window of an ended installation is still held.
    EXPECT_EQ(platform::user::windowRecordCount(), settledRecords);
    // Memory is not held flat here: the style caches the pixmaps of every
    // button it draws, keyed by the widget's palette, which every dialog
    // gives its widgets anew, until Qt's pixmap cache holds its limit (10 MiB
    // by default);
    // and the window handle table keeps a small entry for every handle given
    // out (HandleTable.h) until the 65,535 handles are used up.
}

} // namespace
