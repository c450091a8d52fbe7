/*
 * Converts PNG and JPEG bytes to RGBA bitmaps stored from the bottom row up, and back again.
 * Decode picks a library by the file's signature and answers failure with nothing, while the
 * encoders check the bitmap first and throw. PNG rows are flipped by a negative stride, JPEG rows
 * one at a time through FileRow. A JPEG error jumps back to the setjmp in ReadJpeg or WriteJpeg,
 * which return false to a caller that created the codec and destroys it on success and failure
 * alike.
 */
#include "engine/graphics/ImageCodec.h"

#include "engine/core/Exception.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace Engine::ImageCodec {
namespace {

// The product, 67,108,864, still fits an int, so it does not overflow before it is widened. At
// four bytes a pixel this caps a bitmap at 256 MiB.
constexpr uint64_t MAX_PIXELS = 8192 * 8192;
constexpr int CHANNELS = 4;

// The sizes come in as 64-bit numbers so that the product of two 32-bit ones cannot wrap past the
// limit. The limit is on the area, not the sides: 65536 x 1024 just passes.
bool Allocate(Bitmap& bitmap, uint64_t width, uint64_t height) {
    if (width == 0 || height == 0 || width * height > MAX_PIXELS) return false;
    bitmap = {static_cast<int>(width), static_cast<int>(height), std::vector<Color32>(width * height)};
    return true;
}

/// Files start with the top row.
JSAMPROW FileRow(const Bitmap& bitmap, size_t row) {
    // In a bitmap three rows high, file row 0 is bitmap row 2 and file row 2 is bitmap row 0. The
    // cast is there because the library has one row type for reading and writing; the compressor
    // only reads through it.
    return const_cast<JSAMPROW>(&bitmap.Pixels[(bitmap.Height - 1 - row) * bitmap.Width].r);
}

bool DecodePng(std::span<const uint8_t> bytes, Bitmap& bitmap) {
    png_image image{.version = PNG_IMAGE_VERSION};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // Asking for this format makes libpng convert palettes, greys and 16-bit channels, so one
    // buffer layout fits them all.
    image.format = PNG_FORMAT_RGBA;
    // Allocate has to come first, since it sets the width and the buffer that the next call uses.
    // The negative stride makes libpng put the top row last, though the pointer is still to the
    // start of the buffer.
    const bool decoded =
        Allocate(bitmap, image.width, image.height) &&
        png_image_finish_read(&image, nullptr, bitmap.Pixels.data(), -bitmap.Width * CHANNELS, nullptr);
    // Needed when Allocate refuses the size, because the reading that was begun is then never
    // finished.
    png_image_free(&image);
    return decoded;
}

/// The JPEG library reports errors by never returning; a warning means that it made up missing pixels.
struct JpegErrors : jpeg_error_mgr {
    std::jmp_buf Escape;

    JpegErrors() {
        // Fills in all the handlers, so it must run before the two below are replaced.
        jpeg_std_error(this);
        // The standard handler ends the process; this one returns to the last setjmp on the same
        // object.
        error_exit = [](j_common_ptr codec) { std::longjmp(static_cast<JpegErrors*>(codec->err)->Escape, 1); };
        // Other warnings and trace messages are dropped here. A file that ends too soon becomes an
        // error, so a picture with an invented lower part is not passed off as decoded.
        emit_message = [](j_common_ptr codec, int) {
            if (codec->err->msg_code == JWRN_JPEG_EOF) codec->err->error_exit(codec);
        };
    }
};

bool ReadJpeg(jpeg_decompress_struct& decoder, JpegErrors& errors, std::span<const uint8_t> bytes, Bitmap& bitmap) {
    // Gives 0 when first called and 1 when an error jumps back. This function must still be
    // running at that moment, so the calls that read the file stay in here, and the objects with
    // destructors stay with the caller, where the jump cannot skip them.
    if (setjmp(errors.Escape)) return false;
    jpeg_mem_src(&decoder, bytes.data(), bytes.size());
    jpeg_read_header(&decoder, TRUE);
    if (!Allocate(bitmap, decoder.image_width, decoder.image_height)) return false;
    // Must stand between reading the header, which chooses a default, and starting. The library
    // fills the alpha that a JPEG lacks with 255.
    decoder.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&decoder);
    // Reading a row advances output_scanline, which ends the loop.
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = FileRow(bitmap, decoder.output_scanline);
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    return true;
}

