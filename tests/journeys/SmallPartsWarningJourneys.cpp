#include <deque>
#include <sstream>

#include "engine/core/Collections.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Selectable.h"
#include "scene/SceneBrick.h"
#include "single-user/cards/BaseCardPresentation.h"
#include "single-user/choose-your-path/ChooseYourPathCardStackPresentation.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/host/Journey.h"

namespace Testing {
namespace {

using namespace Engine;

struct FirstScreen {
    const char* Name;
    std::string Product;
    bool OnTablet = false;
    /// What a child taps before the warning has gone, to reach the screen, and what then shows that it is there.
    std::vector<std::string> Taps;
    std::string Awaited = "CloseWarning";
    /// Whether the car has been begun, so that the top row offers to start over.
    bool Begun = false;
};

void PrintTo(const FirstScreen& screen, std::ostream* out) { *out << screen.Name; }

/// The buttons, and what else a child could tap or drag such as the parts panel's strip, that a child could reach were
/// the card not there, with where they are on the screen.
std::vector<std::pair<std::string, Rect>> ButtonsBeneath(const Transform& card) {
    std::vector<std::pair<std::string, Rect>> buttons;
    for (const Component* component : FindComponents<Component>()) {
        SceneObject* object = component->GetSceneObject();
        const bool isButton = dynamic_cast<const Selectable*>(component) ||
                              dynamic_cast<const IPointerClickHandler*>(component) ||
                              dynamic_cast<const IDragHandler*>(component);
        if (!isButton || !object->GetComponent<RectTransform>() || object->GetTransform()->IsChildOf(&card)) continue;
        const Rect rect = Testing::ScreenRectOf(object);
        // What takes touches all over the screen, such as the 3D view's gestures, is the screen itself.
        if (rect.width * rect.height > 0.3f * float(Screen::Width() * Screen::Height())) continue;
        for (const RaycastResult& hit : EventSystem::RaycastAll(rect.Center())) {
            if (hit.Target->GetTransform()->IsChildOf(&card)) continue;
            if (hit.Target->GetTransform()->IsChildOf(object->GetTransform())) buttons.emplace_back(object->Name, rect);
            break;
        }
    }
    return buttons;
}

/// The card that holds the warning.
SceneObject& WarningCard() {
    const Transform* card = ScreenSearch::FindActive("CloseWarning").at(0)->GetTransform();
    while (card->GetSceneObject()->Name != "Warning") card = &Require(card->Parent());
    return *card->GetSceneObject();
}

/// How strongly the groups that an object stands in let it be seen.
float GroupAlpha(const Transform& object) {
    float alpha = 1;
    for (const Transform* at = &object; at; at = at->Parent()) {
        const auto* group = at->GetSceneObject()->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        alpha *= group->Alpha();
        if (group->IgnoreParentGroups()) break;
    }
    return alpha;
}

/// Watches every frame while the warning is up, whatever opens beneath it: it must keep the place and size that it
/// first had, and no button of the screen beneath may be seen under it, also one that is still fading in or that a
/// touch does not reach yet, as a locked build button, since a child sees it there all the same.
class WarningWatch {
public:
    explicit WarningWatch(QudaHostApp::Driver& host) : _host(host) {
        _host.AfterFrame = [this] { Look(); };
    }
    ~WarningWatch() { _host.AfterFrame = nullptr; }

    int FramesSeen() const { return _frames; }
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        faults.reserve(_faults.size());
        for (const auto& fault : _faults) faults.push_back(fault.str());
        return faults;
    }

private:
    void Look() {
        const auto close = ScreenSearch::FindActive("CloseWarning");
        if (close.empty()) return;
        ++_frames;
        const Transform* card = WarningCard().GetTransform();
        const Rect place = Testing::ScreenRectOf(card->GetSceneObject());
        if (!_first) _first = place;
        if (Vector2::Distance(place.Min(), _first->Min()) > 1 || Vector2::Distance(place.Max(), _first->Max()) > 1)
            Note() << "at frame " << _frames << " it stood at " << place << ", having stood at " << *_first;
        const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
        for (const Component* component : FindComponents<Component>()) {
            const bool isButton = dynamic_cast<const Selectable*>(component) ||
                                  dynamic_cast<const IPointerClickHandler*>(component) ||
                                  dynamic_cast<const IDragHandler*>(component);
            const Transform* object = component->GetSceneObject()->GetTransform();
            if (!isButton || !component->GetSceneObject()->GetComponent<RectTransform>() || object->IsChildOf(card))
                continue;
            const Rect rect = Testing::ScreenRectOf(component->GetSceneObject());
            // What takes touches all over the screen, such as the 3D view's gestures, is the screen itself.
            if (rect.width * rect.height > 0.3f * screen.width * screen.height) continue;
            if (rect.Overlaps(place) && GroupAlpha(*object) > 0.02f)
                Note() << "at frame " << _frames << " it stood at " << place << " over "
                       << component->GetSceneObject()->Name << " at " << rect;
        }
    }

