/*
 * Offers a ruler for elements that need measuring. A subscriber puts a button on the matching
 * entries of the parts panel; its tap turns the bricks back to rest and then raises an event at
 * the control that owns it. The control opens a panel on a set of elements, turns its pages on
 * Next and Back, and closes it when a turn goes past either end. It keeps two records: the
 * elements inspected, which automatic openings leave out, and the pages shown in the current
 * opening.
 */
#include "agents/alignment/AlignmentElementsPresentation.h"

#include "agents/aid-parts/AidButtonSubscriber.h"
#include "agents/parts-panel/BricksWidgetPresentation.h"
#include "engine/text/Numbers.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/ShowHideControl.h"
#include "scene/SceneBrick.h"
#include "services/settings/DebugSettingsController.h"
#include "services/theming/FranchiseData.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline-data/side-data/ElementsData.h"
#include "timeline/data/BiStep.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/navigation/StepNavigationEvents.h"

namespace QudaPlatform {
namespace {

constexpr auto FEATURE_NAME = "AlignmentElements";

/// Puts the length of an element that needs measuring on its entry; a tap opens the ruler.
class AlignmentElementsEopItemIconSubscriber final : public AidButtonSubscriber {
public:
    AlignmentElementsEopItemIconSubscriber(IMediator* owner, ITrackingService* trackingService)
        : AidButtonSubscriber(owner, trackingService, "ElementOverviewAlignmentElements") {}

    // This is more than a question: each accepted entry also calls OnEopButtonCreated, which the
    // control tracks as a presentation of the feature. An extra call therefore adds an extra
    // tracking event.
    bool ShouldProcess(const Item& eopItem) override {
        if (eopItem->IsAssembly() || !ElementOf(*eopItem)) return false;
        OnEopButtonCreated();
        return true;
    }

    void Refresh(SceneObject* eopItemInstance, const Item& eopItem, IBricksWidgetPresentation* bricksWidget) override {
        const std::shared_ptr<AlignmentBrick> element = ElementOf(*eopItem);
        if (!element) return;
        // The mapping holds just this element with the entry's first brick, unlike an opening that
        // pages through several.
        const Action<> open = Bind(this, [this, element, brick = eopItem->Bricks.front()] {
            _owner->Raise(AlignmentElementsEventArgument(element, {{element, brick}}));
        });
        // Opening is handed over as the callback of the rotation reset, so the event waits for the
        // bricks to turn back.
        const auto turnBack = [bricksWidget, open] { bricksWidget->ResetBrickRotations(TURN_BACK_DURATION, open); };
        WireButton(*eopItemInstance, eopItem, bricksWidget, Bind(bricksWidget, turnBack),
                   Numbers::ToString(element->TavoLength()));
        eopItemInstance->SetActive(true);
    }

private:
    // The first brick stands for the whole entry, and the first conflict of the step with the same
    // design id wins. Null means that the entry needs no ruler.
    static std::shared_ptr<AlignmentBrick> ElementOf(const ElementOverviewGroupEntry& entry) {
        if (!entry.BiStep || entry.Bricks.empty()) return nullptr;
        for (const auto& element : entry.BiStep->AlignmentConflicts)
            if (element->DesignId == entry.Bricks.front()->Id()) return element;
        return nullptr;
    }
};

// Inherits the options, so the control reads their fields, such as ImageService, directly beside
// the two services.
struct AlignmentElementsAbstraction final : Abstraction, CreateAlignmentElementsOptions {
    AlignmentElementsAbstraction(CreateAlignmentElementsOptions options, HelpFeaturesFakeDoorTracker* fakeDoorTracker,
                                 ITrackingService* trackingService)
        : CreateAlignmentElementsOptions(std::move(options)),
          FakeDoorTracker(fakeDoorTracker),
          TrackingService(trackingService) {}

    Handle<HelpFeaturesFakeDoorTracker> FakeDoorTracker;
    Handle<ITrackingService> TrackingService;

