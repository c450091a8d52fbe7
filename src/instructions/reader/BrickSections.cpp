/*
 * Reads the cameras, the bricks with their parts and bones, and an instruction's overrides from
 * the XML into the loaded model. ReadBricks walks from brick to part to bone and registers each
 * under its key. ReadOverrides looks those keys up, so it needs the bricks to have been read. An
 * override changes a copy of the brick that is kept in BiBrickMap, not the brick that was read.
 * The part that a sticker is stuck to is looked up in a post-load action, because it may be read
 * or copied later.
 */
#include <fmt/format.h>

#include "engine/text/Numbers.h"
#include "instructions/reader/Sections.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;
using Engine::FormatException;

namespace {

// What the bricks section reads of each element, in every version, each found in one walk over the element. Each
// element defines its key by one of the first two.
constexpr std::size_t UUID = 0;
constexpr std::size_t REF_ID = 1;

namespace BrickAttribute {
// Each value is the index of its name in NAMES, so the two lists must change together: DESIGN is
// 2, where "designID" stands, and ITEM_NOS is 6, the last of the seven.
enum : std::size_t { DESIGN = REF_ID + 1, VERSION, DECORATION_BRIEF, DECORATION_BRIEF_VERSION, ITEM_NOS };
constexpr std::array<std::string_view, 7> NAMES{
    "uuid", "refID", "designID", "version", "decorationBriefId", "decorationBriefVersion", "itemNos"};
} // namespace BrickAttribute

namespace PartAttribute {
// There is one VERSION for two ids: ReadParts pairs it with the variant if there is one, and
// otherwise with the design.
enum : std::size_t { MATERIALS = REF_ID + 1, PART_TYPE, VARIANT, VERSION, DESIGN, DECORATION };
constexpr std::array<std::string_view, 8> NAMES{"uuid",      "refID",   "materials", "partType",
                                                "variantID", "version", "designID",  "decoration"};
} // namespace PartAttribute

namespace BoneAttribute {
enum : std::size_t { TRANSFORMATION = REF_ID + 1, POSITION, ROTATION };
constexpr std::array<std::string_view, 5> NAMES{"uuid", "refID", "transformation", "position", "rotation"};
} // namespace BoneAttribute

/// The key by which an element of the bricks section defines itself.
template <const auto& NAMES>
Key ReadOwnKey(const ReadContext& context, const KnownAttributes<NAMES>& attributes) {
    return context.ReadKey(attributes[context.Has(Feature::UUID_REFERENCES) ? UUID : REF_ID]);
}

/// Only the oldest files have a revision of its own.
template <const auto& NAMES>
Identifier ReadIdentifier(const ReadContext& context, const KnownAttributes<NAMES>& attributes, std::size_t id,
                          std::size_t revision) {
    // With joined identifiers a separate revision attribute is ignored, even if the element has
    // one.
    return context.ReadIdentifier(attributes[id],
                                  context.Has(Feature::JOINED_IDENTIFIERS) ? std::nullopt : attributes[revision]);
}

// Registers a brick by its uuid or, in files without uuid references, by its number, with -1
// standing for a missing refID. In the numbered case the uuid serves as a second key only if the
// version has that feature, but it is kept as PersistentId whenever it is there.
Brick* AddBrick(const ReadContext& context, const KnownAttributes<BrickAttribute::NAMES>& attributes) {
    if (context.Has(Feature::UUID_REFERENCES)) return context.Loaded.AddBrick(ReadOwnKey(context, attributes));
    const std::string_view uuidKey =
        context.Has(Feature::BRICK_UUID_KEYS) ? attributes[UUID].value_or("") : std::string_view();
    Brick* brick =
        context.Loaded.AddBrick(attributes[REF_ID] ? Engine::Numbers::Parse<int>(*attributes[REF_ID]) : -1, uuidKey);
    if (const auto uuid = attributes[UUID]) brick->PersistentId = context.Objects.NewText(*uuid);
    return brick;
}

// The sheet is the number before the underscore: "4521_7" gives sheet 4521. An id that does not
// split into exactly two pieces throws.
Identifier SheetOfImage(const std::string& imageId) {
    const auto pieces = SplitExactly<2>(imageId, '_');
    if (!pieces)
        throw FormatException("Sticker image id is not in the expected format <stickersheetid>_<stickernumber> " +
                              imageId);
    return {Engine::Numbers::Parse<std::int64_t>(pieces->front())};
}

// The part's design must already be set, since the error message names it.
void ReadSticker(const ReadContext& context, XmlElement partNode, Part& part) {
    const auto decorations = ReadDecorationDescriptions(partNode, "decoration");
    if (decorations.size() != 1)
        throw FormatException(
            fmt::format("Sticker parts must contain exactly one decoration: {} has invalid decorations: {}",
                        part.Design.ToString(), decorations.size()));

    StickerDescription sticker{.Decoration = decorations.front()};
    sticker.StickerSheet = context.ReadIdentifier(partNode, "stickerSheetId", "stickerSheetVersion");
    // An id of 0 counts as no sheet given, and the sheet is then taken from the image id.
    if (sticker.StickerSheet.Id == 0) sticker.StickerSheet = SheetOfImage(sticker.Decoration.ImageId);

    const XmlElement placement = partNode.Child("Sticker");
    const bool isPlaced = placement && context.Has(Feature::STICKER_PLACEMENT);
    if (isPlaced) sticker.Anchor = ReadVector2(placement, "anchor");
    part.SetSticker(std::move(sticker));
    // Without a placement the sticker keeps its decoration and sheet, and no lookup is queued.
    if (!isPlaced) return;
    // The key is read now, but the part is looked up later, as it may stand further down in the
    // file. The action holds a reference to the part, so the part must keep its address until the
    // action has run. It starts from the sticker as it is by then, so that changes made in between
    // are kept.
    context.PostLoadActions.push_back([context, &part, target = context.ReadKey(placement, "stuckToPartRef")] {
        StickerDescription placed = part.Sticker();
        placed.PartStuckTo = context.Loaded.GetPart(target);
        part.SetSticker(std::move(placed));
    });
}

// Serves both a part element and its variant elements: the shape says under which list of the part
// the bones are filed.
void ReadBones(const ReadContext& context, XmlElement parentNode, Part& part, const Identifier& shape) {
    using namespace BoneAttribute;
    for (const XmlElement node : parentNode.Children("Bone")) {
        const KnownAttributes<NAMES> attributes(node);
        Bone* bone = context.Loaded.AddBone(ReadOwnKey(context, attributes));
        part.GetShapeSpecificBones(shape).Add(context.Objects, bone);
        // ReadBoneOverrides climbs from the bone through this link to the part and on to its
        // brick.
        if (context.Has(Feature::OVERRIDES)) bone->Parent = &part;
        bone->Transformation =
            ReadTransformation(attributes[TRANSFORMATION], attributes[POSITION], attributes[ROTATION]);
        bone->Behaviors = context.Objects.NewList(ReadBehaviors(node));
    }
}

void ReadParts(const ReadContext& context, XmlElement brickNode, Brick& brick) {
    using namespace PartAttribute;
    // Room for each child, nearly all of which are parts: counting the parts alone would walk them once more.
    brick.Parts = context.Objects.NewList<Part*>(brickNode.ChildNodes().size());
    for (const XmlElement node : brickNode.Children("Part")) {
        const KnownAttributes<NAMES> attributes(node);
        Part& part = *brick.Parts.Add(context.Objects, context.Loaded.AddPart(ReadOwnKey(context, attributes)));
        // The way back from part to brick, which ReadPartOverrides needs to copy the whole brick.
        part.Parent = &brick;
        part.Surfaces = ReadSurfaceDescriptions(attributes[MATERIALS], context.Objects);
        part.PartType = ReadPartType(attributes[PART_TYPE]);
        // The version attribute belongs to the variant if there is one. With variantID 30, version
        // 2 and designID 10, a file with separate revisions gives revision 2 to variant 30, and
        // the design gets none.
        if (attributes[VARIANT]) part.Variant = ReadIdentifier(context, attributes, VARIANT, VERSION);
        if (part.Variant)
            part.Design = context.ReadIdentifier(attributes[DESIGN], std::nullopt);
        else
            part.Design = ReadIdentifier(context, attributes, DESIGN, VERSION);
        if (part.PartType == Part::Type::Sticker)
            ReadSticker(context, node, part);
        else
            part.Decorations = ReadDecorationDescriptions(attributes[DECORATION]);

        ReadBones(context, node, part, part.Shape());
        if (!context.Has(Feature::OVERRIDES)) continue;
        // These bones are filed under the variant's own id, where OverrideVariant finds them if an
        // instruction switches the part to that variant.
        for (const XmlElement variant : node.Children("Variant"))
            ReadBones(context, variant, part, context.ReadIdentifier(variant, "variantID", "version"));
    }
}

// Clones the brick at its first override and leaves an existing copy alone, so that several
// overrides of one brick add up in the same copy.
void CopyForInstruction(const ReadContext& context, Brick& brick) {
    if (!context.BiBrickMap->GetBrick(brick.PersistentId.value_or("")))
        context.BiBrickMap->AddFullBrickMapping(*brick.Clone(context.Objects));
}

// Gives the copy its own clones of the bones that the original holds for the variant, so that a
// later bone override changes this instruction's bones and not the shared ones. The map is called
// first, while the copy still has its former bones.
void OverrideVariant(const ReadContext& context, Part& original, Part& copy, const Identifier& variant) {
    const List<Bone*>& originals = original.GetShapeSpecificBones(variant);
    List<Bone*> bones = context.Objects.NewList<Bone*>(originals.size());
    for (const Bone* bone : originals) bones.Add(context.Objects, bone->Clone(context.Objects))->Parent = &copy;
    context.BiBrickMap->ReplaceBones(copy, bones);
    copy.ReplaceBones(bones, variant);
}

void OverrideSticker(const ReadContext& context, XmlElement node, Part& copy, const BuildingInstruction& instruction) {
    StickerDescription sticker = copy.Sticker();
    // An override without an anchor keeps the one that the copy took over from the original.
    sticker.Anchor = ReadOptionalVector2(node, "anchor").value_or(sticker.Anchor);
    sticker.BuildingInstructionId = instruction.PersistentId;
    copy.SetSticker(std::move(sticker));
    // A later override may still copy the brick that it is stuck to.
    context.PostLoadActions.push_back([context, &copy, target = context.ReadKey(node, "stuckToPartRef")] {
        StickerDescription placed = copy.Sticker();
        // Unlike the lookup in ReadSticker, this one goes through DereferencePart, so that the
        // sticker is tied to the instruction's copy of the part where there is one.
        placed.PartStuckTo = context.DereferencePart(target);
        copy.SetSticker(std::move(placed));
    });
}

void ReadPartOverrides(const ReadContext& context, XmlElement node, const BuildingInstruction& instruction) {
    const Key key = context.ReadKey(node, "partRef");
    Part* original = context.Loaded.GetPart(key);
    if (!original) throw FormatException(fmt::format("The overridden part '{}' is not defined", key.Text()));
    CopyForInstruction(context, *original->Parent);
    // This must follow the copying, so that the key leads to the copy. Taken earlier, it could
    // not, and the changes below would miss the copy.
    Part& copy = *context.DereferencePart(key);

    if (const auto variant = context.ReadOptionalIdentifier(node, "variantID", "version"))
        OverrideVariant(context, *original, copy, *variant);
    // An override that names no decorations leaves those of the copy in place.
    if (auto decorations = ReadDecorationDescriptions(node, "decoration"); !decorations.empty())
        copy.Decorations = std::move(decorations);
    if (const XmlElement sticker = node.Child("Sticker"); sticker && copy.PartType == Part::Type::Sticker)
        OverrideSticker(context, sticker, copy, instruction);
}

// An unknown bone is an error, but a known bone that the copy lacks is passed over.
void ReadBoneOverrides(const ReadContext& context, XmlElement node) {
    const Key key = context.ReadKey(node, "boneRef");
    const Bone* original = context.Loaded.GetBone(key);
    if (!original) throw FormatException(fmt::format("The overridden bone '{}' is not defined", key.Text()));
    CopyForInstruction(context, *original->Parent->Parent);
    // The copy has only the bones of each part's current shape.
    if (Bone* copy = context.BiBrickMap->GetBone(key.Text())) copy->Transformation = ReadTransformation(node);
}

} // namespace

