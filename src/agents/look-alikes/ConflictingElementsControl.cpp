/*
 * Finds the parts-list entries that have look-alikes on the current step, and opens the comparison
 * for them. The subscriber decides entry by entry who gets a button; a press turns the brick back
 * and then hands its picture and screen rectangle to the owner as an event. The control passes
 * such data on to the view and wraps the caller's close callback in time tracking. Before a
 * comparison is shown, the view needs its image service.
 */
#include "agents/look-alikes/ConflictingElementsPresentation.h"

#include "agents/aid-parts/AidButtonSubscriber.h"
#include "agents/parts-panel/BricksWidgetPresentation.h"
#include "agents/parts-panel/EopElement.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/ShowHideControl.h"
#include "scene/SceneBrickExtensions.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {
namespace {

// Used for the time spent and for the presented event, so both are tracked under one name.
constexpr auto FEATURE_NAME = "ConflictingElements";

/// Puts a button on the first entry of each element that has look-alikes on the step.
class ConflictingElementsEopItemIconSubscriber final : public AidButtonSubscriber {
public:
    ConflictingElementsEopItemIconSubscriber(IMediator* owner, ITrackingService* trackingService)
        : AidButtonSubscriber(owner, trackingService, "ElementOverviewConflictingElements") {}

    // The answer depends on earlier calls: asking twice about the same entry gives false the
    // second time, until ClearData or a new step.
    bool ShouldProcess(const Item& eopItem) override {
        if (!eopItem->BiStep || eopItem->Bricks.empty()) return false;
        // The exchange stores the new step and returns the old one, so the groups are forgotten
        // exactly when the step changes, the first call included.
        if (std::exchange(_step, eopItem->BiStep) != eopItem->BiStep) ClearData();
        const SceneBrick& brick = *eopItem->Bricks.front();
        // The insert comes first, so a group is used up by its first entry even if that has no
        // conflicts. With group keys 7, 7 and 9, the second 7 is turned away and 9 is looked up.
        if (!_seenGroups.insert(GetGroupKey(brick)).second || !_step->BrickConflicts.contains(brick.Id())) return false;
        OnEopButtonCreated();
        return true;
    }

    // Leaves _step alone, so entries of the same step can be gone through again from the start.
    void ClearData() override { _seenGroups.clear(); }

    void Refresh(SceneObject* eopItemInstance, const Item& eopItem, IBricksWidgetPresentation* bricksWidget) override {
        // Kept for the press, which comes later and has to look up the element then.
        _bricksWidget = bricksWidget;
        WireButton(*eopItemInstance, eopItem, bricksWidget, Bind(this, [this, eopItem] { TurnBack(eopItem); }));
        eopItemInstance->SetActive(true);
    }

private:
    void TurnBack(const Item& eopItem) {
        // Looked up at the press rather than captured, since the widget may no longer show this
        // entry; then nothing happens.
        const Handle<EopElement> element = _bricksWidget->GetItem(eopItem);
        if (!element) return;
        // The sprite data is read in the callback of the reset, not at the press, so the reported
        // picture and rectangles belong to the brick after it was turned back.
        element->ResetBrickRotation(
            TURN_BACK_DURATION, Bind(this, [this, element, eopItem] { Report(*eopItem, element->GetSpriteData()); }));
    }

    void Report(const ElementOverviewGroupEntry& entry, const EopSpriteData& picture) {
        ConflictingElementsEventArgument event;
        event.Counter = entry.Count;
        // There is a first brick, because ShouldProcess turns away entries without any.
        event.EopBrick = entry.Bricks.front();
        event.Texture = picture.Texture;
        event.SpriteRect = picture.UVRect;
        event.RenderTextureSize = picture.WorldSize;
        event.Position = picture.WorldPosition;
        event.EopBrickScreenSpaceRect = picture.ScreenRect;
        _owner->Notify(event);
    }

    Handle<BricksWidgetPresentation> _bricksWidget;
    Handle<BiStep> _step;
    OrderedSet<int> _seenGroups;
};

// Inherits the options, so the control reads them as members of its abstraction, next to the
// tracking service.
struct ConflictingElementsAbstraction final : Abstraction, CreateConflictingElementsOptions {
    ConflictingElementsAbstraction(CreateConflictingElementsOptions options, ITrackingService* trackingService)
        : CreateConflictingElementsOptions(std::move(options)), TrackingService(trackingService) {}

    Handle<ITrackingService> TrackingService;
};

/// Opens the comparison in the theme's colour, and tracks how long it stays open.
class ConflictingElementsControl final
    : public ShowHideControl<ConflictingElementsPresentation, ConflictingElementsAbstraction>,
      public virtual IConflictingElementsControl {
public:
    using ShowHideControl::ShowHideControl;

    void ShowConflictingElements(const std::vector<BrickInfo>& conflicts, SceneBrick* eopBrick, Texture* texture,
                                 Rect spriteRect, Vector2 renderTextureSize, Vector3, Rect eopBrickScreenSpaceRect,
                                 int counter, Action<> conflictArgumentCloseCallback) override {
        // Assigned rather than added, so each opening replaces the callback of the one before. It
        // has to be in place before the view starts, since Closed is what ends the time tracking.
        Presentation->Closed =
            TrackTimeSpent(Abstraction->TrackingService, FEATURE_NAME, std::move(conflictArgumentCloseCallback));
        Presentation->SetFranchiseColor(Require(Abstraction->FranchiseManager->CurrentFranchiseData()).BxLight());
        Presentation->ShowConflictingElements(
            conflicts, {eopBrick, counter, texture, spriteRect, renderTextureSize, eopBrickScreenSpaceRect});
    }

    // The view takes its snapshots through this service without checking for null, so it must be
    // set before the first comparison.
    void SetImageService(IImageService* imageService) override { Presentation->SetImageService(imageService); }

    IEopItemIconSubscriber* SetupEopItemSubscriber(FranchiseData*) override {
        // One subscriber serves all calls, and with it the groups it has seen. The franchise data
        // is not used.
        if (_subscriber) return _subscriber;
        _subscriber = Make<ConflictingElementsEopItemIconSubscriber>(this, Abstraction->TrackingService);
        _subscriber->OnEopButtonCreated =
            Bind(this, [this] { Abstraction->TrackingService->TrackEvent(HelpFeaturePresented{FEATURE_NAME}); });
        return _subscriber;
    }

    // Does not raise Closed, so the close callback is not run from here.
    void Clear() override {
        Presentation->Clear();
        Presentation->HideImmediate();
    }

private:
    void Construct() override {
        Control::Construct();
        // The view starts out empty and hidden.
        Clear();
    }

    Ref<ConflictingElementsEopItemIconSubscriber> _subscriber;
};

const AgentKind<IConflictingElementsControl, CreateConflictingElementsOptions> KIND([](AgentFactory& factory,
                                                                                       auto& request) {
    auto* view = factory.View<ConflictingElementsPresentation>(request);
    const auto data = Make<ConflictingElementsAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<ConflictingElementsControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
