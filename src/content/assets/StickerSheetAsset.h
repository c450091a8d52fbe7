#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/assets/BundleAsset.h"

namespace Engine {
class SceneObject;
class Texture2D;
} // namespace Engine

namespace QudaPlatform {

/// Angles by sheet id, then by sticker number.
using StickerRotationTable = OrderedMap<std::string, OrderedMap<std::string, int>>;

/// Reads a "rotations" document. Throws `XmlException` or `FormatException`.
StickerRotationTable ReadStickerRotations(std::string_view xml);

/// The shapes, pictures and rotations of one sheet of stickers.
class StickerSheetAsset final : public BundleAsset {
public:
    static constexpr std::string_view LOCAL_ROTATION_FILE = "rotations.xml";

    std::vector<Ref<Texture2D>> StickerDecorations;
    std::vector<Ref<SceneObject>> StickerGeometry;
    StickerRotationTable StickerRotations;

    using BundleAsset::BundleAsset;

    void UnloadResources() override;
    std::string GetHumanifiedName() const override { return "Sticker Sheet"; }
    /// Both give null when nothing has that name.
    Texture2D* GetStickerDeco(std::string_view id) const;
    SceneObject* GetStickerGeometry(std::string_view id) const;

private:
    bool ReadContent() override;
    void ReportCorrupted() const override;
};

} // namespace QudaPlatform
