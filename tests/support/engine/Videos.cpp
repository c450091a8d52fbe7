/*
 * Encodes a three-second video with two audio and two subtitle tracks, and writes it to the
 * temporary cache under a fixed name, so a second call writes to the same path.
 */
#include "support/engine/Videos.h"

#include "engine/media/MediaEncoder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "support/engine/Sounds.h"

namespace Testing {

using namespace Engine;

std::string WriteSampleVideo() {
    constexpr int FRAMES_PER_SECOND = 10;
    const auto paint = [](int frame, std::span<uint8_t> pixels) {
        std::ranges::fill(pixels, 0);
        // Lights one channel in the second half of the picture, a different one each second:
        // frames 0 to 9 set byte 0 of each pixel, 10 to 19 byte 1 and 20 to 29 byte 2.
        for (size_t pixel = pixels.size() / 2; pixel < pixels.size(); pixel += 4)
            pixels[pixel + frame / FRAMES_PER_SECOND] = 255;
    };
    const VideoDescription video{
        .Width = 64,
        .Height = 36,
        .FramesPerSecond = FRAMES_PER_SECOND,
        .FrameCount = 3 * FRAMES_PER_SECOND,
        .Paint = paint,
        .AudioTracks = {{{"English", "eng"}, Tone(3)}, {{"Deutsch", "deu"}, Tone(3, 0)}},
        .SubtitleTracks = {{{"English", "eng"}, {{1, 2, "Hello"}}}, {{"Deutsch", "deu"}, {{1, 2, "Hallo"}}}}};
    const auto path = Folders::TemporaryCache() / "sample.mp4";
    Files::WriteBytes(path, MediaEncoder::EncodeMp4(video));
    return path.string();
}

} // namespace Testing
