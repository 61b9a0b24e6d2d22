// A Play Selection run through the real message loop into a rendered file:
// what a listener hears, file after file.
#include "../player/PlayerFixture.h"

#include "MciEngine.h"
#include "resource.h"

#include "dos/DosPath.h"
#include "mci/testing/MciTesting.h"
#include "user/loop.h"

#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

constexpr int kRate = 44100;

std::string homePath(const std::string& name)
{
    return std::string(std::getenv("HOME")) + "/" + name;
}

void writeLevel(const std::string& name, int frames, float level)
{
    SF_INFO info {};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(homePath(name).c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    const std::vector<float> samples(static_cast<std::size_t>(frames), level);
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

// The left channel of the rendered file.
std::vector<float> readLeft(const std::string& path, int& rate)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<float> left;
    if (file == nullptr)
        return left;
    rate = info.samplerate;
    std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    for (std::size_t i = 0; i < frames.size(); i += static_cast<std::size_t>(info.channels))
        left.push_back(frames[i]);
    return left;
}

// Ends the message loop after a deadline, so that a run that never ends
// fails instead of hanging.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                m_expired = true;
                ::PostMessage(0, WM_QUIT, 0, 0);
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    bool expired() const { return m_expired; }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_expired = false;
    std::thread m_thread;
};

class Render : public PlayerTest {
protected:
    void SetUp() override
    {
        m_output = homePath("rendered.wav");
        std::ofstream(std::getenv("OMBRELO_PLATFORM_INI")) << "[Sound]\noutput=file:" << m_output << "\n";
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

    std::string m_output;
};

} // namespace

TEST_F(Render, PartialRunPlaysTheFirstSecondsOfEachFileInOrderWithoutGaps)
{
    // Three files of 3 s, each at its own level, so the listener can tell them apart.
    const float levels[] = { 0.2f, 0.4f, 0.6f };
    writeLevel("one.wav", 3 * kRate, levels[0]);
    writeLevel("two.wav", 3 * kRate, levels[1]);
    writeLevel("three.wav", 3 * kRate, levels[2]);
    startPlayer();
    document()->m_strPlayList = "C:\\one.wav\r\nC:\\two.wav\r\nC:\\three.wav\r\n";
    document()->UpdateAllViews(nullptr);

    // "Partial" with "2" seconds, as the form starts.
    ::SendMessage(view()->GetSafeHwnd(), WM_COMMAND, IDC_PLAY_SELECTION,
        MAKELPARAM(view()->GetDlgItem(IDC_PLAY_SELECTION)->GetSafeHwnd(), BN_CLICKED));
    ASSERT_EQ(view()->m_nPlayMode, PLAY_SELECTION);
    bool bExpired = false;
    {
        // The loop ends once the run is over; a quit left in the queue by an
        // earlier program run only ends one turn of it.
        Watchdog watchdog(std::chrono::seconds(60));
        while (view()->m_nPlayMode != PLAY_IDLE && !watchdog.expired()) {
            platform::user::runMessageLoop([this](LONG) {
                if (view()->m_nPlayMode == PLAY_IDLE)
                    ::PostQuitMessage(0);
                return FALSE;
            });
        }
        bExpired = watchdog.expired();
    }
    ASSERT_FALSE(bExpired) << "the run did not end";
    EXPECT_EQ(caret(), 2);
    exitPlayer();
    platform::mci::testing::reopenSoundOutput();

    int rate = 0;
    const std::vector<float> left = readLeft(m_output, rate);
    ASSERT_EQ(rate, kRate);

    // Classify every frame by the file it comes from; anything else is a gap.
    std::vector<int> source(left.size(), -1);
    for (std::size_t i = 0; i < left.size(); ++i) {
        for (int f = 0; f < 3; ++f) {
            if (std::abs(left[i] - levels[f]) < 0.01f)
                source[i] = f;
        }
    }
    std::size_t first[3] = {}, last[3] = {}, count[3] = {};
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] < 0)
            continue;
        const auto f = static_cast<std::size_t>(source[i]);
        if (count[f]++ == 0)
            first[f] = i;
        last[f] = i;
    }
    const std::size_t twoSeconds = 2 * kRate;
    const std::size_t maxGap = 5 * kRate / 1000; // the mixer's gap goal between files, 5 ms
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(count[f], twoSeconds);
        EXPECT_EQ(last[f] - first[f] + 1, twoSeconds) << "one unbroken stretch";
    }
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        ASSERT_GT(first[f + 1], last[f]) << "in play list order";
        EXPECT_LE(first[f + 1] - last[f] - 1, maxGap);
    }
}
