// A play list file of any bytes, opened as a person opens one: the document
// reads it through Serialize, the form fills its list from the text, and
// idle time updates the buttons. What the document holds is the file up to
// its first NUL byte.
#include "OmbreloDoc.h"
#include "OmbreloVw.h"
#include "PlayerRun.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PlayerRun& player = PlayerRun::get();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = PlayerRun::writeHomeFile("FUZZ.OMB", bytes);

    CDocument* pDocument = player.app.OpenDocumentFile(path.c_str());
    player.run.ProcessMessages();
    player.run.Idle();
    if (size > 32767)
        return 0; // refused as too large
    auto* pPlayList = dynamic_cast<COmbreloDoc*>(pDocument);
    if (pPlayList == nullptr || pPlayList->m_strPlayList.view() != bytes.substr(0, bytes.find('\0')))
        std::abort();
    return 0;
}
