#include "framework/AfxWinMain.h"

#include "DeferredIconStyle.h"
#include "StartUpWarmUp.h"
#include "base/SessionEnd.h"
#include "framework/CWinApp.h"
#include "user/qtbridge.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = { -1, -1 };

void onTerminationSignal(int)
{
    // Only a flag and a write are safe here. Work that keeps the GUI thread
    // from the pipe (a walk of a directory tree) stops on the flag; the GUI
    // thread then reads the pipe.
    platform::base::requestSessionEnd();
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM (the desktop session ends), SIGINT and SIGHUP end the program as
// the end of a session does.
void watchTerminationSignals(QApplication& application)
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (CWinApp* pApp = AfxGetApp())
            pApp->EndSession();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(signal, &action, nullptr);
}

} // namespace

int AfxWinMain(int argc, char** argv)
{
    const std::jthread fonts = startReadingFontConfiguration();
    QApplication application(argc, argv);
    const std::jthread bus = startConnectingSessionBus();
    application.setStyle(new DeferredIconStyle);
    platform::user::useDialogFamilyForApplication();
    watchTerminationSignals(application);
    return AfxRunProgram(argc, argv, AfxProgramResources());
}
