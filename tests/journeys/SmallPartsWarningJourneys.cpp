#include "engine/device/Screen.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Selectable.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/host/Journey.h"

#include <fstream>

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

class SmallPartsWarningPlace : public Journey, public testing::WithParamInterface<FirstScreen> {
protected:
    Bitmap Screenshot() {
        const auto file = std::filesystem::temp_directory_path() / "small-parts-warning.png";
        Host().Screenshot(file);
        std::ifstream stream(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
        std::filesystem::remove(file);
        return ImageCodec::Decode(bytes).value();
    }
};

TEST_P(SmallPartsWarningPlace, StandsOnTheScreenAndOverNoButton) {
    if (GetParam().OnTablet) Options.Device = quda_simulated_tablet();
    Start(GetParam().Product);
    for (const std::string& name : GetParam().Taps) Host().Tap(name);
    Host().WaitForObject(GetParam().Awaited);
    Host().WaitForObject("CloseWarning");
    // The screen beneath settles, and the warning follows it.
    Host().Wait(1);
    Picture(std::string("small-parts-warning-") + GetParam().Name);

    const SceneObject* close = ScreenSearch::FindActive("CloseWarning").at(0);
    const Transform* card = close->GetTransform();
    while (card->GetSceneObject()->Name != "Warning") card = &Require(card->Parent());
    const Rect place = Testing::ScreenRectOf(card->GetSceneObject());
    const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
    EXPECT_EQ(Rect::Intersection(place, screen), place) << place;
    const auto buttons = ButtonsBeneath(*card);
    EXPECT_GT(buttons.size(), 1);
    for (const auto& [name, rect] : buttons)
        EXPECT_FALSE(rect.Overlaps(place)) << name << " at " << rect << " under " << place;

    // Narrowed between a phone's buttons, the sentence left its last word alone on a line.
    const Text& body = *Require(card->Find("Texts/Body")).RequireComponent<Text>();
    const std::vector<int> lines = WidthsOfInkedLines(Screenshot(), Testing::ScreenRectOf(body.GetSceneObject()));
    ASSERT_FALSE(lines.empty()) << body.GetText();
    EXPECT_GE(lines.back(), std::ranges::max(lines) / 3) << body.GetText();
}

INSTANTIATE_TEST_SUITE_P(
    , SmallPartsWarningPlace,
    testing::Values(
        FirstScreen{"CardStackPhone", Sku::CAR}, FirstScreen{"CardStackTablet", Sku::CAR, true},
        // The two resets fill a phone's top row.
        FirstScreen{"ResetBarPhone", Sku::CAR, false, {"CYPResetProgressButton"}, "CYPResetSelectedProgressButton"},
        FirstScreen{"ResetBarTablet", Sku::CAR, true, {"CYPResetProgressButton"}, "CYPResetSelectedProgressButton"},
        FirstScreen{"LockedCardsPhone", Sku::ANIMALS}, FirstScreen{"ModelSelectionPhone", Sku::ANIMALS_IN_HUB},
        FirstScreen{"ModelSelectionTablet", Sku::ANIMALS_IN_HUB, true}, FirstScreen{"HubPhone", Sku::LINEAR_FLOW},
        FirstScreen{"HubTablet", Sku::LINEAR_FLOW, true},
        FirstScreen{"FirstStepPhone", Sku::ANIMALS, false, {"SubModelCard sm01", "NextButton"}, "BackButton"},
        FirstScreen{"FirstStepTablet", Sku::ANIMALS, true, {"SubModelCard sm01", "NextButton"}, "BackButton"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Testing
