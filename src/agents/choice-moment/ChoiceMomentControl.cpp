/*
 * Runs a choice from its appearance to its end. Show clears what came before, notes the time, puts
 * up a background and hands the picture sets to the view. A tap returns through the view's
 * ChoiceSelected event, is tracked with the time spent, and goes on to listeners as a decision.
 * The background texture, the visible flag and the show time are kept here, while the view owns
 * the cards and their motion.
 */
#include "agents/choice-moment/ChoiceMomentPresentation.h"

#include "agents/choice-moment/IChoiceMomentControl.h"
#include "engine/async/Time.h"
#include "engine/text/Numbers.h"
#include "framework/agents/AgentFactory.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform {
namespace {

struct ChoiceMomentAbstraction final : Abstraction {
    ChoiceMomentAbstraction(ITrackingService* trackingService, ChoiceMomentOptions options)
        : TrackingService(trackingService), Options(std::move(options)) {}

    Handle<ITrackingService> TrackingService;
    ChoiceMomentOptions Options;

    // Looked up at each call, so a gradient takes the franchise that is current when it is drawn.
    // Null without a manager.
    QudaPlatform::FranchiseData* FranchiseData() const {
        return Options.FranchiseManager ? Options.FranchiseManager->CurrentFranchiseData() : nullptr;
    }
};

/// Shows identifiers as pictures and reports the one that was tapped; it knows nothing of paths.
class ChoiceMomentControl final : public Control<ChoiceMomentPresentation, ChoiceMomentAbstraction>,
                                  public virtual IChoiceMomentControl {
public:
    using Control::Control;

    // A null argument still takes down the previous choice, then returns without calling
    // onComplete. Replacing a visible choice goes through Clear and not Hide, so it sends no
    // tracking event. If the earlier cards are still sliding, Clear completes their sequence, and
    // their callback runs before the new choice is set up.
    void Show(const IChoiceData* choices, bool immediate, Action<> onComplete) override {
        Clear();
        if (!choices) return;
        _showTime = Time::Real();
        _isVisible = true;
        ShowBackground(choices->GetBackgroundTexture());
        Presentation->Show(choices->GetChoiceImageSets(), immediate, std::move(onComplete));
    }

    void Hide() override {
        // The flag has to be read before Clear resets it; it also keeps a second Hide from sending
        // another event.
        if (_isVisible) TrackChoiceEvent("");
        Clear();
    }

    bool IsVisible() const override { return _isVisible; }
    // Asks the view and not _isVisible, which stays true after a tap although the cards are gone.
    bool TakesTheArrowKeys() const override { return Presentation->AreChoicesInteractable(); }
    void HideContent() override { Presentation->HideContent(); }
    void ToggleHighlightsAnimation(bool on) override { Presentation->ToggleHighlightAnimation(on); }
    void MakeChoicesInteractable(bool isInteractable) override {
        Presentation->MakeChoicesInteractable(isInteractable);
    }
    void ToggleOverlayButton(bool isOn) override { Presentation->ToggleOverlayButton(isOn); }
    void DisableSortOrder() override { Presentation->DisableSortOrder(); }
    void RecalculateLayout() override { Presentation->RecalculateLayout(); }

    void AnimateToContainer(RectTransform* targetContainer, float duration, Action<> onComplete) override {
        Presentation->AnimateToContainer(targetContainer, duration, std::move(onComplete));
    }

    void AnimateContentToContainer(RectTransform* targetContainer, float duration, Action<> onComplete) override {
        Presentation->AnimateContentToContainer(targetContainer, duration, std::move(onComplete));
    }

    void AnimateBackgroundFade(float duration, Action<> onComplete) override {
        Presentation->AnimateBackgroundFade(duration, std::move(onComplete));
    }

private:
    void Construct() override {
        Control::Construct();
        Presentation->HideImmediate();
        Presentation->SetAboveStepButtons(Abstraction->Options.AboveStepButtons);
        Presentation->ChoiceSelected += Bind(this, &ChoiceMomentControl::HandleChoice);
        Presentation->OverlayButtonClicked +=
            Bind(this, [this] { Raise(ChoiceMomentOverlayButtonClickedEventArgument{}); });
    }

    void OnDispose() override { UnloadTexture(); }
    // The field is emptied as its texture is released, so a Clear followed by disposal does not
    // destroy the same texture twice.
    void UnloadTexture() { ReleaseChoicePicture(std::exchange(_background, nullptr)); }

    void Clear() {
        _isVisible = false;
        UnloadTexture();
        Presentation->HideImmediate();
    }

    // Takes over the texture and holds it until the next Clear or disposal. Without franchise data
    // the gradient keeps the default colors of its options.
    void ShowBackground(Texture2D* texture) {
        _background = texture;
        if (texture) return Presentation->AddContentBackground(texture);
        LinearGradientBackgroundOptions options;
        if (const FranchiseData* theme = Abstraction->FranchiseData()) {
            options.Color1 = theme->BxLight();
            options.Color2 = theme->BxDark();
        }
        Presentation->CreateGradientBackground(options);
    }

    // Tracking comes before Raise because a listener may show the next choice at once, which would
    // restart _showTime.
    void HandleChoice(const std::string& choiceIdentifier) {
        Presentation->HideImmediate();
        TrackChoiceEvent(choiceIdentifier);
        Raise(ChoiceMomentDecisionEventArgument(choiceIdentifier));
    }

    void TrackChoiceEvent(const std::string& choiceIdentifier) {
        ITrackingService* tracking = Abstraction->TrackingService;
        const auto product = tracking->TryGetContext<ProductTrackingContext>();
        const auto timeline = tracking->TryGetContext<TimelineTrackingContext>();
        const auto step = tracking->TryGetContext<StepTrackingContext>();
        // The event needs all three contexts; if one is missing, nothing is sent.
        if (!product || !timeline || !step) return;

        // A text without a value becomes a JSON null, so its key stays in the event.
        const auto text = [](const TrackedText& value) { return value ? JsonValue(*value) : JsonValue(); };
        const JsonValue arguments = JsonValue::Object({
            {"product_number", text(product->Sku)},
            {"model_name", text(product->SubModel)},
            {"path_name", text(timeline->TimelineName)},
            {"chosen_model_name", choiceIdentifier},
            {"step_number", std::to_string(step->Index)},
            {"choice_time_spent", Numbers::ToString(static_cast<float>(Time::Real() - _showTime))},
        });
        tracking->TrackEvent(
            GenericEventContext{"quda-choicemoment-selection", false, std::make_shared<JsonValue>(arguments)});
    }

    // Shown at 12.5 and tapped at 15.0, a choice reports 2.5. The subtraction is done in double
    // and only the difference is narrowed to float, which keeps short times exact on a large clock
    // value.
    double _showTime = 0;
    bool _isVisible = false;
    Ref<Texture2D> _background;
};

const AgentKind<IChoiceMomentControl, ChoiceMomentOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ChoiceMomentPresentation>(request);
    const auto data = Make<ChoiceMomentAbstraction>(factory.Get<ITrackingService>(), request.Options);
    return Make<ChoiceMomentControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
