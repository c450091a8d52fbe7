/*
 * Turns a loaded brick model into a finished geometry and puts it on the bones of its part. Setup
 * stores the part and names the object, swaps the marker nodes for real knobs, tubes and pins,
 * collects the renderers, and then applies materials, decorations and the foil treatment; stickers
 * leave after getting their picture. The other steps read the stored part, so Setup comes before
 * positioning and bone creation. Combined detail meshes are kept in the material factory and
 * shared between geometries with the same key. Most problems with the model are reported and
 * skipped, while a bad decoration can end the setup.
 */
#include "scene/ScenePartGeometry.h"

#include <algorithm>

#include "content/assets/AssetCache.h"
#include "content/assets/BrickGeometryAsset.h"
#include "content/configuration/Constants.h"
#include "content/drafts/BrickDraft.h"
#include "content/materials/MaterialExtensions.h"
#include "content/materials/MaterialFactory.h"
#include "engine/device/Device.h"
#include "framework/helpers/MeshHelpers.h"
#include "framework/helpers/ObjectHelpers.h"
#include "framework/logging/TavoLogger.h"
#include "scene/FoilBrickHelper.h"
#include "scene/RenderConstants.h"
#include "timeline-data/queries/BrickExtensions.h"

namespace QudaPlatform {

using MekLib::SurfaceDescription;

/// Where one knob, tube or pin belongs.
struct ScenePartGeometry::DetailPlacement {
    // Points at the loaded template, which the placement doesn't own.
    const SceneObject* Template;
    // A copy of the marker's pose, needed because TakeMarkers destroys the marker before the pose
    // is used.
    TransformData WorldPose;
};

namespace {

constexpr auto LOG = DivavEVELogCategories::Model;
// Used for colour-change nodes beyond the end of the part's surface list.
constexpr SurfaceDescription UNLISTED_SURFACE{1, SurfaceShader::ShinyPlastic};
// Colour IDs for which PlasticFor overrides the shader that the part asks for. No ID is in both
// lists, so the order of the two tests doesn't matter.
constexpr std::array WARM_METAL_COLORS{297, 315, 316, 346};
constexpr std::array INK_METAL_COLORS{335, 336, 344};

// A combined mesh can exceed the 65,536 vertices that 16-bit indices can address.
// PopulateCommonParts and ApplyCommonPartsMaterial both ask this and rely on the same answer: it
// decides whether the container itself or its children carry the renderers.
bool CanCombineDetails() { return Device::Facts().Graphics.Supports32BitIndices; }

std::vector<Transform*> DetailContainers(const Transform& geometry) {
    return Filter(geometry.Children(),
                  [](const Transform* child) { return Contains(Constants::COMMON_PARTS_NAMES, child->ObjectName()); });
}

// The surface is taken by value, so the shader override doesn't reach the part's own data.
Ref<Material> PlasticFor(SurfaceDescription surface, const std::string& tag, Texture* normalMap) {
    if (Contains(WARM_METAL_COLORS, surface.ColorId)) surface.ShaderId = SurfaceShader::WarmMetal;
    if (Contains(INK_METAL_COLORS, surface.ColorId)) surface.ShaderId = SurfaceShader::InkMetal;
    return MaterialFactory::Instance().ConstructPlasticMaterial(std::to_string(surface.ColorId), surface.ShaderId, tag,
                                                                normalMap);
}

/// Has a shared material draw just after its kind, however many bricks ask.
void DrawAfterShells(Material& material) {
    // Counts from a fixed base instead of the current queue, so repeated calls agree: a shader
    // queue of 2000 gives 2001 each time, not 2002.
    const bool blends = material.RenderQueue() >= RenderQueues::Transparent;
    material.SetRenderQueue((blends ? RenderQueues::Transparent : material.GetShader()->RenderQueue()) + 1);
}

void PlaceAt(Transform& transform, const MekLib::Bone& bone) {
    transform.SetPositionAndRotation(bone.Transformation.Position.VexelValue(),
                                     bone.Transformation.Rotation.VexelValue());
}

int OpaqueLayer(bool isSticker) {
    return isSticker ? RenderConstants::STICKER_OPAQUE_LAYER : RenderConstants::OPAQUE_LAYER;
}

} // namespace

// The order matters. Details must exist before the renderers are collected, or they would be left
// out; collecting puts each renderer on an opaque layer, so the material steps that move some to
// the transparent layer have to follow. Only a bad decoration gives false.
bool ScenePartGeometry::Setup(const BrickDraft& brickDraft, MekLib::Part* part, const std::string& partId, bool isFoil,
                              const std::string& variantId) {
    PartRef = &Require(part);
    GetSceneObject()->Name = partId;
    PopulateCommonParts(partId, variantId);
    CollectRenderers();
    if (IsSticker(*PartRef)) {
        SetupSticker(brickDraft);
        return true;
    }

    // Without a geometry asset under this ID the cast gives null, and the shell goes without a
    // normal map.
    SetMaterials(dynamic_cast<BrickGeometryAsset*>(brickDraft.GetBundleAssetWithID(partId)), isFoil);
    if (!SetDecorations(brickDraft)) return false;
    if (isFoil) {
        const FoilRenderers foil = GetFoilPartObjects();
        ApplyFoilPartFix(foil);
        // The foil fix may change the shader of a face, so its layer is decided only afterwards.
        for (Renderer* face : {foil.Front, foil.Back})
            if (face) HandleTransparentPart(*face, false);
    }
    return true;
}

// One see-through colour among the part's surfaces makes the whole part count as transparent,
// which selects the details' templates and the decorations' materials.
bool ScenePartGeometry::IsTransparent() const {
    return std::ranges::any_of(Require(PartRef).Surfaces, [](const SurfaceDescription& surface) {
        return MaterialFactory::Instance().GetMaterialColor(surface.ColorId).a < OPAQUE_FROM_ALPHA;
    });
}

// Goes by the render queue of the material, so the material must be set first. The search before
// adding keeps a renderer from being listed twice when it is handled again.
void ScenePartGeometry::HandleTransparentPart(Renderer& renderer, bool isSticker) {
    if (Require(renderer.SharedMaterial()).RenderQueue() < RenderQueues::Transparent) {
        renderer.GetSceneObject()->SetLayer(OpaqueLayer(isSticker));
        return;
    }
    if (!Contains(TransparentRenderers, &renderer)) TransparentRenderers.emplace_back(renderer);
    renderer.GetSceneObject()->SetLayer(RenderConstants::TRANSPARENT_LAYER);
}

void ScenePartGeometry::PopulateCommonParts(const std::string& partId, const std::string& variantId) {
    const bool isTransparent = IsTransparent();
    for (Transform* container : DetailContainers(*GetTransform())) {
        const std::vector<DetailPlacement> details = TakeMarkers(*container, isTransparent);
        if (CanCombineDetails()) {
            // A variant can have its details elsewhere, so it needs a key of its own: part "3001"
            // with variant "7" gives "3001_7_Knobs", and without a variant "3001_Knobs".
            const std::string shape = variantId.empty() ? partId : fmt::format("{}_{}", partId, variantId);
            CombineCommonPartsMeshes(*container, details, shape + "_" + container->ObjectName());
            continue;
        }
        // Without 32-bit indices each detail stays a separate object under the container.
        for (const auto& [original, pose] : details) {
            const SceneObject* copy = original->Clone(pose.Position, pose.Rotation);
            MatchObjectsMaterials(original, copy);
            copy->GetTransform()->SetParent(container);
        }
        TavoLogger::LogWarning(LOG, "The device's GPU doesn't support 32-bit index buffers");
    }
}

// Reads what each marker stands for and where it is, then empties the container, so it can be
// called only once for a model. It also sets _brindoElement, which ApplyCommonPartsMaterial reads
// later.
std::vector<ScenePartGeometry::DetailPlacement> ScenePartGeometry::TakeMarkers(Transform& container,
                                                                               bool isTransparent) {
    const std::vector<Transform*> markers = GetRecursiveChildren(&container);
    const std::string& lastName = markers.empty() ? container.ObjectName() : markers.back()->ObjectName();
    // Decided by the first letter of the last marker, or of the container if it has no markers. It
    // is set before the loop because the template paths depend on it.
    _brindoElement = lastName.starts_with('d') || lastName.starts_with('D');

    std::vector<DetailPlacement> details;
    for (const Transform* marker : markers) {
        // Cuts off the running suffix: "knob_12" becomes "knob". A name without an underscore
        // stays whole, since substr then runs to the end.
        const std::string stem = marker->ObjectName().substr(0, marker->ObjectName().rfind('_'));
        const std::string path =
            std::string(AssetCache::COMMON_PARTS_PATH) + stem + (isTransparent && !_brindoElement ? "_T" : "");
        // A missing template costs just that one detail; the others are still placed.
        if (const SceneObject* original = AssetCache::GetAddResource<SceneObject>(path))
            details.push_back({original, TransformData::FromTransform(*marker)});
        else
            ReportInconsistency("Common part '" + stem + "' cannot be loaded and parented to '" + ObjectName() + "'");
    }
    // From the last: each leaves its parent's list by a search from the back, so this order keeps it linear.
    std::vector<Transform*> children = container.Children();
    std::ranges::reverse(children);
    // The markers must be gone at once: without combining, ApplyCommonPartsMaterial goes through
    // the container's children and requires a mesh renderer on each. The loop runs over a copy of
    // the list, which destroying them doesn't disturb.
    for (const Transform* marker : children) marker->GetSceneObject()->DestroyImmediate();
    return details;
}

void ScenePartGeometry::CombineCommonPartsMeshes(Transform& container, const std::vector<DetailPlacement>& details,
                                                 const std::string& key) {
    // A reference into the shared cache, so filling it serves later geometries too. When the mesh
    // is already there, the details are ignored; the key must therefore settle both shape and
    // placement.
    Ref<Mesh>& combined = MaterialFactory::Instance().CommonCombinedMeshes[key];
    if (!combined) {
        // Straight from the templates: copies would only be made to be destroyed again.
        std::vector<CombineInstance> sources;
        for (const auto& [original, pose] : details) {
            const Transform& root = *original->GetTransform();
            // Read from the right, this takes a point from the template's world to its root, then
            // to the marker's pose, then into the container. Unrotated and unscaled, with the root
            // at x = 5, a vertex at 6 becomes 1, a marker at 10 makes it 11, and a container at 8
            // leaves 3.
            const Matrix4x4 placement = container.WorldToLocalMatrix() *
                                        Matrix4x4::TRS(pose.Position, pose.Rotation, root.LocalScale()) *
                                        root.WorldToLocalMatrix();
            for (const MeshFilter* filter : original->GetComponentsInChildren<MeshFilter>(true))
                sources.push_back({filter->SharedMesh, placement * filter->GetTransform()->LocalToWorldMatrix()});
        }
        combined = Make<Mesh>();
        combined->Name = "CombinedMesh_" + key;
        combined->Combine(sources);
    }
    // The renderer is added even if there are no details, because ApplyCommonPartsMaterial
    // requires one. It also supplies the material that is still missing here.
    MeshRenderer::AddTo(*container.GetSceneObject(), combined, nullptr);
}

void ScenePartGeometry::CollectRenderers() {
    Renderers.clear();
    for (Renderer* renderer : GetComponentsInChildren<Renderer>(true)) {
        renderer->CastShadows = true;
        renderer->GetSceneObject()->SetLayer(OpaqueLayer(IsSticker(*PartRef)));
        Renderers.emplace_back(renderer);
    }
}

void ScenePartGeometry::SetMaterials(const BrickGeometryAsset* asset, bool isFoil) {
    const MekLib::List<SurfaceDescription>& surfaces = PartRef->Surfaces;
    // The setup goes on after this report, with the shell and details left as they are.
    if (surfaces.empty()) return ReportInconsistency("No materials found on brick '" + ObjectName() + "'");

    Texture* normalMap = asset ? asset->ShellNormalMap.Get() : nullptr;
    SetShellMaterial(surfaces.front(), normalMap, isFoil);
    const Transform* colourChanges = GetTransform()->Find(COLOUR_CHANGE_SURFACES);
    if (!colourChanges) return;
    // Surface 0 belongs to the shell. The loop covers the longer of the two lists: with 2 surfaces
    // and 4 nodes it runs from 1 to 4, and nodes 2 to 4 get the unlisted surface; with 3 surfaces
    // and 1 node, index 2 finds no node and is skipped.
    for (int index = 1; index < std::max(Count(surfaces), colourChanges->ChildCount() + 1); ++index)
        SetColourChangeMaterial(index, index < Count(surfaces) ? surfaces[index] : UNLISTED_SURFACE, normalMap);
}

void ScenePartGeometry::SetShellMaterial(SurfaceDescription surface, Texture* normalMap, bool isFoil) {
    const Transform* shell = GetTransform()->Find(SHELL);
    if (!shell) return ReportInconsistency("Can't find Shell transform on part '" + ObjectName() + "'");
    Renderer* renderer = shell->GetComponent<Renderer>();
    if (!renderer) return;

    Utils::ProcessMesh(renderer, MAX_RADIUS);
    // A loaded model has no materials, so its sub-meshes tell how many slots it needs.
    const Mesh* mesh = shell->GetComponent<MeshFilter>() ? renderer->CurrentMesh() : nullptr;
    if (const auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) mesh = skinned->SharedMesh;
    // A renderer with 1 material and a mesh of 3 sub-meshes gets 3 slots, all with the same
    // material. Without a mesh, one slot is the least.
    const int slots = std::max(Count(renderer->SharedMaterials()), mesh ? mesh->SubMeshCount() : 1);
    if (slots > 1) TavoLogger::LogInfo(LOG, "Part '{0}' has more than 1 submesh", ObjectName());
    renderer->SetSharedMaterials(std::vector(slots, PlasticFor(surface, MaterialTag(Constants::MP_SHELL), normalMap)));
    // A foil's shell keeps the layer from CollectRenderers; Setup deals with the faces instead.
    if (!isFoil) HandleTransparentPart(*renderer, false);
    // The details take the shell's colour, so they are reached only if the shell has a renderer.
    for (Transform* container : DetailContainers(*GetTransform())) ApplyCommonPartsMaterial(*container, surface);
}

void ScenePartGeometry::SetColourChangeMaterial(int index, SurfaceDescription surface, Texture* normalMap) {
    const Transform* object = GetTransform()->Find(Format("{0}/Exp_ColorChange_{1}", COLOUR_CHANGE_SURFACES, index));
    // Not an error, since a part may list more surfaces than the model has nodes for.
    if (!object) return;

    const Ref<Material> material =
        PlasticFor(surface, MaterialTag(Constants::MP_SURFACE + std::to_string(index)), normalMap);
    DrawAfterShells(*material);
    Renderer& renderer = *object->RequireComponent<Renderer>();
    renderer.SetSharedMaterial(material);
    // Opaque surfaces already have their layer from CollectRenderers.
    if (GetMainColor(*material).a < OPAQUE_FROM_ALPHA) HandleTransparentPart(renderer, false);
}

// Gives the details of one container a common material. Its tag has no part name in it, unlike
// those from MaterialTag, so details of different parts ask for the same one.
void ScenePartGeometry::ApplyCommonPartsMaterial(Transform& container, SurfaceDescription surface) {
    const bool isKnobs = container.ObjectName() == "Knobs";
    const char* mapName = _brindoElement ? "Brindo_CP_N_L" : isKnobs ? "Knobs_N_L" : "TubesPins_N_L";
    Texture* normalMap =
        BrickGeometryAsset::IgnoreNormalMaps
            ? nullptr
            : AssetCache::GetAddResource<Texture2D>(std::string(AssetCache::NORMAL_MAPS_PATH) + mapName);
    const Ref<Material> material =
        PlasticFor(surface, isKnobs ? Constants::MP_KNOBS : Constants::MP_TUBES_PINS, normalMap);
    material->SetFloat(Constants::SHADER_SPEC_SELECTOR, 1);
    material->SetFloat(Constants::SHADER_BUMP_FACTOR, 1);

    // Mirrors PopulateCommonParts: a combined container has the renderer itself, otherwise each
    // copy below it has one.
    for (const Transform* target : CanCombineDetails() ? std::vector{&container} : container.Children()) {
        Renderer* renderer = target->RequireComponent<MeshRenderer>();
        Utils::ProcessMesh(renderer, MAX_RADIUS);
        renderer->SetSharedMaterial(material);
        HandleTransparentPart(*renderer, false);
    }
}

std::string ScenePartGeometry::MaterialTag(std::string_view suffix) const {
    // Part "3001" with revision "B" gives "3001_B" and then the suffix; without a revision the
    // underscore stays.
    return ObjectName() + "_" + PartRef->Shape().Revision.value_or("") + std::string(suffix);
}

// Puts the whole geometry on its first bone and throws if there is none. Moving the root carries
// the skeleton along, so PositionBones belongs after this.
void ScenePartGeometry::Position() {
    if (Require(PartRef).Bones().empty()) throw ArgumentOutOfRangeException("Part '" + ObjectName() + "' has no bone.");
    PlaceAt(*GetTransform(), *PartRef->Bones().front());
}

// Lists the first joint and then its descendants, so that a node's index is also that of its bone.
// A model without a skeleton gives an empty list.
std::vector<Transform*> ScenePartGeometry::SkeletonNodes() const {
    const Transform* skeleton = GetTransform()->Find(Constants::SKELETON_NAME);
    if (!skeleton || skeleton->ChildCount() == 0) return {};

    std::vector nodes{skeleton->GetChild(0)};
    Append(nodes, GetRecursiveChildren(nodes.front()));
    // Keeps callers within the bone list: 12 nodes for 10 bones are cut to 10, while 8 nodes stay
    // 8 and the last two bones go without a node.
    nodes.resize(std::min(nodes.size(), PartRef->Bones().size()));
    return nodes;
}

// Does nothing for a model without a skeleton, whose pose comes from Position alone.
void ScenePartGeometry::PositionBones() {
    const std::vector<Transform*> nodes = SkeletonNodes();
    for (int index = 0; index < Count(nodes); ++index) PlaceAt(*nodes[index], *PartRef->Bones()[index]);
}

// Fills the map from bone to node. A flexible part with a skeleton uses the joints of its model,
// which PositionBones places; other parts get new nodes, placed right here. Each call for those
// adds another "Bones" object, so call it once.
void ScenePartGeometry::CreateBones() {
    const MekLib::List<MekLib::Bone*>& bones = Require(PartRef).Bones();
    if (IsFlex(*PartRef) && GetTransform()->Find(Constants::SKELETON_NAME)) {
        const std::vector<Transform*> nodes = SkeletonNodes();
        for (int index = 0; index < Count(nodes); ++index) Bones[bones[index]] = nodes[index];
        return;
    }

    Transform* parent = SceneObject::Create("Bones", GetTransform())->GetTransform();
    for (int index = 0; index < Count(bones); ++index) {
        // The index keeps the names apart and shows the order, as in "Bone_0_a1" for ID "a1".
        const std::string name = "Bone_" + std::to_string(index) + "_" + bones[index]->PersistentId;
        Transform* node = SceneObject::Create(name, parent)->GetTransform();
        PlaceAt(*node, *bones[index]);
        Bones[bones[index]] = node;
    }
}

// Unlike ReportBadDecoration, this shows no popup and gives no result, so the caller decides how
// to go on. The checker is optional; the log gets the message either way.
void ScenePartGeometry::ReportInconsistency(const std::string& message) {
    if (ContentChecker) ContentChecker->RecordError(ContentErrorType::Inconsistency, message);
    TavoLogger::LogWarning(LOG, message);
}

} // namespace QudaPlatform
