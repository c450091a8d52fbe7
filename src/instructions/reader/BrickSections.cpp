#include <fmt/format.h>

#include "engine/text/Numbers.h"
#include "instructions/reader/Sections.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;
using Engine::FormatException;

namespace {

Brick* AddBrick(const ReadContext& context, XmlElement node) {
    if (context.Has(Feature::UUID_REFERENCES)) return context.Loaded.AddBrick(context.ReadOwnKey(node));
    const std::string_view uuidKey = context.Has(Feature::BRICK_UUID_KEYS) ? ReadUuidReference(node, "uuid") : "";
    Brick* brick = context.Loaded.AddBrick(ReadReference(node, "refID"), uuidKey);
    if (const OptionalText uuid = ReadString(node, "uuid")) brick->PersistentId = context.Objects.NewText(*uuid);
    return brick;
}

Identifier SheetOfImage(const std::string& imageId) {
    const auto pieces = SplitExactly<2>(imageId, '_');
    if (!pieces)
        throw FormatException("Sticker image id is not in the expected format <stickersheetid>_<stickernumber> " +
                              imageId);
    return {Engine::Numbers::Parse<std::int64_t>(pieces->front())};
}

void ReadSticker(const ReadContext& context, XmlElement partNode, Part& part) {
    const auto decorations = ReadDecorationDescriptions(partNode, "decoration");
    if (decorations.size() != 1)
        throw FormatException(
            fmt::format("Sticker parts must contain exactly one decoration: {} has invalid decorations: {}",
                        part.Design.ToString(), decorations.size()));

    StickerDescription& sticker = part.Sticker;
    sticker.Decoration = decorations.front();
    sticker.StickerSheet = context.ReadIdentifier(partNode, "stickerSheetId", "stickerSheetVersion");
    if (sticker.StickerSheet.Id == 0) sticker.StickerSheet = SheetOfImage(sticker.Decoration.ImageId);

    const XmlElement placement = partNode.Child("Sticker");
    if (!placement || !context.Has(Feature::STICKER_PLACEMENT)) return;
    sticker.Anchor = ReadVector2(placement, "anchor");
    context.PostLoadActions.push_back([context, &sticker, target = context.ReadKey(placement, "stuckToPartRef")] {
        sticker.PartStuckTo = context.Loaded.GetPart(target);
    });
}

void ReadBones(const ReadContext& context, XmlElement parentNode, Part& part, const Identifier& shape) {
    for (const XmlElement node : parentNode.Children("Bone")) {
        Bone* bone = context.Loaded.AddBone(context.ReadOwnKey(node));
        part.GetShapeSpecificBones(shape).Add(context.Objects, bone);
        if (context.Has(Feature::OVERRIDES)) bone->Parent = &part;
        bone->Transformation = ReadTransformation(node);
        bone->Behaviors = context.Objects.NewList(ReadBehaviors(node));
    }
}

void ReadParts(const ReadContext& context, XmlElement brickNode, Brick& brick) {
    const auto nodes = brickNode.Children("Part");
    brick.Parts = context.Objects.NewList<Part*>(nodes.size());
    for (const XmlElement node : nodes) {
        Part& part = *brick.Parts.Add(context.Objects, context.Loaded.AddPart(context.ReadOwnKey(node)));
        part.Parent = &brick;
        part.Surfaces = ReadSurfaceDescriptions(node, "materials", context.Objects);
        part.PartType = ReadPartType(node, "partType");
        part.Variant = context.ReadOptionalIdentifier(node, "variantID", "version");
        part.Design = context.ReadIdentifier(node, "designID", part.Variant ? "" : "version");
        if (part.PartType == Part::Type::Sticker)
            ReadSticker(context, node, part);
        else
            part.Decorations = ReadDecorationDescriptions(node, "decoration");

        ReadBones(context, node, part, part.Shape());
        if (!context.Has(Feature::OVERRIDES)) continue;
        for (const XmlElement variant : node.Children("Variant"))
            ReadBones(context, variant, part, context.ReadIdentifier(variant, "variantID", "version"));
    }
}

void CopyForInstruction(const ReadContext& context, Brick& brick) {
    if (!context.BiBrickMap->GetBrick(brick.PersistentId.value_or("")))
        context.BiBrickMap->AddFullBrickMapping(*brick.Clone(context.Objects));
}

void OverrideVariant(const ReadContext& context, Part& original, Part& copy, const Identifier& variant) {
    const List<Bone*>& originals = original.GetShapeSpecificBones(variant);
    List<Bone*> bones = context.Objects.NewList<Bone*>(originals.size());
    for (const Bone* bone : originals) bones.Add(context.Objects, bone->Clone(context.Objects))->Parent = &copy;
    context.BiBrickMap->ReplaceBones(copy, bones);
    copy.ReplaceBones(std::move(bones), variant);
}

void OverrideSticker(const ReadContext& context, XmlElement node, StickerDescription& sticker,
                     const BuildingInstruction& instruction) {
    sticker.Anchor = ReadOptionalVector2(node, "anchor").value_or(sticker.Anchor);
    sticker.BuildingInstructionId = instruction.PersistentId;
    // A later override may still copy the brick that it is stuck to.
    context.PostLoadActions.push_back([context, &sticker, target = context.ReadKey(node, "stuckToPartRef")] {
        sticker.PartStuckTo = context.DereferencePart(target);
    });
}

void ReadPartOverrides(const ReadContext& context, XmlElement node, const BuildingInstruction& instruction) {
    const Key key = context.ReadKey(node, "partRef");
    Part* original = context.Loaded.GetPart(key);
    if (!original) throw FormatException(fmt::format("The overridden part '{}' is not defined", key.Text()));
    CopyForInstruction(context, *original->Parent);
    Part& copy = *context.DereferencePart(key);

    if (const auto variant = context.ReadOptionalIdentifier(node, "variantID", "version"))
        OverrideVariant(context, *original, copy, *variant);
    if (auto decorations = ReadDecorationDescriptions(node, "decoration"); !decorations.empty())
        copy.Decorations = std::move(decorations);
    if (const XmlElement sticker = node.Child("Sticker"); sticker && copy.PartType == Part::Type::Sticker)
        OverrideSticker(context, sticker, copy.Sticker, instruction);
}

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
        if (context.Has(Feature::FLOAT_SCALE_FACTORS))
            camera.ScaleFactor = ReadOptionalFloat(node, "cameraScaleFactor");
    }
}

