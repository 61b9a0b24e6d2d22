#include "StartUpWarmUp.h"

#include <QDBusConnection>

#include <fontconfig/fontconfig.h>

// Both are the process's one: later callers find them made (or their
// failure known).
std::jthread startReadingFontConfiguration()
{
    return std::jthread([] { FcInit(); });
}

std::jthread startConnectingSessionBus()
{
    return std::jthread([] { QDBusConnection::sessionBus(); });
}
