#include "AudioEngine.h"

#include "Driver.h"
#include "FileOutput.h"
#include "NullOutput.h"
#include "PulseOutput.h"
#include "SdlOutput.h"
#include "mci/mmsystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::mci {
namespace {

// How long the synthesizer keeps the samples of a closed song, for the next
// file of a run.
constexpr auto kSynthIdleRelease = std::chrono::seconds(1);

// Failures the user should learn of also outside the program's boxes.
void tellStandardError(const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
}

// The null or file output; null (said on standard error) when the file
// cannot be written.
std::unique_ptr<AudioOutput> openQuickOutput(const OutputSetting& setting)
{
    if (setting.kind == OutputKind::Null)
        return std::make_unique<NullOutput>();
    auto file = FileOutput::create(setting.path);
    if (!file) {
        tellStandardError(
            "the sound output file " + setting.path + " cannot be written: " + std::strerror(file.error().code));
        return nullptr;
    }
    return std::move(file).value();
}

// The sound server where one answers, else the sound device through SDL,
// or else the silent output (said once a process).
std::unique_ptr<AudioOutput> openDeviceOutput()
{
    if (auto server = PulseOutput::create())
        return server;
    if (auto device = SdlOutput::create())
        return device;
    static std::once_flag said;
    std::call_once(said, [] { tellStandardError("no sound device could be opened; sound plays silently"); });
    driverHost().traceOutputChange("null", "no sound device could be opened");
    return std::make_unique<NullOutput>();
}

} // namespace

AudioEngine& AudioEngine::instance()
{
    static AudioEngine engine;
    return engine;
}

// What the audio thread uses of the host outlives it: the host is made
// before the driver is loaded, so it is destroyed after the engine, which
// stops the thread.
AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine()
{
    stopThread();
}

bool AudioEngine::start()
{
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable())
        return true;
    // The sound device takes long to open (a tenth of a second, or more):
    // the audio thread opens it, and what needs it waits for it then.
    if (!m_output) {
        const OutputSetting setting = driverHost().outputSetting();
        if (setting.kind != OutputKind::Device) {
            m_output = openQuickOutput(setting);
            if (!m_output)
                return false;
        }
    }
    m_quit = false;
    m_written = 0;
    m_thread = std::thread([this] { run(); });
    return true;
}

void AudioEngine::waitForOutput(std::unique_lock<std::mutex>& lock)
{
    m_outputReady.wait(lock, [&] { return m_output != nullptr || !m_thread.joinable(); });
}

int AudioEngine::rate()
{
    std::unique_lock lock(m_mutex);
    waitForOutput(lock);
    return m_output ? m_output->rate() : 44100;
}

bool AudioEngine::prepareSynth()
{
    int outputRate = 44100;
    int cores = 1;
    {
        std::unique_lock lock(m_mutex);
        waitForOutput(lock);
        if (m_output) {
            outputRate = m_output->rate();
            if (m_output->rendersAhead())
                cores = Synth::renderCores();
        }
    }
    {
        std::lock_guard lock(m_synthMutex);
        if (m_synth && m_synth->rate() == outputRate && m_synth->cores() == cores)
            return true;
    }
    auto synth = std::make_unique<Synth>();
    const std::string font = driverHost().soundFont();
    if (font.empty()) {
        tellStandardError(
            "no SoundFont for MIDI is installed; name one with soundfont= in the [Sound] section of platform.ini");
        return false;
    }
    if (!synth->load(font, outputRate, cores)) {
        tellStandardError("the SoundFont " + font + " could not be loaded");
        return false;
    }
    std::lock_guard lock(m_synthMutex);
    // No play uses the old synthesizer: its rate was another output's.
    m_synth = std::move(synth);
    return true;
}

void AudioEngine::releaseSynth(UINT device)
{
    if (synthBusy(device))
        return;
    {
        std::lock_guard synthLock(m_synthMutex);
        if (!m_synth)
            return;
        m_synth->markIdle();
    }
    std::lock_guard lock(m_mutex);
    m_synthReleaseAt = std::chrono::steady_clock::now() + kSynthIdleRelease;
    m_work.notify_all();
}

void AudioEngine::play(PlayRequest request)
{
    std::unique_lock lock(m_mutex);
    waitForOutput(lock);
    for (std::size_t i = 0; i < m_playbacks.size(); ++i) {
        if (m_playbacks[i].request.device == request.device) {
            finish(i, request.notify ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED);
            break;
        }
    }
    m_lastFrames[request.device] = 0;
    m_playbacks.push_back(Playback { std::move(request), m_nextSerial++ });
    m_output->setBusy(true);
    m_work.notify_all();
}

bool AudioEngine::stop(UINT device)
{
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_playbacks.size(); ++i) {
        if (m_playbacks[i].request.device == device) {
            finish(i, MCI_NOTIFY_ABORTED);
            if (m_playbacks.empty())
                m_output->discardQueued();
            return true;
        }
    }
    return false;
}

