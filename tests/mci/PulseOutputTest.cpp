// The sound server's output against a real PulseAudio server of the test's
// own with one null sink, whose monitor the test records: what is written
// is heard, a stop silences the sink at once, the files of a run follow
// without a gap, and a server that goes away fails the play.
#include "Fixtures.h"
#include "PulseOutput.h"

#include <gtest/gtest.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::mci::PulseOutput;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr float kLevel = 0.25f;
constexpr double kFrameMs = 1000.0 / kRate;

std::vector<float> constantFrames(std::size_t frames, float level = kLevel)
{
    return std::vector<float>(2 * frames, level);
}

// The left channel of the sink's monitor, from the moment it starts.
class MonitorRecorder {
public:
    MonitorRecorder()
    {
        const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, kRate, 2 };
        pa_buffer_attr attr {};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(kRate / 100 * 2 * sizeof(float));
        m_simple = pa_simple_new(
            nullptr, "test", PA_STREAM_RECORD, "ombrelo_test.monitor", "monitor", &format, nullptr, &attr, nullptr);
        if (m_simple)
            m_thread = std::thread([this] { record(); });
    }
    ~MonitorRecorder() { stop(); }

    // Once the monitor delivers, which it starts to only when the sink has
    // something to play, and up to two seconds later (the sink's wake-up
    // when it idled): what the sink plays from then on is recorded.
    bool recording()
    {
        for (int i = 0; i < 500 && m_simple; ++i) {
            {
                std::lock_guard lock(m_mutex);
                if (!m_left.empty())
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The recording so far, once what the sink played meanwhile is in.
    std::vector<float> stop()
    {
        if (m_thread.joinable()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            m_stop = true;
            m_thread.join();
        }
        if (m_simple)
            pa_simple_free(m_simple);
        m_simple = nullptr;
        std::lock_guard lock(m_mutex);
        return m_left;
    }

private:
    void record()
    {
        std::vector<float> block(2 * kRate / 100);
        while (!m_stop && pa_simple_read(m_simple, block.data(), block.size() * sizeof(float), nullptr) == 0) {
            std::lock_guard lock(m_mutex);
            for (std::size_t i = 0; i < block.size(); i += 2)
                m_left.push_back(block[i]);
        }
    }

    pa_simple* m_simple = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    std::vector<float> m_left;
};

// Where the recording sounds: from its first sounding frame to its last,
// and the longest silence in between, in milliseconds.
struct Sounding {
    double lengthMs = 0;
    double longestSilenceMs = 0;
};

Sounding sounding(const std::vector<float>& left)
{
    auto loud = [](float sample) { return std::fabs(sample - kLevel) < 0.02f; };
    const auto first = std::find_if(left.begin(), left.end(), loud);
    if (first == left.end())
        return {};
    const auto last = std::find_if(left.rbegin(), left.rend(), loud).base();
    Sounding result;
    result.lengthMs = static_cast<double>(last - first) * kFrameMs;
    std::size_t silence = 0;
    for (auto it = first; it != last; ++it) {
        silence = loud(*it) ? 0 : silence + 1;
        result.longestSilenceMs = std::max(result.longestSilenceMs, static_cast<double>(silence) * kFrameMs);
    }
    return result;
}

class PulseOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::access("/usr/bin/pulseaudio", X_OK) != 0)
            GTEST_SKIP() << "pulseaudio is not installed (scripts/install-deps.sh installs it)";
        m_server = fixtures::startPulseServer();
        ASSERT_GT(m_server, 0) << "the PulseAudio server did not start";
        for (int i = 0; i < 100 && !m_output; ++i) {
            m_output = PulseOutput::create();
            if (!m_output)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(m_output) << "no connection to the PulseAudio server";
    }

    void TearDown() override
    {
        m_output.reset();
        stopServer();
    }

    void stopServer() { fixtures::stopPulseServer(m_server); }

    // Writes the frames as the mixer does: as much as the output takes.
    bool feed(const std::vector<float>& frames)
    {
        const std::size_t count = frames.size() / 2;
        for (std::size_t done = 0; done < count;) {
            const std::size_t writable = m_output->waitWritable(std::min(count - done, m_output->periodFrames()));
            if (writable == 0 || !m_output->write(frames.data() + 2 * done, writable))
                return false;
            done += writable;
            m_fed += writable;
        }
        return true;
    }

    // Starts the recording with a tenth of a second of silence, which the
    // monitor's start may cut.
    void record(MonitorRecorder& recorder)
    {
        ASSERT_TRUE(feed(constantFrames(kRate / 10, 0.0f)));
        ASSERT_TRUE(recorder.recording());
    }

    std::uint64_t m_fed = 0; // frames written

    pid_t m_server = -1;
    std::unique_ptr<PulseOutput> m_output;
};

