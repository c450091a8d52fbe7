#pragma once

#include "engine/core/Exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// A sound or a video could not be read or written.
class MediaException : public Exception {
public:
    using Exception::Exception;
};

/// Sound as interleaved samples from -1 to 1.
struct SoundSamples {
    int SampleRate = 44100;
    int Channels = 1;
    std::vector<float> Samples;

    size_t FrameCount() const { return Samples.size() / static_cast<size_t>(Channels); }
    double Seconds() const { return static_cast<double>(FrameCount()) / SampleRate; }
};

/// One subtitle and the seconds between which it shows.
struct SubtitleCue {
    double Start = 0;
    double End = 0;
    std::string Text;
};

/// An audio or subtitle track of a video.
struct MediaTrack {
    std::string Name;
    /// As the file has it: three letters in MP4, empty when not given.
    std::string Language;

    bool operator==(const MediaTrack&) const = default;
};

} // namespace Engine
