#pragma once

#include <optional>
#include <string>

#include "content/assets/BundleAsset.h"

namespace Engine {
class SceneObject;
class Texture2D;
} // namespace Engine

namespace QudaPlatform {

struct PartInfo {
    std::string ItemId;
    std::string Name;
    std::string Item;
    std::string SuperDesign;
    std::string ElementLength;
    std::string ImprintetElementNumber;
    std::string IsFoil;

    DESCRIBE(PartInfo, ItemId, Name, Item, SuperDesign, ElementLength, ImprintetElementNumber, IsFoil)
};

/// One part design in one revision: its model, its maps and what is known about it.
class BrickGeometryAsset final : public BundleAsset {
public:
    static constexpr std::string_view PART_INFO_FILE = "partinfo.json";

    static inline bool OffsetDecorationSurfaces = true;
    static inline bool ScaleDownBricks = false;
    static inline bool IgnoreNormalMaps = false;

    /// A prototype to clone, without materials.
    Ref<SceneObject> FbxGeometry;
    std::optional<PartInfo> PartMetaData;
    Ref<Texture2D> ShellNormalMap;
    Ref<Texture2D> AlphaMap;
    /// The three objects are somebody else's, so unloading spares them.
    bool CustomGeometry = false;

    using BundleAsset::BundleAsset;
    /// Wraps a shape that a sticker sheet owns; invalid for null.
    explicit BrickGeometryAsset(SceneObject* fbxGeometry);

    void UnloadResources() override;
    std::string GetHumanifiedName() const override { return "Brick"; }
    /// The part's primitive XML; empty when it has none.
    const std::string& MetaXml();
    bool IsFoil() const;

    /// Lifts the decoration surfaces just clear of the shell.
    static void OffsetSurfaces(SceneObject* fbxGeometry);

private:
    bool ReadContent() override;
    void ReportCorrupted() const override;

    std::optional<std::string> _metaXml;
};

} // namespace QudaPlatform
