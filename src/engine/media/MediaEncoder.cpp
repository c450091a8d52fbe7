/*
 * Encodes sound and painted pictures into WAV, MP3 and MP4 files with FFmpeg. Tracks are added and
 * labelled first, then come the header, the packets and the trailer, after which the bytes are
 * taken out. Samples and pictures go through an encoder, while subtitles are packed by hand; both
 * meet in the muxer, which converts their times to the stream's. Tracks are written one after
 * another, each from start to end. An encoder must be flushed after its last frame, or what it
 * still holds is lost.
 */
#include "engine/media/MediaEncoder.h"

#include "engine/media/Codecs.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

using namespace Codecs;

constexpr AVRational MILLISECONDS{1, 1000};

/// A stream of the file being written, with its encoder.
struct OutputTrack {
    // Owned by the container, so it is valid only while the `Muxer` that made it lives; the
    // encoder belongs to the track.
    AVStream* Stream = nullptr;
    Owned<AVCodecContext> Encoder;
};

/// Writes one container; all streams are added before `Begin`.
class Muxer {
public:
    explicit Muxer(const char* format) {
        Check(avformat_alloc_output_context2(&_context, nullptr, format, nullptr), "create the container");
        _context->pb = _file.Io();
        // Keeps data that varies between runs out of the file. The single thread and the codec
        // flag in `AddTrack` do the same for the encoded data.
        _context->flags |= AVFMT_FLAG_BITEXACT;
    }

    Muxer(const Muxer&) = delete;
    Muxer& operator=(const Muxer&) = delete;
    ~Muxer() { avformat_free_context(_context); }

    OutputTrack AddTrack(AVCodecID codecId, const std::function<void(AVCodecContext&)>& configure) {
        const AVCodec* codec = avcodec_find_encoder(codecId);
        if (!codec) throw MediaException(std::string("There is no encoder for ") + avcodec_get_name(codecId));
        OutputTrack track{avformat_new_stream(_context, nullptr), Owned<AVCodecContext>(avcodec_alloc_context3(codec))};
        track.Encoder->thread_count = 1;
        track.Encoder->flags |= AV_CODEC_FLAG_BITEXACT;
        if (_context->oformat->flags & AVFMT_GLOBALHEADER) track.Encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The settings must be in place before the encoder opens, and the stream is described only
        // afterwards, since opening fills in values such as the codec's setup data.
        configure(*track.Encoder);
        Check(avcodec_open2(track.Encoder.get(), codec, nullptr), "open the encoder");
        Check(avcodec_parameters_from_context(track.Stream->codecpar, track.Encoder.get()), "describe the stream");
        track.Stream->time_base = track.Encoder->time_base;
        return track;
    }

    /// Timed text is simple enough to need no encoder.
    AVStream* AddTextStream() {
        AVStream* stream = avformat_new_stream(_context, nullptr);
        stream->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
        stream->codecpar->codec_id = AV_CODEC_ID_MOV_TEXT;
        stream->time_base = MILLISECONDS;
        return stream;
    }

    void Begin() { Check(avformat_write_header(_context, nullptr), "write the header"); }

