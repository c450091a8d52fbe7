#pragma once

#include "content/drafts/BrickDraft.h"
#include "scene/rigid/IRigidSystemStep.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline/data/TimelineStep.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {

class AlignmentBrick;

/// How one brick flies into its place.
struct SceneBrickAnimationData {
    Handle<SceneBrick> Brick;
    BrickAnimationDirection AnimationDirection = BrickAnimationDirection::None;
    float Distance = 0;
};

/// Two elements that click together.
struct ClickConnection {
    Handle<SceneBrick> FirstBrick;
    Handle<SceneBrick> SecondBrick;
};

/// One copy of a repeated sub-build.
struct MultiBuildInfo {
    explicit MultiBuildInfo(std::shared_ptr<QudaPlatform::CoreMultiBuildInfo> coreMultiBuildInfo);
    MultiBuildInfo(const BrickList& bricks, int multiBuildIndex, int multiBuildCount);
    MultiBuildInfo(const MekLib::MultiBuild& multiBuild, int multiBuildIndex, int multiBuildCount);

    /// The sub-build record of this copy.
    Handle<SubBuildInfo> Master;
    std::shared_ptr<QudaPlatform::CoreMultiBuildInfo> CoreMultiBuildInfo;

    int MultiBuildIndex() const;
    int MultiBuildCount() const;
    const MultiBuildBrickMap& GetBrickMap() const;
};

/// A step that shows bricks.
class BiStep : public TimelineStep, public virtual BrickConnectivity::IRigidSystemStep {
public:
    const std::shared_ptr<QudaPlatform::CoreBiStep> CoreBiStep;
    Handle<ISubBuildInfo> ParentSubBuild;
    /// The sub-builds that this step mounts.
    SubBuildInfos SubBuilds;
    /// Innermost first.
    std::vector<MultiBuildInfo> ParentMultiBuilds;

    SceneBrickSet Bricks;
    SceneBrickSet BricksInMultiBuilds;
    SceneBrickSet BricksInSubBuilds;
    SceneBrickSet ActualBricksInMultiBuilds;
    SceneBrickSet DisabledBricks;
    SceneBrickSet ExtraBricks;
    /// Absent, as opposed to empty, when the step has no fly-in data.
    std::optional<std::vector<QudaPlatform::SceneBrickAnimationData>> SceneBrickAnimationData;

    Ref<ViewInfo> CurrentView;
    Ref<ViewInfo> MainView;
    std::vector<Ref<ViewInfo>> EndOnHighViews;
    std::vector<Ref<ViewInfo>> RealSizeViews;
    std::vector<Ref<ViewInfo>> ExtraViews;

    std::vector<std::shared_ptr<AlignmentBrick>> AlignmentConflicts;
    std::vector<ClickConnection> ClickConnections;
    /// The look-alikes of the step's bricks, by design id.
    OrderedMap<std::string, std::vector<BrickInfo>> BrickConflicts;

    bool& DontShowEop() const { return CoreBiStep->DontShowEop; }
    bool& HasSpecialEop() const { return CoreBiStep->HasSpecialEop; }
    bool& IsMiniBuild() const { return CoreBiStep->IsMiniBuild; }
    bool& HasAlignmentValidation() const { return CoreBiStep->HasAlignmentValidation; }
    bool& HasRightVsWrong() const { return CoreBiStep->HasRightVsWrong; }
    bool& HasCustomization() const { return CoreBiStep->HasCustomization; }
    bool& HasDontShootInEye() const { return CoreBiStep->HasDontShootInEye; }
    bool& HasSticker() const { return CoreBiStep->HasSticker; }
    bool& HasCallout() const { return CoreBiStep->HasCallout; }
    bool& SkipCameraTransition() const { return CoreBiStep->SkipCameraTransition; }
    bool& SkipSubBuildTransition() const { return CoreBiStep->SkipSubBuildTransition; }
    bool& SkipAllTransition() const { return CoreBiStep->SkipAllTransition; }
    bool& HasClickIcon() const { return CoreBiStep->HasClickIcon; }
    bool& IsAssemblyStep() const { return CoreBiStep->IsAssemblyStep; }
    std::vector<int>& Bags() const { return CoreBiStep->Bags; }
    int& ChronologicalIndex() const { return CoreBiStep->ChronologicalIndex; }
    std::shared_ptr<MiscDataStep>& MiscData() const { return CoreBiStep->MiscData; }
    auto& SpecialElements() const { return CoreBiStep->SpecialElements; }

