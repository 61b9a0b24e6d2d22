// The player as the desktop's media controls see it: the form's transport
// buttons, and the file the engine plays. The service starts at the first
// idle time, once the main window is up, and stops before the program ends;
// without a session bus there is none, and nothing else changes.
#pragma once

#include "mpris/MediaPlayer.h"

#include "framework/afxwin.h"

#include <memory>
#include <string>

namespace mpris {
class MprisService;
}

class OmbreloVw;

class CMediaControls : public mpris::MediaPlayer {
public:
    CMediaControls();
    ~CMediaControls() override;

    // Starts the service the first time; afterwards announces what changed.
    void OnIdle();
    void Stop();

    mpris::PlayerState state() const override;
    std::int64_t positionMs() const override;
    void press(mpris::Button button) override;
    void quit() override;

private:
    static OmbreloVw* GetView();
    // The Linux path of the engine's file, found once a file: the state is
    // read at every idle time.
    const std::string& PlayingFile() const;

    BOOL m_bTried = FALSE;
    std::unique_ptr<mpris::MprisService> m_pService;
    mutable CString m_strDosFile;
    mutable std::string m_strLinuxFile;
};