TEST_F(PulseOutputTest, PlaysTheFramesWritten)
{
    MonitorRecorder recorder;
    record(recorder);
    ASSERT_TRUE(feed(constantFrames(kRate / 2)));
    ASSERT_TRUE(m_output->waitPlayed(m_fed));
    EXPECT_EQ(m_output->playedFrames(), m_fed);
    const Sounding heard = sounding(recorder.stop());
    EXPECT_NEAR(heard.lengthMs, 500, 15);
    EXPECT_LT(heard.longestSilenceMs, 1);
}

TEST_F(PulseOutputTest, WaitsUntilTheFramesAreHeard)
{
    ASSERT_TRUE(feed(constantFrames(kRate / 2)));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_output->waitPlayed(kRate / 2));
    const auto waited
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Nearly all of the half second was still in the server.
    EXPECT_GE(waited, 300);
    EXPECT_LE(waited, 700);
}

TEST_F(PulseOutputTest, StopSilencesTheServerAtOnce)
{
    MonitorRecorder recorder;
    record(recorder);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(feed(constantFrames(kRate / 2)));
    std::this_thread::sleep_until(start + std::chrono::milliseconds(200));
    EXPECT_GE(m_output->latencyMs(), 250u) << "the server holds too little to show the flush";
    m_output->discardQueued();
    EXPECT_EQ(m_output->playedFrames(), m_fed);
    EXPECT_TRUE(m_output->waitPlayed(m_fed));
    const Sounding heard = sounding(recorder.stop());
    // Played up to the stop, not the rest of what the server held.
    EXPECT_GE(heard.lengthMs, 150);
    EXPECT_LE(heard.lengthMs, 250);
}

TEST_F(PulseOutputTest, TheNextFileOfARunFollowsWithoutAGap)
{
    MonitorRecorder recorder;
    record(recorder);
    for (int file = 0; file < 3; ++file) {
        ASSERT_TRUE(feed(constantFrames(kRate * 3 / 10)));
        ASSERT_TRUE(m_output->waitPlayed(m_fed));
    }
    const Sounding heard = sounding(recorder.stop());
    EXPECT_NEAR(heard.lengthMs, 900, 20);
    EXPECT_LT(heard.longestSilenceMs, 1);
}

TEST_F(PulseOutputTest, AServerThatGoesAwayFailsThePlay)
{
    ASSERT_TRUE(feed(constantFrames(kRate)));
    stopServer();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_output->waitPlayed(kRate));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    const std::vector<float> more = constantFrames(16);
    EXPECT_EQ(m_output->waitWritable(16), 16u);
    EXPECT_FALSE(m_output->write(more.data(), 16));
}

TEST_F(PulseOutputTest, InterruptEndsAWaitForRoom)
{
    ASSERT_TRUE(feed(constantFrames(kRate)));
    std::thread interrupter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_output->interrupt();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_output->waitWritable(m_output->periodFrames()), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    interrupter.join();
}

} // namespace