void AudioEngine::supersede(UINT device)
{
    std::lock_guard lock(m_mutex);
    for (Playback& playback : m_playbacks) {
        if (playback.request.device == device && playback.request.notify) {
            driverHost().postNotify(playback.request.window, MCI_NOTIFY_SUPERSEDED, device);
            playback.request.notify = false;
        }
    }
}

bool AudioEngine::playing(UINT device)
{
    std::lock_guard lock(m_mutex);
    return std::any_of(
        m_playbacks.begin(), m_playbacks.end(), [&](const Playback& p) { return p.request.device == device; });
}

bool AudioEngine::synthBusy(UINT exceptDevice)
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_playbacks.begin(), m_playbacks.end(),
        [&](const Playback& p) { return p.request.usesSynth && p.request.device != exceptDevice; });
}

std::uint64_t AudioEngine::framesPlayed(UINT device)
{
    std::lock_guard lock(m_mutex);
    for (const Playback& playback : m_playbacks)
        if (playback.request.device == device)
            return playback.framesDone;
    auto it = m_lastFrames.find(device);
    return it == m_lastFrames.end() ? 0 : it->second;
}

void AudioEngine::forget(UINT device)
{
    std::lock_guard lock(m_mutex);
    m_lastFrames.erase(device);
}

void AudioEngine::waitUntilDone(UINT device)
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] {
        return std::none_of(
            m_playbacks.begin(), m_playbacks.end(), [&](const Playback& p) { return p.request.device == device; });
    });
}

void AudioEngine::replaceOutput(std::unique_ptr<AudioOutput> output)
{
    stopThread();
    std::lock_guard lock(m_mutex);
    while (!m_playbacks.empty())
        finish(0, MCI_NOTIFY_ABORTED);
    m_output = std::move(output);
    m_outputGiven = m_output != nullptr;
}

void AudioEngine::stopThread()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_quit = true;
        if (m_output)
            m_output->interrupt(); // else the thread is still opening the device
        m_work.notify_all();
    }
    m_thread.join();
    std::lock_guard lock(m_mutex);
    if (!m_outputGiven)
        m_output.reset(); // the configured output is opened again at the next start
}

void AudioEngine::finish(std::size_t index, WPARAM code)
{
    Playback playback = std::move(m_playbacks[index]);
    m_playbacks.erase(m_playbacks.begin() + static_cast<std::ptrdiff_t>(index));
    const PlayRequest& request = playback.request;
    m_lastFrames[request.device] = playback.framesDone;
    if (playback.firstFrameAtMs >= 0)
        driverHost().tracePlay(request.file, playback.firstFrameAtMs, static_cast<std::int64_t>(playback.framesDone));
    if (request.notify)
        driverHost().postNotify(request.window, code, request.device);
    m_done.notify_all();
}

// Takes every play that still has frames for pulling. Assumes m_mutex.
void AudioEngine::startPulls(std::size_t frames)
{
    m_pulls.resize(std::count_if(m_playbacks.begin(), m_playbacks.end(), [](const Playback& p) { return !p.mixed; }));
    std::size_t next = 0;
    for (Playback& playback : m_playbacks) {
        if (playback.mixed)
            continue;
        Pull& pull = m_pulls[next++];
        pull.serial = playback.serial;
        pull.source = playback.request.source;
        pull.frames.assign(2 * frames, 0.0f);
    }
}

// Pulls the next `frames` from each source taken. Without m_mutex: this is
// the work that grows with a busy file.
void AudioEngine::pullSources(std::size_t frames)
{
    std::lock_guard synthLock(m_synthMutex);
    for (Pull& pull : m_pulls)
        pull.ok = pull.source->mixInto(pull.frames.data(), frames);
}

// Mixes what was pulled for the plays still there, and lets the sources
// go. Assumes m_mutex.
void AudioEngine::mixPulls(std::vector<float>& mix, std::size_t frames)
{
    std::fill(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(2 * frames), 0.0f);
    for (Pull& pull : m_pulls) {
        auto it = std::find_if(
            m_playbacks.begin(), m_playbacks.end(), [&](const Playback& p) { return p.serial == pull.serial; });
        if (it == m_playbacks.end())
            continue; // stopped or replaced meanwhile: none of its frames is heard
        if (!pull.ok) {
            finish(static_cast<std::size_t>(it - m_playbacks.begin()), MCI_NOTIFY_FAILURE);
            continue;
        }
        if (it->firstFrameAtMs < 0) {
            // Its first frames are rendered and go out with this period.
            it->firstFrameAtMs = driverHost().nowMs() + m_output->latencyMs();
            driverHost().tracePlay(it->request.file, it->firstFrameAtMs, 0);
        }
        for (std::size_t i = 0; i < 2 * frames; ++i)
            mix[i] += pull.frames[i];
        it->framesDone += frames;
        if (it->request.source->remainingFrames() == 0) {
            it->mixed = true;
            it->endFrame = m_written + frames;
        }
    }
    for (Pull& pull : m_pulls)
        pull.source.reset(); // the buffers stay for the next period
    for (std::size_t i = 0; i < 2 * frames; ++i)
        mix[i] = std::clamp(mix[i], -1.0f, 1.0f);
}

