/*
 * Puts up a notice with a title, a text and two ways to close it, but only for users in group A of
 * an A/B test whose language takes part. The view starts with its panel inactive and the control
 * merely switches that panel, so the notice can be opened and closed repeatedly. Show makes the
 * decision anew each time and records the click before the panel appears. Closing is not reported
 * to the test.
 */
#include "engine/core/Collections.h"
#include "engine/text/Strings.h"
#include "framework/agents/AgentFactory.h"
#include "services/ab-tests/AbTestFramework.h"
#include "services/localization/LocalizationService.h"
#include "single-user/choose-your-path/IFakeDoorTestControl.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

/// A notice that can only be closed.
class FakeDoorTestPresentation final : public Presentation {
public:
    static Ui::Node Template() {
        using namespace Kit;
        using Self = FakeDoorTestPresentation;
        // clang-format off
        return Node().Screen().Children({
            Dimmer("FakeDoorTestPanel").Inactive().Into(&Self::_fakeDoorTestPanel).Children({
                Card("Card").Width(420).Column({.Spacing = 12, .Padding = 24}).FitHeight().Children({
                    Icon("Icon", Types::Icon::Hourglass, 56, Colors::Accent::Default),
                    Label("Title", Typography::HeadingLG).Into(&Self::_title),
                    Label("Body", Typography::BodyMD, Colors::Text::Subdued).Into(&Self::_body),
                    ActionButton("Close").Into(&Self::_closeButton),
                    RoundButton("Cross", Types::Icon::Close, Types::ColorStyle::SecondaryOnWhite).IgnoreLayout()
                        .At(Align::TopRight, {-12, -12}).Into(&Self::_crossButton),
                }),
            }),
        });
        // clang-format on
    }

    Event<> CloseClicked;

    // Switches the panel and not the whole view, which stays in place between showings.
    void SetPanelActive(bool isActive) { _fakeDoorTestPanel->SetActive(isActive); }

private:
    void OnCreate() override {
        // Both buttons raise the same event, so the control cannot tell which one was used.
        for (ConfigurableButton* button : {_closeButton, _crossButton})
            button->OnClick += Bind(this, [this] { CloseClicked(); });
    }

    void UpdateLocalizations() override {
        const ILocalizationService& texts = Require(GetLocalizationService());
        _title->SetText(texts.GetString("SpeedBuilding/Title"));
        _body->SetText(texts.GetString("SpeedBuilding/Description"));
        _closeButton->SetText(texts.GetString("SpeedBuilding/Close"));
    }

    Handle<SceneObject> _fakeDoorTestPanel;
    Handle<Text> _title, _body;
    Handle<ConfigurableButton> _closeButton, _crossButton;
};

const Ui::ViewTemplate<FakeDoorTestPresentation> TEMPLATE{"Presentations/FakeDoorTest"};

// Takes the options in as a base, so the control reads TestIdentifier and the others directly from
// the abstraction.
struct FakeDoorTestAbstraction final : Abstraction, FakeDoorTestCreateOptions {
    FakeDoorTestAbstraction(FakeDoorTestCreateOptions options, IAbTestFramework* abTestFramework)
        : FakeDoorTestCreateOptions(std::move(options)), AbTestFramework(abTestFramework) {}

    /// May be null.
    Ref<IAbTestFramework> AbTestFramework;
};

class FakeDoorTestControl final : public Control<FakeDoorTestPresentation, FakeDoorTestAbstraction>,
                                  public virtual IFakeDoorTestControl {
public:
    using Control::Control;

    // Has no side effects, so it can be asked at any time without recording anything.
    bool ShouldShowFakeDoorTest() const override {
        IAbTestFramework* tests = Abstraction->AbTestFramework;
        // The null check has to come first, as the group is asked of the framework itself. Any
        // group but A ends here.
        if (!tests || tests->GetTestType(Abstraction->TestIdentifier) != TestType::A) return false;
        const auto locales = tests->GetTestLocales(Abstraction->TestIdentifier);
        // A test without a list of locales is shown to nobody. Only the language is put in lower
        // case, so "en-US" matches an entry "en-us" but not one written "en-US".
        return locales && Contains(*locales, Strings::ToLower(Abstraction->Language));
    }

    // Needs a framework to be present; a true answer from ShouldShowFakeDoorTest implies that
    // there is one.
    void TriggerExposureEvent() override {
        Abstraction->AbTestFramework->TriggerExposureTrackingEvent(Abstraction->TestIdentifier,
                                                                   Abstraction->TestDetails);
    }

    void Show() override {
        // Makes a call for anyone outside the test harmless, with neither event nor panel, and
        // ensures that the framework used below is not null.
        if (!ShouldShowFakeDoorTest()) return;
        // Sent on each call that passes the check, even if the panel is already open.
        Abstraction->AbTestFramework->TriggerActionTrackingEvent(Abstraction->TestIdentifier, "Clicked",
                                                                 Abstraction->TestDetails);
        Presentation->SetPanelActive(true);
    }

    void Hide() override { Presentation->SetPanelActive(false); }

private:
    void Construct() override {
        Control::Construct();
        // The view's event leads straight to Hide, so closing by button and closing from code do
        // the same.
        Presentation->CloseClicked += Bind(this, &FakeDoorTestControl::Hide);
    }
};

const AgentKind<IFakeDoorTestControl, FakeDoorTestCreateOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<FakeDoorTestPresentation>(request);
    // The framework comes from the factory and not from the options, and is passed on even when
    // null.
    const auto data = Make<FakeDoorTestAbstraction>(request.Options, factory.AbTestFramework);
    return Make<FakeDoorTestControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
