#pragma once

// What the encoder and the decoder share of FFmpeg. Only this folder's sources include it.

#include "engine/media/Media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <span>
#include <string_view>

namespace Engine::Codecs {

struct Release {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

template <class T>
using Owned = std::unique_ptr<T, Release>;

/// Passes a result on, or throws MediaException when it is an error code.
int Check(int result, std::string_view doing);

/// A seekable file in memory.
class MemoryFile {
public:
    /// For writing.
    MemoryFile();
    /// For reading; the bytes must outlive the file.
    explicit MemoryFile(std::span<const uint8_t> bytes);
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    AVIOContext* Io() const { return _io.get(); }
    std::vector<uint8_t> TakeWritten() { return std::move(_written); }

private:
    void Open(bool forWriting);
    static int Read(void* file, uint8_t* buffer, int size);
    static int Write(void* file, uint8_t* buffer, int size);
    static int64_t Seek(void* file, int64_t offset, int whence);

    std::vector<uint8_t> _written;
    std::span<const uint8_t> _bytes;
    size_t _position = 0;
    Owned<AVIOContext> _io;
};

} // namespace Engine::Codecs
