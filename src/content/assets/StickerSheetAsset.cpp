/*
 * Loads a sticker sheet from its bundle: pictures, die-cut shapes and an optional XML table of
 * angles. Pictures and shapes are both required, and lookups go by object name. The table reader
 * is a free function that needs no asset, and it builds its result locally, so an exception never
 * hands out a half-filled table.
 */
#include "content/assets/StickerSheetAsset.h"

#include "content/assets/AssetCache.h"
#include "content/assets/AssetSizeMonitor.h"
#include "engine/bundles/Bundle.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/xml/Xml.h"
#include "framework/logging/DivavEVELogCategories.h"

namespace QudaPlatform {

namespace {

constexpr auto LOG = DivavEVELogCategories::StickerSheetAsset;

std::string RequiredAttribute(const XmlElement& entry, std::string_view name) {
    const std::optional<std::string_view> value = entry.Attribute(name);
    if (!value) throw FormatException(Format("A sticker rotation has no '{0}'.", name));
    return std::string(*value);
}

} // namespace

StickerRotationTable ReadStickerRotations(std::string_view xml) {
    const XmlDocument document = XmlDocument::Parse(xml);
    // The root itself is tested, by local name, so a namespace on the document does not matter.
    const XmlElement root = document.Root().SelectFirst("self::*[local-name()='rotations']");
    if (!root) throw FormatException("The document is not a table of sticker rotations.");

    StickerRotationTable table;
    for (const XmlElement& entry : root.Children()) {
        // An element with no attributes is passed over, while one that has some but lacks sheet or
        // sticker throws.
        if (entry.Attributes().empty()) continue;
        const int angle = Numbers::Parse<int>(entry.InnerText());
        // An entry with sheet "A", sticker "3" and text 90 sets table["A"]["3"] to 90. A later
        // entry for the same pair replaces the earlier angle.
        table[RequiredAttribute(entry, "sheet")][RequiredAttribute(entry, "sticker")] = angle;
    }
    return table;
}

bool StickerSheetAsset::ReadContent() {
    const auto pictures = Bundle->LoadAllTextures();
    const auto shapes = Bundle->LoadAllObjects();
    // When both are missing, the message names only the images.
    if (pictures.empty() || shapes.empty())
        return Reject(LOG, Format("No {0} found in {1}. Notify pipeline team.",
                                  pictures.empty() ? "sticker images" : "diecut geometry", DescribeBundle()));

    if (const auto rotations = Bundle->LoadText(LOCAL_ROTATION_FILE))
        StickerRotations = ReadStickerRotations(*rotations);
    // The fields are set after the rotations are parsed, so a table that throws leaves the asset's
    // pictures and shapes as they were.
    StickerDecorations = pictures;
    StickerGeometry = shapes;
    for (const Ref<SceneObject>& shape : shapes) AssetSizeMonitor::RegisterGeometry(*shape);
    AssetProcessorRegistry::Register(this);
    return true;
}

void StickerSheetAsset::ReportCorrupted() const { RejectAsCorrupted(LOG); }

void StickerSheetAsset::UnloadResources() {
    DestroyContent(StickerDecorations);
    DestroyContent(StickerGeometry);
    MarkUnloaded();
}

Texture2D* StickerSheetAsset::GetStickerDeco(std::string_view id) const { return FindNamed(StickerDecorations, id); }

SceneObject* StickerSheetAsset::GetStickerGeometry(std::string_view id) const { return FindNamed(StickerGeometry, id); }

} // namespace QudaPlatform
