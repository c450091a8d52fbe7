/*
 * Runs the parts list: it picks one brick for each element out of the timelines, moves these
 * bricks from the model to the list's stage, and puts them back when the list gives way to another
 * view. ShowBricks notes where a brick belongs before it moves it, and ReturnBricks works through
 * those notes, so the borrowing has to be undone before anything else uses the model. Cards
 * outlive a single showing and are switched off in between. A tapped card opens the single element
 * view, and the support buttons lead through a popup and a parental gate to a web page.
 */
#include <unordered_set>

#include "agents/element-list/ElementInfo.h"
#include "agents/element-list/ElementListPresentation.h"
#include "agents/element-list/IElementBrickViewControl.h"
#include "agents/element-list/IElementListControl.h"
#include "agents/popups/IPopupManagerControl.h"
#include "engine/text/Uri.h"
#include "framework/agents/AgentFactory.h"
#include "rendering/VisibilityManager.h"
#include "scene/SceneBrickExtensions.h"
#include "services/events/PlatformEvents.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "snapshots/IImageService.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/TimelineData.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

// The create options joined with the tracking service, so that the control finds both in one
// object.
struct ElementListAbstraction final : Abstraction, ElementListCreateOptions {
    ElementListAbstraction(const ElementListCreateOptions& options, ITrackingService* trackingService)
        : ElementListCreateOptions(options), TrackingService(trackingService) {}

    const Ref<ITrackingService> TrackingService;

    // Without a base address there is no support page, and Construct then hides the support
    // button. The SKU is escaped so that a character such as "/" or "?" in it cannot change the
    // structure of the URL: "a/b" becomes "a%2Fb".
    std::optional<std::string> ComposedSupportUrl() const {
        if (!BaseCustomerSupportUrl) return std::nullopt;
        return *BaseCustomerSupportUrl + Uri::EscapeDataString(SkuNumber);
    }

    std::vector<ListedElement> GatherElements() const {
        // The comparer, not the pointer, decides whether two bricks are the same one, so a brick
        // that turns up in several contexts is counted once.
        std::unordered_set<const SceneBrick*, SceneBrickEqualityComparer, SceneBrickEqualityComparer> seen;
        OrderedMap<std::string, ListedElement> elements;
        for (const Ref<TimelineContext>& context : TimelineContexts) {
            for (const auto& [key, brick] : context->TimelineData->BricksMap) {
                if (!brick || !seen.insert(brick.Get()).second || IsStickerBrick(*brick->Brick)) continue;
                // The first brick with a tag stands for the element and enters with a count of 0;
                // the increment then runs for it and for later bricks with that tag. Three bricks
                // that share a tag give one entry with the first brick and a count of 3.
                ++elements.try_emplace(UniqueEOPTag(*brick->Brick), ListedElement{brick}).first.value().Count;
            }
        }
        return Map(elements, [](const auto& entry) { return entry.second; });
    }
};

/// Where a borrowed brick belongs.
class BrickHome {
public:
    // Reads the values relative to the present parent, so it must run before the brick is moved to
    // the stage, turned or shrunk.
    explicit BrickHome(Transform& brick)
        : _brick(brick),
          _parent(brick.Parent()),
          _siblingIndex(brick.SiblingIndex()),
          _position(brick.LocalPosition()),
          _rotation(brick.LocalRotation()),
          _scale(brick.LocalScale()) {}

    void ApplyValues() const {
        // Without its model, the brick goes with the stage.
        if (!_brick || !_parent) return;
        // Passing false keeps the local values instead of the world pose. The parent comes first,
        // because the sibling index and the local pose below are relative to it.
        _brick->SetParent(_parent, false);
        _brick->SetSiblingIndex(_siblingIndex);
        _brick->SetLocalPositionAndRotation(_position, _rotation);
        _brick->SetLocalScale(_scale);
        // The list measured the brick where it laid it out; the model's ground and framing read that box.
        if (auto* brick = _brick->GetComponent<SceneBrick>()) brick->CalculateBounds(true);
    }

private:
    Handle<Transform> _brick;
    Handle<Transform> _parent;
    int _siblingIndex;
    Vector3 _position;
    Quaternion _rotation;
    Vector3 _scale;
};