void ReadCameras(const ReadContext& context, XmlElement root) {
    for (const XmlElement node : root.Child("Cameras").Children("Camera")) {
        CameraInfo& camera = *context.Loaded.AddCamera(context.ReadOwnKey(node));
        camera.Name = ReadString(node, "name");
        camera.Distance = ReadFloat(node, "distance");
        camera.Transformation = ReadTransformation(node);
        camera.Orthographic = ReadBoolean(node, "orthographic");
        camera.OrthographicSize = ReadFloat(node, "orthographicSize");
        camera.HorizontalFieldOfView = ReadFloat(node, "fieldOfView");
        // In versions without this feature the attribute is not read, and ScaleFactor keeps its
        // initial value.
        if (context.Has(Feature::FLOAT_SCALE_FACTORS))
            camera.ScaleFactor = ReadOptionalFloat(node, "cameraScaleFactor");
    }
}

void ReadBricks(const ReadContext& context, XmlElement root) {
    const XmlElement section = root.Child("Bricks");
    // Room for each child of the section, nearly all of which are bricks: counting the bricks alone would read every
    // brick's name once more, far apart in a large file, before reading the bricks.
    context.Loaded.ReserveBricks(section.ChildNodes().size());
    try {
        for (const XmlElement node : section.Children("Brick")) {
            using namespace BrickAttribute;
            const KnownAttributes<NAMES> attributes(node);
            Brick& brick = *AddBrick(context, attributes);
            brick.Design = ReadIdentifier(context, attributes, DESIGN, VERSION);
            brick.DecorationBrief = ReadIdentifier(context, attributes, DECORATION_BRIEF, DECORATION_BRIEF_VERSION);
            brick.ItemNos = OptionalText(attributes[ITEM_NOS]);
            brick.Behaviors = context.Objects.NewList(ReadBehaviors(node));
            ReadParts(context, node, brick);
        }
    } catch (...) {
        // A key taken before the fault came first in the file, and its error is the one to report.
        context.Loaded.SettleKeys();
        // Reached only if settling the keys did not throw an error of its own.
        throw;
    }
    context.Loaded.SettleKeys();
}

void ReadOverrides(const ReadContext& context, XmlElement biNode, const BuildingInstruction& instruction) {
    const XmlElement overrides = biNode.Child("Configuration");
    // Parts go before bones: a variant override replaces the copy's bones, and a bone override
    // applied earlier would be lost with the bones it changed.
    for (const XmlElement node : overrides.Children("Part")) ReadPartOverrides(context, node, instruction);
    for (const XmlElement node : overrides.Children("Bone")) ReadBoneOverrides(context, node);
}

} // namespace Tavo::MekLib::Internal::Loader
