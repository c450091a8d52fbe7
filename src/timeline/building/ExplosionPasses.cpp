// The passes that prepare the exploded views, and find the elements that click together in them.

#include "content/assets/BrickGeometryAsset.h"
#include "content/drafts/SubBuildDraft.h"
#include "engine/scene/SceneObject.h"
#include "rendering/VisibilityManager.h"
#include "rendering/arrows/ArrowConfigureRenderer.h"
#include "scene/SceneBrick.h"
#include "scene/ScenePart.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline/building/TimelineDataBuilder.h"

namespace QudaPlatform {

namespace {

// The first brick with a part that owns the bone, or null if none of the given bricks has it.
SceneBrick* FindBrickWithBone(SceneBrickSpan bricks, const MekLib::Bone* bone) {
    for (SceneBrick* brick : bricks)
        for (const ScenePart* part : brick->Parts)
            if (Contains(std::as_const(*part->PartRef).Bones(), bone)) return brick;
    return nullptr;
}

const ArrowConfigureRenderer* FindArrowOf(const MekLib::Part* part, const std::vector<BaseConfigureRenderer*>& lines) {
    for (const BaseConfigureRenderer* line : lines) {
        // The lines of an explosion may be of several renderer types; the cast yields null for
        // those that are no arrows, and they are skipped.
        const auto* arrow = dynamic_cast<const ArrowConfigureRenderer*>(line);
        if (arrow && arrow->GetExplodedPart() == part) return arrow;
    }
    return nullptr;
}

/// Of equal distances, the earlier brick.
SceneBrick* NearestTo(Vector3 point, const SceneBrickList& bricks) {
    SceneBrick* nearest = nullptr;
    // Any finite distance beats the starting value, so null comes back only if no brick lies at a
    // finite distance, as with an empty list.
    float nearestDistance = Math::INFINITE;
    for (SceneBrick* brick : bricks) {
        const float distance = Vector3::Distance(brick->GetTransform()->Position(), point);
        // For distances 5, 3 and 3 the second brick is kept, because the third is not strictly
        // nearer.
        if (distance >= nearestDistance) continue;
        nearest = brick;
        nearestDistance = distance;
    }
    return nearest;
}

} // namespace

// Collects the main views of the steps and the start image views of the sub-builds, then makes a
// root for each of their explosions. It needs the part map that RegisterParts fills.
bool TimelineDataBuilder::CreateExplosionRoots() {
    std::vector<ViewInfo*> views;
    for (const ZemoraStep* step : TimelineData->Steps) Append(views, step->AllMainViews());
    for (const SubBuildInfo* subBuild : TimelineData->GetAllSubBuilds(true))
        Append(views, subBuild->StartImageViewInfos);

    Transform* bricksRoot = TimelineData->BricksRoot->GetTransform();
    const auto created = [&](const ViewInfo* view) { return CreateExplosionRoots(bricksRoot, view->Explosions()); };
    // Stops at the first failure. Roots made until then stay in _explosionRoots, and the part map
    // is not emptied.
    if (!std::ranges::all_of(views, created)) return false;

    // Only the variant shapes needed the parts; the explosions manager keeps a map of its own.
    _partToScenePart = {};
    return true;
}

// Calls CreateExplosionRoot for each explosion, which calls back here for the nested ones. An
// empty list counts as success and ends the recursion.
bool TimelineDataBuilder::CreateExplosionRoots(Transform* parent, const ExplodeList& explosions) {
    return std::ranges::all_of(
        explosions, [&](const MekLib::Explode* explosion) { return CreateExplosionRoot(parent, *explosion); });
}

bool TimelineDataBuilder::CreateExplosionRoot(Transform* parent, const MekLib::Explode& explosion) {
    // The copies of a repeated sub-build share their explosions.
    if (_explosionRoots.contains(&explosion)) return true;

    Transform* root = QudaPlatform::ExplosionsManager::CreateRoot(explosion, parent, _explosionRoots);
    const auto added = [&](const MekLib::ExplodedPart& exploded) { return AddVariantGeometry(explosion, exploded); };
    // The variant shapes of this explosion come first, then its nested explosions with the new
    // root as their parent. A shape that fails keeps the nested roots from being made.
    return std::ranges::all_of(explosion.ExplodedParts, added) && CreateExplosionRoots(root, explosion.Explosions);
}

// Gives a part the extra shape it takes on in one explosion. Shapes are stored by explosion, so
// the same part can have another one elsewhere. A part without a variant, or one that is not in
// the map, is no failure.
bool TimelineDataBuilder::AddVariantGeometry(const MekLib::Explode& explosion, const MekLib::ExplodedPart& exploded) {
    ScenePart* part = ValueOr(_partToScenePart, exploded.Part);
    // A part that an earlier context has left behind has its variants already.
    if (!part || !exploded.Variant || part->VariantGeometries.contains(&explosion)) return true;

    SceneBrick& brick = Require(part->Brick());
    const std::string variantId = std::to_string(exploded.Variant->Id);
    // The draft is null if none holds the variant. That null is passed on, and the result of the
    // call decides whether the pass continues.
    if (!part->AddVariantGeometry(*brick.Draft, FindExplosionDraft(variantId), &explosion, variantId)) return false;

    if (const ScenePartGeometry* geometry = ValueOr(part->VariantGeometries, &explosion))
        brick.AddRenderersOf(*geometry);
    // Bounds are calculated after the new renderers have joined the brick. RegisterBrick hid the
    // brick before this shape was added, so it is set to hidden once more.
    brick.CalculateBounds(true);
    VisibilityManager::SetVisibility(&brick, SceneBrickVisibility::Hidden);
    return true;
}

ExplosionsDraft* TimelineDataBuilder::FindExplosionDraft(const std::string& variantId) const {
    for (const SubBuildDraft* draft : _configuration.SubBuildDrafts) {
        ExplosionsDraft* explosions = draft->ExplosionDraft;
        // The asset must be brick geometry as well as have the id; an asset of another type under
        // the same id does not count.
        if (explosions && dynamic_cast<BrickGeometryAsset*>(explosions->GetBundleAssetWithID(variantId)))
            return explosions;
    }
    return nullptr;
}

ExplodeList TimelineDataBuilder::GetAllArrowExplodes() const {
    std::vector<ViewInfo*> views;
    for (const ZemoraStep* step : TimelineData->Steps) views.push_back(step->MainView);
    // Walks one kind of view through all steps before it turns to the next kind. Start image views
    // are left out, although CreateExplosionRoots covers them.
    for (const auto list : {&BiStep::ExtraViews, &BiStep::EndOnHighViews, &BiStep::RealSizeViews})
        for (const ZemoraStep* step : TimelineData->Steps) Append(views, step->*list);

    // A set, because the copies of a repeated sub-build would otherwise enter the same explosion
    // several times.
    OrderedSet<MekLib::Explode*> explodes;
    for (const ViewInfo* view : views)
        for (MekLib::Explode* explode : view->Explosions())
            if (HasArrows(*explode)) explodes.insert(explode);
    return ToVector(explodes);
}

// Needs ExplosionsManager for the arrows, so InitializeStepEnhancerManagers must have run.
void TimelineDataBuilder::AddClickIconData() {
    for (ZemoraStep* step : TimelineData->Steps)
        if (step->HasClickIcon()) TryAddClickElements(*step);
}

// Tries the steps whether or not they ask for an icon; TryAddClickElements sets the flag where it
// finds a pair.
void TimelineDataBuilder::ComputeClickIconSteps() {
    for (ZemoraStep* step : TimelineData->Steps) TryAddClickElements(*step);
}

// Goes from an exploded part's arrow to the brick that owns the arrow's bone, and from there to
// the nearest brick of the other kind. Connections are appended without a look at existing ones,
// so each call on a step adds its pairs again.
void TimelineDataBuilder::TryAddClickElements(ZemoraStep& step) const {
    for (const MekLib::Explode* explosion : step.MainView->Explosions()) {
        for (const MekLib::ExplodedPart& exploded : explosion->ExplodedParts) {
            // Keeps front() below from being called on an empty list.
            if (exploded.Arrows.empty()) continue;
            SceneBrick* element = FindBrickWithBone(step.MainView->ActiveBricks, exploded.Arrows.front().Bone);
            if (!element || (!IsMaleClickElement(*element) && !IsFemaleClickElement(*element))) continue;

            // The element comes from the main view, its possible partners from the current view.
            const SceneBrickList candidates = TryGetElementPair(step.CurrentView->ActiveBricks, *element);
            const ArrowConfigureRenderer* arrow = FindArrowOf(exploded.Part, ExplosionsManager->GetLines(explosion));
            // Both are needed below: the arrow's tip is the point from which distances are
            // measured, and without candidates the pair would hold a null. The flag is set only
            // after this test, and is never cleared here.
            if (candidates.empty() || !arrow) continue;
            step.HasClickIcon() = true;
            step.ClickConnections.push_back({element, NearestTo(arrow->GetHeadTip()->Position(), candidates)});
        }
    }
}

SceneBrickList TimelineDataBuilder::TryGetElementPair(SceneBrickSpan elements, const SceneBrick& clickElement) const {
    // An element of both kinds looks for female partners, which may include other bricks of both
    // kinds, but not bricks that are male only.
    const bool wantsFemale = IsMaleClickElement(clickElement);
    return Filter(elements, [&](const SceneBrick* candidate) {
        // A design of both kinds is nearest to its own arrow, and must not be paired with itself.
        if (candidate == &clickElement) return false;
        return wantsFemale ? IsFemaleClickElement(*candidate) : IsMaleClickElement(*candidate);
    });
}

SceneBrickList TimelineDataBuilder::GetClickElements(const SceneBrickList& bricks) const {
    return Filter(
        bricks, [this](const SceneBrick* brick) { return IsMaleClickElement(*brick) || IsFemaleClickElement(*brick); });
}

bool TimelineDataBuilder::IsMaleClickElement(const SceneBrick& brick) const {
    return _maleClickElements.contains(brick.Brick->Design.Id);
}

bool TimelineDataBuilder::IsFemaleClickElement(const SceneBrick& brick) const {
    return _femaleClickElements.contains(brick.Brick->Design.Id);
}

} // namespace QudaPlatform
