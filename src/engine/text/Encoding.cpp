/*
 * Turns bytes into hexadecimal, base64, Brotli and digests, and reads base64 and Brotli back. The
 * one-shot functions keep nothing between calls, while the Brotli packer and the SHA-256 digest
 * hold a library context that takes pieces in order until one final call. Text or packed data that
 * cannot be read throws `FormatException`; an encoder or SHA-256 context that fails to start
 * throws `InvalidOperationException`.
 */
#include "engine/text/Encoding.h"

#include "engine/core/Exception.h"
#include "engine/text/Strings.h"

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace Engine {

std::string ToHex(ByteView bytes) { return fmt::format("{:02X}", fmt::join(bytes, "")); }

std::string ToBase64(ByteView bytes) {
    // Each started group of three bytes takes four letters, and `EVP_EncodeBlock` ends them with a
    // zero byte, hence the one extra. It returns the length without that byte, so the resize drops
    // it: 4 bytes reserve 9 and keep 8.
    Bytes text((bytes.size() + 2) / 3 * 4 + 1);
    text.resize(EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size())));
    return std::string(AsText(text));
}

Bytes FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits,
                  [](char character) { return Strings::WHITE_SPACE.find(character) != std::string_view::npos; });
    const std::size_t firstPadding = std::min(digits.find('='), digits.size());
    const std::size_t padding = digits.size() - firstPadding;
    // Padding may only close the text: "AB=C" has four letters but is refused for the letter after
    // the first "=".
    const bool wellPadded =
        digits.size() % 4 == 0 && padding <= 2 && digits.find_first_not_of('=', firstPadding) == std::string::npos;

    Bytes bytes(digits.size() / 4 * 3);
    // `EVP_DecodeBlock` counts padding as zero bytes, so a good text fills three bytes for every
    // four letters and the padding is cut off afterwards: "QQ==" decodes to 3 bytes, of which 1
    // stays.
    const int size =
        wellPadded ? EVP_DecodeBlock(bytes.data(), AsBytes(digits).data(), static_cast<int>(digits.size())) : -1;
    if (size != std::ssize(bytes)) throw FormatException("The text is not valid base64.");
    bytes.resize(bytes.size() - padding);
    return bytes;
}

Bytes CompressBrotli(ByteView bytes) {
    constexpr int QUALITY = 5;
    // `size` goes in as the room in `packed` and comes out as the bytes used.
    std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
    Bytes packed(size);
    if (!BrotliEncoderCompress(QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(), &size,
                               packed.data())) {
        throw InvalidOperationException("Brotli compression failed.");
    }
    packed.resize(size);
    return packed;
}

Bytes DecompressBrotli(ByteView bytes, std::size_t maximumSize) {
    const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    const std::uint8_t* input = bytes.data();
    std::size_t inputLeft = bytes.size();
    Bytes unpacked;
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        // With no room offered, the decoder keeps its output in its own buffer, and
        // `BrotliDecoderTakeOutput` lends it out piece by piece.
        std::size_t room = 0;
        result = BrotliDecoderDecompressStream(decoder.get(), &inputLeft, &input, &room, nullptr, nullptr);
        while (BrotliDecoderHasMoreOutput(decoder.get())) {
            std::size_t size = 0;
            const std::uint8_t* output = BrotliDecoderTakeOutput(decoder.get(), &size);
            // Checked before the copy, so `unpacked` never grows past the limit; exactly
            // `maximumSize` bytes still pass.
            if (unpacked.size() + size > maximumSize) throw FormatException("The Brotli data unpacks to too much.");
            unpacked.insert(unpacked.end(), output, output + size);
        }
    }
    // Input that runs out early ends the loop asking for more, and damaged input ends it with an
    // error; both land here.
    if (result != BROTLI_DECODER_RESULT_SUCCESS) throw FormatException("The data is not a complete Brotli stream.");
    return unpacked;
}

BrotliPacker::BrotliPacker(int quality)
    : _state(BrotliEncoderCreateInstance(nullptr, nullptr, nullptr), BrotliEncoderDestroyInstance) {
    if (!_state || !BrotliEncoderSetParameter(_state.get(), BROTLI_PARAM_QUALITY, static_cast<std::uint32_t>(quality)))
        throw InvalidOperationException("Brotli compression cannot start.");
}

void BrotliPacker::Add(ByteView bytes) { Run(BROTLI_OPERATION_PROCESS, bytes); }

Bytes BrotliPacker::Finish() {
    Run(BROTLI_OPERATION_FINISH, {});
    return std::move(_packed);
}

void BrotliPacker::Run(int operation, ByteView bytes) {
    const std::uint8_t* input = bytes.data();
    std::size_t inputLeft = bytes.size();
    // Finishing brings no input, so `inputLeft` is 0 from the start and only the encoder can tell
    // when its last bytes are out.
    const auto isDone = [&] {
        return operation == BROTLI_OPERATION_FINISH ? BrotliEncoderIsFinished(_state.get()) : inputLeft == 0;
    };
    while (!isDone() || BrotliEncoderHasMoreOutput(_state.get())) {
        std::size_t room = 0;
        if (!BrotliEncoderCompressStream(_state.get(), static_cast<BrotliEncoderOperation>(operation), &inputLeft,
                                         &input, &room, nullptr, nullptr))
            throw InvalidOperationException("Brotli compression failed.");
        std::size_t size = 0;
        const std::uint8_t* output = BrotliEncoderTakeOutput(_state.get(), &size);
        _packed.insert(_packed.end(), output, output + size);
    }
}

Bytes Md5(ByteView bytes) {
    Bytes digest(EVP_MD_size(EVP_md5()));
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr);
    return digest;
}

Sha256::Sha256() : _context(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!_context || !EVP_DigestInit_ex(_context.get(), EVP_sha256(), nullptr)) {
        throw InvalidOperationException("SHA-256 is not available.");
    }
}

// Uses a context of its own, so it disturbs no digest that is still being fed.
Bytes Sha256::Of(ByteView bytes) {
    Sha256 digest;
    digest.Add(bytes);
    return digest.Finish();
}

void Sha256::Add(ByteView bytes) { EVP_DigestUpdate(_context.get(), bytes.data(), bytes.size()); }

Bytes Sha256::Finish() {
    Bytes digest(SHA256_DIGEST_LENGTH);
    EVP_DigestFinal_ex(_context.get(), digest.data(), nullptr);
    return digest;
}

} // namespace Engine
