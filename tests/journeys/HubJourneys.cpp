#include "host/driver/Tour.h"
#include "support/host/Journey.h"

namespace Testing {
namespace {

using QudaHostApp::Tour;

class Hub : public Journey {
protected:
    void Look(const std::string& objectName, const std::string& picture) {
        Host().WaitForObject(objectName);
        Picture("hub-" + picture);
    }

    /// From a focused path, through its bag if that is closed.
    void EnterStepView(Tour& tour) {
        Host().Tap("BuildButton");
        for (int second = 0; second < 30 && !tour.IsInStepView(); ++second) {
            if (Host().Has("BagNextButton")) {
                Picture("hub-bag");
                Host().Tap("BagNextButton");
            }
            Host().Wait(1);
        }
        ASSERT_TRUE(tour.IsInStepView());
    }
};

TEST_F(Hub, BuildsTheWorkshopThroughItsChoiceToTheClosingMoment) {
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    Look("Hotspot Workshop", "overview");
    EXPECT_TRUE(Host().Has("Hotspot Moving in/Locked"));

    // A swipe during the way back must not leave the hub without its controls.
    Host().Tap("Hotspot Machine");
    Host().Tap("DetailsBackButton");
    const QudaHostApp::Point screen = Host().ScreenSize();
    Host().Drag({screen.X * 0.7f, screen.Y / 2}, {screen.X * 0.72f, screen.Y / 2});
    Host().WaitForObject("HomeButton");

    for (const std::string path : {"Workshop", "Machine", "Inventor", "Moving in", "Rocket"}) {
        Host().Tap("Hotspot " + path);
        Look("BuildButton", "focus-" + path);
        EnterStepView(tour);
        tour.BuildToEnd();
    }
    Host().Wait(20);
    Picture("hub-workshop-done");
    EXPECT_TRUE(Host().Has("Hotspot Rocket/Completed"));
    EXPECT_FALSE(Tracked("closing").empty());
}

TEST_F(Hub, PickingAnotherAnimalAsksFirstWhenOneIsBegun) {
    Start(Sku::ANIMALS_IN_HUB);
    Tour tour(Host(), Sku::ANIMALS_IN_HUB);
    const auto pick = [&](float across) {
        Look("SelectionHomeButton", "selection-phone");
        Host().Tap(QudaHostApp::Point{Host().ScreenSize().X * across, Host().ScreenSize().Y / 2});
    };
    pick(0.25f);
    EnterStepView(tour);
    tour.BuildToStep(3);
    Host().Exit();

    Start(Sku::ANIMALS_IN_HUB);
    pick(0.5f);
    Host().WaitForObject("PrimaryButton");
    EXPECT_EQ(tour.Paths().at(0).Step, 3);
    Host().Tap("PrimaryButton");
    Host().Wait(12);
    Picture("hub-locked-animal");
    EXPECT_TRUE(Host().Has("BuildButton"));
    EXPECT_FALSE(Host().Has("SelectionHomeButton"));
}

TEST_F(Hub, BuildsAPickedAnimalOnATablet) {
    Options.Device = quda_simulated_tablet();
    Start(Sku::ANIMALS_IN_HUB);
    Tour tour(Host(), Sku::ANIMALS_IN_HUB);
    Look("SelectionHomeButton", "selection");
    const QudaHostApp::Point screen = Host().ScreenSize();
    Host().Tap(QudaHostApp::Point{screen.X / 5, screen.Y / 2});
    Look("BuildButton", "animal");
    EnterStepView(tour);
    tour.BuildToEnd();
    Look("BuildButton", "next-animal");
    EXPECT_TRUE(tour.Paths().at(0).IsComplete());
}

TEST_F(Hub, ComesBackFromItsOverlaysAndLeavesByItsHomeButton) {
    Start(Sku::SINGLE_PATH_HUB);
    Host().Tap("ElementsListButton");
    Host().Wait(3);
    Picture("hub-parts");
    Host().Tap("Back");
    Host().Tap("SettingsButton");
    Host().Tap("Close");
    Host().Tap("HomeButton");
    Host().WaitFor("OnExperienceExitEnd");
}

TEST_F(Hub, OpensTheBagOnceAndEndsInTheClosingMoment) {
    Start(Sku::SINGLE_PATH_HUB);
    Tour tour(Host(), Sku::SINGLE_PATH_HUB);
    Host().Tap("BuildButton");
    Host().Tap("BagCloseButton");
    EXPECT_FALSE(tour.IsInStepView());
    EnterStepView(tour);
    EXPECT_EQ(Last("OnSkuProgressUpdated")["openedBagsList"].Items().size(), 1u);
    tour.BuildToEnd();
    Host().Wait(6);
    Picture("hub-closing");
    EXPECT_TRUE(tour.CurrentPath().IsComplete());
}

} // namespace
} // namespace Testing
