/*
 * Checks that the co-building factory and the platform's factory each build the right agent when
 * both modes have types of the same short names. The two namespaces define a banner apiece, whose
 * template writes a different Kind into the view, so a test can tell which template was used.
 * Requests go through the factory held by the host; kinds that the mode does not have fall through
 * to the platform's, but never the other way round.
 */
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/ui/ViewBuilder.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingService.h"
#include "support/framework/AgentHost.h"

#include <gtest/gtest.h>

// One banner agent in each mode, with the same short names, as the two modes' step views have.

namespace QudaPlatform {
struct BannerOptions {};
struct BannerPresentation : Presentation {
    // The template sets Kind while the view is built, so the value proves which template was used
    // and not merely which class.
    static Ui::Node Template() { return Ui::Node().Screen().Set(&BannerPresentation::Kind, "single-user"); }
    std::string Kind;
};
struct IBannerControl : virtual IControl {};
struct BannerControl final : Control<BannerPresentation, Abstraction>, virtual IBannerControl {
    using Control::Control;
};
const Ui::ViewTemplate<BannerPresentation> SINGLE_USER_BANNER{"Presentations/Banner"};
// Nothing refers to this object by name: constructing it is what makes the kind known to the
// factories. The same holds for the templates and for the co-building kind.
const AgentKind<IBannerControl, BannerOptions> SINGLE_USER_KIND([](AgentFactory& factory, auto& request) {
    return Make<BannerControl>(factory.View<BannerPresentation>(request), Make<Abstraction>(), request.Parent);
});
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {
struct BannerOptions {
    Ref<FranchiseManager> Themes;
};
struct BannerPresentation : Presentation {
    static Ui::Node Template() { return Ui::Node().Screen().Set(&BannerPresentation::Kind, "co-building"); }
    std::string Kind;
    // Stays null when the themes are not co-building ones, so a view has to check it before use.
    VarnelFranchiseData* Theme = nullptr;
};
struct BannerAbstraction : Abstraction {
    explicit BannerAbstraction(ITrackingService* tracking) : Tracking(tracking) {}
    ITrackingService* Tracking;
};
struct IBannerControl : virtual IControl {};
struct BannerControl final : Control<BannerPresentation, BannerAbstraction>, virtual IBannerControl {
    using Control::Control;
};
const Ui::ViewTemplate<BannerPresentation> CO_BUILDING_BANNER{"Presentations/CoBuilding/Banner"};
// The third argument names the factory that this kind needs. The builder function uses its Theme
// and Tracking, which is why a plain AgentFactory cannot serve the request.
const AgentKind<IBannerControl, BannerOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory, auto& request) {
    auto* view = factory.View<BannerPresentation>(request);
    view->Theme = VarnelAgentFactory::Theme(request.Options.Themes);
    return Make<BannerControl>(view, Make<BannerAbstraction>(factory.Tracking()), request.Parent);
});
} // namespace QudaPlatform::CoBuilding

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

struct AgentFactoryTest : testing::Test {
    // Members are initialised before this body runs, so Host and Tracking exist although they are
    // declared below. The local reference keeps the platform's factory alive while the host's is
    // replaced by one made from it, and the tracking service is bound in its container beforehand.
    AgentFactoryTest() {
        const Ref<AgentFactory> platform = Host->Factory;
        platform->Container->Bind<ITrackingService>(Tracking);
        Host->Factory = Make<VarnelAgentFactory>(*platform);
    }

    Ref<AgentHost> Host = Make<AgentHost>();
    Ref<TrackingService> Tracking = Make<TrackingService>();
};

TEST_F(AgentFactoryTest, BuildsACoBuildingAgentFromItsOwnTemplateWithTheModesServices) {
    const auto themes = Make<FranchiseManager>(Make<VarnelFranchiseFactory>());
    // Inside this namespace the short names mean the co-building banner; the platform's are hidden
    // unless written in full.
    const Ref<IBannerControl> banner = Host->Create<IBannerControl>(BannerOptions{themes});

    auto* control = banner.As<BannerControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Presentation->Kind, "co-building");
    // The host supplies the root that the view hangs from, and keeps the new agent as its last
    // child.
    EXPECT_EQ(control->Presentation->GetTransform()->Parent(), Host->Root.Get());
    EXPECT_EQ(control->Presentation->Theme, themes->CurrentFranchiseData());
    EXPECT_EQ(control->Abstraction->Tracking, Tracking.Get());
    EXPECT_EQ(Host->Children->GetChildren().back(), banner);
}

TEST_F(AgentFactoryTest, AScreenWhoseThemeIsNotACoBuildingOneGetsNoTheme) {
    // The themes come from the platform's own franchise factory, so the data has another type. The
    // agent is still built, only without a theme.
    const auto themes = Make<FranchiseManager>(Make<FranchiseFactory>());
    const auto* control = Host->Create<IBannerControl>(BannerOptions{themes}).As<BannerControl>();
    EXPECT_EQ(control->Presentation->Theme, nullptr);
}

TEST_F(AgentFactoryTest, WhatTheModeDoesNotKnowGoesToThePlatformsRowsAndTheirTemplates) {
    int completions = 0;
    // Written in full, because the short names would ask for the co-building banner. The request
    // is filled in by hand, so root, parent and completion must be set before Create.
    QudaPlatform::CreateControlRequest<QudaPlatform::IBannerControl, QudaPlatform::BannerOptions> request({});
    request.PresentationRoot = Host->Root;
    request.Parent = Host.Get();
    request.OnComplete = [&](IControl& control) {
        ++completions;
        EXPECT_EQ(dynamic_cast<QudaPlatform::BannerControl&>(control).Presentation->Kind, "single-user");
    };
    Host->Factory->Create(request);
    // Checked straight after Create with no frames run, so the completion has to come during the
    // call, and just once.
    EXPECT_EQ(completions, 1);
}

TEST_F(AgentFactoryTest, ThePlatformsFactoryNeverBuildsACoBuildingAgent) {
    // Given the same services as the mode's factory, so the refusal can only come from the kind of
    // factory.
    const auto platform = Make<AgentFactory>(AgentServices(*Host->Factory));
    CreateControlRequest<IBannerControl, BannerOptions> request({});
    // The request must be refused before anything is completed, so a call here fails the test even
    // if an exception follows.
    request.OnComplete = [](IControl&) { FAIL(); };
    EXPECT_THROW(platform->Create(request), ArgumentOutOfRangeException);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
