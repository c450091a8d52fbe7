/*
 * Gives a part its shapes and switches between them. A shape is a clone of a geometry asset, hung
 * under the part and set up with the brick's own draft; the part keeps a standard shape, perhaps a
 * default one, and variants by explosion. One of them is the current geometry, and a switch hands
 * its pose to the replacement before changing which object is active. The renderer lists gather
 * those of each cloned shape, shown or not, so changes made through them reach hidden shapes too.
 */
#include "scene/ScenePart.h"

#include "content/assets/BrickGeometryAsset.h"
#include "content/configuration/Constants.h"
#include "content/materials/MaterialFactory.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "scene/SceneBrick.h"
#include "timeline-data/queries/BrickExtensions.h"

namespace QudaPlatform {
namespace {

BrickGeometryAsset* FindGeometryAsset(const CompoundEntity& draft, const std::string& id) {
    return dynamic_cast<BrickGeometryAsset*>(draft.GetBundleAssetWithID(id));
}

/// What moves a geometry: the first joint of its skeleton, or else itself.
Transform& AnchorOf(Transform& geometry) {
    // Where there is a skeleton, it needs at least one child, since the first is taken unchecked.
    const Transform* skeleton = geometry.Find(Constants::SKELETON_NAME);
    return skeleton ? *skeleton->GetChild(0) : geometry;
}

} // namespace

SceneBrick* ScenePart::Brick() const { return GetComponentInParent<SceneBrick>(true); }

Connectivity* ScenePart::Connectivity() const {
    return StandardGeometry ? StandardGeometry->ConnectivityInformation.Connectivity.Get() : nullptr;
}

void ScenePart::SetConnectivity(Handle<QudaPlatform::Connectivity> connectivity) {
    StandardGeometry->ConnectivityInformation.Connectivity = std::move(connectivity);
}

void ScenePart::Init(MekLib::Part* part, const std::string& partId) {
    PartRef = part;
    GetSceneObject()->Name = partId;
}

// A sticker is first looked up under its instruction id and part id together: "7" and "3" give
// "7_3". Only if the bundle has no such asset does the plain part id serve; one that is found but
// is no geometry gives null. A sticker brick must have at least one part.
BrickGeometryAsset* ScenePart::GetFBXPartAsset(const std::string& partId, const BrickDraft& brickDraft) {
    if (dynamic_cast<const StickerDraft*>(&brickDraft)) {
        const OptionalText& instructionId = brickDraft.Brick->Parts.at(0)->Sticker().BuildingInstructionId;
        if (BundleAsset* asset = brickDraft.GetBundleAssetWithID(instructionId.value_or("") + "_" + partId))
            return dynamic_cast<BrickGeometryAsset*>(asset);
    }
    return FindGeometryAsset(brickDraft, partId);
}

std::pair<ScenePartGeometry*, bool> ScenePart::AddGeometry(const BrickGeometryAsset* asset,
                                                           const BrickDraft& brickDraft, const std::string& partId,
                                                           const std::string& variantId) {
    // The asset must exist; a caller that can do without one has to check first, as
    // `AddStandardGeometry` does for stickers.
    SceneObject* copy = Require(asset).FbxGeometry->Clone(GetTransform(), true);
    ScenePartGeometry* geometry = copy->AddComponent<ScenePartGeometry>();
    const bool succeeded = geometry->Setup(brickDraft, PartRef, partId, asset->IsFoil(), variantId);
    MaterialFactory::ChangeMaterials(*copy);
    Append(Renderers, geometry->Renderers);
    Append(TransparentRenderers, geometry->TransparentRenderers);
    return {geometry, succeeded};
}

ScenePartGeometry* ScenePart::AddEmptyGeometry(const std::string& partId) {
    ScenePartGeometry* geometry = SceneObject::Create(partId, GetTransform())->AddComponent<ScenePartGeometry>();
    geometry->PartRef = PartRef;
    return geometry;
}

bool ScenePart::AddStandardGeometry(const BrickDraft& brickDraft, const std::string& partId) {
    const BrickGeometryAsset* asset = GetFBXPartAsset(partId, brickDraft);
    // A sticker shape missing from its sheet was reported when the sticker was cut: the part stands where it
    // belongs, with nothing to show, and the rest of the model loads.
    const bool isMissingSticker = !asset && dynamic_cast<const StickerDraft*>(&brickDraft);
    const auto [geometry, succeeded] =
        isMissingSticker ? std::pair(AddEmptyGeometry(partId), true) : AddGeometry(asset, brickDraft, partId);
    // The part takes over the geometry's pose, so that moving the part moves it about its first bone.
    geometry->Position();
    // The world pose is read before the local one is cleared. With the part at x = 0 and the
    // geometry at 5, the part moves to 5 and carries its child to 10; clearing the child's local
    // pose brings it back to 5, where it began.
    TransformData::FromTransform(*geometry->GetTransform()).ApplyToTransform(*GetTransform());
    TransformData{}.ApplyToTransformLocal(*geometry->GetTransform());
    if (IsFlex(*PartRef)) geometry->PositionBones();
    geometry->CreateBones();
    StandardGeometry = CurrentGeometry = geometry;
    return succeeded;
}

bool ScenePart::AddDefaultGeometry(const BrickDraft& brickDraft, const std::string& partId) {
    const auto [geometry, succeeded] = AddGeometry(FindGeometryAsset(brickDraft, partId), brickDraft, partId);
    geometry->CreateBones();
    if (!geometry->Bones.empty()) geometry->Bones.front().second->SetLocalRotation(Quaternion::Identity);
    geometry->GetSceneObject()->Name = partId + "-d";
    geometry->GetSceneObject()->SetActive(false);
    DefaultGeometry = CurrentGeometry = geometry;
    return succeeded;
}

bool ScenePart::AddVariantGeometry(const BrickDraft& brickDraft, const CompoundEntity* variantBrickDraft,
                                   const MekLib::Explode* explode, const std::string& variantId) {
    const std::string designId = std::to_string(Require(PartRef).Design.Id);
    // The variant is the part's own design, so no clone is needed. The null entry is still
    // recorded: `UseVariantGeometry` finds it and falls back to the default or standard geometry,
    // whereas without an entry it would leave the current shape alone.
    if (variantId == designId) {
        VariantGeometries[explode] = nullptr;
        return true;
    }
    if (!variantBrickDraft) {
        Log::Error(Format("Variant brick draft is null for part {0} and variant {1}", designId, variantId));
        return false;
    }

    // Only the shape is the variant's; colours and decorations stay the brick's own.
    const auto [geometry, succeeded] =
        AddGeometry(FindGeometryAsset(*variantBrickDraft, variantId), brickDraft, designId, variantId);
    geometry->CreateBones();
    // Poses the variant like the current geometry, bone by bone. Each bone of the current one must
    // exist in the variant too; flexible parts are left out.
    if (!IsFlex(*PartRef)) CopyBoneTransformations(*CurrentGeometry, *geometry);
    geometry->GetSceneObject()->Name = designId + "-v" + variantId;
    geometry->GetSceneObject()->SetActive(false);
    VariantGeometries[explode] = geometry;
    return succeeded;
}

bool ScenePart::SetupExistingGeometry(const BrickDraft& brickDraft, const std::string& partId,
                                      SceneObject& existingGeometry) {
    const bool isFoil = Require(GetFBXPartAsset(partId, brickDraft)).IsFoil();
    ScenePartGeometry* present = existingGeometry.GetComponentInChildren<ScenePartGeometry>();
    // An object that already carries a geometry component keeps it and its bones; only a newly
    // added one gets bones here.
    CurrentGeometry = present ? present : existingGeometry.AddComponent<ScenePartGeometry>();
    const bool succeeded = CurrentGeometry->Setup(brickDraft, PartRef, partId, isFoil);
    if (!present) CurrentGeometry->CreateBones();
    MaterialFactory::ChangeMaterials(existingGeometry);
    // These lists are replaced, not appended to, since the shape was already in the scene and is
    // the one the part now shows.
    Renderers = CurrentGeometry->Renderers;
    TransparentRenderers = CurrentGeometry->TransparentRenderers;
    return succeeded;
}

// No explosion means back to the standard shape; an explosion this part has no entry for changes
// nothing.
void ScenePart::UseVariantGeometry(const MekLib::Explode* explode) {
    if (!explode)
        ReplaceCurrentGeometry(StandardGeometry);
    else if (const auto* variant = Find(VariantGeometries, explode))
        ReplaceCurrentGeometry(*variant);
}

void ScenePart::ReplaceCurrentGeometry(ScenePartGeometry* replacement) {
    if (!replacement) replacement = DefaultGeometry ? DefaultGeometry : StandardGeometry;
    if (replacement == CurrentGeometry) return;

    // Must come before the current geometry is swapped out, as it is the source of the pose. The
    // replacement appears where the old shape stood, even if that had been moved since setup.
    CopyTransformation(*CurrentGeometry->GetTransform(), *Require(replacement).GetTransform());
    CurrentGeometry->GetSceneObject()->SetActive(false);
    replacement->GetSceneObject()->SetActive(true);
    CurrentGeometry = replacement;
}

void ScenePart::ToggleDefaultOrStandardGeometry(bool on) {
    // Nothing to toggle when the default geometry is already the current one.
    if (!CurrentGeometry || CurrentGeometry == DefaultGeometry) return;

    ScenePartGeometry& target = DefaultGeometry ? *DefaultGeometry : *StandardGeometry;
    if (&target != CurrentGeometry) {
        // `CurrentGeometry` stays as it is, so a later call with `on` false knows which shape to
        // show again.
        target.GetSceneObject()->SetActive(on);
        CurrentGeometry->GetSceneObject()->SetActive(!on);
    }
    // Runs whatever `on` says, and the swap below undoes itself on the second call. Calls with
    // true and false must therefore alternate: true twice would leave the target shown but the
    // part back in its earlier pose.
    ToggleOriginalTransformation(target);
}

void ScenePart::ToggleOriginalTransformation(ScenePartGeometry& geometry) {
    geometry.ToggleDefaultTransformation();
    OriginalTransformData.SwapWithLocal(*GetTransform());
}

void ScenePart::CopyBoneTransformations(const ScenePartGeometry& from, ScenePartGeometry& to) {
    for (const auto& [bone, source] : from.Bones)
        TransformData::FromTransformLocal(*source).ApplyToTransformLocal(*Require(Find(to.Bones, bone)));
}

void ScenePart::CopyTransformation(Transform& from, Transform& to) {
    // Goes from anchor to anchor in world space, so a shape with a skeleton and one without can
    // still take each other's place.
    TransformData::FromTransform(AnchorOf(from)).ApplyToTransform(AnchorOf(to));
}

} // namespace QudaPlatform
