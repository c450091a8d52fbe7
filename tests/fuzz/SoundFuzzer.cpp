// A sound or a piece of music from outside, decoded as the audio assets decode it: the first track, then the second.

#include "engine/media/MediaDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const std::size_t track : {0, 1}) {
        try {
            Engine::DecodeSound({data, size}, track);
        } catch (const Engine::MediaException&) {
        }
    }
    return 0;
}
