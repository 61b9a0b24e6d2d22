// Any bytes from a peer, split at any point: the frame reader must hand out
// only messages that encode back to the same message, and never grow or read
// past what it was given. The first byte chooses how the rest is split.
#include "WireFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameMessage(const platform::dde::Message& a, const platform::dde::Message& b)
{
    return a.type == b.type && a.service == b.service && a.topic == b.topic && a.accepted == b.accepted
        && a.transaction == b.transaction && a.command == b.command && a.answer == b.answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = data[0] % 64 + 1;
    platform::dde::FrameReader reader;
    for (std::size_t at = 1; at < size; at += chunk) {
        reader.append(std::span<const BYTE>(data + at, std::min(chunk, size - at)));
        while (true) {
            auto message = reader.next();
            if (!message || !message.value())
                break;
            const std::vector<BYTE> frame = platform::dde::encodeMessage(*message.value());
            const auto again = platform::dde::decodeBody(std::span<const BYTE>(frame).subspan(4));
            if (!again || !sameMessage(*again, *message.value()))
                std::abort();
        }
    }
    platform::dde::decodeBody(std::span<const BYTE>(data, size));
    return 0;
}
