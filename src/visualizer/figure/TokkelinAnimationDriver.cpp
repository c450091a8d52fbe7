/*
 * Swaps a built toy figure for an animated rig and can undo the swap. Creation instantiates the
 * rig, aligns it with the hip brick, copies materials and layers onto its meshes, hides the built
 * surfaces, hangs the accessories from the rig and then gives the animator its clip collections.
 * Changes to the built side are first recorded in the driver's two undo scopes, which are disposed
 * of before the rig is destroyed. In between, the driver adds the head offsets to the pose in each
 * late tween stage.
 */
#include "visualizer/figure/TokkelinAnimationDriver.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/graphics/renderers/Renderer.h"
#include "scene/RenderConstants.h"
#include "scene/SceneBrick.h"
#include "visualizer/figure/TokkelinAnimationBehaviour.h"
#include "visualizer/figure/TokkelinAnimationUtility.h"

namespace QudaPlatform {
namespace {

using namespace TokkelinAnimationUtility;

constexpr auto NORMAL_MAP_KEYWORD = "_NORMALMAP";
constexpr auto NORMAL_MAP_TOGGLE = "_NormalMapToggle";

/// The active renderers of one body part, built or rigged.
struct RendererSet {
    // Sorts by name: the first renderer called Shell is kept, and surfaces are grouped by the name
    // of their parent object. A renderer that fits neither rule is left out, so CopySet neither
    // copies it nor switches it off.
    explicit RendererSet(const SceneNode& node) {
        for (Renderer* renderer : node.GetComponentsInChildren<Renderer>()) {
            const std::string& group = renderer->GetTransform()->Parent()->ObjectName();
            if (!Shell && renderer->ObjectName() == "Shell") Shell = renderer;
            if (group == "ColourChangeSurfaces") ColorChangeSurfaces.push_back(renderer);
            if (group == "DecorationSurfaces") DecorationSurfaces.push_back(renderer);
        }
    }

    std::vector<Renderer*> AllRenderers() const {
        std::vector<Renderer*> all;
        if (Shell) all.push_back(Shell);
        Append(all, ColorChangeSurfaces);
        Append(all, DecorationSurfaces);
        return all;
    }

    Renderer* Shell = nullptr;
    std::vector<Renderer*> ColorChangeSurfaces;
    std::vector<Renderer*> DecorationSurfaces;
};

Renderer* Namesake(const std::vector<Renderer*>& renderers, const Renderer& of) {
    const auto found = std::ranges::find(renderers, of.ObjectName(), &Renderer::ObjectName);
    return found == renderers.end() ? nullptr : *found;
}

Transform* FindPartNode(const SceneBrickList& bricks, const std::string& persistentId) {
    for (const SceneBrick* brick : bricks)
        for (const ScenePart* part : brick->Parts)
            if (part->PartRef->PersistentId == persistentId) return part->GetTransform();
    return nullptr;
}

/// Puts a rig in the place of a built figure, and leaves the way back with the driver.
class RigFitter {
public:
    RigFitter(const TokkelinAnimationArgs& args, TokkelinAnimationDriver& driver)
        : _args(args), _driver(driver), _rig(*driver.TokkelinAnimationComponent), _accessories(args.Bricks) {}

    void Fit() {
        // The hips go first because they place the whole rig, and FitHead then measures the neck
        // where it ends up. The attachments come last, when Take has removed the three body bricks
        // from the accessories.
        FitHips(Take(GetHipSceneBrick(_accessories)));
        FitHead(Take(GetHeadSceneBrick(_accessories)));
        FitTorso(Take(GetTorsoSceneBrick(_accessories)));
        const auto& data = _args.TokkelinAnimationData.AttachmentData;
        if (!data || !data->Attachments) return;
        for (const Attachment& attachment : *data->Attachments) Attach(attachment);
    }

private:
    const SceneBrick& Take(SceneBrick* bodyBrick) {
        RemoveFirst(_accessories, bodyBrick);
        return Require(bodyBrick);
    }

    void FitHips(const SceneBrick& hip) {
        Transform& root = *_driver.Root->GetTransform();
        // Turning the root also swings the hip offset, so the rotation must be set before the
        // position is measured. With the root at (0, 0, 0), the hip offset at (0, 2, 0) and the
        // hip brick at (5, 1, 0), the root moves to (5, -1, 0), which puts the offset on the
        // brick.
        root.SetRotation(hip.GetTransform()->Rotation());
        root.SetPosition(root.Position() + hip.GetTransform()->Position() - _rig.HipOffset->Position());
        CopySet(GetHipScenePart(&hip), *_rig.HipMesh);
        CopySet(GetLeftLegScenePart(&hip), *_rig.LeftLegMesh);
        CopySet(GetRightLegScenePart(&hip), *_rig.RightLegMesh);
    }

