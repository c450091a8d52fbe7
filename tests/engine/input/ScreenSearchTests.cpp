#include "engine/input/PointerEvents.h"
#include "engine/input/ScreenSearch.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/widgets/Selectable.h"
#include "support/engine/Frames.h"

#include <gtest/gtest.h>

namespace Engine::ScreenSearch {
namespace {

/// Takes taps without being one of the engine's controls.
struct CardButton : Component, IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override {}
};

TEST(TappableButtons, AreTheControlsAndClickHandlersThatATouchReaches) {
    using namespace Ui;
    Node()
        .Screen()
        .Children({
            Box("Plain", Color::Gray).At(Align::Left).Size(100).With<Button>(),
            Box("Card", Color::Red).At(Align::Right).Size(100).With<CardButton>(),
            Box("Card", Color::Red).At(Align::Center).Size(100).With<CardButton>(),
            Box("Label", Color::Blue).At(Align::Top).Size(100),
            Box("Hidden", Color::Red).At(Align::Bottom).Size(100).With<CardButton>(),
            Box("Cover", Color::Black).At(Align::Bottom).Size(120),
        })
        .Build();
    EXPECT_EQ(TappableButtonNames(), (std::vector<std::string>{"Plain", "Card"}));
    EXPECT_EQ(TappableButtons().size(), 3u) << "both cards, though they share a name";
    for (const char* name : {"Plain", "Card"}) EXPECT_NE(FindTappable(name), nullptr) << name;
    EXPECT_EQ(FindTappable("Hidden"), nullptr) << "it lies under the cover";
}

} // namespace
} // namespace Engine::ScreenSearch
