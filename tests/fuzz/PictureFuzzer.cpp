// A picture from outside (a card, a cover, a survey card, a texture), decoded as the texture assets decode it, and
// written again as the image service writes its pictures.

#include "engine/graphics/ImageCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Engine::Bitmap> picture = Engine::ImageCodec::Decode({data, size});
    if (!picture) return 0;
    if (picture->Pixels.size() != static_cast<std::size_t>(picture->Width) * picture->Height) std::abort();
    // The encoder takes what the decoder gives; a picture too large to write quickly is passed over.
    if (picture->Pixels.size() <= 64 * 64) Engine::ImageCodec::Decode(Engine::ImageCodec::EncodePng(*picture));
    return 0;
}
