// The player's desktop media controls: an MPRIS service on the session bus,
// org.mpris.MediaPlayer2.ombrelo, through which the desktop (its media keys,
// its sound menu, playerctl) sees what plays and presses the transport
// buttons. It runs on the GUI thread; the desktop's calls arrive through
// the event loop and are answered at once; what they press is pressed
// afterwards, from the loop, so that what the press starts (a message box)
// keeps no caller waiting.
#pragma once

#include "MediaPlayer.h"

#include <memory>
#include <string>

namespace mpris {

class MprisObject;

class MprisService {
public:
    // Registers the player on the session bus: nullptr when there is no
    // session bus or it takes no name of ours (said nowhere: the player runs
    // on without). A second player takes the name with ".instance<pid>".
    static std::unique_ptr<MprisService> start(MediaPlayer& player);
    ~MprisService();

    // Announces what changed since the last announcement (PropertiesChanged).
    void publishChanges();

    // The name the service took.
    std::string busName() const;

private:
    explicit MprisService(std::unique_ptr<MprisObject> object);

    std::unique_ptr<MprisObject> m_object;
};

} // namespace mpris
