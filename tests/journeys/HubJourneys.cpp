#include <limits>
#include <optional>
#include <sstream>

#include "agents/choice-moment/ChoiceMomentPresentation.h"
#include "engine/core/Collections.h"
#include "engine/core/ScopeExit.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "host/driver/Tour.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "scene/SceneBrick.h"
#include "single-user/hub/Hotspot.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/host/Journey.h"

namespace Testing {
namespace {

using Engine::JsonValue;
using Engine::Map;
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
        ReachStepView(tour);
    }

    void ReachStepView(Tour& tour) {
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

/// Whether an object of the scene stands at the end of that path, shown or hidden.
bool Exists(const std::string& path) {
    return std::ranges::any_of(
        Engine::FindComponents<Engine::Transform>(true),
        [&](const Engine::Transform* transform) { return ("/" + transform->Path()).ends_with("/" + path); });
}

/// Whether it is active and no group above it has faded it out.
bool IsSeen(const Engine::Transform& transform) {
    for (const Engine::Transform* at = &transform; at; at = at->Parent())
        if (const auto* group = at->GetComponent<Engine::CanvasGroup>(); group && group->Alpha() < 0.01f) return false;
    return true;
}

/// How a text comes out on the screen: where its glyphs stand and how tall, from the top of a capital to the foot of
/// a descender, its letters are drawn there.
struct SeenText {
    Engine::Rect Ink;
    float CapToDescender = 0;
};

SeenText Seen(Engine::Text& text) {
    const Engine::Rect rect = ScreenRectOf(&text);
    const float pixelsPerUnit = rect.height / text.GetRectTransform()->Height();
    const float pixelsPerEm = text.RenderedFontSize() * pixelsPerUnit;
    const Engine::FontFace& face = text.GetFont().Face(text.Weight());
    const std::vector<Engine::FaceGlyph> glyphs = face.Shape(U"Hp", 0, 2, false);
    // Rows that the glyphs ink, counted from the baseline up.
    const auto inked = [&](std::uint32_t glyph) {
        const Engine::GlyphBitmap bitmap = face.Rasterise(glyph, pixelsPerEm);
        int low = bitmap.Height, high = -1;
        for (int row = 0; row < bitmap.Height; ++row)
            for (int column = 0; column < bitmap.Width; ++column)
                if (bitmap.Coverage[row * bitmap.Width + column] > 127) {
                    low = std::min(low, row);
                    high = std::max(high, row);
                }
        return std::pair{bitmap.Bottom + low, bitmap.Bottom + high + 1};
    };
    SeenText seen{.CapToDescender = float(inked(glyphs.at(0).Index).second - inked(glyphs.at(1).Index).first)};

    const Engine::Canvas* canvas = text.GetComponentInParent<Engine::Canvas>(true);
    Engine::Vector2 low = Engine::Vector2::PositiveInfinity;
    Engine::Vector2 high = Engine::Vector2::NegativeInfinity;
    for (const Engine::UiVertex& vertex : text.MeshFor(pixelsPerUnit).Vertices) {
        const Engine::Vector2 point = Engine::RectTransform::WorldToScreenPoint(
            text.GetTransform()->TransformPoint(Engine::Vector3(vertex.Position)),
            canvas ? canvas->EventCamera() : nullptr);
        low = Engine::Vector2::Min(low, point);
        high = Engine::Vector2::Max(high, point);
    }
    seen.Ink = Engine::Rect::FromMinMax(low, high);
    return seen;
}

bool Within(const Engine::Rect& inner, const Engine::Rect& outer) {
    return inner.XMin() >= outer.XMin() && inner.XMax() <= outer.XMax() && inner.YMin() >= outer.YMin() &&
           inner.YMax() <= outer.YMax();
}

/// On a phone and on a tablet, and in the workshop through each branch of its choice.
class HubOnEachDevice : public Hub {
protected:
    void UseTablet(bool isTablet) {
        _isTablet = isTablet;
        if (isTablet) Options.Device = quda_simulated_tablet();
    }
    std::string Device() const { return _isTablet ? "tablet" : "phone"; }

    /// Every card of the closing moment stands whole where the screen shows all, and a picture on a card keeps its
    /// sides: nothing as warm as its sun runs into a card's edge.
    void ExpectCardsWholeOnTheScreen() {
        // Half a pixel for the rounding of the scaled row.
        const Engine::Rect view =
            ScreenRectOf(Engine::ScreenSearch::FindActive("Animated/Controls").at(0)).Expanded(0.5f);
        const Engine::Bitmap screen = Screen();
        int cards = 0;
        for (const char* name : {"ChoiceCard", "ModelMenuCard", "StatisticsCard", "LoginCard", "VideoCard",
                                 "SoahVideoCard", "SurveyCard"}) {
            for (const Engine::SceneObject* card :
                 Engine::ScreenSearch::FindActive(std::string("Strip/Cards/") + name)) {
                ++cards;
                const Engine::Rect rect = ScreenRectOf(card);
                EXPECT_TRUE(rect.XMin() >= view.XMin() && rect.XMax() <= view.XMax() && rect.YMin() >= view.YMin() &&
                            rect.YMax() <= view.YMax())
                    << name << " at " << rect << " outside the view at " << view << " on the " << Device();
                // Inside the card, clear of its round corners, where a picture that it cuts would show.
                int warm = 0;
                for (int y = int(rect.YMin() + rect.height * 0.15f); y < int(rect.YMax() - rect.height * 0.15f); ++y)
                    for (const int x :
                         {int(rect.XMin()) + 2, int(rect.XMin()) + 3, int(rect.XMax()) - 3, int(rect.XMax()) - 4})
                        warm += IsWarm(screen.At(x, y));
                EXPECT_EQ(warm, 0) << name << " cuts its picture on the " << Device();
            }
        }
        EXPECT_GE(cards, 3);
    }

    /// Each text on a card can be read at the size that the card stands on the screen, and stands whole on the card,
    /// clear of the card's other parts.
    void ExpectCardTextsReadable() {
        // Screen pixels from the top of a capital to the foot of a descender: what a child reads at arm's length.
        constexpr float READABLE = 14;
        int texts = 0;
        for (const Engine::Transform* cardPlace :
             Engine::ScreenSearch::FindActive("Strip/Cards").at(0)->GetTransform()->Children()) {
            const Engine::SceneObject* card = cardPlace->GetSceneObject();
            if (!card->ActiveSelf()) continue;
            const Engine::Rect cardRect = ScreenRectOf(card).Expanded(0.5f);
            for (Engine::Text* text : card->GetComponentsInChildren<Engine::Text>()) {
                if (text->GetText().empty()) continue;
                ++texts;
                const SeenText seen = Seen(*text);
                const std::string what = "\"" + text->GetText() + "\" on " + card->Name + " on the " + Device();
                EXPECT_GE(seen.CapToDescender, READABLE) << what;
                EXPECT_TRUE(Within(seen.Ink, cardRect))
                    << what << " at " << seen.Ink << " runs off its card at " << cardRect;
                const Engine::Transform* part = text->GetTransform();
                while (part->Parent() != card->GetTransform()) part = part->Parent();
                const Engine::Rect onPart = ScreenRectOf(part).Expanded(0.5f);
                EXPECT_TRUE(Within(seen.Ink, onPart))
                    << what << " at " << seen.Ink << " runs off " << part->ObjectName() << " at " << onPart;
                // The card's other parts, but for its background, which is as large as the card.
                for (const Engine::Transform* other : card->GetTransform()->Children()) {
                    const Engine::Rect otherRect = ScreenRectOf(other);
                    if (other != part && other->GetSceneObject()->ActiveSelf() &&
                        !Within(cardRect, otherRect.Expanded(1)))
                        EXPECT_FALSE(seen.Ink.Overlaps(otherRect))
                            << what << " at " << seen.Ink << " meets " << other->ObjectName() << " at " << otherRect;
                }
            }
        }
        EXPECT_GE(texts, 2);
    }

    /// Until the closing moment's buttons and cards have come in whole where they stay, and the hub's controls have
    /// gone from under them: its buttons take touches as soon as they begin to fade in.
    void WaitForTheClosingMoment() {
        Host().WaitForObject("ClosingMomentHome");
        const auto closingMoment = [] {
            const auto home = AsDrawn("ClosingMomentHome");
            using Seen = std::tuple<std::pair<Engine::Rect, float>, std::vector<Engine::Rect>, std::vector<bool>,
                                    std::vector<std::pair<Engine::Vector3, Engine::Quaternion>>>;
            const std::vector<Engine::SceneObject*> strip = Engine::ScreenSearch::FindActive("Strip/Cards");
            if (!home || strip.size() != 1) return std::optional<Seen>();
            std::vector<Engine::Rect> cards;
            for (const Engine::Transform* card : strip.front()->GetTransform()->Children())
                if (card->GetSceneObject()->ActiveSelf()) cards.push_back(ScreenRectOf(card));
            std::vector<bool> hubControls;
            for (const Engine::Transform* transform : Engine::FindComponents<Engine::Transform>()) {
                const std::string& name = transform->GetSceneObject()->Name;
                if (name.starts_with("Hotspot ") || transform->Path().ends_with("BottomPanel/Slider"))
                    hubControls.push_back(IsSeen(*transform));
            }
            return std::optional(Seen{*home, std::move(cards), std::move(hubControls), CameraPoses()});
        };
        ComesToRest(closingMoment, "the closing moment");
    }

    /// Each option of a choice slides in on its own, and stops a while, before they stand side by side and can be
    /// chosen: until they can, and stand so under the close button.
    void WaitForTheChoice() {
        const auto choice = [] {
            const auto* moment = Engine::FindComponent<QudaPlatform::ChoiceMomentPresentation>();
            const std::vector<Engine::SceneObject*> options = Engine::ScreenSearch::FindActive("Choice");
            const auto close = AsDrawn("TimelineView_CloseButtonId");
            using Seen = std::pair<std::vector<Engine::Rect>, std::pair<Engine::Rect, float>>;
            if (!moment || !moment->AreChoicesInteractable() || options.size() < 2 || !close)
                return std::optional<Seen>();
            return std::optional(
                Seen{Map(options, [](const Engine::SceneObject* option) { return ScreenRectOf(option); }), *close});
        };
        ComesToRest(choice, "the choice's options");
    }

    /// Out of the closing moment by its home button, with nothing left behind.
    void LeaveFromTheClosingMoment(const std::string& picture) {
        WaitForTheClosingMoment();
        Picture("hub-" + picture + "-" + Device());
        ExpectCardsWholeOnTheScreen();
        ExpectCardTextsReadable();
        // Nothing of the hub shows between the panel's cards and its buttons: no hotspot, no single path's details.
        for (const Engine::Transform* transform : Engine::FindComponents<Engine::Transform>()) {
            const std::string& name = transform->GetSceneObject()->Name;
            const bool isHubControl = name.starts_with("Hotspot ") || transform->Path().ends_with("BottomPanel/Slider");
            EXPECT_FALSE(isHubControl && IsSeen(*transform)) << transform->Path() << " shows under the closing moment";
        }
        Host().Tap("ClosingMomentHome");
        Host().WaitFor("OnExperienceExitEnd");
    }

private:
    bool _isTablet = false;
};

class Animals : public HubOnEachDevice, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override { UseTablet(GetParam()); }
};

class Workshop : public HubOnEachDevice, public testing::WithParamInterface<std::tuple<bool, std::string>> {
protected:
    void SetUp() override { UseTablet(std::get<0>(GetParam())); }
};

class WorkshopChoice : public Animals {
protected:
    /// Builds the paths in their order until one ends in the story's choice.
    void BuildToTheChoice(Tour& tour) {
        for (const std::string path : {"Workshop", "Machine", "Inventor", "Moving in"}) {
            if (Host().Has("Choice")) return;
            Host().Tap("Hotspot " + path);
            EnterStepView(tour);
            tour.BuildUntil([&] { return Host().Has("Choice") || !tour.IsInStepView(); });
        }
    }
};

INSTANTIATE_TEST_SUITE_P(, Animals, testing::Bool(), [](const auto& info) { return info.param ? "Tablet" : "Phone"; });
INSTANTIATE_TEST_SUITE_P(, WorkshopChoice, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });
INSTANTIATE_TEST_SUITE_P(, Workshop, testing::Combine(testing::Bool(), testing::Values("Rocket", "Robot")),
                         [](const auto& info) {
                             return (std::get<0>(info.param) ? "Tablet" : "Phone") + std::get<1>(info.param);
                         });

