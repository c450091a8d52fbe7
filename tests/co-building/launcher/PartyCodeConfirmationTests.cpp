/*
 * Follows the confirmation screen through its timed show: a sound and a burst of bricks, a freeze,
 * then the event that asks for the next screen. The fixture builds the screen over a backdrop and
 * lays out its sheet by hand, as no launcher runs here. The tests collect events before showing
 * the screen and then advance time in steps that end just before and just after each expected
 * change.
 */
#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/launcher/party-code/IPartyCodeConfirmationControl.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/ui/OnboardingBricksEffect.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/device/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "services/audio/IAudioManager.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// Keeps the ids of the sounds that screens ask for, and plays none.
struct PartyCodeConfirmation : GraphicsTest {
    PartyCodeConfirmation() {
        UseCoBuildingScreens(*Host, Sounds);
        Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
        Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
        PartyCodeConfirmationCreateOptions options;
        options.FranchiseManager = Themes;
        Screen = Host->Create<IPartyCodeConfirmationControl>(options);
        LauncherSheetContent* sheet = Screen->GetSheetContent();
        // The anchors span the parent's width but meet at its lower edge. A size delta of 0
        // therefore means full width, while its second value is the whole height, which grows
        // upwards from the bottom pivot.
        sheet->Rect()->SetAnchors({0, 0}, {1, 0});
        sheet->Rect()->SetPivot({0.5f, 0});
        sheet->Rect()->SetSizeDelta({0, sheet->PreferredHeight()});
        sheet->Rect()->SetAnchoredPosition({0, 0});
        sheet->GetSceneObject()->SetActive(true);
        sheet->GetCanvasGroup()->SetAlpha(1);
    }

    ParticleSystem* Bricks() const {
        return Host->Root->GetComponentInChildren<OnboardingExplodingBricksEffect>(true)->GetParticleSystem();
    }

    Ref<SoundRecorder> Sounds = Make<SoundRecorder>();
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes = CoBuildingThemes();
    Ref<IPartyCodeConfirmationControl> Screen;
};

TEST_F(PartyCodeConfirmation, BurstsBricksFreezesThemAtOneAndAHalfSecondsAndMovesOnAtThree) {
    const auto next = Host->Collect<PartyCodeConfirmationNextScreenEventArgument>();
    Screen->InitShowSequence(true);
    Screen->Show({});
    RunFor(0.55s);
    EXPECT_EQ(Sounds->Played, std::vector<std::string>{"vn_celebration"});
    ASSERT_NE(Bricks(), nullptr);
    RunFor(1.3s);
    EXPECT_TRUE(Bricks()->IsPlaying());
    SavePicture(Display::Capture(), "party-code-confirmation-phone");
    // This run goes from 1.85 to 2.15 seconds after Show, and the pause must fall within it.
    RunFor(0.3s);
    EXPECT_TRUE(Bricks()->IsPaused());
    // The checks around the event stand at 3.35 and 3.65 seconds. Three seconds fit if they are
    // counted from between 0.35 and 0.65, the same start that the pause allows.
    RunFor(1.2s);
    EXPECT_TRUE(next->empty());
    RunFor(0.3s);
    EXPECT_EQ(next->size(), 1u);
}

TEST_F(PartyCodeConfirmation, BackStopsTheWaitAndStayingStartsTheWholeThreeSecondsAgain) {
    const auto next = Host->Collect<PartyCodeConfirmationNextScreenEventArgument>();
    const auto backs = Host->Collect<PartyCodeConfirmationBackButtonEventArgument>();
    Screen->ShowImmediate({});
    RunFor(2s);
    Screen->InvokeBackAction();
    EXPECT_EQ(backs->size(), 1u);
    Screen->CancelTransitionToNextScreen();
    // With the 2 seconds before it this makes 5, well past the three at which an uncancelled wait
    // would have ended.
    RunFor(3s);
    EXPECT_TRUE(next->empty());
    Screen->StartTransitionToNextScreen();
    // Had the first 2 seconds been kept, the event would come after 1 more; it must come between
    // 2.9 and 3.1.
    RunFor(2.9s);
    EXPECT_TRUE(next->empty());
    RunFor(0.2s);
    EXPECT_EQ(next->size(), 1u);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
