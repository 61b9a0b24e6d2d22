// The player under load, through the real message loop: a Play Selection
// run over a thousand entries on the silent output, and the largest play
// list refreshed a hundred times. What the process holds (memory, threads,
// descriptors) is sampled meanwhile and must stay flat; the figures are
// printed for the record.
#include "../player/PlayerFixture.h"
#include "ProcessFigures.h"
#include "resource.h"

#include "dos/DosPath.h"
#include "mci/CommandHook.h"
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"
#include "user/loop.h"

#include <sndfile.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using testsupport::ProcessFigures;
using testsupport::sampleProcess;

namespace {

// AddressSanitizer keeps freed memory back (its quarantine) for a while,
// and ThreadSanitizer the history of every access, so resident memory says
// nothing about growth under either.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryTellsGrowth = false;
#else
constexpr bool kMemoryTellsGrowth = true;
#endif

// Counts the elements opened and closed, keeping nothing else, so that it
// adds nothing to what it measures.
class ElementCounter final : public platform::mci::CommandHook {
public:
    ElementCounter() { platform::mci::setCommandHook(this); }
    ~ElementCounter() override { platform::mci::setCommandHook(nullptr); }
    ElementCounter(const ElementCounter&) = delete;
    ElementCounter& operator=(const ElementCounter&) = delete;

    void reset()
    {
        opened = closed = 0;
        open.clear();
    }

    bool takeFailure(UINT, DWORD&) override { return false; }
    void record(const platform::mci::CommandRecord& command) override
    {
        if (command.message == MCI_OPEN && !command.element.empty() && command.result == 0) {
            ++opened;
            open.insert(command.openedId);
        } else if (command.message == MCI_CLOSE && open.erase(command.device) == 1) {
            ++closed;
        }
    }

    int opened = 0;
    int closed = 0;
    std::set<UINT> open;
};

void writeWave(const fs::path& path, int milliseconds)
{
    SF_INFO info {};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    const std::vector<float> samples(static_cast<std::size_t>(8 * milliseconds), 0.25f);
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

class Load : public PlayerTest {
protected:
    void SetUp() override
    {
        std::ofstream(std::getenv("OMBRELO_PLATFORM_INI")) << "[Sound]\noutput=null\n";
        PlayerTest::SetUp();
        platform::mci::testing::reopenSoundOutput();
    }

    void TearDown() override
    {
        PlayerTest::TearDown();
        std::ofstream(std::getenv("OMBRELO_PLATFORM_INI")) << "";
        platform::dos::reloadDrives();
        platform::mci::testing::reopenSoundOutput();
    }

    // As a person presses it: only when it is enabled.
    void press(int nID)
    {
        ASSERT_TRUE(::IsWindowEnabled(control(nID)->GetSafeHwnd())) << nID;
        view()->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), MAKELPARAM(control(nID)->GetSafeHwnd(), BN_CLICKED));
    }

    // Runs the message loop until nothing plays and no element is open,
    // sampling the process every 100 ms; false when that takes too long.
    bool runUntilIdle(std::chrono::seconds limit, std::vector<ProcessFigures>& samples)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        auto next = std::chrono::steady_clock::now();
        while (view()->m_nPlayMode != PLAY_IDLE || !m_elements.open.empty()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // One turn of the loop: it returns once the idle work asks it to.
            ::PostMessage(0, WM_NULL, 0, 0);
            platform::user::runMessageLoop([&](LONG) {
                if (std::chrono::steady_clock::now() >= next) {
                    samples.push_back(sampleProcess());
                    next += std::chrono::milliseconds(100);
                }
                ::PostQuitMessage(0);
                return FALSE;
            });
        }
        return true;
    }

    ElementCounter m_elements;
};

long largest(const std::vector<ProcessFigures>& samples, long ProcessFigures::*figure, std::size_t from, std::size_t to)
{
    long most = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i)
        most = std::max(most, samples[i].*figure);
    return most;
}

