#include "PlayerRun.h"

#include "base/PlatformSettings.h"
#include "dos/DosPath.h"
#include "kernel/instance.h"
#include "kernel/loader.h"
#include "resource.h"
#include "user/loop.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "fuzz: the player cannot start: %s\n", why.c_str());
    std::abort();
}

// The answer of a person who wants nothing: No where the box asks, Cancel
// where it can be cancelled, else its only button.
int refusingAnswer(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

// The settings file is the run's own: the player must not play on a
// device, nor may the fuzzer write a person's settings.
void useNullSound()
{
    if (std::getenv("OMBRELO_PLATFORM_INI") == nullptr)
        fail("OMBRELO_PLATFORM_INI names no settings file of this run's own");
    std::ofstream(platform::base::platformIniPath()) << "[Sound]\noutput=null\n";
    platform::dos::reloadDrives();
}

// ctl3dv2.dll is on the disk directory, beside the directory of this program.
void findLibraries()
{
    const auto disk = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "disk";
    const char* path = std::getenv("PATH");
    const std::string searched = disk.string() + (path != nullptr ? std::string(":") + path : std::string());
    ::setenv("PATH", searched.c_str(), 1);
    if (const auto bound = platform::kernel::bindImports(); !bound)
        fail(bound.error().text);
}

QApplication& qtApplication()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "ombrelo";
    static char* argv[] = { name, nullptr };
    // Never destroyed: the process ends with the fuzzing run.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

} // namespace

PlayerRun::PlayerRun(const char* modulePath)
    : run(app, AfxProgramResources(), modulePath)
{
}

PlayerRun& PlayerRun::get()
{
    static PlayerRun* player = [] {
        qtApplication();
        useNullSound();
        findLibraries();
        platform::user::setMessageBoxHook([](HWND, const std::string&, const std::string&, UINT style) {
            return std::optional<int>(refusingAnswer(style));
        });
        platform::user::setModalHook([](HWND dialog, UINT) { EndDialog(dialog, IDCANCEL); });

        char szModule[260];
        if (::GetModuleFileName(platform::kernel::programInstance(), szModule, sizeof szModule) == 0)
            fail("the program file has no DOS path");
        // Never destroyed: the process ends with the fuzzing run.
        auto* started = new PlayerRun(szModule);
        if (!started->run.InitInstance() || started->run.MainFrame() == nullptr)
            fail("InitInstance failed");
        return started;
    }();
    return *player;
}

std::string PlayerRun::writeHomeFile(const std::string& name, const std::string& bytes)
{
    std::ofstream(std::filesystem::path(std::getenv("HOME")) / name, std::ios::binary | std::ios::trunc) << bytes;
    return "C:\\" + name;
}
