// Work that the first window waits for and that need not run on the GUI
// thread, started on a worker thread at program start so that it overlaps
// the window system's own start-up. It returns the thread, which joins
// when it goes.
#pragma once

#include <thread>

// Before the application object: reads the font configuration, which the
// first text measured needs.
std::jthread startReadingFontConfiguration();

// The session bus is not connected ahead like this: a connection made from a
// second thread while the GUI thread makes its own leaves Qt's D-Bus state
// behind at exit when there is no bus.