void ReadBricks(const ReadContext& context, XmlElement root) {
    const auto nodes = root.Child("Bricks").Children("Brick");
    context.Loaded.ReserveBricks(nodes.size());
    try {
        for (const XmlElement node : nodes) {
            Brick& brick = *AddBrick(context, node);
            brick.Design = context.ReadIdentifier(node, "designID", "version");
            brick.DecorationBrief = context.ReadIdentifier(node, "decorationBriefId", "decorationBriefVersion");
            brick.ItemNos = ReadString(node, "itemNos");
            brick.Behaviors = context.Objects.NewList(ReadBehaviors(node));
            ReadParts(context, node, brick);
        }
    } catch (...) {
        // A key taken before the fault came first in the file, and its error is the one to report.
        context.Loaded.SettleKeys();
        throw;
    }
    context.Loaded.SettleKeys();
}

void ReadOverrides(const ReadContext& context, XmlElement biNode, const BuildingInstruction& instruction) {
    const XmlElement overrides = biNode.Child("Configuration");
    for (const XmlElement node : overrides.Children("Part")) ReadPartOverrides(context, node, instruction);
    for (const XmlElement node : overrides.Children("Bone")) ReadBoneOverrides(context, node);
}

} // namespace Tavo::MekLib::Internal::Loader