    /// A null frame flushes the encoder.
    void Encode(const OutputTrack& track, const AVFrame* frame) {
        // One frame can yield no packet or several, as an encoder may hold frames back, so each
        // send is followed by taking out whatever is ready.
        Check(avcodec_send_frame(track.Encoder.get(), frame), "encode");
        const Owned<AVPacket> packet(av_packet_alloc());
        while (avcodec_receive_packet(track.Encoder.get(), packet.get()) == 0) {
            // The encoder's time unit is one picture, so each packet lasts one unit.
            if (track.Encoder->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
            Write(*track.Stream, *packet, track.Encoder->time_base);
        }
    }

    // Writing the header may change a stream's time unit, so times are converted here and not
    // earlier. Were the stream to count in 1/15360 s, picture 3 of a 15-per-second video would go
    // from 3 to 3 * 1024 = 3072.
    void Write(const AVStream& stream, AVPacket& packet, AVRational timeBase) {
        av_packet_rescale_ts(&packet, timeBase, stream.time_base);
        packet.stream_index = stream.index;
        Check(av_interleaved_write_frame(_context, &packet), "write a packet");
    }

    std::vector<uint8_t> Finish() {
        Check(av_write_trailer(_context), "finish the file");
        return _file.TakeWritten();
    }

private:
    MemoryFile _file;
    AVFormatContext* _context = nullptr;
};

// Must run before `Begin`, as the header carries these tags. Empty ones are left out.
void Label(AVStream& stream, const MediaTrack& track) {
    if (!track.Language.empty()) av_dict_set(&stream.metadata, "language", track.Language.c_str(), 0);
    if (!track.Name.empty()) av_dict_set(&stream.metadata, "handler_name", track.Name.c_str(), 0);
}

OutputTrack AddSoundTrack(Muxer& muxer, AVCodecID codec, const SoundSamples& sound) {
    return muxer.AddTrack(codec, [&](AVCodecContext& encoder) {
        encoder.sample_fmt = codec == AV_CODEC_ID_PCM_S16LE ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
        encoder.sample_rate = sound.SampleRate;
        // One unit is one sample per channel, so a frame's time is just the index of its first
        // sample.
        encoder.time_base = {1, sound.SampleRate};
        encoder.bit_rate = 64'000 * sound.Channels;
        av_channel_layout_default(&encoder.ch_layout, sound.Channels);
        if (codec == AV_CODEC_ID_AAC) av_opt_set(encoder.priv_data, "aac_coder", "fast", 0);
    });
}

void FillSoundFrame(AVFrame& frame, std::span<const float> samples) {
    const auto channels = static_cast<size_t>(frame.ch_layout.nb_channels);
    for (size_t index = 0; index < samples.size(); ++index) {
        const float sample = std::clamp(samples[index], -1.0f, 1.0f);
        if (frame.format == AV_SAMPLE_FMT_S16) {
            reinterpret_cast<int16_t*>(frame.data[0])[index] = static_cast<int16_t>(std::lrint(sample * INT16_MAX));
        } else {
            reinterpret_cast<float*>(frame.extended_data[index % channels])[index / channels] = sample;
        }
    }
}

void WriteSound(Muxer& muxer, const OutputTrack& track, const SoundSamples& sound) {
    const auto channels = static_cast<size_t>(sound.Channels);
    // AAC and MP3 take a fixed number of samples per frame, and only the last frame may be
    // shorter; PCM reports 0 and takes any size. 10000 samples of PCM become blocks of 4096, 4096
    // and 1808, stamped 0, 4096 and 8192.
    const size_t blockSize = track.Encoder->frame_size > 0 ? static_cast<size_t>(track.Encoder->frame_size) : 4096;
    for (size_t start = 0; start < sound.FrameCount(); start += blockSize) {
        const size_t count = std::min(blockSize, sound.FrameCount() - start);
        const Owned<AVFrame> frame(av_frame_alloc());
        frame->format = track.Encoder->sample_fmt;
        frame->nb_samples = static_cast<int>(count);
        frame->pts = static_cast<int64_t>(start);
        av_channel_layout_default(&frame->ch_layout, sound.Channels);
        Check(av_frame_get_buffer(frame.get(), 0), "allocate samples");
        FillSoundFrame(*frame, std::span(sound.Samples).subspan(start * channels, count * channels));
        muxer.Encode(track, frame.get());
    }
    muxer.Encode(track, nullptr);
}

std::vector<uint8_t> EncodeSound(const char* format, AVCodecID codec, const SoundSamples& sound) {
    Muxer muxer(format);
    const auto track = AddSoundTrack(muxer, codec, sound);
    muxer.Begin();
    WriteSound(muxer, track, sound);
    return muxer.Finish();
}

void WritePictures(Muxer& muxer, const OutputTrack& track, const VideoDescription& video) {
    const Owned<SwsContext> converter(sws_getContext(video.Width, video.Height, AV_PIX_FMT_RGBA, video.Width,
                                                     video.Height, AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_BITEXACT,
                                                     nullptr, nullptr, nullptr));
    const auto rowBytes = static_cast<size_t>(video.Width) * 4;
    const size_t pictureBytes = rowBytes * static_cast<size_t>(video.Height);
    std::vector<uint8_t> pixels(pictureBytes + AV_INPUT_BUFFER_PADDING_SIZE);
    // Painted rows run from bottom to top but video starts at the top, so the scaler begins at the
    // last row in memory and steps backwards. At 320 x 180 a row is 1280 bytes and a picture
    // 230400, so reading starts at byte 229120 with a step of -1280.
    const uint8_t* const topRow[4] = {pixels.data() + pictureBytes - rowBytes};
    const int downwards[4] = {-static_cast<int>(rowBytes)};
    for (int index = 0; index < video.FrameCount; ++index) {
        video.Paint(index, std::span(pixels).first(pictureBytes));
        const Owned<AVFrame> frame(av_frame_alloc());
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = video.Width;
        frame->height = video.Height;
        frame->pts = index;
        Check(av_frame_get_buffer(frame.get(), 0), "allocate a picture");
        sws_scale(converter.get(), topRow, downwards, 0, video.Height, frame->data, frame->linesize);
        muxer.Encode(track, frame.get());
    }
    muxer.Encode(track, nullptr);
}

/// A timed-text sample is the text after its 16-bit big-endian length.
void WriteCues(Muxer& muxer, const AVStream& stream, const std::vector<SubtitleCue>& cues) {
    for (const auto& cue : cues) {
        const Owned<AVPacket> packet(av_packet_alloc());
        Check(av_new_packet(packet.get(), static_cast<int>(cue.Text.size()) + 2), "allocate a subtitle");
        // A text of 300 bytes gives the length bytes 1 and 44, in a packet of 302.
        packet->data[0] = static_cast<uint8_t>(cue.Text.size() >> 8);
        packet->data[1] = static_cast<uint8_t>(cue.Text.size());
        std::ranges::copy(cue.Text, packet->data + 2);
        packet->pts = std::llround(cue.Start * 1000);
        packet->dts = packet->pts;
        // Both ends are rounded before the subtraction, so a cue that ends where the next begins
        // leaves no gap or overlap. From 1.5 s to 4 s gives the time 1500 and the duration 2500.
        packet->duration = std::llround(cue.End * 1000) - packet->pts;
        muxer.Write(stream, *packet, MILLISECONDS);
    }
}

} // namespace

