// The player's one application object; the framework's start-up runs it.
#include "OmbreloApp.h"

COmbreloApp theApp;
