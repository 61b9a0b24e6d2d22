// Work that the first window waits for and that need not run on the GUI
// thread, started on worker threads at program start so that it overlaps
// the window system's own start-up. Each returns its thread, which is
// joined when it goes.
#pragma once

#include <thread>

// Before the application object: reads the font configuration, which the
// first text measured needs.
std::jthread startReadingFontConfiguration();

// After the application object, and to go before it: connects to the
// session bus, which the accessibility bridge asks for at the first widget
// that shows a text, so that the GUI thread finds it made.
std::jthread startConnectingSessionBus();
