/*
 * Gives FFmpeg a file that lives in memory, and turns its error codes into exceptions. FFmpeg
 * calls Read, Write and Seek through the I/O context that Open builds, passing back the
 * MemoryFile's own address, so the object must not move while that context lives. The three
 * callbacks share one position.
 */
#include "engine/media/Codecs.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Engine::Codecs {

int Check(int result, std::string_view doing) {
    if (result >= 0) return result;
    std::array<char, AV_ERROR_MAX_STRING_SIZE> reason{};
    av_strerror(result, reason.data(), reason.size());
    throw MediaException(fmt::format("Could not {}: {}", doing, reason.data()));
}

MemoryFile::MemoryFile() { Open(true); }

MemoryFile::MemoryFile(std::span<const uint8_t> bytes) : _bytes(bytes) { Open(false); }

void MemoryFile::Open(bool forWriting) {
    constexpr int BUFFER_SIZE = 16 * 1024;
    // Failures are reported as exceptions, not on the process's error stream.
    av_log_set_level(AV_LOG_QUIET);
    auto* buffer = static_cast<uint8_t*>(av_malloc(BUFFER_SIZE));
    _io.reset(avio_alloc_context(buffer, BUFFER_SIZE, forWriting, this, &Read, forWriting ? &Write : nullptr, &Seek));
}

int MemoryFile::Read(void* file, uint8_t* buffer, int size) {
    auto& self = *static_cast<MemoryFile*>(file);
    // FFmpeg wants this code at the end, not a count of 0.
    if (self._position >= self._bytes.size()) return AVERROR_EOF;
    const size_t count = std::min(static_cast<size_t>(size), self._bytes.size() - self._position);
    std::copy_n(self._bytes.data() + self._position, count, buffer);
    self._position += count;
    return static_cast<int>(count);
}

int MemoryFile::Write(void* file, uint8_t* buffer, int size) {
    auto& self = *static_cast<MemoryFile*>(file);
    const size_t end = self._position + static_cast<size_t>(size);
    self._written.resize(std::max(self._written.size(), end));
    std::copy_n(buffer, size, self._written.data() + self._position);
    // The resize may have moved the storage, so the view that Read and Seek use is taken anew.
    self._bytes = self._written;
    self._position = end;
    return size;
}

int64_t MemoryFile::Seek(void* file, int64_t offset, int whence) {
    auto& self = *static_cast<MemoryFile*>(file);
    const auto size = static_cast<int64_t>(self._bytes.size());
    // FFmpeg is only asking for the size here, so the position stays.
    if (whence & AVSEEK_SIZE) return size;
    whence &= ~AVSEEK_FORCE;
    const int64_t origin = whence == SEEK_END ? size : whence == SEEK_CUR ? static_cast<int64_t>(self._position) : 0;
    // Keeps the position between 0 and the size, so a write never leaves a gap. In 100 bytes at
    // position 40, SEEK_CUR takes offsets from -40 to 60.
    if (offset < -origin || offset > size - origin) return AVERROR(EINVAL);
    self._position = static_cast<size_t>(origin + offset);
    return origin + offset;
}

} // namespace Engine::Codecs