/// Borrows one brick of each element for the list, opens single elements, and leads to the customer service.
class ElementListControl final : public Control<ElementListPresentation, ElementListAbstraction>,
                                 public virtual IElementListControl {
public:
    using Control::Control;

    // Presentation->Show calls onComplete before it returns, so the refresh rate requests and the
    // new screen name come after the caller's callback. ShowBricks runs first, so that the list is
    // laid out by then.
    void Show(Action<> onComplete) override {
        ShowBricks();
        Presentation->Show(std::move(onComplete));
        Presentation->BeginHighRefreshRate(HighRefreshRateType::ThreeDimensional, "debug");
        Presentation->BeginHighRefreshRate(HighRefreshRateType::TwoDimensional, "debug");
        Abstraction->TrackingService->UpdateScreen("Element List");
    }

    // Does not return the bricks: that is done by HideBricks, which runs on the back button, when
    // an element is opened and on disposal.
    void Hide(Action<> onComplete) override {
        ITrackingService& tracking = *Abstraction->TrackingService;
        // Gives tracking the name of the screen before this one, if there was one.
        if (const auto& previous = tracking.ScreenState.PreviousScreen) tracking.UpdateScreen(previous->Name);
        Presentation->EndHighRefreshRate(HighRefreshRateType::ThreeDimensional, "debug");
        Presentation->EndHighRefreshRate(HighRefreshRateType::TwoDimensional, "debug");
        Presentation->Hide(std::move(onComplete));
    }

    void ShowImmediate(Action<> onComplete) override { Show(std::move(onComplete)); }
    void HideImmediate(Action<> onComplete) override { Hide(std::move(onComplete)); }

    // The two events handled here are still passed on to the base class afterwards.
    void Notify(EventArgument& event) override {
        if (event.Is<ElementBrickViewBackButtonPressedEventArgument>()) HideElementBrickView();
        if (const auto* support = event.As<ElementBrickViewSupportButtonPressedEventArgument>())
            OnCustomerServiceClicked(support->ItemNos);
        Control::Notify(event);
    }

private:
    void Construct() override {
        Control::Construct();
        Presentation->BackButtonClicked += Bind(this, [this] {
            // The bricks go home before the exit is announced, so whoever handles that event finds
            // the model whole.
            HideBricks();
            Raise(ElementListExitedEventArgument());
        });
        Presentation->SupportButtonClicked += Bind(this, [this] { OnCustomerServiceClicked({}); });
        Presentation->Scroller()->ScrollStartedEvent += Bind(this, &ElementListControl::OnScrollStarted);
        Presentation->SetSupportButtonVisibility(Abstraction->ComposedSupportUrl().has_value());

        // Created once and kept for the life of the control; OnElementInfoReleased gives it
        // another brick each time it opens.
        _elementBrickView = CreateChild<IElementBrickViewControl>(
            CreateElementBrickViewViewOptions{.StepVisualizerControl = Abstraction->StepVisualizerControl,
                                              .EoahFullBricksList = Abstraction->EoahFullBricksList,
                                              .ImageService = Abstraction->ImageService,
                                              .TrackingService = Abstraction->TrackingService,
                                              .EnableGhostedBrickView = Abstraction->EnableBrickView,
                                              .BackgroundOverlayColor = Abstraction->renderingCameraOverlayColor},
            SortOrderArgument::Above(Presentation));
    }

    void OnDispose() override {
        HideBricks();
        // The cards hang under bricks that go back to the model and live on there, so they have to
        // be destroyed one by one.
        for (ElementInfo* card : Cards()) card->GetSceneObject()->Destroy();
        _cards.clear();
    }

    void ShowBricks() {
        Log::Info("ElementListControl ShowBricks");
        // Makes a repeated call start from the bricks' real places. Otherwise the homes noted
        // below would be places on the list's own stage.
        ReturnBricks();
        const float angle = Abstraction->renderingCameraAngle;
        // The camera must be set up before Layout, which measures bricks and columns through it.
        Presentation->SetupCamera(angle, Abstraction->renderingCameraOverlayColor);

        _elements = Abstraction->GatherElements();
        const ElementListLayout layout = Presentation->Layout(angle);
        for (const ListedElement& element : _elements) {
            VisibilityManager::SetVisibility(element.Brick.Get(), SceneBrickVisibility::Visible);
            // Noted before SetParent and AdjustBrick, which overwrite the very values it holds.
            _homes.emplace_back(*element.Brick->GetTransform());
            element.Brick->GetTransform()->SetParent(Presentation->BricksRoot());
            layout.AdjustBrick(*element.Brick);
        }
        Presentation->SetupScrolling(layout.PositionBricks(_elements));
        // Cards are made after PositionBricks, because a card takes its size from the bounds that
        // the brick has at its final place.
        for (const ListedElement& element : _elements) AddElementInfo(element);
        SetElementInfoInputEnabled(true);
        // Cards from an earlier showing are still switched off by HideBricks, and AddElementInfo
        // does not touch them.
        for (ElementInfo* card : Cards()) card->GetSceneObject()->SetActive(true);
    }

    void HideBricks() {
        Log::Info("ElementListControl HideBricks");
        ReturnBricks();
        SetElementInfoInputEnabled(false);
        for (ElementInfo* card : Cards()) card->GetSceneObject()->SetActive(false);
        // On disposal the presentation may be gone already. Bricks and cards do not depend on it,
        // so they are dealt with above this check.
        if (Presentation->IsDestroyed()) return;
        Presentation->EndHighRefreshRate(HighRefreshRateType::TwoDimensional, "debug");
        Presentation->SetElementListRenderingCameraEnabled(false);
        Presentation->Scroller()->Clear();
    }

    /// It does so once only, since the bricks may be on show in the step view by the time of the disposal.
    void ReturnBricks() {
        // The exchange empties the member before the loop, so a second call finds nothing to hide
        // and cannot hide bricks that another view has made visible since.
        for (const ListedElement& element : std::exchange(_elements, {}))
            if (element.Brick) VisibilityManager::SetVisibility(element.Brick.Get(), SceneBrickVisibility::Hidden);
        // Backwards, so that each finds its siblings as it left them.
        for (; !_homes.empty(); _homes.pop_back()) _homes.back().ApplyValues();
    }

    // Gives a separate vector and leaves out cards that no longer exist, so callers need no null
    // check.
    std::vector<ElementInfo*> Cards() const {
        std::vector<ElementInfo*> cards;
        for (const auto& [brick, card] : _cards)
            if (card) cards.push_back(card);
        return cards;
    }

    void AddElementInfo(const ListedElement& element) {
        // A brick keeps the card from its first showing; a second one would lie on top of it and
        // answer the same taps.
        if (_cards.contains(element.Brick)) return;
        ElementInfo* card = ElementInfo::Create(Format("{0}x", element.Count), element.Brick,
                                                element.Brick->GetBrickBounds(), Presentation->RenderingCamera());
        card->Press += [card] { Log::Info("ElementInfo Pressed: " + card->SceneBrick()->ObjectName()); };
        card->Release += Bind(this, [this, card] { OnElementInfoReleased(*card); });
        _cards[element.Brick] = card;
    }

    void SetElementInfoInputEnabled(bool enabled) {
        for (ElementInfo* card : Cards()) {
            card->InputEnabled = enabled;
            // A card that is held down when input goes off would otherwise stay in its pressed
            // state.
            if (!enabled) card->CancelPressedState();
        }
    }

    // A finger that starts on a card and then drags is scrolling, so the card drops its press.
    void OnScrollStarted() {
        for (ElementInfo* card : Cards()) card->CancelPressedState();
    }

    void OnElementInfoReleased(const ElementInfo& card) {
        SceneBrick* brick = card.SceneBrick();
        if (!brick || !_elementBrickView) return;
        Log::Info("ElementInfo Released: " + brick->ObjectName());
        ResetStepCamera();
        Track("Show Element Brick View Clicked " + brick->Brick->ItemNos.value_or(""));
        // Must come before the element view gets the brick: it puts the brick back in the model
        // and hides it, and would undo what the view does with it if it ran later.
        HideBricks();
        _elementBrickView->SetFocusSceneBrick(brick, card.BrickCount());
        _elementBrickView->Show();
        Presentation->ToggleElementListUI(false);
    }

    // The reverse of OnElementInfoReleased. ShowBricks comes last and gathers, borrows and lays
    // out the bricks afresh.
    void HideElementBrickView() {
        ResetStepCamera();
        _elementBrickView->Hide();
        Presentation->ToggleElementListUI(true);
        ShowBricks();
    }

    void ResetStepCamera() {
        if (Abstraction->StepVisualizerControl) Abstraction->StepVisualizerControl->ResetCameraPosition(0);
    }

    // An empty itemNos means the list's own support button, otherwise the request comes from the
    // element view; the label keeps the two apart in tracking. Cards ignore taps from here on, so
    // each way out has to switch them on again: the close button, ContactSupport without a URL,
    // and the end of the parental gate.
    void OnCustomerServiceClicked(const std::string& itemNos) {
        const std::string label = itemNos.empty() ? "Missing brick" : "Element brick view missing brick";
        Track(label + " expand");
        SetElementInfoInputEnabled(false);
        Raise(PopupEventArgument({.PopupName = "CustomerServicePopup",
                                  .OnPrimaryButtonClicked = Bind(this,
                                                                 [this, label, itemNos] {
                                                                     Track(label + " contact support");
                                                                     ContactSupport(itemNos);
                                                                 }),
                                  .OnCloseButtonClicked = Bind(this, [this, label] {
                                      Track(label + " collapse");
                                      SetElementInfoInputEnabled(true);
                                  })}));
    }

    void ContactSupport(const std::string& itemNos) {
        std::string url = Abstraction->ComposedSupportUrl().value_or("");
        // No page is opened and no gate will report back, so input comes back right here.
        if (url.empty()) return SetElementInfoInputEnabled(true);
        // Item numbers are escaped like the SKU: "30 01" is appended as "/pieces?search=30%2001".
        if (!itemNos.empty()) url += "/pieces?search=" + Uri::EscapeDataString(itemNos);
        Raise(ShowParentalGateEventArgument());
        Raise(OpenUrlEventArgument(url, true, Bind(this, &ElementListControl::OnParentalGateFinished)));
    }

    // Runs for both outcomes, so the cards take taps again even if the gate was not passed.
    void OnParentalGateFinished(bool success) {
        SetElementInfoInputEnabled(true);
        Raise(CloseParentalGateEventArgument(success));
    }

    void Track(std::string label) { Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = std::move(label)}); }

    /// Those that are on the stage now.
    std::vector<ListedElement> _elements;
    // In the order of borrowing, and emptied from the back. If A and B are siblings 2 and 3,
    // taking A away makes B number 2, so both note a 2. Putting B back first and then A at 2
    // pushes B to 3 again; the other order would swap them.
    std::vector<BrickHome> _homes;
    // Keyed by the brick, and kept from one showing to the next until the disposal.
    OrderedMap<Handle<SceneBrick>, Handle<ElementInfo>> _cards;
    Ref<IElementBrickViewControl> _elementBrickView;
};

const AgentKind<IElementListControl, ElementListCreateOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ElementListPresentation>(request);
    const auto data = Make<ElementListAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<ElementListControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
