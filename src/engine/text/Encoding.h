#pragma once

#include "engine/text/Bytes.h"

#include <memory>

struct evp_md_ctx_st;
struct BrotliEncoderStateStruct;

namespace Engine {

/// Two upper-case hexadecimal digits a byte.
std::string ToHex(ByteView bytes);
std::string ToBase64(ByteView bytes);
/// Skips white space; throws `FormatException` for anything else that is not padded, standard base64.
Bytes FromBase64(std::string_view text);

Bytes CompressBrotli(ByteView bytes);
/// Throws `FormatException` when the data is damaged, cut short or unpacks to more than `maximumSize`.
Bytes DecompressBrotli(ByteView bytes, std::size_t maximumSize = std::size_t{256} << 20);

/// Brotli compression of data that is fed piece by piece, so that what it packs need never be in memory at once.
class BrotliPacker {
public:
    /// From 0, the fastest, to 11, the smallest.
    explicit BrotliPacker(int quality = 5);

    void Add(ByteView bytes);
    /// What all that was added packs to; nothing may be added afterwards.
    Bytes Finish();

private:
    void Run(int operation, ByteView bytes);

    std::unique_ptr<BrotliEncoderStateStruct, void (*)(BrotliEncoderStateStruct*)> _state;
    Bytes _packed;
};

/// For naming things only: it is not secure.
Bytes Md5(ByteView bytes);

/// A SHA-256 digest that is fed piece by piece.
class Sha256 {
public:
    Sha256();

    static Bytes Of(ByteView bytes);

    void Add(ByteView bytes);
    /// The digest of all that was added; nothing may be added afterwards.
    Bytes Finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> _context;
};

} // namespace Engine
