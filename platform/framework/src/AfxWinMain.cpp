#include "framework/AfxWinMain.h"

#include "DeferredIconStyle.h"
#include "StartUpWarmUp.h"
#include "base/SessionEnd.h"
#include "framework/CWinApp.h"
#include "user/qtbridge.h"

#include <QAccessible>
#include <QAccessibleApplication>
#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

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
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {}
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

// On X a program places its own windows, as the desktop's programs always
// could; a Wayland compositor places them itself. So an X display is taken
// where there is one, unless the user named a platform.
void preferXDisplay()
{
    const char* display = std::getenv("DISPLAY");
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && display != nullptr && *display != '\0')
        ::setenv("QT_QPA_PLATFORM", "xcb", 0);
}

// The window class (X) and application id (Wayland) tie the windows to the
// program's desktop entry, whose icon and name docks show.
void nameDesktopEntry()
{
    const QString entry = QString::fromLatin1(AfxDesktopEntryName());
    QGuiApplication::setDesktopFileName(entry);
    QCoreApplication::setApplicationName(entry);
}

// Screen readers announce a program by its application object's name: the
// name its menu entry shows, not the entry's identifier that the window
// class takes.
class ApplicationAccessible : public QAccessibleApplication {
public:
    explicit ApplicationAccessible(QString name)
        : m_name(std::move(name))
    {
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_name : QAccessibleApplication::text(t);
    }

private:
    QString m_name;
};

QString g_displayName;

QAccessibleInterface* applicationFactory(const QString&, QObject* object)
{
    return object == qApp ? new ApplicationAccessible(g_displayName) : nullptr;
}

void nameForScreenReaders(const char* displayName)
{
    if (displayName == nullptr)
        return;
    g_displayName = QString::fromUtf8(displayName);
    QAccessible::installFactory(applicationFactory);
    // The bridge may have asked for the application's interface already.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(qApp);
    if (dynamic_cast<ApplicationAccessible*>(made) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

int AfxWinMain(int argc, char** argv)
{
    const std::jthread fonts = startReadingFontConfiguration();
    preferXDisplay();
    QApplication application(argc, argv);
    nameDesktopEntry();
    const AFX_RESOURCES& resources = AfxProgramResources();
    nameForScreenReaders(resources.displayName);
    const std::jthread bus = startConnectingSessionBus();
    application.setStyle(new DeferredIconStyle);
    platform::user::useDialogFamilyForApplication();
    watchTerminationSignals(application);
    return AfxRunProgram(argc, argv, resources);
}
