// The installer's one application object; the framework's start-up runs it.
#include "SetupApp.h"

CSetupApp theApp;
