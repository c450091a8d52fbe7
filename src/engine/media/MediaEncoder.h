#pragma once

#include "engine/media/Media.h"

#include <functional>
#include <span>

namespace Engine {

/// A video to encode, whose pictures are painted one at a time.
struct VideoDescription {
    struct AudioTrack {
        MediaTrack Track;
        SoundSamples Sound;
    };

    struct SubtitleTrack {
        MediaTrack Track;
        std::vector<SubtitleCue> Cues;
    };

    /// Both must be even.
    int Width = 320;
    int Height = 180;
    int FramesPerSecond = 15;
    int FrameCount = 0;
    /// Fills Width x Height RGBA pixels, row 0 at the bottom.
    std::function<void(int frame, std::span<uint8_t> pixels)> Paint;
    std::vector<AudioTrack> AudioTracks;
    std::vector<SubtitleTrack> SubtitleTracks;
};

/// Writes whole media files in memory; the same input gives the same bytes. Throws MediaException.
namespace MediaEncoder {

std::vector<uint8_t> EncodeWav(const SoundSamples& sound);
std::vector<uint8_t> EncodeMp3(const SoundSamples& sound);
/// H.264 with AAC audio and timed text. Track languages are three-letter codes such as "eng".
std::vector<uint8_t> EncodeMp4(const VideoDescription& video);

} // namespace MediaEncoder

} // namespace Engine
