/*
 * Decodes sound, pictures and subtitles from media files held in memory. Demuxer splits a file
 * into packets, StreamReader feeds those of one stream to a decoder, and the sound, subtitle and
 * picture code takes what comes out. Each StreamReader has its own Demuxer and so its own read
 * position, which lets subtitles be read without disturbing the picture. The readers only view the
 * file's bytes, so whoever owns these must keep them until the readers are gone.
 */
#include "engine/media/MediaDecoder.h"

#include "engine/media/Codecs.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

using namespace Codecs;

// Limits the product, not each side, so 8192 by 2048 still passes.
constexpr int64_t MAX_PICTURE_PIXELS = 4096 * 4096;
// Counts the samples of all channels: about 268 million floats, 1 GiB, or some 50 minutes of
// stereo at 44100 Hz.
constexpr size_t MAX_SOUND_SAMPLES = size_t{1} << 28;

struct CloseInput {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

/// Splits a file in memory into the packets of its streams.
class Demuxer {
public:
    explicit Demuxer(std::span<const uint8_t> bytes) : _file(bytes) {
        AVFormatContext* context = avformat_alloc_context();
        // With the I/O context set beforehand, FFmpeg reads from memory and needs no file name,
        // hence the null arguments below.
        context->pb = _file.Io();
        // Play lists and the like would let a download name other files to open.
        context->format_whitelist = av_strdup("mov,mp4,matroska,webm,mp3,wav,ogg,aac");
        Check(avformat_open_input(&context, nullptr, nullptr, nullptr), "read the media file");
        // Taken over only now, because avformat_open_input frees the context itself when it fails,
        // and a second owner would free it again.
        _context.reset(context);
        Check(avformat_find_stream_info(context, nullptr), "read the media streams");
    }

    // FFmpeg counts in millionths of a second, so 2500000 gives 2.5. An unknown duration is a huge
    // negative number, which becomes 0.
    double Duration() const { return std::max(0.0, static_cast<double>(_context->duration) / AV_TIME_BASE); }

    std::vector<AVStream*> Streams(AVMediaType type) const {
        std::vector<AVStream*> streams;
        for (AVStream* stream : std::span(_context->streams, _context->nb_streams)) {
            // Cover art is stored as a video stream, so without this test a song with a cover
            // would count as a video.
            const bool isCoverArt = stream->disposition & AV_DISPOSITION_ATTACHED_PIC;
            if (stream->codecpar->codec_type == type && !isCoverArt) streams.push_back(stream);
        }
        return streams;
    }

    // The track counts only streams of this type. With a picture stream at 0 and sound at 1 and 2,
    // sound track 1 is stream 2.
    AVStream& Stream(AVMediaType type, size_t track) const {
        const auto streams = Streams(type);
        if (track >= streams.size()) {
            throw MediaException(std::string("The file has no such ") + av_get_media_type_string(type) + " track");
        }
        return *streams[track];
    }

    /// False at the end of the file.
    bool ReadPacket(const AVStream& stream, AVPacket& packet) {
        // Packets of other streams are dropped for good, so one Demuxer can serve only one stream
        // at a time.
        do {
            av_packet_unref(&packet);
            const int result = av_read_frame(_context.get(), &packet);
            if (result == AVERROR_EOF) return false;
            Check(result, "read a packet");
        } while (packet.stream_index != stream.index);
        return true;
    }

