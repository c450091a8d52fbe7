// A film from outside, read as the video player reads it: its size and tracks, its pictures from the start, at the
// middle and back at the start, its subtitles and its sound.

#include "engine/media/MediaDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<Engine::VideoDecoder> film;
    try {
        film.emplace(std::vector<std::uint8_t>(data, data + size));
    } catch (const Engine::MediaException&) {
        return 0;
    }
    try {
        for (const double seconds : {0.0, film->Duration() / 2, 0.0}) {
            film->MoveTo(seconds);
            const auto pixels = film->Pixels();
            if (!pixels.empty()) std::ignore = pixels.back();
        }
        for (std::size_t track = 0; track < film->TextTracks().size(); ++track) film->ReadSubtitles(track);
        if (!film->AudioTracks().empty()) film->ReadSound(0);
    } catch (const Engine::MediaException&) {
    }
    return 0;
}