// Notifies the plays whose last frame has been heard. Assumes m_mutex.
void AudioEngine::completePlayedOut(std::uint64_t played)
{
    for (std::size_t i = 0; i < m_playbacks.size();) {
        if (m_playbacks[i].mixed && m_playbacks[i].endFrame <= played)
            finish(i, MCI_NOTIFY_SUCCESSFUL);
        else
            ++i;
    }
}

// The output has failed: every play fails, and the sound goes on to the
// null output. Assumes m_mutex.
void AudioEngine::failEverything()
{
    while (!m_playbacks.empty())
        finish(0, MCI_NOTIFY_FAILURE);
    driverHost().traceOutputChange("null", "the " + m_output->name() + " output failed");
    const int rate = m_output->rate();
    m_output = std::make_unique<NullOutput>(rate);
    m_outputGiven = false;
    m_written = 0;
}

bool AudioEngine::anyToMix() const
{
    return std::any_of(m_playbacks.begin(), m_playbacks.end(), [](const Playback& p) { return !p.mixed; });
}

// Nothing is left to mix: waits until what was written has been heard, or,
// with no play at all, until a play comes. Assumes m_mutex, through lock.
void AudioEngine::waitForWork(std::unique_lock<std::mutex>& lock)
{
    if (!m_playbacks.empty()) {
        AudioOutput* output = m_output.get();
        const std::uint64_t target = m_written;
        lock.unlock();
        const bool played = output->waitPlayed(target);
        lock.lock();
        if (m_quit)
            return;
        if (!played)
            failEverything();
        else
            completePlayedOut(m_output->playedFrames());
        return;
    }
    m_output->setBusy(false);
    // Woken by a play, by quitting, or by a release of the synthesizer's
    // samples to come.
    while (!m_quit && m_playbacks.empty()) {
        if (!m_synthReleaseAt)
            m_work.wait(lock);
        else if (m_work.wait_until(lock, *m_synthReleaseAt) == std::cv_status::timeout)
            releaseIdleSynth(lock);
    }
}

// Lets the synthesizer's samples go unless a play has reset it since it
// was marked idle. The lock is let go meanwhile: the synthesizer's is
// never taken under it. Assumes m_mutex, through lock.
void AudioEngine::releaseIdleSynth(std::unique_lock<std::mutex>& lock)
{
    m_synthReleaseAt.reset();
    lock.unlock();
    {
        std::lock_guard synthLock(m_synthMutex);
        if (m_synth)
            m_synth->releaseIfIdle();
    }
    lock.lock();
}

// Mixes as much as the output takes now, up to the end of the first play
// to end (so that its notification is exact), and writes it. Assumes
// m_mutex, through lock.
void AudioEngine::mixAndWrite(std::unique_lock<std::mutex>& lock, std::vector<float>& mix)
{
    AudioOutput* output = m_output.get();
    lock.unlock();
    const std::size_t writable = output->waitWritable(output->periodFrames());
    lock.lock();
    if (m_quit || writable == 0 || !anyToMix())
        return; // the plays changed while the output waited
    std::uint64_t frames = writable;
    for (const Playback& playback : m_playbacks)
        if (!playback.mixed)
            frames = std::min(frames, playback.request.source->remainingFrames());
    mix.resize(std::max(mix.size(), static_cast<std::size_t>(2 * frames)));
    startPulls(static_cast<std::size_t>(frames));
    lock.unlock();
    pullSources(static_cast<std::size_t>(frames));
    lock.lock();
    mixPulls(mix, static_cast<std::size_t>(frames));
    if (m_quit)
        return;

    lock.unlock();
    const bool written = output->write(mix.data(), static_cast<std::size_t>(frames));
    lock.lock();
    if (m_quit)
        return;
    m_written += frames;
    if (!written)
        failEverything();
    else
        completePlayedOut(m_output->playedFrames());
}

void AudioEngine::run()
{
    std::unique_lock lock(m_mutex);
    if (!m_output) {
        lock.unlock();
        auto device = openDeviceOutput();
        lock.lock();
        m_output = std::move(device);
        m_outputReady.notify_all();
    }
    std::vector<float> mix;
    while (!m_quit) {
        if (anyToMix())
            mixAndWrite(lock, mix);
        else
            waitForWork(lock);
    }
    SdlOutput::releaseThreadState();
}

} // namespace platform::mci
