/*
 * Draws a card whose face is an hourglass icon, and registers how it is built from a request: the
 * view first, then a control over that view with a plain card abstraction made from the request's
 * options.
 */
#include "single-user/cards/BuildingStatsCardControl.h"

#include "framework/agents/AgentFactory.h"

namespace QudaPlatform {
namespace {

/// A card with an hourglass in place of a cover.
class BuildingStatsCardPresentation final : public BaseCardPresentation {
public:
    static Ui::Node Template() {
        return Face(Root(), "StatisticsCard",
                    {Kit::Icon("Icon", Types::Icon::Hourglass, 360, Colors::Accent::Default)});
    }

    // Ignores the picture it is given and switches the image off, so the hourglass stands without
    // a cover.
    void SetCoverImage(Texture2D*) override { _mainImage->SetEnabled(false); }
};

const Ui::ViewTemplate<BuildingStatsCardPresentation> TEMPLATE{"Presentations/BuildingStatsCard"};

const AgentKind<IBuildingStatsCardControl, BuildingStatsCardCreateOptions> KIND([](AgentFactory& factory,
                                                                                   auto& request) {
    auto* view = factory.View<BuildingStatsCardPresentation>(request);
    return Make<BuildingStatsCardControl>(view, Make<BaseCardAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform
