#pragma once

#include "engine/media/Media.h"

#include <memory>
#include <span>

namespace Engine {

/// Decodes one audio track of a sound or video file, to mono or stereo. Throws MediaException.
SoundSamples DecodeSound(std::span<const uint8_t> file, size_t track = 0);

/// Reads the pictures and subtitles of a video file in memory. Throws MediaException.
class VideoDecoder {
public:
    explicit VideoDecoder(std::vector<uint8_t> file);
    ~VideoDecoder();

    /// 0 for a file with sound only.
    int Width() const { return _width; }
    int Height() const { return _height; }
    double Duration() const { return _duration; }
    const std::vector<MediaTrack>& AudioTracks() const { return _audioTracks; }
    const std::vector<MediaTrack>& TextTracks() const { return _textTracks; }

    SoundSamples ReadSound(size_t track) const { return DecodeSound(_file, track); }
    std::vector<SubtitleCue> ReadSubtitles(size_t track) const;

    /// Moves to the picture that shows at a time, in either direction; true when `Pixels` changed.
    bool MoveTo(double seconds);
    /// RGBA, row 0 at the bottom.
    std::span<const uint8_t> Pixels() const;

private:
    class PictureReader;

    std::vector<uint8_t> _file;
    std::unique_ptr<PictureReader> _pictures;
    std::vector<MediaTrack> _audioTracks;
    std::vector<MediaTrack> _textTracks;
    int _width = 0;
    int _height = 0;
    double _duration = 0;
};

} // namespace Engine