TEST_P(Workshop, IsBuiltThroughEachBranchOfItsChoiceToTheClosingMomentAndLeft) {
    const std::string branch = std::get<1>(GetParam());
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    Look("Hotspot Workshop", "overview-" + Device());
    EXPECT_TRUE(Host().Has("Hotspot Moving in/Locked"));

    // A swipe during the way back must not leave the hub without its controls.
    Host().Tap("Hotspot Machine");
    Host().Tap("DetailsBackButton");
    const QudaHostApp::Point screen = Host().ScreenSize();
    Host().Drag({screen.X * 0.7f, screen.Y / 2}, {screen.X * 0.72f, screen.Y / 2});
    Host().WaitForObject("HomeButton");

    for (const std::string path : {"Workshop", "Machine", "Inventor", "Moving in"}) {
        Host().Tap("Hotspot " + path);
        Look("BuildButton", "focus-" + path + "-" + Device());
        EnterStepView(tour);
        tour.BuildUntil([&] { return Host().Has("Choice") || !tour.IsInStepView(); });
        if (!Host().Has("Choice")) continue;
        WaitForTheChoice();
        Picture("hub-choice-" + Device());
        // The picture's sun stands clear of the close button, also where a wide phone crops its top and bottom.
        EXPECT_EQ(SunAround("TimelineView_CloseButtonId", 16), 0);
        // The two options stand side by side, the rocket on the left.
        const QudaHostApp::Point rocket = Host().WaitForObject("Choice");
        Host().Tap(branch == "Rocket" ? rocket : QudaHostApp::Point{screen.X - rocket.X, rocket.Y});
        tour.BuildToEnd();
    }
    Host().Tap("Hotspot " + branch);
    Look("BuildButton", "focus-" + branch + "-" + Device());
    EnterStepView(tour);
    tour.BuildToEnd();
    WaitForTheClosingMoment();
    // The closing moment has opened, and hides the hotspots while it is open.
    EXPECT_TRUE(Exists("Hotspot " + branch + "/Completed"));
    EXPECT_FALSE(Exists(std::string("Hotspot ") + (branch == "Rocket" ? "Robot" : "Rocket")));
    EXPECT_FALSE(Tracked("closing").empty());
    // The branch not chosen will not be built, so every path that counts is done and the survey is offered.
    EXPECT_TRUE(Host().Has("SurveyCard"));

    // The host hears of the hub's screens, and of the time spent in each of its views.
    const auto screens = Map(Tracked("screen_view"), [](const JsonValue& view) { return view["name"].AsString(); });
    EXPECT_THAT(screens, testing::IsSupersetOf({"HoYM - Main view", "HoYM - Details view"}));
    const auto seconds = [](const JsonValue& event) {
        const JsonValue& time = event["time_spent"];
        return time.IsNumber() ? time.AsFloat() : std::stof(time.AsString());
    };
    for (const char* view : {"main_view", "detail_view"}) {
        const auto times = Map(Tracked(std::string("custom-hoym_vanilla_") + view), seconds);
        ASSERT_FALSE(times.empty()) << view;
        EXPECT_GT(*std::ranges::max_element(times), 0) << view;
    }
    const auto entered = Map(Tracked("custom-hoym_vanilla_path_enter"),
                             [](const JsonValue& event) { return event["path_name"].AsString(); });
    EXPECT_THAT(entered, testing::Contains(branch));
    LeaveFromTheClosingMoment("workshop-done-" + branch);
}

