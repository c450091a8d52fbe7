#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"

namespace Tavo::MekLib {
class Part;
struct DecorationDescription;
struct StickerDescription;
struct SurfaceDescription;
} // namespace Tavo::MekLib

namespace QudaPlatform {

/// One surface of a part as outside tools read it: the shader's name and the colour.
struct SurfaceJsonStructure {
    SurfaceJsonStructure() = default;
    explicit SurfaceJsonStructure(const Tavo::MekLib::SurfaceDescription& surface);

    std::optional<std::string> ShaderId;
    int ColorId = 0;
    DESCRIBE(SurfaceJsonStructure, ShaderId, ColorId)
};

struct DecorationJsonStructure {
    DecorationJsonStructure() = default;
    explicit DecorationJsonStructure(const Tavo::MekLib::DecorationDescription& decoration);

    std::optional<std::string> Name;
    std::optional<std::string> SurfaceName;
    std::optional<std::string> ImageId;
    DESCRIBE(DecorationJsonStructure, Name, SurfaceName, ImageId)
};

/// Where a sticker comes from; `Decoration` is the surface that it covers, which outside tools rely on.
struct StickerJsonStructure {
    StickerJsonStructure() = default;
    explicit StickerJsonStructure(const Tavo::MekLib::StickerDescription& sticker);

    std::optional<std::string> PartStuckTo;
    std::optional<std::string> Decoration;
    std::int64_t StickerSheet = 0;
    DESCRIBE(StickerJsonStructure, PartStuckTo, Decoration, StickerSheet)
};

struct PartJsonStructure {
    PartJsonStructure() = default;
    explicit PartJsonStructure(const Tavo::MekLib::Part& part);

    std::optional<std::string> Id;
    std::optional<std::string> PartType;
    std::int64_t ShapeId = 0;
    StickerJsonStructure StickerDescription;
    std::vector<SurfaceJsonStructure> Surfaces;
    std::vector<DecorationJsonStructure> Decorations;
    std::int64_t DesignId = 0;
    DESCRIBE(PartJsonStructure, Id, PartType, ShapeId, StickerDescription, Surfaces, Decorations, DesignId)
};

struct BrickJsonStructure {
    std::optional<std::string> Id;
    std::vector<PartJsonStructure> Parts;

    /// The colour of the first part's first surface; -1 without one.
    int GetMaterialId() const;
    DESCRIBE(BrickJsonStructure, Id, Parts)
};

/// The record of one exported step, which tools outside the library turn into text and audio. `BagNumber` is the
/// bag plus one, and `Sku` is never written: those tools read the files so.
struct StepJsonStructure {
    std::optional<std::string> Sku;
    int ChronologicalIndex = 0;
    int AbsoluteIndex = 0;
    bool IsAssemblyStep = false;
    std::optional<std::string> ScreenshotFilePath;
    std::optional<std::string> EopScreenshotFilePath;
    std::optional<std::string> GeneratedTextFilePath;
    std::optional<std::string> GeneratedAudioFilePath;
    std::optional<std::string> StepJsonFilePath;
    std::optional<std::string> StepName;
    std::optional<std::string> BagNumber;
    std::vector<BrickJsonStructure> Bricks;
    std::optional<std::string> StepId;
    std::optional<std::string> ParentName;
    std::vector<std::string> ChildSubBuilds;
    std::optional<std::string> ParentId;
    std::optional<std::string> ParentBuildingInstructionName;
    std::optional<std::string> ParentBuildingInstructionId;

    /// Writes the record, indented, with absent texts left out; what goes wrong is printed. True once written.
    bool SaveJson(const std::filesystem::path& filePath, bool overwrite);
    /// Every step record of a folder, and of its subfolders when `recursive`.
    static std::vector<StepJsonStructure> LoadAllStepsFromFolder(const std::filesystem::path& folderPath,
                                                                 bool recursive);
    /// A fresh copy of this record's file under the project folder.
    StepJsonStructure Clone(const std::filesystem::path& projectFolder) const;

    DESCRIBE(StepJsonStructure, Sku, ChronologicalIndex, AbsoluteIndex, IsAssemblyStep, ScreenshotFilePath,
             EopScreenshotFilePath, GeneratedTextFilePath, GeneratedAudioFilePath, StepJsonFilePath, StepName,
             BagNumber, Bricks, StepId, ParentName, ChildSubBuilds, ParentId, ParentBuildingInstructionName,
             ParentBuildingInstructionId)
};

/// A rectangle of the parts panel sprite file, its origin at the top edge.
struct SpriteRectJsonStructure {
    float X = 0;
    float Y = 0;
    float W = 0;
    float H = 0;
    DESCRIBE(SpriteRectJsonStructure, (X, Key("x")), (Y, Key("y")), (W, Key("w")), (H, Key("h")))
};

/// One entry of a parts panel picture.
struct SpriteJsonStructure {
    SpriteRectJsonStructure UvRect;
    SpriteRectJsonStructure ScreenRect;
    int Count = 0;
    std::string GroupType;
    std::vector<std::string> BrickIds;
    DESCRIBE(SpriteJsonStructure, (UvRect, Key("uvRect")), (ScreenRect, Key("screenRect")), (Count, Key("count")),
             (GroupType, Key("groupType")), (BrickIds, Key("brickIds")))
};

/// Where each entry of a step's parts panel picture lies in it, for tools that cut the picture up.
struct EopSpriteJsonStructure {
    std::string StepId;
    int TextureWidth = 0;
    int TextureHeight = 0;
    float OrthoSize = 0;
    std::vector<SpriteJsonStructure> Sprites;
    DESCRIBE(EopSpriteJsonStructure, (StepId, Key("stepId")), (TextureWidth, Key("textureWidth")),
             (TextureHeight, Key("textureHeight")), (OrthoSize, Key("orthoSize")), (Sprites, Key("sprites")))
};

} // namespace QudaPlatform
