/*
 * Opens the small parts warning with different ages, ids and languages and reads back the text on
 * screen. Each opening first disposes the previous control, so the text found belongs to the
 * newest one. A stored preference carries the memory of an earlier showing from one control to the
 * next, which is why the table of cases clears it and the timing test leaves it alone.
 */
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "single-user/small-parts-warning/ISmallPartsWarningControl.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/framework/AgentHost.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

// The id that brings the ball wording, and that still warns at 7, where id 1 has stopped by 6.
constexpr std::int64_t BALL = 610700;

struct SmallPartsWarning : GraphicsTest {
    void Open(SmallPartsWarningCreateOptions options) {
        Host->Children->DisposeChildren();
        Host->Create<ISmallPartsWarningControl>(std::move(options))->Show();
        RunFrames(2);
    }

    // Joins the texts under the root without separators, so an empty result means that no words
    // are on screen.
    std::string Shown() const {
        std::string words;
        for (const Text* text : Host->Root->GetComponentsInChildren<Text>()) words += text->GetText();
        return words;
    }

    Ref<AgentHost> Host = Make<AgentHost>();
};

TEST_F(SmallPartsWarning, GoesByAgeBallAndCountry) {
    // The pairs sit on either side of each limit: id 1 warns at 5 but not at 6, the ball at 7 but
    // not at 8. British English gets no warning even at 4, and the language tag works in either
    // letter case.
    const std::pair<SmallPartsWarningCreateOptions, std::string> cases[] = {{{{1}, 5, "en-US"}, "Small parts."},
                                                                            {{{1}, 6, "en-us"}, ""},
                                                                            {{{BALL}, 7, "en-CA"}, "small ball"},
                                                                            {{{BALL}, 8, "en-us"}, ""},
                                                                            {{{1}, 4, "en-GB"}, ""},
                                                                            {{{1}, 4, "es-MX"}, "piezas pequeñas."},
                                                                            {{{BALL}, 4, "fr-CA"}, "petite balle"}};
    for (const auto& [options, words] : cases) {
        // A showing leaves a key behind that holds back later ones, so each case has to start
        // without it.
        Preferences::DeleteAll();
        Open(options);
        EXPECT_THAT(Shown(), testing::HasSubstr(words));
        // Every string contains the empty one, so the substring check passes for the silent cases
        // whatever is shown. This comparison is what tests them.
        EXPECT_EQ(Shown().empty(), words.empty()) << options.Language << options.Suitability;
        EXPECT_EQ(Preferences::HasKey("Default_SmallPartsWarningSettingsController_"), !words.empty());
    }
    RunFor(3s);
    SavePicture(Display::Capture(), "small-parts-warning");
}

TEST_F(SmallPartsWarning, StaysTenSecondsOrUntilClosedAndReturnsAfterThirtyDays) {
    const SmallPartsWarningCreateOptions car{{1}, 4, "en-us", "900101"};
    Open(car);
    // 9.5 s and then 1 s more bracket the ten-second limit.
    RunFor(9.5s);
    EXPECT_NE(Shown(), "");
    RunFor(1s);
    EXPECT_EQ(Shown(), "");

    Time::Advance(std::chrono::days(29));
    Open(car);
    EXPECT_EQ(Shown(), "");
    // 29 + 1 makes thirty days since the showing. The suppressed opening on day 29 must not start
    // the count again.
    Time::Advance(std::chrono::days(1));
    Open(car);
    Tap("CloseWarning");
    EXPECT_EQ(Shown(), "");
}

} // namespace
} // namespace QudaPlatform