bool DecodeJpeg(std::span<const uint8_t> bytes, Bitmap& bitmap) {
    JpegErrors errors;
    jpeg_decompress_struct decoder{.err = &errors};
    jpeg_create_decompress(&decoder);
    const bool decoded = ReadJpeg(decoder, errors, bytes, bitmap);
    jpeg_destroy_decompress(&decoder);
    return decoded;
}

bool WriteJpeg(jpeg_compress_struct& encoder, JpegErrors& errors, const Bitmap& bitmap, int quality) {
    if (setjmp(errors.Escape)) return false;
    encoder.image_width = bitmap.Width;
    encoder.image_height = bitmap.Height;
    encoder.input_components = CHANNELS;
    encoder.in_color_space = JCS_EXT_RGBA;
    // Depends on the input colour space set above, and resets the quality, so it goes before
    // jpeg_set_quality.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW row = FileRow(bitmap, encoder.next_scanline);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    // Writes out what is still buffered and only then stores the final buffer and size in the
    // caller's variables.
    jpeg_finish_compress(&encoder);
    return true;
}

void RequirePixels(const Bitmap& bitmap) {
    // The encoders read through a bare pointer, so a short pixel list would be read past its end.
    // Widening to size_t keeps the product from overflowing an int.
    if (bitmap.Width <= 0 || bitmap.Height <= 0 || bitmap.Pixels.size() != size_t(bitmap.Width) * bitmap.Height)
        throw ArgumentException("The bitmap is empty, or its pixels do not match its size");
}

} // namespace

std::optional<Bitmap> Decode(std::span<const uint8_t> bytes) {
    Bitmap bitmap;
    // The PNG signature is eight bytes long, and no JPEG is as short as that.
    if (bytes.size() < 8) return std::nullopt;
    const bool isPng = png_sig_cmp(bytes.data(), 0, 8) == 0;
    // Whatever lacks the PNG signature is tried as a JPEG, whose reader rejects foreign bytes.
    if (isPng ? DecodePng(bytes, bitmap) : DecodeJpeg(bytes, bitmap)) return bitmap;
    return std::nullopt;
}

std::vector<uint8_t> EncodePng(const Bitmap& bitmap) {
    RequirePixels(bitmap);
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(bitmap.Width),
                    .height = static_cast<png_uint_32>(bitmap.Height),
                    .format = PNG_FORMAT_RGBA,
                    .flags = PNG_IMAGE_FLAG_FAST};
    // An upper bound for the file, so one write is enough. The call takes size as the room
    // available and leaves the bytes used in it, to which the vector is then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bitmap.Pixels.data(), -bitmap.Width * CHANNELS,
                                   nullptr))
        throw InvalidOperationException(image.message);
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality) {
    RequirePixels(bitmap);
    JpegErrors errors;
    jpeg_compress_struct encoder{.err = &errors};
    jpeg_create_compress(&encoder);
    // Given a null buffer, the library allocates one with malloc, which is why it is released with
    // free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &buffer, &size);
    const bool encoded = WriteJpeg(encoder, errors, bitmap, quality);
    jpeg_destroy_compress(&encoder);
    // After a failure the size means nothing, so no bytes are copied. The buffer is freed before
    // the throw below.
    std::vector<uint8_t> bytes(buffer, buffer + (encoded ? size : 0));
    std::free(buffer);
    if (!encoded) throw InvalidOperationException("The bitmap cannot be written as a JPEG");
    return bytes;
}

} // namespace Engine::ImageCodec