TEST_P(WorkshopChoice, LeftOpenIsOfferedAgainAfterARelaunch) {
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    BuildToTheChoice(tour);
    ASSERT_TRUE(Host().Has("Choice"));
    Host().Exit();

    // The path before the choice is built, so the next start goes on from its end, and the hub offers the choice.
    Start(QudaHostApp::Launch{.Product = Sku::WORKSHOP, .Continue = true});
    Host().Tap("TimelineView_CloseButtonId");
    // After the intro, which morphs through both endings.
    Host().WaitForObject("Choice");
    Picture("hub-open-choice-" + Device());
    EXPECT_EQ(SunAround("CloseChoiceMoment", 16), 0);
    EXPECT_THAT(Tracked("closing"), testing::IsEmpty()) << "the model is not finished before the choice is made";
    Host().Tap("Choice");
    ReachStepView(tour);
    EXPECT_EQ(tour.CurrentPath().Name, "Rocket");
}

// A choice made on a step goes into the model menu's button, which flashes and rises before the hub comes back. The
// button's place was faded out with the closing moment that the unfinished workshop hides, and took the chosen
// cards with it: the child looked at an empty sky for three seconds.
TEST_P(WorkshopChoice, GoesIntoAButtonInSightBeforeTheHubComesBack) {
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    BuildToTheChoice(tour);
    ASSERT_TRUE(Host().Has("Choice"));
    WaitForTheChoice();
    Host().Tap(Host().WaitForObject("Choice"));
    constexpr double STEP = 0.05;
    double inSight = 0;
    std::optional<Engine::Rect> outside;
    for (int frame = 0; frame < 80; ++frame) {
        Host().Wait(STEP);
        if (frame == 30) Picture("hub-choice-into-its-button-" + Device());
        for (const Engine::SceneObject* button :
             Engine::ScreenSearch::FindActive("Controls/RightSection/ModelMenuHandle")) {
            if (!IsSeen(*button->GetTransform())) continue;
            inSight += STEP;
            const Engine::Rect view =
                ScreenRectOf(Engine::ScreenSearch::FindActive("Animated/Controls").at(0)).Expanded(0.5f);
            if (const Engine::Rect rect = ScreenRectOf(button); !outside && !Within(rect, view)) outside = rect;
        }
    }
    // The cards fly into it for 1.2 s, it flashes for 1.2 s and rises for 0.5 s.
    EXPECT_GE(inSight, 2.5) << "the model menu's button was in sight for " << inSight << " s on the " << Device();
    EXPECT_FALSE(outside) << "the model menu's button at " << *outside << " runs off the screen on the " << Device();
}

