/*
 * Checks a screen that shows one popup panel at a time, and a debug overlay with a limited number
 * of lines. The popup test gathers the names of the callbacks that ran and compares them at the
 * end, so each step depends on the state left by the ones before it.
 */
#include "framework/developer/DebugUI.h"
#include "framework/developer/PopupGUIBase.h"
#include "support/framework/AgentHost.h"

#include <gmock/gmock.h>

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;

struct Popups : PopupGUIBase {
    void LocalizePanels(const std::string&) override {}
    static Ui::Node Template() { return Layer({Panel("Ask", {300, 200}, {}), Panel("Tell", {300, 100}, {})}); }
};

TEST(PopupGUIBase, ShowsOnePanelAtATimeAndLetsItRest) {
    const auto host = Make<AgentHost>();
    const Ui::ViewTemplate<Popups> screen{"Test/Popups"};
    auto* popups = screen.Instantiate<Popups>(host->Root);
    RunFrames();
    std::vector<std::string> calls;
    const auto show = [&](const char* name, bool ignoreSleepTimer = false) {
        const auto note = [&](const char* call) { return [&calls, call] { calls.push_back(call); }; };
        return popups->ShowPopUpPanel(name, ignoreSleepTimer, note("refused"), note("first"), note("second"));
    };

    const Transform* panel = show("Ask");
    RunFor(1s);
    EXPECT_NEAR(panel->Position().y, 200 * Screen::Density(), 0.01);
    // Ask is still open, so Tell is refused.
    show("Tell");
    popups->InputLocked = true;
    EXPECT_FALSE(popups->DiscardPopup());
    // The input lock stops DiscardPopup but not this direct call, which runs the second callback
    // and sends the panel off to the screen's full height.
    popups->SecondActionHandler(true);
    RunFor(1s);
    EXPECT_NEAR(panel->Position().y, Screen::Height(), 0.01);

    // Ask was closed only a second ago and is refused while it rests; the next call skips that
    // rest. Discarding it afterwards runs the first callback.
    show("Ask");
    show("Ask", true);
    popups->InputLocked = false;
    EXPECT_TRUE(popups->DiscardPopup());
    RunFor(1s);
    EXPECT_THAT(calls, ElementsAre("refused", "second", "refused", "first"));

    const LogCapture log;
    EXPECT_EQ(show("Sing"), nullptr);
    EXPECT_TRUE(log.Has("Couldn't find popup panel with name -> 'Sing'"));
}

TEST(DebugUI, ReusesItsOldestLineOnceItIsFull) {
    const auto host = Make<AgentHost>();
    auto* overlay = ObjectTemplate::Get("DivavEVE/DebugUI").Instantiate<DebugUI>(host->Root);
    const auto texts = [&] { return Map(overlay->GetComponentsInChildren<Text>(), &Text::GetText); };
    overlay->Capacity = 2;
    for (const char* line : {"one", "two", "three"}) overlay->AddMessage(ConsoleLogLevel::Warning, line);
    // With room for two, the third message takes over the line of "one" and moves it to the end.
    EXPECT_THAT(texts(), ElementsAre("two", "three"));
    EXPECT_EQ(overlay->GetComponentInChildren<Text>()->GetColor(), Color::Magenta);

    overlay->ClearLogs();
    overlay->SetPermaPanelItem("60 fps", -1);
    overlay->SetPermaPanelItem("step 3", -1);
    // An index of -1 adds an item, while 0 replaces the first one, "60 fps".
    overlay->SetPermaPanelItem("30 fps", 0);
    EXPECT_THAT(texts(), ElementsAre("30 fps", "step 3"));
}

} // namespace
} // namespace QudaPlatform
