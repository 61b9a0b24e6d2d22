// The recording hook in front of mciSendCommand (GUI thread only).
#pragma once

namespace platform::mci {
namespace testing {
class MciRecorder;
}

void setCommandRecorder(testing::MciRecorder* recorder);
testing::MciRecorder* commandRecorder();

} // namespace platform::mci
