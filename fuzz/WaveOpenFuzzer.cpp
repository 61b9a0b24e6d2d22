// Opening any bytes as a wave file through mciSendCommand, then playing
// the first seconds of it on a clock the fuzzer advances.
#include "mci/mmsystem.h"
#include "mci/testing/MciTesting.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace platform::mci::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ManualClock clock;
    static NotificationCatcher notifications;

    // The bytes go into an anonymous memory file, which the device can open by path through
    // /proc/self/fd. That path works only while fd is open, so fd is closed last.
    const int fd = memfd_create("wave", MFD_CLOEXEC);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) {
        if (fd >= 0)
            close(fd);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    MCI_OPEN_PARMS open {};
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = path.c_str();
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)) == 0) {
        const UINT id = open.wDeviceID;
        MCI_STATUS_PARMS status {};
        status.dwItem = MCI_STATUS_LENGTH;
        mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
        // The fields are callback, from and to: a length of 500 plays 0 to 500, one of 10000 stops
        // at 3000. If the status call fails, dwReturn keeps its initial zero.
        MCI_PLAY_PARMS play { 1, 0, std::min<DWORD>(status.dwReturn, 3000) };
        if (mciSendCommand(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&play)) == 0) {
            // At most 40 steps of 100 ms, 4000 ms in all, outlast the longest range of 3000; a
            // notification ends the loop sooner.
            for (int step = 0; step < 40 && notifications.take().empty(); ++step)
                clock.advance(100);
        }
        mciSendCommand(id, MCI_CLOSE, 0, 0);
        // The catcher is static, so a notification left in it would cut short the next input's
        // loop.
        notifications.take();
    }
    close(fd);
    return 0;
}
