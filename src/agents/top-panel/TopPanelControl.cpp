/*
 * Runs a top panel: it turns element descriptions into buttons and toggles, and keeps track of
 * elements lent by others. Descriptions pass through AddElement, which settles the id and picks
 * the Setup overload for their type; the presentation then builds the object. A press comes back
 * as a presentation event that brings the caller's own callback along, and the control runs it
 * before sounding and tracking the press. Lent elements live in a separate list, so replacing the
 * buttons does not touch them.
 */
#include "agents/top-panel/TopPanelPresentation.h"
#include "engine/text/Format.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/ShowHideControl.h"
#include "services/audio/IAudioManager.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform {
namespace {

struct TopPanelAbstraction final : Abstraction {
    /// May be null.
    Ref<ITrackingService> TrackingService;

    /// Throws when there is no such template.
    static const ObjectTemplate& GetPrefab(const std::string& name) {
        return ObjectTemplate::Get("TopPanelButtons/" + name);
    }
};

/// Sounds and tracks every press, and keeps the list of lent elements.
class TopPanelControl final : public ShowHideControl<TopPanelPresentation, TopPanelAbstraction>,
                              public virtual ITopPanelControl {
public:
    TopPanelControl(TopPanelPresentation* view, TopPanelAbstraction* data, IMediator* parent,
                    IAudioManager* audioManager)
        : ShowHideControl(view, data, parent), _audioManager(audioManager) {}

    void SetButtons(std::vector<AnyTopPanelElementData> elements) override {
        Presentation->ClearButtonsAndToggles();
        // Elements are added in list order, and each with SortLast off moves to the front as it
        // arrives. Two such templated elements A and B on one side therefore end up as B, A.
        for (AnyTopPanelElementData& element : elements) AddElement(std::move(element));
    }

    void AddElement(AnyTopPanelElementData element) override {
        std::visit(
            [this](auto& data) {
                // The new Guid keeps two elements of the same template apart, since GetButton
                // searches by id. An element with neither id nor template name keeps an empty id.
                if (data.Id.empty() && !data.ButtonName.empty())
                    data.Id = data.ButtonName + "-" + Guid::NewGuid().ToString();
                // Overload resolution picks the Setup by the static type.
                // TopPanelMorvikButtonToggle has none of its own and goes to the one for its base,
                // TopPanelToggleData.
                Setup(data);
            },
            element);
    }

    void SetCustomization(FranchiseData* franchiseData) override { Presentation->SetCustomization(franchiseData); }
    void EnableButton(const std::string& buttonId) override { SetButtonActive(buttonId, true); }
    void DisableButton(const std::string& buttonId) override { SetButtonActive(buttonId, false); }
    SceneObject* GetButton(const std::string& buttonId) const override { return Presentation->GetButton(buttonId); }

    void AddElement(ITopPanelElement* element, TopPanelElementOptions options) override {
        // Lending the same element again first takes it out, so it is neither listed twice nor
        // subscribed to twice, and the new options decide its place.
        RemoveElement(element, false);
        _additionalElements.emplace_back(Require(element));
        element->Destroyed += Bind(this, [this](ITopPanelElement* disposed) {
            disposed->Destroyed.Clear();
            // The element is being disposed by someone else, so the panel only lets go of it;
            // false leaves its object alone.
            RemoveElement(disposed, false);
        });
        Presentation->AddElement(*element, options);
    }

    void RemoveElement(ITopPanelElement* element, bool destroyInstance) override {
        // Null and elements that are not on the list end here, so a repeated removal is harmless
        // and destroyInstance has no effect on an element this panel does not hold.
        if (!element || !RemoveFirst(_additionalElements, element)) return;
        element->Destroyed.RemoveAllOf(this);
        Presentation->RemoveElement(*element);
        if (destroyInstance) element->GetRectTransform()->GetSceneObject()->Destroy();
    }

    const std::vector<Handle<ITopPanelElement>>& AdditionalElements() const override { return _additionalElements; }

    void SetAnimationMargins(float left, float right) override { Presentation->SetAnimationMargins(left, right); }
    void HoldBackKey(bool isHeld) override { Presentation->HoldBackKey(isHeld); }

private:
    void Construct() override {
        Control::Construct();
        // The callback runs first, so sound and tracking follow whatever it does. An id of "Back"
        // is tracked as "TopPanelButton: Back".
        Presentation->ButtonClickedEvent += Bind(this, [this](Action<> onClick, std::string id) {
            onClick();
            ReportPress("TopPanelButton: " + id);
        });
        Presentation->ToggleClickedEvent += Bind(this, [this](Action<bool> onToggle, bool value, std::string id) {
            onToggle(value);
            ReportPress(Format("TopPanelToggle: {0} : {1}", id, value));
        });
    }

    void OnDispose() override {
        // Works on a copy, because an element may answer OnTopPanelDispose by having itself
        // removed, which would change the member list during the loop. The latest lent goes first,
        // and handles that have become empty are skipped.
        const std::vector lastFirst(_additionalElements.rbegin(), _additionalElements.rend());
        for (ITopPanelElement* element : lastFirst)
            if (element) element->OnTopPanelDispose();
    }

    void Setup(const TopPanelConfigurableButtonData& data) { Presentation->SetupConfigurableButton(data); }
    void Setup(const TopPanelButtonData& data) {
        Presentation->SetupButton(data, Abstraction->GetPrefab(data.ButtonName));
    }
    void Setup(const TopPanelToggleData& data) {
        Presentation->SetupToggle(data, Abstraction->GetPrefab(data.ButtonName));
    }

    void SetButtonActive(const std::string& buttonId, bool active) {
        // An id that matches no button is ignored.
        if (SceneObject* button = GetButton(buttonId)) button->SetActive(active);
    }

    void ReportPress(std::string label) {
        _audioManager->PlaySfxForId(PlatformAudioIds::ButtonClick);
        if (Abstraction->TrackingService) Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = label});
    }

    Ref<IAudioManager> _audioManager;
    std::vector<Handle<ITopPanelElement>> _additionalElements;
};

// Shared by both kinds below, so that they differ only in where the scale flag comes from.
Ref<TopPanelControl> MakeTopPanel(AgentFactory& factory, CreateControlEventArgument& request, bool useNaturalScale) {
    auto* view = factory.View<TopPanelPresentation>(request, useNaturalScale);
    const auto data = Make<TopPanelAbstraction>();
    data->TrackingService = factory.GetTolerant<ITrackingService>();
    return Make<TopPanelControl>(view, data, request.Parent, factory.AudioManager);
}

const AgentKind<ITopPanelControl, CreateTopPanelOptions> KIND_WITH_OPTIONS([](AgentFactory& factory, auto& request) {
    return MakeTopPanel(factory, request, request.Options.UseNaturalScale);
});

// For requests without options, which get the same panel with natural scale off.
const AgentKind<ITopPanelControl> KIND([](AgentFactory& factory, auto& request) {
    return MakeTopPanel(factory, request, false);
});

} // namespace

} // namespace QudaPlatform
