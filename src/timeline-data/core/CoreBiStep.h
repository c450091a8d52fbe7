#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "timeline-data/core/CoreViewInfo.h"
#include "timeline-data/core/TimelineArena.h"

namespace QudaPlatform {

class CoreMultiBuildInfo;
class CoreSubBuildInfo;
struct MiscDataStep;
struct SpecialElementModel;
struct StoryItemData;

/// From each brick of a copy to the master's brick that it repeats.
using MultiBuildBrickMap = OrderedMap<MekLib::Brick*, MekLib::Brick*>;
/// The copies of repeated sub-builds that enclose something, innermost first.
using MultiBuildChain = std::vector<CoreMultiBuildInfo*>;

/// One entry of a timeline.
class CoreTimelineStep {
public:
    virtual ~CoreTimelineStep() = default;

    std::string Id;
    std::string Name;
    /// Steps are shared between timelines: the one built last over a step decides these two.
    int IndexInCurrentTimeline = 0;
    bool IsLastInCurrentTimeline = false;

    /// This entry if it is a `T`, else null.
    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }

    template <class T>
    const T* As() const {
        return dynamic_cast<const T*>(this);
    }
};

/// One step of the instructions inside one copy of its sub-build.
class CoreBiStep : public CoreTimelineStep {
public:
    CoreBiStep() = default;
    /// Also builds, in `arena`, the step's views and every sub-build copy below it.
    CoreBiStep(TimelineArena& arena, MekLib::Step* biStep, CoreSubBuildInfo* parentSubBuild, std::string_view suffix,
               MultiBuildChain parentMultiBuilds = {});

    /// Null for a step that is not in the file.
    MekLib::Step* BiStep = nullptr;
    CoreSubBuildInfo* ParentSubBuild = nullptr;
    MultiBuildChain ParentMultiBuilds;
    /// The copies mounted in this step.
    std::vector<CoreSubBuildInfo*> SubBuilds;
    int ChronologicalIndex = 0;

    bool DontShowEop = false;
    bool HasSpecialEop = false;
    bool IsMiniBuild = false;
    bool HasAlignmentValidation = false;
    bool HasRightVsWrong = false;
    bool HasCustomization = false;
    bool HasDontShootInEye = false;
    bool HasSticker = false;
    bool HasCallout = false;
    bool SkipCameraTransition = false;
    bool SkipSubBuildTransition = false;
    bool SkipAllTransition = false;
    bool HasClickIcon = false;
    bool HasTryOutFunction = false;
    bool IsAssemblyStep = false;

    BrickSet Bricks;
    BrickSet BricksInMultiBuilds;
    BrickSet BricksInSubBuilds;
    /// Inside a repeated sub-build: the bricks that stand for `Bricks` in this copy.
    BrickSet ActualBricksInMultiBuilds;
    /// Taken out of this step by visibility ranges.
    BrickSet DisabledBricks;
    /// Put back at this step by visibility ranges.
    BrickSet ExtraBricks;

    /// The first real-size view, if the step has one.
    CoreViewInfo* MainView = nullptr;
    std::vector<CoreViewInfo*> EndOnHighViews;
    std::vector<CoreViewInfo*> RealSizeViews;
    std::vector<CoreViewInfo*> ExtraViews;
    /// The main, extra and end-on-high views as they were when the step was built.
    std::vector<CoreViewInfo*> AllMainViews;

    OrderedSet<const MekLib::Bag*> NumberedBags;
    /// The numbers of `NumberedBags`.
    std::vector<int> Bags;
    /// Stays empty, since a timeline knows only numbered bags.
    BrickList LooseBricks;
    std::shared_ptr<MiscDataStep> MiscData;
    /// By design id.
    OrderedMap<std::string, std::shared_ptr<SpecialElementModel>> SpecialElements;

    /// Only the scene-side step can tell.
    virtual bool HasEopContent() const { return false; }
    /// `Bricks`, then `ExtraBricks`.
    virtual BrickList EopBricks() const;

    /// Adds `Bricks`, `BricksInSubBuilds` and `BricksInMultiBuilds`, in that order.
    void AddIntroducedBricksTo(BrickSet& bricks) const;
    bool ArePartsExploded(const std::vector<MekLib::Part*>& parts) const;

    BrickList GetMultiBuildActualBricks() const;
    /// Follows a master's brick through every enclosing copy; null when no pair has it.
    static MekLib::Brick* GetMultiBuildActualBrick(const MultiBuildBrickMap& mapping, MekLib::Brick* masterBrick);

private:
    void ReadFlags();
    void CreateViews(TimelineArena& arena);
    void CreateSubBuilds(TimelineArena& arena, const std::vector<MekLib::SubBuild*>& subBuilds);
    void CreateCopies(TimelineArena& arena, MekLib::SubBuild* master);
};

/// An entry that shows a view made from another step's view; it has no id, no name and no `BiStep`.
class CoreCustomBiStep final : public CoreBiStep {
public:
    CoreCustomBiStep(CoreViewInfo* view, CoreSubBuildInfo* parentSubBuild, CoreBiStep* sourceBiStep,
                     CoreViewInfo* sourceView);

    CoreBiStep* const SourceBiStep;
    CoreViewInfo* const SourceView;
};

/// An entry that plays an image, a video or a bag opening of the story.
class CoreMediaStep final : public CoreTimelineStep {
public:
    CoreMediaStep(std::string name, std::shared_ptr<StoryItemData> storyItem);

    const std::shared_ptr<StoryItemData> StoryItem;
};

} // namespace QudaPlatform
