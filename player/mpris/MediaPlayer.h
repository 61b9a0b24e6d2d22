// What the desktop's media controls see of the player and what they may
// press: the player implements MediaPlayer, the D-Bus service asks it. No Qt
// here, so the player's side builds against the plain interface.
#pragma once

#include <cstdint>
#include <string>

namespace mpris {

// The transport buttons the desktop can press.
enum class Button { PlaySelection, Stop, Next, Previous };

struct PlayerState {
    bool playing = false;
    // The playing file, as a Linux path, and its length; empty and 0 when no
    // file plays.
    std::string file;
    std::int64_t lengthMs = 0;
    // Whether each button can be pressed now: it is enabled, and no dialog
    // holds the main window.
    bool canPlaySelection = false;
    bool canStop = false;
    bool canNext = false;
    bool canPrevious = false;

    bool operator==(const PlayerState&) const = default;
};

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    virtual PlayerState state() const = 0;
    // Where the playing file is, in milliseconds; 0 when none plays.
    virtual std::int64_t positionMs() const = 0;
    // Presses the button as a click does: a disabled button refuses, and so
    // does every button while a dialog holds the main window.
    virtual void press(Button button) = 0;
    // Exit, as the user chooses it from the menu (with its question about a
    // changed play list); refused, too, while a dialog is up.
    virtual void quit() = 0;
};

} // namespace mpris