    /// The first few are told, each as it was seen; the rest go nowhere.
    std::ostringstream& Note() {
        if (_faults.size() < MOST_FAULTS) return _faults.emplace_back();
        _past.str({});
        return _past;
    }

    QudaHostApp::Driver& _host;
    std::optional<Rect> _first;
    int _frames = 0;
    static constexpr std::size_t MOST_FAULTS = 8;
    std::deque<std::ostringstream> _faults;
    std::ostringstream _past;
};

void ExpectHeldStill(const WarningWatch& watch) {
    EXPECT_GT(watch.FramesSeen(), 0) << "the warning never showed";
    for (const std::string& fault : watch.Faults()) ADD_FAILURE() << fault;
}

class SmallPartsWarningPlace : public Journey, public testing::WithParamInterface<FirstScreen> {};

TEST_P(SmallPartsWarningPlace, StandsOnTheScreenAndOverNoButton) {
    if (GetParam().OnTablet) Options.Device = quda_simulated_tablet();
    if (GetParam().Begun) {
        Start(GetParam().Product);
        Play("wait-for OnHideLoadingScreen\ntap CloseWarning\ntap PathCard Car");
        BuildPastTheFirstStep();
        // The warning shows on a first launch only: as on a new device, to which the app hands the progress.
        Unload();
        std::filesystem::remove_all(Options.DataFolder / "library");
    }
    const WarningWatch watch(Host());
    Start(GetParam().Product);
    for (const std::string& name : GetParam().Taps) Host().Tap(name);
    Host().WaitForObject(GetParam().Awaited);
    Host().WaitForObject("CloseWarning");
    Host().Wait(1);
    Picture(std::string("small-parts-warning-") + GetParam().Name);
    ExpectHeldStill(watch);

    const Transform* card = WarningCard().GetTransform();
    const Rect place = Testing::ScreenRectOf(card->GetSceneObject());
    const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
    EXPECT_EQ(Rect::Intersection(place, screen), place) << place;
    const auto buttons = ButtonsBeneath(*card);
    EXPECT_GT(buttons.size(), 1);
    for (const auto& [name, rect] : buttons)
        EXPECT_FALSE(rect.Overlaps(place)) << name << " at " << rect << " under " << place;

    // Narrowed between a phone's buttons, the sentence left its last word alone on a line.
    const Text& body = *Require(card->Find("Texts/Body")).RequireComponent<Text>();
    const std::vector<int> lines = WidthsOfInkedLines(Screen(), Testing::ScreenRectOf(body.GetSceneObject()));
    ASSERT_FALSE(lines.empty()) << body.GetText();
    EXPECT_GE(lines.back(), std::ranges::max(lines) / 3) << body.GetText();
}

INSTANTIATE_TEST_SUITE_P(
    , SmallPartsWarningPlace,
    testing::Values(
        FirstScreen{"CardStackPhone", Sku::CAR}, FirstScreen{"CardStackTablet", Sku::CAR, true},
        // The two resets fill a phone's top row.
        FirstScreen{"ResetBarPhone", Sku::CAR, false, {"CYPResetProgressButton"}, "CYPResetAllProgressButton", true},
        FirstScreen{"ResetBarTablet", Sku::CAR, true, {"CYPResetProgressButton"}, "CYPResetAllProgressButton", true},
        FirstScreen{"LockedCardsPhone", Sku::ANIMALS}, FirstScreen{"ModelSelectionPhone", Sku::ANIMALS_IN_HUB},
        FirstScreen{"ModelSelectionTablet", Sku::ANIMALS_IN_HUB, true}, FirstScreen{"HubPhone", Sku::LINEAR_FLOW},
        FirstScreen{"HubTablet", Sku::LINEAR_FLOW, true},
        FirstScreen{"FirstStepPhone", Sku::ANIMALS, false, {"SubModelCard sm01", "NextButton"}, "BackButton"},
        FirstScreen{"FirstStepTablet", Sku::ANIMALS, true, {"SubModelCard sm01", "NextButton"}, "BackButton"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Below the warning the path chooser has less room than a phone's cards are tall: its cards must still stand whole on
// the screen and under none of its buttons, and take their whole height again once the warning has gone.
class SmallPartsWarningOverTheCards : public Journey, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(, SmallPartsWarningOverTheCards, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(SmallPartsWarningOverTheCards, LeavesEveryCardWholeAndClearOfTheButtons) {
    if (GetParam()) Options.Device = quda_simulated_tablet();
    Start(Sku::ANIMALS);
    Host().WaitForObject("CloseWarning");
    // Until the cards have slid in from the right.
    Host().Wait(3);
    ASSERT_TRUE(Host().Has("CloseWarning")) << "the warning went before the cards were looked at";
    Picture(std::string("small-parts-warning-over-cards-") + (GetParam() ? "tablet" : "phone"));

    const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
    const auto cards = [] { return FindComponents<QudaPlatform::BaseCardPresentation>(); };
    ASSERT_EQ(cards().size(), 3);
    std::vector<float> heights;
    for (const QudaPlatform::BaseCardPresentation* card : cards()) {
        const Rect place = Testing::ScreenRectOf(card->GetSceneObject());
        heights.push_back(place.height);
        if (place.XMin() >= screen.width) continue;
        EXPECT_GE(place.YMin(), 0) << card->GetSceneObject()->Name << " at " << place;
        EXPECT_LE(place.YMax(), screen.height) << card->GetSceneObject()->Name << " at " << place;
        for (const auto& [name, rect] : ButtonsBeneath(*card->GetTransform()))
            EXPECT_FALSE(rect.Overlaps(place)) << name << " at " << rect << " over " << place;
    }

    // The cards are fitted to their holder in each frame in which it changes, as the warning gives the top back: each
    // frame's cards are as large as the holder's height lets them be.
    using QudaPlatform::CardMetrics::HEIGHT;
    const auto* stack = FindComponent<QudaPlatform::ChooseYourPathCardStackPresentation>();
    ASSERT_NE(stack, nullptr);
    const auto misfit = [stack] {
        const float holder = stack->GetRectTransform()->ParentRect()->Height();
        const float scale = Math::Min(QudaPlatform::CardMetrics::Scale(), holder / HEIGHT);
        return std::abs(stack->GetTransform()->LocalScale().x - scale);
    };
    float worst = 0;
    Host().AfterFrame = [&] { worst = Math::Max(worst, misfit()); };
    Host().Tap("CloseWarning");
    Host().Wait(1.5);
    Host().AfterFrame = nullptr;
    ASSERT_FALSE(Host().Has("CloseWarning"));
    EXPECT_LT(worst, 1e-4f) << "a frame's cards were not fitted to their holder as the warning went";
    const float before = std::ranges::max(heights);
    const float after = Testing::ScreenRectOf(cards().at(0)->GetSceneObject()).height;
    EXPECT_GE(after, before) << "the cards did not grow back";
}

// The screen beneath lays out below the warning while it is up, and takes the top back when it goes: a child's finger
// on a button may be on its way there, so the buttons slide up over a few frames rather than jump in one.
class SmallPartsWarningGoing : public Journey, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(, SmallPartsWarningGoing, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(SmallPartsWarningGoing, LetsTheScreenBeneathSlideBackUp) {
    if (GetParam()) Options.Device = quda_simulated_tablet();
    Start(Sku::ANIMALS_IN_HUB);
    Host().WaitForObject("SelectionHomeButton");
    Host().WaitForObject("CloseWarning");
    Host().Wait(2);
    const auto top = [] { return Testing::ScreenRectOf(ScreenSearch::FindActive("SelectionHomeButton").at(0)).YMax(); };
    std::vector<float> tops{top()};
    Host().AfterFrame = [&] { tops.push_back(top()); };
    Host().Tap("CloseWarning");
    Host().Wait(1);
    Host().AfterFrame = nullptr;
    Picture(std::string("small-parts-warning-gone-") + (GetParam() ? "tablet" : "phone"));

    ASSERT_FALSE(Host().Has("CloseWarning"));
    const float rise = tops.back() - tops.front();
    EXPECT_GT(rise, 20) << "the screen beneath did not take the top back";
    float largest = 0;
    for (std::size_t at = 1; at < tops.size(); ++at) largest = Math::Max(largest, std::abs(tops[at] - tops[at - 1]));
    EXPECT_LT(largest, rise / 3) << "the home button rose " << largest << " of its " << rise << " in one frame";
}

/// A child who taps an animal at once opens its hub while the warning is still up.
struct Animal {
    const char* Name;
    /// Where its card stands in the row, as a share of the screen's width.
    float Across;
    bool OnTablet;
    /// What the hub shows once it has opened the animal.
    std::string Awaited;
};

void PrintTo(const Animal& animal, std::ostream* out) { *out << animal.Name; }

class SmallPartsWarningOverTheHub : public Journey, public testing::WithParamInterface<Animal> {
protected:
    /// Where the bricks of the model are drawn on the screen, outlines too but not the shadows that they cast on the
    /// ground: the screen as it stands with the card taken away, against the same screen without the bricks.
    std::vector<Vector2Int> DrawnBricks() {
        std::vector<std::pair<Renderer*, bool>> bricks;
        for (const QudaPlatform::SceneBrick* brick : FindComponents<QudaPlatform::SceneBrick>())
            for (const auto* renderers : {&brick->Renderers, &brick->TransparentRenderers})
                for (const Handle<Renderer>& renderer : *renderers)
                    if (renderer && renderer->Enabled()) bricks.emplace_back(renderer.Get(), renderer->CastShadows);
        // A screenshot draws the scene as it stands; the frame run before it lays out the card's going.
        SceneObject& card = WarningCard();
        card.SetActive(false);
        for (const auto& [renderer, casts] : bricks) renderer->CastShadows = false;
        Host().RunFrame();
        const Bitmap withBricks = Screen();
        for (const auto& [renderer, casts] : bricks) renderer->SetEnabled(false);
        const Bitmap withoutBricks = Screen();
        for (const auto& [renderer, casts] : bricks) {
            renderer->SetEnabled(true);
            renderer->CastShadows = casts;
        }
        card.SetActive(true);
        Host().RunFrame();

        // With no shadows cast, the bricks are all that changes, and the slightest change counts.
        std::vector<Vector2Int> drawn;
        Bitmap seen = withBricks;
        for (int y = 0; y < withBricks.Height; ++y)
            for (int x = 0; x < withBricks.Width; ++x) {
                if (!AreClose(withBricks.At(x, y), withoutBricks.At(x, y), 4))
                    drawn.push_back({x, y});
                else
                    seen.Pixels[static_cast<size_t>(y) * seen.Width + x] = Color32(Color::Black);
            }
        SavePicture(seen, std::string("small-parts-warning-bricks-of-") + GetParam().Name);
        return drawn;
    }
};

TEST_P(SmallPartsWarningOverTheHub, LeavesTheWholeAnimalInSight) {
    if (GetParam().OnTablet) Options.Device = quda_simulated_tablet();
    std::optional<WarningWatch> watch(std::in_place, Host());
    Start(Sku::ANIMALS_IN_HUB);
    Host().WaitForObject("SelectionHomeButton");
    const QudaHostApp::Point screen = Host().ScreenSize();
    Host().Tap(QudaHostApp::Point{screen.X * GetParam().Across, screen.Y / 2});
    Host().WaitForObject(GetParam().Awaited);
    WaitUntilTheCamerasStandStill();
    ASSERT_TRUE(Host().Has("CloseWarning")) << "the warning went before the hub had opened";
    Picture(std::string("small-parts-warning-over-") + GetParam().Name);
    ExpectHeldStill(*watch);
    watch.reset();

    const Rect place = Testing::ScreenRectOf(&WarningCard());
    const std::vector<Vector2Int> drawn = DrawnBricks();
    ASSERT_GT(drawn.size(), 1000) << "the model is not on the screen";
    ASSERT_TRUE(Host().Has("CloseWarning")) << "the warning went while the bricks were looked at";
    const auto covered = std::ranges::count_if(
        drawn, [&](Vector2Int pixel) { return place.Contains(pixel.ToVector2() + Vector2(0.5f, 0.5f)); });
    EXPECT_EQ(covered, 0) << "of the model's " << drawn.size() << " pixels lie under the warning at " << place;
}

INSTANTIATE_TEST_SUITE_P(, SmallPartsWarningOverTheHub,
                         testing::Values(Animal{"DuckPhone", 0.25f, false, "BuildButton"},
                                         Animal{"DuckTablet", 0.25f, true, "BuildButton"},
                                         Animal{"ElephantPhone", 0.75f, false, "ModelMenuHandle"},
                                         Animal{"ElephantTablet", 0.75f, true, "ModelMenuHandle"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Testing
