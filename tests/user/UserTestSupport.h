// Helpers shared by the window system's tests: a window class whose
// procedure records what it receives, and a fixture that cleans up.
#pragma once

#include "user/user.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace usertest {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the recording class receives, in order.
std::vector<Received>& received();
// Optional reaction of the recording class; return true when handled (the
// result then goes back), false to fall through to DefWindowProc.
using Reaction = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
void setReaction(Reaction reaction);

constexpr const char* kRecorderClass = "Recorder";
constexpr HINSTANCE kInstance = 0x4242;
void registerRecorder();
std::vector<UINT> messagesFor(HWND hwnd);
int countOf(UINT message, HWND hwnd = 0);

// Sends a key press (and release) to the widget that has the focus, or to
// the given window's widget, as the keyboard would.
void pressKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, HWND target = 0);

class UserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace usertest