    void FitHead(const SceneBrick& head) {
        const ScenePart* part = GetHeadScenePart(&head);
        CopySet(part, *_rig.HeadMesh);
        const Quaternion turn = part->GetTransform()->LocalRotation();
        const Vector3 lift = head.GetTransform()->Position() - _rig.Neck->Position();
        // The neck gets the gap to the built head and the head part's turn; the head attachments
        // get the opposite move and the inverse turn, to counter what is done to the neck.
        _driver.OffsetHandlers = {{_rig.Neck, lift, turn}, {_rig.HeadAttachments, -lift, turn.Inverse()}};
    }

    void FitTorso(const SceneBrick& torso) {
        CopySet(GetTorsoScenePart(&torso), *_rig.TorsoMesh);
        CopySet(GetLeftArmScenePart(&torso), *_rig.LeftArmMesh);
        CopySet(GetRightArmScenePart(&torso), *_rig.RightArmMesh);
        for (const ScenePart* hand : GetHandsSceneParts(&torso)) {
            // Both hands have the same design id, so their distance to the arms decides the mesh.
            // The skinned renderer is taken from the mesh object itself, not looked up by name as
            // in CopySet.
            const Transform& mesh = IsLeftHand(*hand, &torso) ? *_rig.LeftHandMesh : *_rig.RightHandMesh;
            CopyMaterialProperties(RendererSet(*hand).Shell, mesh.GetComponent<SkinnedMeshRenderer>());
        }
    }

    void CopySet(const ScenePart* part, const Transform& mesh) {
        const RendererSet source(Require(part));
        const RendererSet target(mesh);
        CopyMaterialProperties(source.Shell, target.Shell);
        for (Renderer* surface : source.ColorChangeSurfaces)
            CopyMaterialProperties(surface, Namesake(target.ColorChangeSurfaces, *surface));
        for (Renderer* surface : source.DecorationSurfaces)
            CopySurface(surface, Namesake(target.DecorationSurfaces, *surface));
        // Rig surfaces that no built surface has dressed would show a material of their own, so
        // they are switched off. This needs no undo, as the rig is destroyed in the end.
        for (Renderer* renderer : target.AllRenderers())
            if (!_dressed.contains(renderer)) renderer->GetSceneObject()->SetActive(false);
    }

    /// A built surface that the rig has no counterpart for is hidden all the same.
    void CopySurface(Renderer* source, Renderer* target) {
        if (!source) return;
        SceneObject* built = source->GetSceneObject();
        // The target must take over the layer before the source is hidden, or it would become
        // invisible too. The undo action below captures the old layer by value for the same
        // reason.
        if (target) {
            target->SetSharedMaterial(source->SharedMaterial());
            target->GetSceneObject()->SetLayer(built->Layer());
            _dressed.insert(target);
        }
        _driver.RestoreActionScope.Add(Bind(built, [built, layer = built->Layer()] { built->SetLayer(layer); }));
        built->SetLayer(RenderConstants::INVISIBLE_LAYER);
    }

    /// The built part's normal map does not fit the rig's mesh.
    void CopyMaterialProperties(Renderer* source, Renderer* target) {
        CopySurface(source, target);
        Material* material = source ? source->SharedMaterial() : nullptr;
        // Several renderers may share one material, and only the first visit may save its values:
        // with a toggle of 1, a second visit would save the 0 written below and later restore
        // that. The change shows on everything that uses the material until the driver is disposed
        // of.
        if (!material || !_flattened.insert(material).second) return;
        const bool hadKeyword = material->IsKeywordEnabled(NORMAL_MAP_KEYWORD);
        const float toggle = material->GetFloat(NORMAL_MAP_TOGGLE);
        _driver.RestoreActionScope.Add(Bind(material, [=] {
            material->SetKeyword(NORMAL_MAP_KEYWORD, hadKeyword);
            material->SetFloat(NORMAL_MAP_TOGGLE, toggle);
        }));
        material->DisableKeyword(NORMAL_MAP_KEYWORD);
        material->SetFloat(NORMAL_MAP_TOGGLE, 0);
    }

    Transform* FindTarget(const std::string& location) const {
        const std::map<std::string_view, Transform*> locators{
            {LeftHandLocatorIdentifier, _rig.LeftHand},
            {RightHandLocatorIdentifier, _rig.RightHand},
            {HeadLocatorIdentifier, _rig.HeadAttachments},
            {NeckLocatorIdentifier, _rig.NeckAttachments},
            {LeftFootLocatorIdentifier, _rig.LeftFootAttachments},
            {RightFootLocatorIdentifier, _rig.RightFootAttachments},
        };
        // The rig's locator names win over part ids. The accessories are searched next, and the
        // last search adds the body bricks, which Take has removed from the accessories.
        if (Transform* locator = ValueOr(locators, location)) return locator;
        if (Transform* accessory = FindPartNode(_accessories, location)) return accessory;
        return FindPartNode(_args.Bricks, location);
    }

