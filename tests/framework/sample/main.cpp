// The sample's one application object; the framework's start-up runs it.
#include "SampleApp.h"

CSampleApp theApp;
