#include "StartUpWarmUp.h"

#include "SessionBus.h"

#include <QDBusConnection>

#include <fontconfig/fontconfig.h>

// The process's one: later callers find it made (or its failure known).
std::jthread startReadingFontConfiguration()
{
    return std::jthread([] { FcInit(); });
}

std::jthread startConnectingSessionBus()
{
    return std::jthread([] {
        // Only a bus that answers: where none does, the attempt (which also
        // tries to launch a bus) gains nothing and would only compete with
        // the GUI thread, which makes its own first attempt as before.
        if (platform::framework::sessionBusAnswers())
            QDBusConnection::sessionBus();
    });
}
