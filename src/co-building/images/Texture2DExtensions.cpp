/*
 * Decodes a picture file into a texture and compresses it when its size allows.
 */
#include "co-building/images/Texture2DExtensions.h"

#include "cache/DataDiskCache.h"
#include "engine/storage/Files.h"

namespace QudaPlatform::CoBuilding::Texture2DExtensions {

Ref<Texture2D> LoadFromPath(const std::filesystem::path& persistentPath, bool) {
    const Bytes bytes = Files::ReadBytes(persistentPath);
    auto texture = Make<Texture2D>(2, 2);
    // The decoder gives the texture the picture's size.
    texture->LoadImage(bytes);
    // The sides can be checked only after decoding, since the texture starts as 2 by 2; 510 by 256
    // is left uncompressed.
    if (texture->Width() % 4 == 0 && texture->Height() % 4 == 0 && IsFitForCompression(*texture)) texture->Compress();
    texture->Apply();
    return texture;
}

} // namespace QudaPlatform::CoBuilding::Texture2DExtensions