    /// Goes to the last key frame that is not after the time stamp.
    void Seek(const AVStream& stream, int64_t timestamp) {
        Check(av_seek_frame(_context.get(), stream.index, timestamp, AVSEEK_FLAG_BACKWARD), "seek");
    }

private:
    // Declared before the context and so destroyed after it, since the context uses this file's
    // I/O until it is closed.
    MemoryFile _file;
    std::unique_ptr<AVFormatContext, CloseInput> _context;
};

/// Decodes one stream of a file of its own.
class StreamReader {
public:
    StreamReader(std::span<const uint8_t> bytes, AVMediaType type, size_t track)
        : _demuxer(bytes), _stream(_demuxer.Stream(type, track)) {
        const AVCodec* codec = avcodec_find_decoder(_stream.codecpar->codec_id);
        if (!codec) throw MediaException("The track's format is not supported");
        _decoder.reset(avcodec_alloc_context3(codec));
        Check(avcodec_parameters_to_context(_decoder.get(), _stream.codecpar), "read the track's format");
        _decoder->pkt_timebase = _stream.time_base;
        _decoder->max_pixels = MAX_PICTURE_PIXELS;
        Check(avcodec_open2(_decoder.get(), codec, nullptr), "open the decoder");
    }

    /// False at the end of the stream.
    bool ReadFrame(AVFrame& frame) {
        // Takes finished frames first and sends a packet only when the decoder asks for more with
        // EAGAIN, so the send finds room. One packet may yield no frame or several. At the end of
        // the file a null packet makes the decoder hand out the frames it held back, and then it
        // reports the end.
        while (true) {
            const int result = avcodec_receive_frame(_decoder.get(), &frame);
            if (result == AVERROR_EOF) return false;
            if (result != AVERROR(EAGAIN)) return Check(result, "decode") == 0;
            const bool hasPacket = _demuxer.ReadPacket(_stream, *_packet);
            Check(avcodec_send_packet(_decoder.get(), hasPacket ? _packet.get() : nullptr), "decode");
        }
    }

    std::vector<SubtitleCue> ReadCues() {
        std::vector<SubtitleCue> cues;
        while (_demuxer.ReadPacket(_stream, *_packet)) {
            AVSubtitle subtitle{};
            int hasSubtitle = 0;
            // A packet that can't be decoded is skipped, so one bad cue doesn't lose the rest.
            if (avcodec_decode_subtitle2(_decoder.get(), &subtitle, &hasSubtitle, _packet.get()) < 0) continue;
            if (hasSubtitle && subtitle.num_rects > 0 && subtitle.rects[0]->ass) {
                const double start = Seconds(_packet->pts);
                cues.push_back({start, start + Seconds(_packet->duration), PlainText(subtitle.rects[0]->ass)});
            }
            avsubtitle_free(&subtitle);
        }
        return cues;
    }

    void Seek(double seconds) {
        // Turns seconds into the stream's own units: 2.5 seconds at a time base of 1/90000 is
        // 225000.
        _demuxer.Seek(_stream, std::llround(seconds / av_q2d(_stream.time_base)));
        // Drops frames kept from the old place, and lets a decoder that had reached the end start
        // again.
        avcodec_flush_buffers(_decoder.get());
    }

    double Seconds(int64_t timestamp) const { return static_cast<double>(timestamp) * av_q2d(_stream.time_base); }

private:
    /// Decoders give a dialogue line: eight fields, then the text with {styles} and \N for line breaks.
    static std::string PlainText(std::string_view dialogue) {
        // Only eight commas are consumed, so those in the text stay. When none is left, find gives
        // npos, and adding 1 wraps to 0 and removes nothing.
        for (int field = 0; field < 8; ++field) dialogue.remove_prefix(dialogue.find(',') + 1);
        std::string text;
        while (!dialogue.empty()) {
            size_t length = 1;
            if (dialogue.starts_with("{\\")) {
                // In "{\i1}Hi" the brace is at 4, so 5 characters go and "Hi" is left. Without a
                // closing brace the rest of the line goes.
                length = std::min(dialogue.find('}'), dialogue.size() - 1) + 1;
            } else if (dialogue.starts_with("\\N")) {
                text += '\n';
                length = 2;
            } else {
                text += dialogue.front();
            }
            dialogue.remove_prefix(length);
        }
        return text;
    }