    /// Whether the step has a customization, an alignment validation or a right-versus-wrong moment.
    bool HasFmp() const { return HasCustomization() || HasAlignmentValidation() || HasRightVsWrong(); }
    /// What the parts panel lists.
    virtual const SceneBrickList& EopBricks() const;
    virtual bool HasEopContent() const { return CoreBiStep->HasEopContent(); }
    /// The main, extra and end-on-high views.
    std::vector<ViewInfo*> AllMainViews() const;
    /// `Bricks`, then `BricksInSubBuilds`, then `BricksInMultiBuilds`.
    SceneBrickList IntroducedBricks() const;
    /// Those of the current view, which a rigid system moves.
    SceneBrickList CurrentActiveBricks() const override {
        return CurrentView ? CurrentView->ActiveBricks.ToVector() : SceneBrickList{};
    }
    bool ArePartsExploded(const std::vector<MekLib::Part*>& parts) const { return CoreBiStep->ArePartsExploded(parts); }

    ISubBuildInfo* FindParentMultiBuild() const override;
    std::optional<MultiBuildStepData> GetMultiBuildData() const override;
    /// -1 outside every multi-build.
    int GetFirstAncestorMultiBuildIndex() const;

    void SetupSceneBricks(const SceneBricksByBrick& brickMap);
    /// Bricks that the map lacks are left out: a visibility range may name some of another path.
    static void PopulateSceneBricks(const BrickSet& bricks, const SceneBricksByBrick& bricksMap, SceneBrickSet& target);

protected:
    explicit BiStep(std::shared_ptr<QudaPlatform::CoreBiStep> coreBiStep);
};

/// A building step of the instructions file. Making it also wraps its views and the sub-builds that it mounts.
class ZemoraStep final : public BiStep {
public:
    ZemoraStep(std::shared_ptr<QudaPlatform::CoreBiStep> coreBiStep, SubBuildInfo* parent);
    /// Builds a core step of its own, outside every multi-build.
    ZemoraStep(ISubBuildInfo* parent, MekLib::Step* step);

    MekLib::Step* BiStep() const { return CoreBiStep->BiStep; }

    /// `Bricks`, then `ExtraBricks`, as they were on first use.
    const SceneBrickList& EopBricks() const override;
    bool HasEopContent() const override;
    /// Nothing goes back to the step's own bricks.
    void OverrideEopBricks(std::optional<SceneBrickList> bricks);

    static std::shared_ptr<QudaPlatform::CoreBiStep> CreateCoreBiStep(MekLib::Step* step, CoreSubBuildInfo& parent,
                                                                      const MultiBuildChain& parentMultiBuilds = {});
    /// The wrapper of `target` among `start` and the sub-builds above it, or null.
    static SubBuildInfo* FindSubBuildParentFromCoreMultiBuild(SubBuildInfo* start, const CoreSubBuildInfo* target);

private:
    void Construct() override;
    void CreateViews();

    mutable SceneBrickList _eopBricks;
    mutable bool _hasEopBricks = false;
};

/// A step that shows one view made up at run time.
class CustomBiStep final : public BiStep {
public:
    explicit CustomBiStep(Ref<ViewInfo> view);
};

namespace SpecialElementsUtils {

inline bool HasConflictingBricks(const BiStep* step) { return !Require(step).BrickConflicts.empty(); }
inline bool HasConflictingBrick(const BiStep* step, const std::string& brickId) {
    return Require(step).BrickConflicts.contains(brickId);
}

} // namespace SpecialElementsUtils

} // namespace QudaPlatform
