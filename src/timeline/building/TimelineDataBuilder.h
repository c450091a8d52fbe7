#pragma once

#include <unordered_map>
#include <unordered_set>

#include "engine/math/Vector.h"
#include "timeline-data/core/CoreTimelineDataBuilder.h"
#include "timeline/data/TimelineData.h"
#include "timeline/explosions/ExplosionsManager.h"

namespace QudaPlatform {

class ExplosionsDraft;
class SubBuildAssetsAccessor;
class SubBuildDraft;
struct ConflictingBrick;

/// All that one timeline context is built from.
struct TimelineBuilderConfiguration : CoreTimelineBuilderConfiguration {
    std::optional<QudaPlatform::CoreTimelineDataBuilder> CoreTimelineDataBuilder;
    std::vector<Ref<SubBuildDraft>> SubBuildDrafts;
    std::vector<Ref<SubBuildAssetsAccessor>> SubBuildAssetsAccessors;
    std::shared_ptr<EnrichmentDataModel> EnrichmentData;
    Vector4 CameraProcessorPadding;
    std::vector<BrickInfo> LooseBricks;
    std::shared_ptr<QudaPlatform::RigidSystems> RigidSystems;
};

/// The passes that fill the timeline data of one context. Each relies on those before it.
class TimelineDataBuilder {
public:
    static constexpr const char* BRICKS_SCENE_ROOT_OBJECT_NAME = "QudaSceneBricksRoot";

    explicit TimelineDataBuilder(TimelineBuilderConfiguration configuration);

    const Ref<QudaPlatform::TimelineData> TimelineData;
    Ref<IExplosionsManager> ExplosionsManager;
    Ref<IFunctionArrowsManager> FunctionArrowsManager;
    Ref<IStepCameraProcessor> StepCameraProcessor;

    void SaveExternalData();
    void SetupFlattenedStepList();
    /// Takes over the scene bricks that an earlier context has left under the root.
    bool CreateBricks();
    void WrapSteps();
    void WrapStartImageViews();
    void SetupBrickConflicts();
    void SetupAlignmentConflicts();
    void SetupSpecialElements();
    bool CreateExplosionRoots();
    void InitializeStepEnhancerManagers();
    /// Pairs the click elements of the steps that ask for a click icon.
    void AddClickIconData();
    void ComputeCameraData();

    /// Undoes a failed build.
    void Cleanup();
    /// Pairs the click elements of every step, and gives it an icon if it has any.
    void ComputeClickIconSteps();
    SceneBrick* GetSceneBrickByPersistentId(const OptionalText& persistentId) const;
    SceneBrickList GetClickElements(const SceneBrickList& bricks) const;

private:
    using DesignIds = std::unordered_set<std::int64_t>;

    static void RefreshDecorations(const SceneBrick& sceneBrick, const BrickDraft& brickDraft);
    void RegisterBrick(SceneBrick& sceneBrick);
    void RegisterParts();

    /// The position of the latest step that places the brick, or -1.
    int GetStepIndexForSceneBrick(const SceneBrick* sceneBrick);
    std::vector<std::string> DesignIdsInScene() const;
    const SceneBrickList& SceneBricksOfDesign(const std::string& designId) const;
    const SceneBrick* FindLaterLookAlike(const ZemoraStep& step, const SceneBrick& brick, const std::string& designId);
    bool HasLaterBrickInSameBag(int stepIndex, const SceneBrick& brick, const std::string& designId);
    BrickInfo BrickInfoOf(MekLib::Brick* brick) const;

    bool CreateExplosionRoots(Transform* parent, const ExplodeList& explosions);
    /// Nested explosions hang below their parent's root.
    bool CreateExplosionRoot(Transform* parent, const MekLib::Explode& explosion);
    bool AddVariantGeometry(const MekLib::Explode& explosion, const MekLib::ExplodedPart& exploded);
    ExplosionsDraft* FindExplosionDraft(const std::string& variantId) const;
    ExplodeList GetAllArrowExplodes() const;

    void TryAddClickElements(ZemoraStep& step) const;
    /// The elements of the other kind; an element of both kinds counts as male.
    SceneBrickList TryGetElementPair(SceneBrickSpan elements, const SceneBrick& clickElement) const;
    bool IsMaleClickElement(const SceneBrick& brick) const;
    bool IsFemaleClickElement(const SceneBrick& brick) const;

    TimelineBuilderConfiguration _configuration;
    DesignIds _femaleClickElements;
    DesignIds _maleClickElements;
    std::unordered_map<const MekLib::Part*, Handle<ScenePart>> _partToScenePart;
    std::unordered_map<OptionalText, Handle<SceneBrick>> _persistentIdToSceneBrick;
    OrderedMap<std::string, SceneBrickList> _designIdToSceneBricks;
    std::unordered_map<const SceneBrick*, int> _sceneBrickToStepIndex;
    ExplosionRoots _explosionRoots;
};

using ITimelineDataBuilder = TimelineDataBuilder;

/// Runs a builder's passes in their order.
class TimelineDataBuilderDirector {
public:
    explicit TimelineDataBuilderDirector(ITimelineDataBuilder& timelineDataBuilder) : _builder(timelineDataBuilder) {}

    /// Null when a pass fails, in which case the bricks root is gone too.
    Ref<TimelineContext> CreateTimelineContext();

private:
    bool RunPasses();

    ITimelineDataBuilder& _builder;
};

} // namespace QudaPlatform