    void Attach(const Attachment& attachment) {
        Transform* follower = FindPartNode(_accessories, attachment.PersistentId);
        if (!follower)
            return Log::Warning("Unable to find follower part with persistent id: " + attachment.PersistentId);
        Transform* target = FindTarget(attachment.Location);
        // A target below the follower would close a loop in the hierarchy. If A is to hang from B
        // and B from A, the first is attached and the second refused.
        if (!target || target->IsChildOf(follower))
            return Log::Warning("Unable to find attachment point for target: " + attachment.Location);
        // Added before the move, while the follower still has its old parent to go back to.
        _driver.ReparentScope.Add(follower);
        follower->SetParent(target, true);
    }

    const TokkelinAnimationArgs& _args;
    TokkelinAnimationDriver& _driver;
    const TokkelAnimationComponent& _rig;
    /// All bricks but the hip, the head and the torso.
    SceneBrickList _accessories;
    OrderedSet<Renderer*> _dressed;
    OrderedSet<Material*> _flattened;
};

void SetupRigAndMaterials(const TokkelinAnimationArgs& args, TokkelinAnimationDriver& driver) {
    RigFitter(args, driver).Fit();
}

void SetupAnimator(const TokkelinAnimationArgs& args, Animator& animator) {
    using TokkelAnimationDriverFactory::GetFilteredCollection;
    const TokkelinAnimationData& data = args.TokkelinAnimationData;
    ITokkelinResourceProvider& provider = *args.ResourceProvider;
    auto& behaviour = Require(animator.GetBehaviour<TokkelinAnimationBehaviour>());
    // The override controller is built on the controller that the animator has now, and the clip
    // list comes from it, so both are made before the animator is switched over. Until then the
    // behaviour swaps no clip.
    behaviour.OverrideController = Make<AnimatorOverrideController>(*animator.Controller());
    behaviour.OverrideClips = behaviour.OverrideController->GetOverrides();
    behaviour.WaveCollection = GetFilteredCollection(data.WaveAnimationIdentifiers, provider.GetWaveCollection());
    behaviour.IdleBreakUpCollection =
        GetFilteredCollection(data.IdleBreakUpAnimationIdentifiers, provider.GetIdleBreakUpCollection());
    behaviour.StartOnAHighCollection =
        GetFilteredCollection(data.StartOnAHighAnimationIdentifiers, provider.GetStartOnAHighCollection());
    animator.SetOverrides(behaviour.OverrideController);
}

} // namespace

Ref<AnimationCollection>
TokkelAnimationDriverFactory::GetFilteredCollection(const std::optional<std::vector<std::string>>& identifiers,
                                                    Ref<AnimationCollection> collection) {
    // A null collection passes through as null. Identifiers without a clip are ignored as long as
    // one matches: with clips A, B, C and identifiers C, A, X the result holds just A and C.
    if (!identifiers || identifiers->empty() || !collection) return collection;
    auto clips = Filter(collection->AnimationClips,
                        [&](const AnimationClip* clip) { return Contains(*identifiers, clip->Name); });
    if (!clips.empty()) return Make<AnimationCollection>(std::move(clips));
    Log::Warning("No matching animation clips found for the provided identifiers.");
    return collection;
}

void TransformationOffsetHandler::Handle() const {
    if (!Target) return;
    // The offset is added to whatever pose is there, so the animation has to write the pose anew
    // in each frame: an offset of 0.1 on an untouched target would add up to 0.3 after three
    // calls.
    Target->SetLocalPositionAndRotation(Target->LocalPosition() + LocalPositionOffset,
                                        Target->LocalRotation() * LocalRotationOffset);
}

void TokkelinAnimationDriver::Construct() {
    FrameLoop::At(FrameStage::LateTweens) += Bind(this, &TokkelinAnimationDriver::ApplyOffsets);
}

void TokkelinAnimationDriver::ApplyOffsets() {
    for (const OffsetHandler& handler : OffsetHandlers) handler.Handle();
}

void TokkelinAnimationDriver::Dispose() {
    if (std::exchange(_isTornDown, true)) return;
    FrameLoop::At(FrameStage::LateTweens).RemoveAllOf(this);
    // The accessories must leave the rig before its root is destroyed, or they would go with it.
    ReparentScope.Dispose();
    RestoreActionScope.Dispose();
    if (Root) Root->Destroy();
}

Ref<TokkelinAnimationDriver> TokkelAnimationDriverFactory::Create(const TokkelinAnimationArgs& args) {
    const auto driver = Make<TokkelinAnimationDriver>();
    // Needs the rig template and a whole figure, both of which IsTokkelCompleted checks. The root
    // and the component must be set before the fitting, which reads them through the driver.
    driver->Root = args.ResourceProvider->GetTokkelinAnimationRig();
    driver->TokkelinAnimationComponent = driver->Root->RequireComponent<TokkelAnimationComponent>();
    driver->Animator = driver->TokkelinAnimationComponent->Animator;
    SetupRigAndMaterials(args, *driver);
    SetupAnimator(args, *driver->Animator);
    return driver;
}

} // namespace QudaPlatform
