/*
 * Builds the data of one timeline context: it merges the drafts' bag lists, flattens the
 * sub-builds into one step list, creates or reuses the scene bricks and links steps and views to
 * them. RegisterBrick and RegisterParts fill the lookup maps that the conflict and explosion
 * passes read later. The managers come after that, since they take the finished parts and
 * explosion roots. The director runs the passes in a fixed order; if bricks or explosion roots
 * fail, it cleans up and returns null, otherwise the context shares the builder's data and
 * managers.
 */
#include "timeline/building/TimelineDataBuilder.h"

#include "content/drafts/SubBuildDraft.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Settings.h"
#include "engine/text/Format.h"
#include "rendering/VisibilityManager.h"
#include "scene/SceneBrick.h"
#include "scene/SceneBrickFactory.h"
#include "scene/ScenePart.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "timeline/TimelineContext.h"
#include "timeline/arrows/FunctionArrowsManager.h"
#include "timeline/cameras/CameraDataPass.h"
#include "timeline/cameras/StepCameraProcessor.h"

namespace QudaPlatform {

namespace {

// The setting holds a JSON list of design numbers; the set drops repeated ones.
std::unordered_set<std::int64_t> ConfiguredDesigns(std::string_view setting) {
    const auto ids = Json::FromValue<std::vector<std::int64_t>>(Settings::Get(setting));
    return {ids.begin(), ids.end()};
}

// Compares by persistent id with the list as it was on entry: a, b merged with b, c gives a, b, c.
// Bricks without an id all compare equal, so one of them in the list keeps out those of the other.
void AddUnlistedBricks(std::vector<BrickInfo>& merged, const std::vector<BrickInfo>& more) {
    std::unordered_set<OptionalText> listed;
    for (const BrickInfo& info : merged) listed.insert(info.Brick->PersistentId);
    Append(merged, Filter(more, [&](const BrickInfo& info) { return !listed.contains(info.Brick->PersistentId); }));
}

} // namespace

// TimelineData is declared before _configuration in the class, so it reads the parameter before
// the next initializer moves from it. Members are initialized in the order of declaration, so
// swapping the two would read a configuration already moved from.
TimelineDataBuilder::TimelineDataBuilder(TimelineBuilderConfiguration configuration)
    : TimelineData(Make<QudaPlatform::TimelineData>(Require(configuration.CoreTimelineDataBuilder).CoreTimelineData)),
      _configuration(std::move(configuration)),
      _femaleClickElements(ConfiguredDesigns("designs.femaleClickElements")),
      _maleClickElements(ConfiguredDesigns("designs.maleClickElements")) {
    TimelineData->RigidSystems = _configuration.RigidSystems;
}

void TimelineDataBuilder::SaveExternalData() {
    // The first draft keeps the merged lists, so that its later contexts know the other paths' stickers too.
    const auto& drafts = _configuration.SubBuildDrafts;
    // A reference into the draft itself, which is what makes the merge last beyond this builder.
    // At least one draft is required: at() throws on an empty list.
    auto& merged = drafts.at(0)->BagBricksMap;
    for (const SubBuildDraft* draft : drafts) {
        if (draft == drafts.front()) continue;
        // The subscript adds an empty list for a bag that the first draft does not have.
        for (const auto& [bagNumber, bricks] : draft->BagBricksMap) AddUnlistedBricks(merged[bagNumber], bricks);
    }
    TimelineData->BagBricksInfoMap = merged;
    TimelineData->EnrichmentData = _configuration.EnrichmentData;
    TimelineData->LooseBricks = _configuration.LooseBricks;
}

// The order made here is the one that step indices refer to, so it must not change once
// GetStepIndexForSceneBrick has built its map. Steps are appended, so the pass is meant to run
// once for each builder.
void TimelineDataBuilder::SetupFlattenedStepList() {
    for (const SubBuildInfo* root : TimelineData->RootSubBuilds)
        Append(TimelineData->Steps, TimelineDataUtils::GetAllSteps(root));
}

bool TimelineDataBuilder::CreateBricks() {
    // Looked up by name, so that a later context finds the root of an earlier one and the bricks
    // below it.
    SceneObject* root = SceneObject::Find(BRICKS_SCENE_ROOT_OBJECT_NAME);
    if (!root) root = SceneObject::Create(BRICKS_SCENE_ROOT_OBJECT_NAME);
    TimelineData->BricksRoot = root;

    // The draft is part of the key: a scene brick made from another draft of the same brick is not
    // reused.
    std::map<std::pair<const MekLib::Brick*, const BrickDraft*>, SceneBrick*> reusable;
    for (SceneBrick* sceneBrick : root->GetComponentsInChildren<SceneBrick>(true))
        if (sceneBrick->Brick) reusable.try_emplace({sceneBrick->Brick, sceneBrick->Draft}, sceneBrick);

    for (const SubBuildDraft* subBuildDraft : _configuration.SubBuildDrafts) {
        for (const auto& [brick, draft] : subBuildDraft->BricksMap) {
            // A brick may occur in several drafts; the first one that lists it wins.
            if (TimelineData->BricksMap.contains(brick)) continue;
            const auto* bag = Find(_configuration.BagMapping, brick);
            // Each brick needs an entry in the mapping, but the entry may say that it has no bag;
            // RegisterBrick deals with that case.
            if (!bag) throw KeyNotFoundException(Format("The bag mapping lacks brick {0}.", brick->Design.Id));

            SceneBrick* sceneBrick =
                ValueOr(reusable, std::pair<const MekLib::Brick*, const BrickDraft*>(brick, draft));
            if (sceneBrick) {
                // Bag and decorations belong to the context, not to the shape, so a reused brick
                // gets them anew.
                sceneBrick->Bag = *bag;
                RefreshDecorations(*sceneBrick, *draft);
            } else {
                // The number is the count of bricks registered so far, reused ones included. If
                // two are registered, a new brick of design 3001 is named 3001-2.
                const std::string name = Format("{0}-{1}", brick->Design.Id, Count(TimelineData->BricksMap));
                sceneBrick = SceneBrickFactory::CreateBrick(draft, brick, root->GetTransform(), name, *bag);
                if (!sceneBrick) return false;
            }
            RegisterBrick(*sceneBrick);
        }
    }
    // Waits until all bricks are registered, because a sticker may sit on a part of a brick that
    // comes later.
    RegisterParts();
    return true;
}

void TimelineDataBuilder::RefreshDecorations(const SceneBrick& sceneBrick, const BrickDraft& brickDraft) {
    for (const ScenePart* part : sceneBrick.Parts) {
        // A part without geometry has nothing to decorate.
        if (!part->CurrentGeometry) continue;
        if (IsSticker(*part->PartRef))
            part->CurrentGeometry->SetupSticker(brickDraft);
        else
            part->CurrentGeometry->SetDecorations(brickDraft);
    }
}

void TimelineDataBuilder::RegisterBrick(SceneBrick& sceneBrick) {
    // If the timeline has no bags at all, a brick without a bag is nothing special and does not
    // count as loose.
    sceneBrick.IsLooseBrick = !sceneBrick.Bag && !TimelineData->Bags().empty();
    TimelineData->BricksMap.emplace(sceneBrick.Brick, sceneBrick);
    TimelineData->SceneBricksList.emplace_back(sceneBrick);
    _designIdToSceneBricks[sceneBrick.Id()].emplace_back(sceneBrick);
    // The first brick keeps a persistent id that occurs twice; the second is still found by brick
    // and by design.
    _persistentIdToSceneBrick.try_emplace(sceneBrick.Brick->PersistentId, sceneBrick);
    VisibilityManager::SetVisibility(&sceneBrick, SceneBrickVisibility::Hidden);
}

void TimelineDataBuilder::RegisterParts() {
    // Stickers are put aside and handled after the loop, when the part each one is stuck to can be
    // looked up in the full map.
    std::vector<std::pair<const MekLib::Part*, SceneBrick*>> stickers;
    for (SceneBrick* sceneBrick : TimelineData->SceneBricksList) {
        for (const Handle<ScenePart>& part : sceneBrick->Parts) {
            TimelineData->Parts.insert(part);
            _partToScenePart[part->PartRef] = part;
            if (IsSticker(*part->PartRef)) stickers.emplace_back(part->PartRef, sceneBrick);
        }
    }

    // Through a clear brick, the back of a sticker shows too.
    for (const auto& [sticker, sceneBrick] : stickers) {
        const ScenePart* base = ValueOr(_partToScenePart, sticker->Sticker().PartStuckTo);
        if (base && base->CurrentGeometry && base->CurrentGeometry->IsTransparent()) sceneBrick->SetDoubleColor(true);
    }
}

// Null for an id that no registered brick has; WrapSteps relies on this to skip such entries.
SceneBrick* TimelineDataBuilder::GetSceneBrickByPersistentId(const OptionalText& persistentId) const {
    return ValueOr(_persistentIdToSceneBrick, persistentId);
}

void TimelineDataBuilder::WrapSteps() {
    // One object serves the views of all steps, so it is made outside the loop.
    SceneBrickOrders orders(TimelineData->BricksMap);
    for (ZemoraStep* step : TimelineData->Steps) {
        step->SetupSceneBricks(TimelineData->BricksMap);
        for (ViewInfo* view : step->AllMainViews()) view->SetupSceneBricks(orders);
        if (!step->MiscData() || !step->MiscData()->brickAnimationData) continue;

        // From here on the step has a list, which stays empty if none of the entries names a known
        // brick. Steps without animation data keep the optional as it was.
        auto& animations = step->SceneBrickAnimationData.emplace();
        for (const BrickAnimationData& entry : *step->MiscData()->brickAnimationData)
            if (SceneBrick* brick = GetSceneBrickByPersistentId(entry.BrickId))
                animations.push_back({brick, entry.AnimationDirection, entry.Distance});
    }
}

void TimelineDataBuilder::WrapStartImageViews() {
    for (SubBuildInfo* subBuild : TimelineData->GetAllSubBuilds(true))
        subBuild->SetupStartImageSceneBricks(TimelineData->BricksMap);
}

// Runs after CreateExplosionRoots, whose roots are handed over here. ExplosionsManager is made
// first because StepCameraProcessor receives it.
void TimelineDataBuilder::InitializeStepEnhancerManagers() {
    Transform* root = TimelineData->BricksRoot->GetTransform();
    ExplosionsManager = Make<QudaPlatform::ExplosionsManager>(root, ToVector(TimelineData->Parts), _explosionRoots,
                                                              GetAllArrowExplodes(), TimelineData->CoreTimelineData);
    FunctionArrowsManager = Make<QudaPlatform::FunctionArrowsManager>(root);
    StepCameraProcessor = Make<QudaPlatform::StepCameraProcessor>(ExplosionsManager, _configuration.IsOldVersion,
                                                                  _configuration.CameraProcessorPadding,
                                                                  _configuration.HasPreferredFitting);
}

void TimelineDataBuilder::ComputeCameraData() {
    CameraDataPass::ComputeCameraData(*TimelineData, *StepCameraProcessor, 0, 0);
}

void TimelineDataBuilder::Cleanup() {
    TimelineData->Cleanup();
    // When CreateBricks or CreateExplosionRoots fails, the manager has not been made yet.
    if (ExplosionsManager) ExplosionsManager->Cleanup();
}

Ref<TimelineContext> TimelineDataBuilderDirector::CreateTimelineContext() {
    if (!RunPasses()) {
        _builder.Cleanup();
        return nullptr;
    }

    // The context refers to the same objects as the builder, so a later ComputeClickIconSteps on
    // the builder shows up in the context too.
    auto context = Make<TimelineContext>();
    context->TimelineData = _builder.TimelineData;
    context->ExplosionsManager = _builder.ExplosionsManager;
    context->FunctionArrowsManager = _builder.FunctionArrowsManager;
    context->StepCameraProcessor = _builder.StepCameraProcessor;
    return context;
}

// The step list and the bricks come first, as WrapSteps joins the two. The conflict passes then
// read the bricks of the wrapped steps. Click icons need the arrows of ExplosionsManager, and the
// cameras need StepCameraProcessor, so both follow the managers.
bool TimelineDataBuilderDirector::RunPasses() {
    _builder.SaveExternalData();
    _builder.SetupFlattenedStepList();
    if (!_builder.CreateBricks()) return false;
    _builder.WrapSteps();
    _builder.WrapStartImageViews();
    _builder.SetupBrickConflicts();
    _builder.SetupAlignmentConflicts();
    _builder.SetupSpecialElements();
    if (!_builder.CreateExplosionRoots()) return false;
    _builder.InitializeStepEnhancerManagers();
    _builder.AddClickIconData();
    _builder.ComputeCameraData();
    return true;
}

} // namespace QudaPlatform