    bool HasDontShowBeenActivated() const { return FakeDoorTracker->HasDontShowBeenActivated; }
};

/// Pages through the elements of one opening, and remembers which the builder has seen on this step.
class AlignmentElementsControl final
    : public ShowHideControl<AlignmentElementsPresentation, AlignmentElementsAbstraction>,
      public virtual IAlignmentElementsControl {
public:
    using ShowHideControl::ShowHideControl;

    // Next and Back end here; other events go on to the base class.
    void Notify(EventArgument& event) override {
        if (event.Is<NextButtonClickedEventArgument>()) return OnNextButtonClicked();
        // On the first page this asks for index -1, which closes the panel.
        if (event.Is<BackButtonClickedEventArgument>()) return TurnTo(_selectedElementIndex - 1);
        Control::Notify(event);
    }

    void ShowAlignmentElements(std::shared_ptr<AlignmentBrick> selectedAlignmentElement,
                               AlignmentMapping alignmentElements, Action<> onClosed, bool autoShow) override {
        // A callback left from an earlier opening is dropped without being run, and the page
        // record starts afresh. The inspected elements stay, since they must outlast a single
        // opening.
        _onClosed = nullptr;
        _shownElements.clear();
        _selectedElementIndex = 0;
        // An automatic opening shows only what has not been inspected yet. One that the builder
        // asked for shows everything given, and marks just the selected element.
        if (autoShow)
            alignmentElements = TakeUninspected(alignmentElements);
        else
            _inspectedAlignmentBricks.insert(selectedAlignmentElement);

        _elementsCount = Count(alignmentElements);
        // With nothing to show, the callback goes on without the time tracking, so no time is
        // reported for a panel that never opened.
        if (_elementsCount == 0) return HideImmediate(std::move(onClosed));
        _onClosed = TrackTimeSpent(Abstraction->TrackingService, FEATURE_NAME, std::move(onClosed));
        Presentation->ShowAlignmentElements(alignmentElements);
    }

    // Compares the number of different pages shown with the size of the opening: pages 0, 1 and 1
    // again make two, which is short of three. With no elements it is true.
    bool HaveAllElementsBeenInspected() const override { return Count(_shownElements) >= _elementsCount; }

    void ClearInspectedElements() override {
        _shownElements.clear();
        _inspectedAlignmentBricks.clear();
    }

    // The index is not checked here; TurnTo does that before it calls this. The page counts as
    // shown only once the presentation reports it through ElementIndexShown.
    void SetAlignmentElementActive(int index) override {
        _selectedElementIndex = index;
        Presentation->SetActiveElement(index);
    }

    void OnNextButtonClicked() override { TurnTo(_selectedElementIndex + 1); }

    // The subscriber is made at the first call and shared by later ones, so its tracking callback
    // is set once.
    IEopItemIconSubscriber* SetupEopItemSubscriber() override {
        if (_subscriber) return _subscriber;
        _subscriber = Make<AlignmentElementsEopItemIconSubscriber>(this, Abstraction->TrackingService);
        _subscriber->OnEopButtonCreated =
            Bind(this, [this] { Abstraction->TrackingService->TrackEvent(HelpFeaturePresented{FEATURE_NAME}); });
        return _subscriber;
    }

private:
    void Construct() override {
        Control::Construct();
        Presentation->SetImageService(Abstraction->ImageService);
        Presentation->SetCustomization(Abstraction->FranchiseData);
        Presentation->ElementIndexShown += Bind(this, [this](int index) { _shownElements.insert(index); });
        // The count is the first index past the end, so a close request takes the same way out as
        // Next on the last page.
        Presentation->CloseRequested += Bind(this, [this] { TurnTo(_elementsCount); });
        CreateChild<IStepNavigationControl>(CreateStepNavigationOptions{}, std::nullopt,
                                            Presentation->GetRootPanelTransform())
            ->Setup(0, 0, -1, true);
        Presentation->HideImmediate();
    }

    /// Afterwards exactly the given elements count as inspected.
    AlignmentMapping TakeUninspected(const AlignmentMapping& elements) {
        // Emptying the set first makes it hold this call's elements alone. If A and B were
        // inspected and B and C are given, only C is returned, and afterwards B and C count as
        // inspected while A is forgotten.
        const auto inspectedBefore = std::exchange(_inspectedAlignmentBricks, {});
        AlignmentMapping uninspected;
        for (const auto& [element, brick] : elements) {
            _inspectedAlignmentBricks.insert(element);
            if (!inspectedBefore.contains(element)) uninspected.emplace(element, brick);
        }
        return uninspected;
    }

    /// Beyond either end the panel closes.
    void TurnTo(int index) {
        // With three elements, indices 0 to 2 turn the page, while -1 and 3 fall through to
        // closing. So does any index while the panel is not showing.
        if (index >= 0 && index < _elementsCount && IsShowing()) return SetAlignmentElementActive(index);
        _selectedElementIndex = 0;
        // Taking the callback out of the field means that a second close finds none, so it cannot
        // be run twice for one opening.
        HideImmediate(std::exchange(_onClosed, nullptr));
    }

    Ref<AlignmentElementsEopItemIconSubscriber> _subscriber;
    int _selectedElementIndex = 0;
    // The size of the current opening, after the inspected elements are left out; valid pages run
    // from 0 to one less.
    int _elementsCount = 0;
    Action<> _onClosed;
    // Kept from one opening to the next, until ClearInspectedElements empties it.
    OrderedSet<std::shared_ptr<AlignmentBrick>> _inspectedAlignmentBricks;
    OrderedSet<int> _shownElements;
};

// Puts the agent together: the view and the services come from the factory, and the options and
// the parent from the request.
const AgentKind<IAlignmentElementsControl, CreateAlignmentElementsOptions> KIND([](AgentFactory& factory,
                                                                                   auto& request) {
    auto* view = factory.View<AlignmentElementsPresentation>(request);
    const auto data = Make<AlignmentElementsAbstraction>(request.Options, factory.Get<HelpFeaturesFakeDoorTracker>(),
                                                         factory.Get<ITrackingService>());
    return Make<AlignmentElementsControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
