// The plain launcher: the co-building backdrop in the theme's identity colours under the mode's title, shown and
// hidden at once. The joining flow, its screens and their events come with the full launcher, which takes its place.

#include "co-building/experience/TermsCollection.h"
#include "co-building/experience/VarnelAgentFactory.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/ui/VarnelFranchiseData.h"
#include "engine/ui/Text.h"
#include "framework/agents/ShowHideControl.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/effects/GradientBackground.h"

namespace QudaPlatform::CoBuilding {
namespace {

class LauncherPresentation final : public Presentation {
public:
    static Ui::Node Template() {
        using namespace Kit;
        using Self = LauncherPresentation;
        return Node().Screen().CatchTouches().Children({
            Backdrop("Background", Colors::Purple1000, Colors::Purple1200).Into(&Self::_background),
            Label("Title", Typography::HeadingLG, Colors::Text::Varnel::Default)
                .At(Align::Top, {0, -48})
                .Size(600, 64)
                .Into(&Self::_title),
        });
    }

    void SetFranchiseData(const VarnelFranchiseData* theme) {
        if (!theme) return;
        const ColorSetData& identity = theme->IdentityColors();
        if (identity.Content)
            _background->SetOptions({{identity.Content->LightColor(), identity.Content->DarkColor()}});
        _title->SetColor(theme->TextColor());
    }

    void UpdateLocalizations() override {
        if (ILocalizationService* localization = GetLocalizationService())
            _title->SetText(localization->GetString(TermsCollection::OnboardingHostOrJoinTitle, true));
    }

    void Show(Action<> onComplete) override {
        ShowImmediate();
        onComplete();
    }
    void Hide(Action<> onComplete) override {
        HideImmediate();
        onComplete();
    }
    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void HideImmediate() override { GetSceneObject()->SetActive(false); }

private:
    Handle<LinearGradientBackground> _background;
    Handle<Text> _title;
};

class LauncherControl final : public ShowHideControl<LauncherPresentation, Abstraction>,
                              public virtual ILauncherControl {
public:
    using ShowHideControl::ShowHideControl;
};

const Ui::ViewTemplate<LauncherPresentation> TEMPLATE{"Presentations/CoBuilding/Launcher"};

const AgentKind<ILauncherControl, LauncherControlCreateOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                            auto& request) {
    auto* view = factory.View<LauncherPresentation>(request);
    view->SetFranchiseData(VarnelAgentFactory::Theme(request.Options.FranchiseManager.Get()));
    return Make<LauncherControl>(view, Make<Abstraction>(), request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