std::vector<uint8_t> MediaEncoder::EncodeWav(const SoundSamples& sound) {
    return EncodeSound("wav", AV_CODEC_ID_PCM_S16LE, sound);
}

std::vector<uint8_t> MediaEncoder::EncodeMp3(const SoundSamples& sound) {
    return EncodeSound("mp3", AV_CODEC_ID_MP3, sound);
}

std::vector<uint8_t> MediaEncoder::EncodeMp4(const VideoDescription& video) {
    Muxer muxer("mp4");
    const auto pictures = muxer.AddTrack(AV_CODEC_ID_H264, [&](AVCodecContext& encoder) {
        encoder.width = video.Width;
        encoder.height = video.Height;
        encoder.pix_fmt = AV_PIX_FMT_YUV420P;
        encoder.time_base = {1, video.FramesPerSecond};
        // Key frames are at most one second of pictures apart, which bounds what a seek has to
        // decode.
        encoder.gop_size = video.FramesPerSecond;
        av_opt_set(encoder.priv_data, "preset", "ultrafast", 0);
    });
    // Entry n stays paired with `video.AudioTracks[n]`, as the texts below do with
    // `SubtitleTracks`; the writing loops rely on the shared index.
    std::vector<OutputTrack> sounds;
    for (const auto& audio : video.AudioTracks) {
        sounds.push_back(AddSoundTrack(muxer, AV_CODEC_ID_AAC, audio.Sound));
        Label(*sounds.back().Stream, audio.Track);
    }
    std::vector<AVStream*> texts;
    for (const auto& subtitles : video.SubtitleTracks) {
        texts.push_back(muxer.AddTextStream());
        Label(*texts.back(), subtitles.Track);
    }

    muxer.Begin();
    WritePictures(muxer, pictures, video);
    for (size_t index = 0; index < sounds.size(); ++index) {
        WriteSound(muxer, sounds[index], video.AudioTracks[index].Sound);
    }
    for (size_t index = 0; index < texts.size(); ++index) {
        WriteCues(muxer, *texts[index], video.SubtitleTracks[index].Cues);
    }
    return muxer.Finish();
}

} // namespace Engine
