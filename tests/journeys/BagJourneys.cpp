#include "support/host/Journey.h"

#include "agents/bag/PlasticBag.h"
#include "framework/helpers/BoundsHelpers.h"
#include "host/driver/TogetherTour.h"
#include "host/driver/Tour.h"

namespace Testing {
namespace {

using namespace Engine;
using namespace QudaPlatform;

/// A product, and whether it is built together, with the library's simulated server.
struct FirstBag : Journey, testing::WithParamInterface<std::tuple<std::string, bool>> {
    static PlasticBag* ShownBag() {
        const auto bags = FindComponents<PlasticBag>();
        return bags.empty() ? nullptr : bags.front();
    }
};

// The funfair's carousel and the harbour quay begin with a bag that holds nothing but the base plate, a square one and
// a long one: alone and together, the bag shows it inside, however the bag happened to turn it.
TEST_P(FirstBag, ShowsTheBasePlateInside) {
    const auto& [product, together] = GetParam();
    if (together) {
        Host().Start({.Product = product, .Together = QudaHostApp::CoBuildingLaunch{.UseLocalServer = true}});
        QudaHostApp::TogetherTour(Host()).HostParty(1);
        Host().WaitUntil([] { return ShownBag() != nullptr; }, "the first bag");
    } else {
        Start(product);
        Host().WaitFor("OnHideLoadingScreen");
        QudaHostApp::Tour tour(Host(), product);
        ASSERT_TRUE(tour.OpenCard(tour.Paths().front()));
        // Through the film before the first step, if there is one, to the bag.
        tour.BuildUntil([] { return ShownBag() != nullptr; });
    }
    Play("wait 1");
    Picture(fmt::format("first-bag-{}{}", product, together ? "-together" : ""));
    const PlasticBag* bag = ShownBag();
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->Bricks().size(), 1u) << "the bag shows no base plate";
    // Inside the bag's box, or as far out of it as a jiggle takes it.
    const float jiggle = BagBrickMovementData{}.MaxMoveDistance + 0.01f;
    const Bounds inside = bag->GetBounds();
    const Bounds plate = Utils::GetAABounds<Renderer>(bag->Bricks().front()->GetSceneObject());
    for (const int axis : {0, 1}) {
        EXPECT_GE(plate.Min()[axis], inside.Min()[axis] - jiggle) << axis;
        EXPECT_LE(plate.Max()[axis], inside.Max()[axis] + jiggle) << axis;
    }
}

INSTANTIATE_TEST_SUITE_P(Products, FirstBag,
                         testing::Combine(testing::Values(Sku::FUNFAIR, Sku::CO_BUILDING), testing::Bool()),
                         [](const auto& test) {
                             return std::get<0>(test.param) + (std::get<1>(test.param) ? "Together" : "Alone");
                         });

} // namespace
} // namespace Testing