TEST_P(Animals, TheDuckAndTheTurtleAreBuiltToTheClosingMomentAndLeft) {
    Start(Sku::ANIMALS_IN_HUB);
    Tour tour(Host(), Sku::ANIMALS_IN_HUB);
    Look("SelectionHomeButton", "selection-" + Device());
    const QudaHostApp::Point screen = Host().ScreenSize();
    Host().Tap(QudaHostApp::Point{screen.X / 5, screen.Y / 2});
    // The finished duck leads on to the turtle, and the turtle to the closing moment.
    for (const std::string animal : {"duck", "turtle"}) {
        Look("BuildButton", animal + "-" + Device());
        EnterStepView(tour);
        tour.BuildToEnd();
    }
    EXPECT_TRUE(tour.Paths().at(0).IsComplete());
    EXPECT_TRUE(tour.Paths().at(1).IsComplete());
    LeaveFromTheClosingMoment("animals-done");
}

// Between the tap on a model and its hub the screen stood an empty green for about three seconds: the cards' flight
// waited a while before the hand-over to the model menu's button, and the background's decorations faded slowly
// before the pause in front of the background's own fade.
TEST_P(Animals, AChosenModelsHubFollowsTheHandOverToTheModelMenuAtOnce) {
    Start(Sku::ANIMALS_IN_HUB);
    Look("SelectionHomeButton", "selection-" + Device());
    Host().Tap(QudaHostApp::Point{Host().ScreenSize().X * 0.25f, Host().ScreenSize().Y / 2});
    const auto isModelSeen = [] {
        return std::ranges::any_of(Engine::FindComponents<QudaPlatform::SceneBrick>(),
                                   [](const QudaPlatform::SceneBrick* brick) { return brick->IsVisible(); });
    };
    constexpr double STEP = 0.05;
    double waited = 0;
    for (; waited < 10 && !isModelSeen(); waited += STEP) Host().Wait(STEP);
    Picture("hub-chosen-model-" + Device());
    // The card's press and flight take 0.8 s, the menu button's flash, rise and the pause after them 1.95 s, and the
    // background's fades 0.7 s.
    EXPECT_LE(waited, 0.8 + 1.95 + 0.7 + 2 * STEP);
}

// The model menu's button came in where its place had been left when it was built, half past the right edge, and
// flashed there while the cards flew into it; only its rise brought it onto the screen.
TEST_P(Animals, TheModelMenuButtonStandsWholeOnTheScreenWhileTheCardsGoIntoIt) {
    Start(Sku::ANIMALS_IN_HUB);
    Look("SelectionHomeButton", "selection-" + Device());
    Host().Tap(QudaHostApp::Point{Host().ScreenSize().X * 0.25f, Host().ScreenSize().Y / 2});
    int samples = 0;
    std::optional<Engine::Rect> outside;
    // Through the flight, the flash and the rise, and a while after.
    for (int frame = 0; frame < 100; ++frame) {
        Host().Wait(0.05);
        for (const Engine::SceneObject* button :
             Engine::ScreenSearch::FindActive("Controls/RightSection/ModelMenuHandle")) {
            ++samples;
            if (frame == 10) Picture("hub-model-menu-flash-" + Device());
            // Half a pixel for the rounding of the scaled view.
            const Engine::Rect view =
                ScreenRectOf(Engine::ScreenSearch::FindActive("Animated/Controls").at(0)).Expanded(0.5f);
            const Engine::Rect rect = ScreenRectOf(button);
            if (!outside && !Within(rect, view)) outside = rect;
        }
    }
    EXPECT_GT(samples, 20) << "the model menu's button never showed";
    EXPECT_FALSE(outside) << "the model menu's button at " << *outside << " runs off the screen on the " << Device();
}

TEST_P(Animals, AModelThatIsStillLockedLeadsBackToTheModelChoice) {
    Start(Sku::ANIMALS_IN_HUB);
    Tour tour(Host(), Sku::ANIMALS_IN_HUB);
    Look("SelectionHomeButton", "selection-" + Device());
    const QudaHostApp::Point screen = Host().ScreenSize();
    Host().Tap(QudaHostApp::Point{screen.X / 2, screen.Y / 2});
    // The turtle waits for the duck; the model menu is the way back, without leaving.
    Look("ModelMenuHandle", "locked-model-" + Device());
    Host().Tap("ModelMenuHandle");
    Host().Tap("ModelMenuCard");
    Look("SelectionCloseButton", "selection-again-" + Device());
    Host().Tap(QudaHostApp::Point{screen.X / 5, screen.Y / 2});
    Host().WaitForObject("BuildButton");
    EnterStepView(tour);
    tour.BuildToStep(2);
    EXPECT_EQ(tour.CurrentPath().Name, "Duck");
}

/// 900105: the duck opens the turtle and the elephant; its three cards stand side by side.
class Animals900105 : public Hub {
protected:
    void Pick(float across) {
        Look("SelectionHomeButton", "selection-phone");
        Host().Tap(QudaHostApp::Point{Host().ScreenSize().X * across, Host().ScreenSize().Y / 2});
    }
    static constexpr float DUCK = 0.25f;
    static constexpr float TURTLE = 0.5f;
    static constexpr float ELEPHANT = 0.75f;
};

TEST_F(Animals900105, TheLockOfAnAnimalThatIsStillShutSaysWhy) {
    Start(Sku::ANIMALS_IN_HUB);
    Pick(TURTLE);
    Host().Tap("BuildButton");
    Host().WaitForObject("PrimaryButton");
    Host().Wait(1);
    Picture("hub-locked-animal-popup");
    // The words on the popup's card, as the child reads them.
    const auto shown = [](const std::string& name) {
        std::string words;
        for (const Engine::SceneObject* object : Engine::ScreenSearch::FindActive(name))
            if (object->GetTransform()->Path().find("Popups/") != std::string::npos)
                if (const auto* text = object->GetComponentInChildren<Engine::Text>()) words += text->GetText();
        return words;
    };
    EXPECT_EQ(shown("Title"), "Not open yet");
    EXPECT_EQ(shown("Description"), "Build what comes before it first, and then this opens.");
    Host().Tap("PrimaryButton");
    Host().WaitUntil([&] { return !Host().Has("PrimaryButton"); }, "the popup to close");
    Host().WaitForObject("BuildButton");
}