    Demuxer _demuxer;
    AVStream& _stream;
    Owned<AVCodecContext> _decoder;
    Owned<AVPacket> _packet{av_packet_alloc()};
};

// Keeps the order of Demuxer::Streams, so a position in this list is the track number that
// DecodeSound and ReadSubtitles take.
std::vector<MediaTrack> ListTracks(const Demuxer& demuxer, AVMediaType type) {
    std::vector<MediaTrack> tracks;
    for (const AVStream* stream : demuxer.Streams(type)) {
        const auto tag = [&](const char* key) {
            const AVDictionaryEntry* entry = av_dict_get(stream->metadata, key, nullptr, 0);
            return std::string(entry ? entry->value : "");
        };
        MediaTrack track{tag("title"), tag("language")};
        if (track.Name.empty()) track.Name = tag("handler_name");
        // The code for an undetermined language counts as none given.
        if (track.Language == "und") track.Language.clear();
        tracks.push_back(std::move(track));
    }
    return tracks;
}

} // namespace

SoundSamples DecodeSound(std::span<const uint8_t> file, size_t track) {
    StreamReader reader(file, AVMEDIA_TYPE_AUDIO, track);
    const Owned<AVFrame> frame(av_frame_alloc());
    const Owned<AVFrame> converted(av_frame_alloc());
    const Owned<SwrContext> converter(swr_alloc());
    SoundSamples sound;
    while (reader.ReadFrame(*frame)) {
        // The first frame sets the rate and the channels for the whole sound. Six channels are
        // mixed down to two, while mono stays mono.
        if (sound.Samples.empty()) {
            sound.SampleRate = frame->sample_rate;
            sound.Channels = std::clamp(frame->ch_layout.nb_channels, 1, 2);
        }
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&frame->ch_layout, frame->ch_layout.nb_channels);
        }
        // Clearing the frame also wipes its format, so that is set again for each round, and the
        // converter allocates a buffer of the right size.
        av_frame_unref(converted.get());
        converted->format = AV_SAMPLE_FMT_FLT;
        converted->sample_rate = sound.SampleRate;
        av_channel_layout_default(&converted->ch_layout, sound.Channels);
        Check(swr_convert_frame(converter.get(), converted.get(), frame.get()), "convert the sound");
        const auto* samples = reinterpret_cast<const float*>(converted->data[0]);
        sound.Samples.insert(sound.Samples.end(), samples, samples + converted->nb_samples * sound.Channels);
        if (sound.Samples.size() > MAX_SOUND_SAMPLES) throw MediaException("The sound is too long");
    }
    if (sound.Samples.empty()) throw MediaException("The sound has no samples");
    return sound;
}

/// Keeps the picture on show and looks one frame ahead to know when it ends.
class VideoDecoder::PictureReader {
public:
    PictureReader(std::span<const uint8_t> file, int width, int height)
        : _reader(file, AVMEDIA_TYPE_VIDEO, 0), _width(width), _height(height) {
        // Widened to 64 bits before multiplying, so that large sides can't overflow an int and
        // slip under the limit.
        if (width <= 0 || height <= 0 || int64_t{width} * height > MAX_PICTURE_PIXELS) {
            throw MediaException("The picture's size is not supported");
        }
        ReadAhead();
        if (!_hasNext) throw MediaException("The video has no pictures");
    }

    // Shows the last frame that starts no later than the given time, and returns whether the
    // picture changed. With frames at 0, 0.04 and 0.08, a first call with 0.05 takes 0 and then
    // 0.04, and keeps 0.08 waiting in _next. After a seek the first frame is taken whatever its
    // time, so there is a picture to show.
    bool MoveTo(double seconds) {
        // Decoding on is cheaper than seeking for a short way.
        constexpr double SEEK_DISTANCE = 2;
        constexpr double ROUNDING = 1e-4;
        // A decoder only runs forward, so even a small step back needs a seek.
        const bool mustSeek = seconds < _time || seconds > _time + SEEK_DISTANCE;
        _time = seconds;
        if (mustSeek) {
            _reader.Seek(seconds);
            ReadAhead();
        }
        bool needsPicture = mustSeek || _pixels.empty();
        bool changed = false;
        while (_hasNext && (needsPicture || _reader.Seconds(_next->best_effort_timestamp) <= seconds + ROUNDING)) {
            std::swap(_shown, _next);
            ReadAhead();
            needsPicture = false;
            changed = true;
        }
        // Frames passed on the way are decoded but not converted, which saves work.
        if (changed) Convert();
        return changed;
    }

