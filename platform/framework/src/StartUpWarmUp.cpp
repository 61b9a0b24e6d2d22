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
        // Only a bus that answers: a connection that fails, made on this
        // thread, leaves some of Qt's objects behind at exit.
        if (platform::framework::sessionBusAnswers())
            QDBusConnection::sessionBus();
    });
}
