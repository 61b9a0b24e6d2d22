#include "DriverLoader.h"

#include "Notifier.h"
#include "SoundSettings.h"
#include "base/Result.h"
#include "base/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <span>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// The module's bytes, embedded by the build.
extern "C" const unsigned char ombrelo_sound_driver_image[];
extern "C" const unsigned char ombrelo_sound_driver_image_end[];

namespace platform::mci {
namespace {

class ProgramHost final : public DriverHost {
public:
    OutputSetting outputSetting() const override { return mci::outputSetting(); }
    std::string soundFont() const override { return soundFontSetting(); }
    void postNotify(HWND window, WPARAM code, UINT device) const override { mci::postNotify(window, code, device); }
    std::int64_t nowMs() const override { return base::traceClockMs(); }
    void tracePlay(const std::string& file, std::int64_t firstFrameAtMs, std::int64_t frames) const override
    {
        base::TraceEvent("play")
            .str("file", file)
            .num("first_frame_at_ms", firstFrameAtMs)
            .num("frames", frames)
            .write();
    }
    void traceOutputChange(const std::string& output, const std::string& reason) const override
    {
        base::TraceEvent("sound").str("output", output).str("reason", reason).write();
    }
};

// `tried` with a null `driver` records a load that failed, which a null `driver` alone could not
// tell from one not yet attempted.
struct LoaderState {
    std::optional<std::vector<std::uint8_t>> replacement;
    bool tried = false;
    Driver* driver = nullptr;
};

LoaderState& state()
{
    static LoaderState instance;
    return instance;
}

bool writeAll(int fd, std::span<const unsigned char> bytes)
{
    // write() may take fewer bytes than asked: if it takes 4 of 10, the span shrinks to the last 6
    // and the loop goes on.
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    return true;
}

// The module from memory: an anonymous file that nobody else can reach or
// change, opened by the dynamic loader through its descriptor.
base::Result<Driver*> loadImage(std::span<const unsigned char> image)
{
    const int fd = ::memfd_create("mcisound.drv", MFD_CLOEXEC);
    if (fd < 0)
        return base::Error(errno);
    if (!writeAll(fd, image)) {
        // Read before close(), which may change errno.
        const int error = errno != 0 ? errno : EIO;
        ::close(fd);
        return base::Error(error);
    }
    // RTLD_NOW makes an unresolved function fail here instead of at its first call. The mapping
    // does not need the descriptor, so it can be closed whatever the outcome.
    void* module = ::dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);
    if (module == nullptr) {
        const char* reason = ::dlerror();
        return base::Error(reason != nullptr ? reason : "unknown error");
    }
    auto entry = reinterpret_cast<DriverEntry>(::dlsym(module, kDriverEntrySymbol));
    if (entry == nullptr) {
        ::dlclose(module);
        return base::Error("it is not a sound driver");
    }
    // The host and what it uses are made before the driver's own state, so
    // they are destroyed after it (the driver's audio thread uses them to
    // the end).
    prepareNotifier();
    base::traceEnabled();
    static const ProgramHost host;
    return entry(&host);
}

} // namespace

Driver* soundDriver()
{
    LoaderState& loader = state();
    if (loader.tried)
        return loader.driver;
    // Set before the load, so that a failure is remembered too and its message is printed once.
    loader.tried = true;
    const std::span<const unsigned char> image = loader.replacement
        ? std::span<const unsigned char>(*loader.replacement)
        : std::span<const unsigned char>(ombrelo_sound_driver_image, ombrelo_sound_driver_image_end);
    auto loaded = loadImage(image);
    if (!loaded) {
        const std::string reason = "the sound driver could not be loaded: " + loaded.error().describe();
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, reason.c_str());
        base::TraceEvent("sound").str("output", "none").str("reason", reason).write();
        return nullptr;
    }
    loader.driver = loaded.value();
    return loader.driver;
}

Driver* loadedSoundDriver()
{
    return state().driver;
}

void replaceDriverImage(std::vector<std::uint8_t> image)
{
    // Read only by the first soundDriver() call; bytes stored after it have no effect.
    state().replacement = std::move(image);
}

} // namespace platform::mci