TEST_F(Animals900105, AnAnimalThatIsStillShutOpensWithoutTakingTheBegunOne) {
    Start(Sku::ANIMALS_IN_HUB);
    Tour tour(Host(), Sku::ANIMALS_IN_HUB);
    Pick(DUCK);
    EnterStepView(tour);
    tour.BuildToStep(3);
    Host().Exit();

    // Giving up the duck would not open the turtle, so nothing is asked and nothing is lost.
    Start(Sku::ANIMALS_IN_HUB);
    Pick(TURTLE);
    Host().WaitForObject("BuildButton");
    Host().Wait(12);
    Picture("hub-locked-animal");
    EXPECT_FALSE(Host().Has("PrimaryButton"));
    EXPECT_EQ(tour.Paths().at(0).Step, 3);
    Host().Exit();

    Start(Sku::ANIMALS_IN_HUB);
    Pick(DUCK);
    EnterStepView(tour);
    EXPECT_EQ(tour.CurrentPath().Step, 3);
}

TEST_F(Animals900105, AnsweringYesGivesUpTheBegunAnimalKeepsTheDuckAndOpensThePick) {
    Start(Sku::ANIMALS_IN_HUB);
    Tour tour(Host(), Sku::ANIMALS_IN_HUB);
    Pick(DUCK);
    EnterStepView(tour);
    tour.BuildToEnd();
    Host().WaitForObject("BuildButton");
    EnterStepView(tour);
    tour.BuildToStep(3);
    Host().Exit();
    const auto begun = tour.Paths();
    ASSERT_TRUE(begun.at(0).IsComplete());
    ASSERT_EQ(begun.at(1).Step, 3) << "the turtle follows the duck";

    Start(Sku::ANIMALS_IN_HUB);
    Pick(ELEPHANT);
    Host().Tap("PrimaryButton");
    // The host holds the reset at once, before anything is built.
    const auto reset = tour.Paths();
    EXPECT_TRUE(reset.at(0).IsComplete());
    EXPECT_EQ(reset.at(1).Step, 0);
    EnterStepView(tour);
    tour.BuildToStep(2);
    EXPECT_EQ(tour.CurrentPath().Name, "Elephant");
}

TEST_F(Hub, TheWorkshopsClosingFilmLeadsBackToTheHubOnceClosed) {
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    Play("wait-for OnHideLoadingScreen\ntap CloseButton");
    Host().Tap("Hotspot Workshop");
    EnterStepView(tour);
    tour.BuildUntil([] { return quda_find_object("CompletionButton", nullptr, nullptr); });
    Host().Tap("CompletionButton");
    Host().WaitForObject("VideoPlayer(Clone)/SafeArea/TopRight/CloseButton");
    Picture("hub-closing-film");
    Host().Tap("CloseButton");
    // Nothing is tapped again: the film's close is the path's end.
    Host().WaitUntil([&] { return tour.IsInHub(); }, "the hub after the closing film");
    EXPECT_FALSE(tour.IsInStepView());
    const auto paths = tour.Paths();
    const auto workshop = std::ranges::find(paths, "Workshop", &QudaHostApp::PathState::Name);
    ASSERT_NE(workshop, paths.end());
    EXPECT_TRUE(workshop->IsComplete());
}

// The hub plays its intro once, when it opens: coming back from a path's end it flies the bricks back and then takes
// a tap at once, where a replayed intro kept the child waiting for some thirteen seconds with nothing to tap.
TEST_F(Hub, TakesATapSoonAfterAPathsEnd) {
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    Play("wait-for OnHideLoadingScreen\ntap CloseButton");
    Host().Tap("Hotspot Inventor");
    EnterStepView(tour);
    tour.BuildToEnd();
    // The bricks' flight back and the fades around it take two seconds.
    Host().Wait(3);
    QudaHostApp::Point hotspot;
    ASSERT_TRUE(quda_find_object("Hotspot Machine", &hotspot.X, &hotspot.Y)) << "no way into the next path";
    Host().Tap(hotspot);
    Host().Wait(1);
    EXPECT_TRUE(Host().Has("BuildButton")) << "the hub let the tap on a path pass";
}

TEST_F(Hub, AnOpeningFilmThatCannotLoadIsSkipped) {
    // As when the service goes away once the product has loaded: the films come last.
    Service.Inject({.Route = ".mp4", .Status = 503});
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    Host().WaitUntil([&] { return tour.IsInHub(); }, "the hub without its opening film");
    Picture("hub-without-film");
    EXPECT_FALSE(Host().Has("VideoPlayer(Clone)"));
}

TEST_F(Hub, BackingOutOfTheFirstModelSelectionLeaves) {
    Start(Sku::ANIMALS_IN_HUB);
    Host().Tap("SelectionHomeButton");
    Host().WaitFor("OnExperienceExitEnd");
    EXPECT_EQ(CountOf("OnLoadingError"), 0);
}