    // Empty until the first MoveTo. A later MoveTo overwrites the same buffer, so copy what must
    // last.
    std::span<const uint8_t> Pixels() const { return _pixels; }

private:
    void ReadAhead() { _hasNext = _reader.ReadFrame(*_next); }

    void Convert() {
        // The call either reuses the old scaler or frees it and makes another, so ownership is
        // given up first and the result taken back.
        _converter.reset(sws_getCachedContext(_converter.release(), _shown->width, _shown->height,
                                              static_cast<AVPixelFormat>(_shown->format), _width, _height,
                                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!_converter) throw MediaException("The picture's format is not supported");
        // The converter writes past the ends of rows, so it gets a padded frame of its own.
        Check(sws_scale_frame(_converter.get(), _rgba.get(), _shown.get()), "convert the picture");
        const auto rowBytes = static_cast<size_t>(_width) * 4;
        _pixels.resize(rowBytes * static_cast<size_t>(_height));
        for (int row = 0; row < _height; ++row) {
            // Rows in the frame may be padded, so they are copied one by one, and upside down: at
            // a height of 3, row 0 goes to row 2. The bottom row comes first.
            std::copy_n(_rgba->data[0] + row * _rgba->linesize[0], rowBytes,
                        _pixels.data() + static_cast<size_t>(_height - 1 - row) * rowBytes);
        }
    }

    StreamReader _reader;
    int _width;
    int _height;
    Owned<AVFrame> _shown{av_frame_alloc()};
    Owned<AVFrame> _next{av_frame_alloc()};
    Owned<AVFrame> _rgba{av_frame_alloc()};
    Owned<SwsContext> _converter;
    std::vector<uint8_t> _pixels;
    double _time = 0;
    bool _hasNext = false;
};

VideoDecoder::VideoDecoder(std::vector<uint8_t> file) : _file(std::move(file)) {
    const Demuxer demuxer(_file);
    _duration = demuxer.Duration();
    _audioTracks = ListTracks(demuxer, AVMEDIA_TYPE_AUDIO);
    _textTracks = ListTracks(demuxer, AVMEDIA_TYPE_SUBTITLE);
    const auto videos = demuxer.Streams(AVMEDIA_TYPE_VIDEO);
    if (videos.empty() && _audioTracks.empty()) throw MediaException("The file has neither pictures nor sound");
    // A file with sound alone is accepted: without a picture reader, MoveTo returns false and
    // Pixels is empty.
    if (videos.empty()) return;
    _width = videos.front()->codecpar->width;
    _height = videos.front()->codecpar->height;
    _pictures = std::make_unique<PictureReader>(_file, _width, _height);
}

// Defined here because PictureReader is a complete type only in this source, and destroying it
// needs that.
VideoDecoder::~VideoDecoder() = default;

// Opens a new reader and goes through the whole file on each call, so keep the result.
std::vector<SubtitleCue> VideoDecoder::ReadSubtitles(size_t track) const {
    return StreamReader(_file, AVMEDIA_TYPE_SUBTITLE, track).ReadCues();
}

bool VideoDecoder::MoveTo(double seconds) { return _pictures && _pictures->MoveTo(seconds); }

std::span<const uint8_t> VideoDecoder::Pixels() const {
    return _pictures ? _pictures->Pixels() : std::span<const uint8_t>();
}

} // namespace Engine
