#include "StartUpWarmUp.h"

#include <fontconfig/fontconfig.h>

// The process's one: later callers find it made (or its failure known).
std::jthread startReadingFontConfiguration()
{
    return std::jthread([] { FcInit(); });
}