TEST_F(Hub, AHubThatCannotStartSaysSoAndLeaves) {
    ExpectError("not supported in model selection");
    Start(Sku::UPFRONT_CHOICE);
    Host().WaitFor("OnLoadingError");
    EXPECT_EQ(Last("OnLoadingError")["id"], "SkuFailedPopup");
    Host().Tap("PrimaryButton");
    Host().WaitFor("OnExperienceExitEnd");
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

// The settings card stands over everything of the hub: no marker of a path shows, nor takes a touch, between its
// buttons and under its words, and what shows of the markers around them is drawn as dimly as what lies behind. A
// backdrop that left them at two thirds of their brightness had a child tap the lock between the two buttons.
class HubSettings : public Animals {
protected:
    /// How bright the picture is within the area, leaving out what lies within any of the holes.
    static double BrightnessWithin(const Engine::Bitmap& picture, const Engine::Rect& area,
                                   const std::vector<Engine::Rect>& holes) {
        double sum = 0;
        for (int y = std::max(0, int(area.YMin())); y < std::min(picture.Height, int(area.YMax())); ++y)
            for (int x = std::max(0, int(area.XMin())); x < std::min(picture.Width, int(area.XMax())); ++x) {
                const Engine::Vector2 point{x + 0.5f, y + 0.5f};
                if (std::ranges::any_of(holes, [&](const Engine::Rect& hole) { return hole.Contains(point); }))
                    continue;
                const Engine::Color32 pixel = picture.At(x, y);
                sum += 0.299 * pixel.r + 0.587 * pixel.g + 0.114 * pixel.b;
            }
        return sum;
    }
};

INSTANTIATE_TEST_SUITE_P(, HubSettings, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(HubSettings, CoverTheMarkersOfThePaths) {
    Start(Sku::WORKSHOP);
    Host().WaitFor("OnHideLoadingScreen");
    Host().Tap("CloseButton");
    Host().WaitUntil([] { return Engine::ScreenSearch::FindTappable("HomeButton") != nullptr; }, "the hub");
    WaitUntilTheCamerasStandStill();
    const Engine::Bitmap bare = Screen();
    std::vector<Engine::Rect> markerPlaces;
    for (const QudaPlatform::Hotspot* marker : Engine::FindComponents<QudaPlatform::Hotspot>())
        markerPlaces.push_back(ScreenRectOf(marker));
    Host().Tap("SettingsButton");
    Host().WaitForObject("MusicButton");
    // Until the dimmer behind the buttons has come in whole and stood so for a quarter of a second of frames.
    const auto dimmer = [] {
        const std::vector<Engine::SceneObject*> buttons = Engine::ScreenSearch::FindActive("Container/Buttons");
        return buttons.size() == 1 ? Engine::ScreenSearch::LookAt(buttons.front()->GetTransform()->Parent(), false)
                                   : std::nullopt;
    };
    std::optional<float> strength;
    int still = 0;
    Host().WaitUntil(
        [&] {
            const std::optional<Engine::ScreenSearch::Drawn> drawn = dimmer();
            const std::optional<float> now = drawn ? std::optional(drawn->Opacity) : std::nullopt;
            still = now && now == strength ? still + 1 : 0;
            strength = now;
            return still >= 15;
        },
        "the settings' dimmer to come in", 30);
    Picture("hub-settings-" + Device());
    const Engine::Bitmap covered = Screen();
    std::vector<Engine::Rect> panel;
    for (const char* part : {"SoundButton", "MusicButton", "SoundLabel", "MusicLabel", "Close"})
        for (const Engine::SceneObject* object : Engine::ScreenSearch::FindActive(part))
            panel.push_back(ScreenRectOf(object).Expanded(8));
    double before = 0;
    double after = 0;
    for (const Engine::Rect& place : markerPlaces) {
        before += BrightnessWithin(bare, place, panel);
        after += BrightnessWithin(covered, place, panel);
    }
    ASSERT_GT(before, 0) << "no marker shows beside the settings";
    EXPECT_LT(after / before, 0.5) << "the markers read as in front of the settings";
    const Engine::Transform* card =
        Engine::ScreenSearch::FindActive("Container/Buttons").at(0)->GetTransform()->Parent();
    int markers = 0;
    for (const QudaPlatform::Hotspot* marker : Engine::FindComponents<QudaPlatform::Hotspot>()) {
        ++markers;
        const std::vector<Engine::GraphicHit> hits = Engine::Canvas::Raycast(Engine::ScreenSearch::CenterOf(marker));
        ASSERT_FALSE(hits.empty());
        EXPECT_TRUE(hits.front().Target->GetTransform()->IsChildOf(card))
            << marker->GetSceneObject()->Name << " shows over the settings, at sorting order "
            << hits.front().SortingOrder;
    }
    EXPECT_GE(markers, 4);
    Host().Tap("Close");
}

// The hub's model stands in its surroundings, which the parts list takes away while it is open: they come back with the
// hub. The hub after the list stood in the flat colour of the 3D view alone, pale where its backdrop had been purple.
class HubSurroundings : public Animals {};

INSTANTIATE_TEST_SUITE_P(, HubSurroundings, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(HubSurroundings, ComeBackWithTheHubAfterThePartsList) {
    Start(Sku::WORKSHOP);
    Host().WaitFor("OnHideLoadingScreen");
    Host().Tap("CloseButton");
    const auto hub = [] { return Engine::ScreenSearch::FindTappable("HomeButton") != nullptr; };
    Host().WaitUntil(hub, "the hub");
    WaitUntilTheCamerasStandStill();
    // Clear of the menu and the model: the middle of the top edge and of the right one.
    const auto surroundings = [this] {
        const Engine::Bitmap screen = Screen();
        return std::pair(PixelAtFraction(screen, 0.5f, 0.01f), PixelAtFraction(screen, 0.99f, 0.5f));
    };
    const auto before = surroundings();
    Host().Tap("ElementsListButton");
    Host().WaitForObject("Back");
    Host().Tap("Back");
    Host().WaitUntil(hub, "the hub again");
    WaitUntilTheCamerasStandStill();
    Picture("hub-after-parts-" + Device());
    const auto after = surroundings();
    EXPECT_TRUE(AreClose(after.first, before.first, 12) && AreClose(after.second, before.second, 12))
        << "before the parts list " << before.first << " " << before.second << ", after it " << after.first << " "
        << after.second;
}

// The workshop's opening film starts with its controls shown and fades them out as its first picture comes, while its
// first words come down to the bottom: in no frame may the words' band lie over the scrubber while that can be seen.
class FilmWords : public Hub, public testing::WithParamInterface<bool> {
protected:
    FilmWords() {
        if (GetParam()) Options.Device = quda_simulated_tablet();
    }
};

INSTANTIATE_TEST_SUITE_P(, FilmWords, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(FilmWords, NeverLieOverTheScrubber) {
    using Engine::ScreenSearch::FindActive;
    using Engine::ScreenSearch::LookAt;
    int framesWithBoth = 0;
    std::vector<std::string> faults;
    Host().AfterFrame = [&] {
        const std::string player = "VideoPlayer(Clone)/SafeArea/";
        const auto band = FindActive(player + "SubtitleRoom/Subtitles/Backing");
        const auto handle = FindActive(player + "Progress/Track/Bar/Fill/Handle");
        if (band.empty() || handle.empty()) return;
        // The handle is white on the film, so it is seen as much as the groups that fade the scrubber let it be.
        const auto scrubber = LookAt(handle.front(), false);
        if (!scrubber || scrubber->Opacity < 0.05f) return;
        ++framesWithBoth;
        const Engine::Rect words = ScreenRectOf(band.front());
        for (const Engine::SceneObject* part : {handle.front(), FindActive(player + "Progress/Track/Bar").at(0)}) {
            if (!words.Overlaps(ScreenRectOf(part)) || faults.size() >= 5) continue;
            std::ostringstream fault;
            fault << "the words at " << words << " over the scrubber's " << part->Name << " at " << ScreenRectOf(part)
                  << ", seen at " << scrubber->Opacity;
            faults.push_back(fault.str());
        }
    };
    const Engine::ScopeExit stopLooking([&] { Host().AfterFrame = nullptr; });
    Start(Sku::WORKSHOP);
    Host().WaitForObject("VideoPlayer(Clone)");
    Host().Wait(0.2);
    Picture(std::string("film-words-") + (GetParam() ? "tablet" : "phone"));
    Host().WaitUntil([&] { return !Host().Has("VideoPlayer(Clone)"); }, "the end of the opening film");
    EXPECT_GT(framesWithBoth, 0) << "the words and the scrubber were never seen together";
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// A tap on the workshop's opening film while its controls fade out, just after its first picture: the play button is
// nearly gone there, so the tap shows the controls again and the film plays on, never paused behind hidden controls.
TEST_P(FilmWords, ATapWhileTheControlsFadeShowsThemAndTheFilmPlaysOn) {
    const auto drawn = [](const char* path) {
        QudaDrawnObject object{};
        return quda_drawn_object(path, 0, false, &object) ? std::optional(object) : std::nullopt;
    };
    const char* button = "VideoPlayer(Clone)/Playback/PlaybackButton";
    // The button's white face, which fades with the controls.
    const char* face = "VideoPlayer(Clone)/Playback/PlaybackButton/State/Background/GraphicsRoot/BaseGraphic";
    const char* fill = "VideoPlayer(Clone)/SafeArea/Progress/Track/Bar/Fill";
    Start(Sku::WORKSHOP);
    Host().WaitForObject("VideoPlayer(Clone)");
    // The first picture comes once the film has downloaded, as soon as a busy machine lets it: until the controls
    // have begun to fade away from it.
    Host().WaitUntil(
        [&] {
            const auto seen = drawn(face);
            return seen && seen->opacity < 0.9f;
        },
        "the film's controls to begin to fade", 30);
    const auto fading = drawn(face);
    ASSERT_TRUE(fading && fading->opacity > 0.05f && fading->opacity < 0.9f) << "the controls were not fading";
    const auto at = drawn(button).value();
    Host().Tap(QudaHostApp::Point{at.x + at.width / 2, at.y + at.height / 2});
    Host().Wait(1);
    Picture(std::string("film-tapped-") + (GetParam() ? "tablet" : "phone"));
    const auto shown = drawn(face);
    ASSERT_TRUE(shown) << "the film's controls went away after the tap";
    EXPECT_GT(shown->opacity, 0.9f) << "the play button is not seen after the tap";
    const float before = drawn(fill).value().width;
    Host().Wait(0.5);
    EXPECT_GT(drawn(fill).value().width, before) << "the film stood still after the tap";
}

// The workshop's finished model, with the content service gone: a film card of the closing moment shows the film's
// spinner while its film is awaited, and says that the film did not load when it cannot come.
class ClosingMomentFilm : public Hub, public testing::WithParamInterface<bool> {
protected:
    ClosingMomentFilm() {
        if (GetParam()) Options.Device = quda_simulated_tablet();
    }
    std::string Device() const { return GetParam() ? "tablet" : "phone"; }
};

INSTANTIATE_TEST_SUITE_P(, ClosingMomentFilm, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(ClosingMomentFilm, ACardSaysWhenItsFilmCannotCome) {
    const auto isDrawn = [](const char* name) {
        const std::vector<Engine::SceneObject*> found = Engine::ScreenSearch::FindActive(name);
        const auto drawn = found.empty() ? std::nullopt : Engine::ScreenSearch::LookAt(found.front(), true);
        return drawn && drawn->Opacity > 0.5f && drawn->Seen > 0.5f;
    };
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    tour.BuildAll();
    Host().WaitForObject("VideoCard");
    Host().Wait(2);

    Service.Inject({.Route = ".mp4", .Hold = true});
    // The service holds the film back for good, but the download gives up once its answer has been slow for long
    // enough in real time, which the frames of a busy machine can outlast before the player has come to rest: the
    // spinner is judged as it stood in the last frame before the film failed, if it did.
    const auto failed = std::make_shared<bool>(false);
    bool wasSpinning = false;
    const Engine::VideoPlayer* heard = nullptr;
    Host().AfterFrame = [&] {
        if (auto* film = Engine::FindComponent<Engine::VideoPlayer>(); film && film != heard) {
            heard = film;
            film->PlaybackEvent += [failed](Engine::VideoPlayer*, Engine::VideoEventKind kind, Engine::VideoError) {
                *failed = *failed || kind == Engine::VideoEventKind::Error;
            };
        }
        if (!*failed) wasSpinning = isDrawn("LoadingSpinner/Brick");
    };
    const Engine::ScopeExit stopLooking([&] { Host().AfterFrame = nullptr; });
    Host().Tap("VideoCard");
    // Until its player has come in, with or without a spinner that stays, or has gone with the film that failed.
    ComesToRest([&] { return std::tuple{AsDrawn("VideoPlayer(Clone)"), isDrawn("LoadingSpinner/Brick"), *failed}; },
                "the awaited film's player");
    Host().AfterFrame = nullptr;
    Picture("closing-film-awaited-" + Device());
    EXPECT_TRUE(wasSpinning) << "no spinner while the film is awaited";
    Service.ClearFaults();
    Play("wait 2\nkey Escape");
    Host().WaitForObject("VideoCard");
    Host().Wait(2);

    Service.Inject({.Route = ".mp4", .Harm = Fault::Damage::Disconnect});
    Host().Tap("VideoCard");
    Host().WaitUntil(
        [&] {
            return Host().Has("VideoPlayerFailedLoadingPopup") && Engine::ScreenSearch::FindTappable("PrimaryButton");
        },
        "the word that the film did not load", 10);
    Host().Wait(1);
    Picture("closing-film-failed-" + Device());
    Play("key Return");
    Host().WaitUntil(
        [&] { return !Host().Has("VideoPlayerFailedLoadingPopup") && Engine::ScreenSearch::FindTappable("VideoCard"); },
        "the closing moment after the popup", 10);
    EXPECT_FALSE(Host().Has("VideoPlayerFailedLoadingPopup"));
    EXPECT_TRUE(Engine::ScreenSearch::FindTappable("VideoCard")) << "the closing moment did not come back";
}

// The hub, the step view's shadows and a figure's celebration each let the main light stay where it is while the camera
// moves, and it follows the camera again under it as before. The inventor's figure turned the light onto itself before
// the shadows let it go, and so the light came back under the camera turned, and lit the next path from elsewhere.
TEST_F(Hub, TheMainLightComesBackUnderTheCameraAsItWas) {
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    // The turn of the light about the camera's own axes, each time it comes back under it; the steps tilt it only.
    std::vector<Engine::Vector2> turns;
    bool wasUnder = false;
    const Engine::ScopeExit unhook([&] { Host().AfterFrame = nullptr; });
    Host().AfterFrame = [&] {
        for (const auto* camera : Engine::FindComponents<QudaPlatform::PlatformMainCamera>()) {
            if (!camera->MainLight || camera->GetSceneObject()->Tag != "MainCamera") continue;
            const Engine::Transform* light = camera->MainLight->GetTransform();
            const bool isUnder = light->Parent() == camera->GetTransform();
            if (isUnder && !std::exchange(wasUnder, true))
                turns.push_back({light->LocalEulerAngles().y, light->LocalEulerAngles().z});
            wasUnder = isUnder;
        }
    };
    Play("wait-for OnHideLoadingScreen\ntap CloseButton");
    Host().Tap("Hotspot Inventor");
    EnterStepView(tour);
    tour.BuildToEnd();
    Host().Wait(3);
    QudaHostApp::Point hotspot;
    ASSERT_TRUE(quda_find_object("Hotspot Machine", &hotspot.X, &hotspot.Y));
    Host().Tap(hotspot);
    EnterStepView(tour);
    tour.BuildToStep(3);

    ASSERT_GE(turns.size(), 3u) << "the light did not come back under the camera after the hub";
    for (std::size_t at = 1; at < turns.size(); ++at)
        EXPECT_LT(Engine::Vector2::Distance(turns[at], turns[0]), 0.01f)
            << "its turn came back as " << turns[at] << " after " << turns[0] << ", time " << at;
}

// A hotspot stands beside a brick of its path, as the model is drawn: when the window changes its size the model is
// drawn smaller, and the hotspots kept their places in the window, the lock up in the sky above the roof and others
// past the model's side, until the camera next moved.
class HubMarkers : public Animals {};

INSTANTIATE_TEST_SUITE_P(, HubMarkers, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(HubMarkers, StayBesideTheModelInAWindowThatChangesSize) {
    Start(Sku::WORKSHOP);
    Host().WaitFor("OnHideLoadingScreen");
    Host().Tap("CloseButton");
    Host().WaitUntil([] { return Engine::ScreenSearch::FindTappable("HomeButton") != nullptr; }, "the hub");
    const auto markers = [] {
        std::map<std::string, Engine::Rect> places;
        for (const QudaPlatform::Hotspot* marker : Engine::FindComponents<QudaPlatform::Hotspot>())
            places[marker->GetSceneObject()->Name] = ScreenRectOf(marker);
        return places.empty() ? std::nullopt : std::optional(places);
    };
    // How far each hotspot's middle lies from the middle of the nearest brick that the hub's camera shows.
    const auto reachToTheModel = [&] {
        const Engine::Camera* camera = nullptr;
        for (const auto* main : Engine::FindComponents<QudaPlatform::PlatformMainCamera>())
            if (main->GetSceneObject()->Tag == "MainCamera") camera = main->GetComponent<Engine::Camera>();
        std::vector<Engine::Vector2> bricks;
        for (const QudaPlatform::SceneBrick* brick : Engine::FindComponents<QudaPlatform::SceneBrick>())
            if (brick->IsVisible()) bricks.push_back(camera->WorldToScreenPoint(brick->GetBrickBounds().Center).XY());
        std::map<std::string, float> reach;
        const auto places = markers().value_or(std::map<std::string, Engine::Rect>());
        for (const auto& [name, place] : places) {
            float nearest = std::numeric_limits<float>::max();
            for (const Engine::Vector2 brick : bricks)
                nearest = std::min(nearest, Engine::Vector2::Distance(brick, place.Center()));
            reach[name] = nearest / (place.width / 2);
        }
        return reach;
    };
    const auto sizes = GetParam() ? std::pair{1000, 700} : std::pair{900, 500};
    for (const auto [width, height] : {sizes, std::pair(int(Host().ScreenSize().X), int(Host().ScreenSize().Y))}) {
        quda_resize(width, height);
        WaitUntilTheCamerasStandStill();
        ComesToRest(markers, "the hotspots");
        Picture(fmt::format("hub-markers-{}-{}x{}", Device(), width, height));
        ASSERT_EQ(markers()->size(), 4u);
        // A hotspot goes a radius away from the brick that it stands for.
        for (const auto& [name, reach] : reachToTheModel())
            EXPECT_LE(reach, 1.01f) << name << " in a window of " << width << " by " << height;
    }
}

} // namespace
} // namespace Testing