TEST_F(Load, PlaySelectionOverAThousandEntriesHoldsNothingMoreAtTheEndThanAtTheStart)
{
    constexpr int kEntries = 1000;
    fs::create_directories(fs::path(std::getenv("HOME")) / "load");
    std::string list;
    for (int i = 0; i < kEntries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "load/s%04d.wav", i);
        writeWave(fs::path(std::getenv("HOME")) / name, 20);
        list += dosPath(name) + "\r\n";
    }
    ASSERT_LT(list.size(), 32767u);
    startPlayer();
    clickRadio(IDC_ENTIRE_FILE);

    // One play of another list first, so that the sound output runs before
    // the baseline.
    std::vector<ProcessFigures> samples;
    document()->m_strPlayList = (dosPath("load/s0000.wav") + "\r\n").c_str();
    document()->UpdateAllViews(nullptr);
    press(IDC_PLAY_FILE);
    ASSERT_TRUE(runUntilIdle(std::chrono::seconds(10), samples)) << "the first play did not end";
    samples.clear();
    document()->m_strPlayList = list.c_str();
    document()->UpdateAllViews(nullptr);
    ASSERT_EQ(entries().size(), static_cast<std::size_t>(kEntries));
    ASSERT_EQ(caret(), 0);
    const ProcessFigures baseline = sampleProcess();

    ElementCounter& elements = m_elements;
    elements.reset();
    const auto start = std::chrono::steady_clock::now();
    press(IDC_PLAY_SELECTION);
    ASSERT_TRUE(runUntilIdle(std::chrono::seconds(120), samples)) << "the run did not end";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const ProcessFigures after = sampleProcess();

    EXPECT_EQ(caret(), kEntries - 1);
    EXPECT_EQ(elements.opened, kEntries);
    EXPECT_EQ(elements.closed, kEntries);
    EXPECT_TRUE(elements.open.empty());
    ASSERT_GE(samples.size(), 20u);
    // At most the element of the moment is open beside the baseline (its
    // file twice: the device's and its playing stream's), and no thread is
    // started for it; Qt's painting workers stay within their pool.
    long mostThreads = 0;
    long mostDescriptors = 0;
    long mostPooled = 0;
    for (const auto& sample : samples) {
        mostThreads = std::max(mostThreads, sample.ownThreads());
        mostDescriptors = std::max(mostDescriptors, sample.ownDescriptors());
        mostPooled = std::max(mostPooled, sample.pooledThreads);
    }
    EXPECT_LE(mostDescriptors, baseline.ownDescriptors() + 2);
    EXPECT_EQ(mostThreads, baseline.ownThreads());
    EXPECT_LE(mostPooled, static_cast<long>(std::thread::hardware_concurrency()));
    EXPECT_EQ(after.ownDescriptors(), baseline.ownDescriptors());
    EXPECT_EQ(after.ownThreads(), baseline.ownThreads());
    // Memory is flat: the last quarter of the run holds no more than the first.
    const std::size_t quarter = samples.size() / 4;
    const long early = largest(samples, &ProcessFigures::rssKiB, 0, quarter);
    const long late = largest(samples, &ProcessFigures::rssKiB, samples.size() - quarter, samples.size());
    if (kMemoryTellsGrowth) {
        EXPECT_LT(late - early, 1024) << "KiB grown between the first and the last quarter";
    }

    std::vector<double> rss;
    std::vector<double> threads;
    std::vector<double> descriptors;
    std::vector<double> pooled;
    for (const auto& sample : samples) {
        rss.push_back(static_cast<double>(sample.rssKiB));
        threads.push_back(static_cast<double>(sample.ownThreads()));
        descriptors.push_back(static_cast<double>(sample.ownDescriptors()));
        pooled.push_back(static_cast<double>(sample.pooledThreads));
    }
    std::cout << "play selection of " << kEntries << " entries: " << seconds << " s, " << samples.size()
              << " samples\n  RSS KiB (min median max): " << testsupport::spread(rss) << ", baseline "
              << baseline.rssKiB << ", after " << after.rssKiB << "\n  threads: " << testsupport::spread(threads)
              << ", baseline " << baseline.ownThreads() << ", after " << after.ownThreads()
              << "\n  descriptors: " << testsupport::spread(descriptors) << ", baseline " << baseline.ownDescriptors()
              << ", after " << after.ownDescriptors() << "\n  Qt's painting workers: " << testsupport::spread(pooled)
              << ", baseline " << baseline.pooledThreads << ", after " << after.pooledThreads << "\n";
}

TEST_F(Load, TheLargestPlayListRefreshedAHundredTimesHoldsNoMore)
{
    // 32,767 bytes: lines of 100 bytes and a last one without a line end.
    std::string list;
    const std::string line = "C:\\SOUNDS\\" + std::string(84, 'x') + ".WAV\r\n";
    while (list.size() + line.size() <= 32767)
        list += line;
    list += std::string(32767 - list.size(), 'y');
    ASSERT_EQ(list.size(), 32767u);
    startPlayer();

    std::vector<double> rss;
    std::vector<double> milliseconds;
    ProcessFigures first;
    for (int round = 0; round < 100; ++round) {
        const auto start = std::chrono::steady_clock::now();
        document()->m_strPlayList = list.c_str();
        document()->UpdateAllViews(nullptr);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ASSERT_EQ(entries().size(), 328u);
        const ProcessFigures now = sampleProcess();
        if (round == 9)
            first = now; // once the allocator has settled
        if (round >= 9)
            rss.push_back(static_cast<double>(now.rssKiB));
        if (round == 99) {
            EXPECT_EQ(now.ownThreads(), first.ownThreads());
            EXPECT_EQ(now.ownDescriptors(), first.ownDescriptors());
            if (kMemoryTellsGrowth) {
                EXPECT_LT(now.rssKiB - first.rssKiB, 1024) << "KiB grown over 90 refreshes";
            }
        }
    }
    std::cout << "100 refreshes of a 32,767-byte list: ms each (min median max) " << testsupport::spread(milliseconds)
              << "\n  RSS KiB from the 10th on: " << testsupport::spread(rss) << "\n";
}

} // namespace
