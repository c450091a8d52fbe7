/*
 * Drives the debug panel through taps, direct calls and raised events, then reads the outcome back
 * from named scene objects. The plain fixture loads a sample product on a stage and creates the
 * panel on that stage's Host. The other one opens a faulty sample in the step view, collects the
 * validation arguments raised on the way and hands them to the panel by itself. Several panel
 * texts follow their data with a delay, so tests let time or frames pass before reading them.
 * Where a stage is taken down by hand, the panel is disposed of first.
 */
#include "agents/debug-panel/IDebugPanelControl.h"
#include "agents/popups/IPopupManagerControl.h"
#include "agents/popups/PopupData.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/storage/Resources.h"
#include "engine/text/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "framework/helpers/TextHelpers.h"
#include "framework/logging/TavoLogger.h"
#include "instructions/model/BuildingExperience.h"
#include "samples/products/Catalogue.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/settings/DebugSettingsController.h"
#include "single-user/step-view/TimelineViewControl.h"
#include "support/agents/PanelStage.h"
#include "support/agents/StepScreenStage.h"
#include "support/engine/Gestures.h"
#include "timeline/data/BiStep.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using Samples::Sku::WORKSHOP;

/// The text of the first active `Text` of that name.
std::string TextOf(std::string_view name) {
    // An absent object gives a placeholder, so a test fails with a readable text comparison
    // instead of a null access. An object that is found must carry a Text, because the component
    // is used unchecked.
    const SceneObject* object = SceneObject::Find(name);
    return object ? object->GetComponent<Text>()->GetText() : "(missing)";
}

struct DebugPanel : PanelStage {
    // Has to run before a test touches Panel. A second call within one test needs the old panel
    // disposed of and the stage reset beforehand, as the phone and tablet test does.
    void Open(bool onTablet = false, std::string_view path = {}) {
        Load(WORKSHOP, path, onTablet);
        Panel = Host->Create<IDebugPanelControl>();
        Panel->ShowImmediate();
    }

    /// Lets the panel refresh its texts, which it does at most every 0.4 s.
    static void Refresh() { RunFor(0.5s); }

    // Empty until Open has created the panel.
    Ref<IDebugPanelControl> Panel;
};

// Recounts the triangles straight from the scene and compares the sum with the figure that the
// panel prints.
TEST_F(DebugPanel, CountsTheTrianglesOfTheShownBricksOnly) {
    Open();
    BiStep* step = Stage->Sample.Step(3);
    Stage->Show(step);
    Refresh();

    // Three indices make one triangle, so a shared mesh with 36 indices adds 12. A mesh used by
    // several filters counts once per filter, and a filter without a mesh adds nothing.
    std::int64_t triangles = 0;
    for (const Handle<SceneBrick>& brick : Stage->Sample.Data->SceneBricksList) {
        // Without this skip the sum would take in bricks that step 3 does not show, and would no
        // longer match the panel.
        if (brick->IsHidden()) continue;
        for (const MeshFilter* filter : brick->GetComponentsInChildren<MeshFilter>(true))
            if (filter->SharedMesh) triangles += filter->SharedMesh->IndexCount() / 3;
    }
    // Guards against an empty scene, where a panel that prints zero would pass without proving
    // anything.
    ASSERT_GT(triangles, 0);
    // The expected figure goes through FormatNumberSuffix with the same two decimals as the
    // panel's text, so a change of format on one side has to be made on the other.
    EXPECT_THAT(TextOf("Diagnostics"),
                testing::HasSubstr("Triangles : <b>" + FormatNumberSuffix(triangles, 2) + "</b>"));
    EXPECT_THAT(TextOf("Diagnostics"), testing::HasSubstr("FPS : <b>"));
}

// Values are keyed by name. A plain name is listed under Diagnostics, a BI_ name is kept out of
// that list and feeds the Info tab, and ODRActive also decides whether the Odr object is there.
TEST_F(DebugPanel, ListsDiagnosticsButKeepsTheInstructionsValuesForTheInfoTab) {
    Open();
    Panel->SetDiagnosticsValue("Rendering transparency", "False");
    // Setting the same name again replaces its value. If the panel appended instead, the earlier
    // "False" would still be found in the text below.
    Panel->SetDiagnosticsValue("Rendering transparency", "True");
    Panel->SetDiagnosticsValue("BI_SkuId", WORKSHOP);
    Panel->SetDiagnosticsValue("ODRActive", "True");
    Refresh();
    const std::string diagnostics = TextOf("Diagnostics");
    EXPECT_THAT(diagnostics, testing::HasSubstr("Rendering transparency : <b>True</b>"));
    EXPECT_THAT(diagnostics, testing::Not(testing::HasSubstr("False")));
    EXPECT_THAT(diagnostics, testing::Not(testing::HasSubstr("BI_")));
    EXPECT_EQ(TextOf("Product"), "Product : " + WORKSHOP);
    EXPECT_NE(SceneObject::Find("Odr"), nullptr);
    Panel->SetDiagnosticsValue("ODRActive", "False");
    // The Odr object follows its value within two frames, so the longer text refresh is not needed
    // here.
    RunFrames(2);
    EXPECT_EQ(SceneObject::Find("Odr"), nullptr);
}

// Follows a line from the logger into the panel, then overfills the log to show which end is cut.
TEST_F(DebugPanel, ShowsTheLoggersLinesWithoutTheirTagsAndKeepsTheOldestWhenFull) {
    Open();
    Tap("LogsTab");
    TavoLogger::LogInfo("Workshop", "<b>Saw</b> is ready");
    RunFrames(1);
    // The bold tags of the message are stripped, the logger's tag goes in front in brackets, and
    // the panel adds its own line break.
    EXPECT_THAT(TextOf("Log"), testing::HasSubstr("[Workshop] Saw is ready<br>"));

    // Longer than the 10,000 characters that the log keeps, so this one message fills it.
    Panel->LogMessage(std::string(12'000, 'x'));
    Panel->LogMessage("first tail");
    Panel->LogMessage("second tail");
    const std::string log = TextOf("Log");
    // The old text is held to 10,000 characters and the newest line is added behind it. "second
    // tail<br>" has 15 characters, which gives 10,015 in all.
    EXPECT_EQ(log.size(), 10'000 + std::string("second tail<br>").size());
    EXPECT_TRUE(log.starts_with("Game console ready"));
    // The "x" directly before the last line shows that "first tail" was cut away when the second
    // one arrived, as it lay beyond the first 10,000 characters.
    EXPECT_TRUE(log.ends_with("xsecond tail<br>"));
}

// A non-null result means that the panel has taken the request, and null leaves it to another
// handler. The three switches end up in the settings controller that belongs to the host's
// factory.
TEST_F(DebugPanel, AnswersItsThreeSwitchesAndLeavesOtherRequestsToOthers) {
    Open();
    const Ref<DebugSettingsController>& settings = Host->Factory->DebugSettingsController;
    EXPECT_NE(Panel->HandleDebugRequest(DebugRequestToggleSkipConfetti(true)), nullptr);
    EXPECT_NE(Panel->HandleDebugRequest(DebugRequestToggleSkipTransitions(true)), nullptr);
    EXPECT_NE(Panel->HandleDebugRequest(DebugRequestSetDisableOdr(true)), nullptr);
    EXPECT_TRUE(settings->GetSkipConfetti());
    EXPECT_TRUE(settings->GetSkipTransitions());
    EXPECT_TRUE(settings->GetDisableOdr());
    // The panel's own query has to agree with the controller after the request.
    EXPECT_TRUE(Panel->IsDebugFeatureOn(IDebugPanelControl::DebugFeature::DisableOdr));
    EXPECT_EQ(Panel->HandleDebugRequest(DebugRequestCurrentStepInfo()), nullptr);
}

TEST_F(DebugPanel, SendsTheTypedStepUpperCased) {
    Open();
    // Collecting starts before the tap, so that the event raised by Go is caught.
    const auto jumps = Host->Collect<GoToStepEventArgument>();
    Tap("SettingsTab");
    SceneObject::Find("StepName")->GetComponent<InputField>()->SetText("step 4");
    Tap("Go");
    // Stops the test here if nothing was sent, since front() on an empty list is undefined.
    ASSERT_EQ(jumps->size(), 1u);
    EXPECT_EQ(jumps->front().StepName, "STEP 4");
    // Sending also empties the field, ready for the next step name.
    EXPECT_EQ(SceneObject::Find("StepName")->GetComponent<InputField>()->GetText(), "");
}

// The two halves of this text have different sources: validating the steps yields the sticker
// sheet ids, and a step change yields the elements.
TEST_F(DebugPanel, ListsTheStickerSheetsInUseAndTheCurrentStepsElements) {
    Open(false, "Workshop");
    const ZemoraSteps& steps = Stage->Sample.Data->Steps;
    Panel->ValidateVumoArgument(steps);
    RunFrames(2);
    EXPECT_THAT(TextOf("ElementsAndStickers"), testing::StartsWith("Sticker sheet ids: \n\t"));
    Panel->HandleStepChange(steps.front().Get());
    RunFrames(2);
    EXPECT_THAT(TextOf("ElementsAndStickers"), testing::HasSubstr("\n\nElements: "));
}

TEST_F(DebugPanel, TriggersAnyLoadedPopupAndLogsTrackingEvents) {
    Open();
    // The result is dropped on purpose. Loading the asset is what makes at least one popup
    // available to the list.
    Resources::Load<PopupAsset>("PopupData/DebugPopup");
    const auto popups = Host->Collect<PopupEventArgument>();
    Tap("SettingsTab");
    Tap("Popups");
    EXPECT_EQ(TextOf("PopupList/Header/Title"), "Trigger Popup");
    SavePicture(Display::Capture(), "debug-panel-popups-phone");
    // Takes the first button below the entries, so the test does not depend on which popup comes
    // first; it checks merely that the event names one.
    Tap(SceneObject::Find("PopupList/Entries")->GetComponentInChildren<ConfigurableButton>());
    ASSERT_EQ(popups->size(), 1u);
    EXPECT_FALSE(popups->front().PopupArguments.PopupName.empty());
    EXPECT_NE(SceneObject::Find("PopupList"), nullptr) << "choosing an entry leaves the list open";

    // The label and value pairs are printed one per line behind a tab, and the number 3 appears as
    // plain "3".
    Panel->HandleTrackingEvent("vn-hub-click", JsonValue::Object({{"index", 3}, {"label", "build"}}));
    Tap("LogsTab");
    Tap("Tracking");
    EXPECT_THAT(TextOf("TrackingLog"), testing::HasSubstr("ID vn-hub-click, "));
    EXPECT_THAT(TextOf("TrackingLog"), testing::HasSubstr("\tindex = 3\n\tlabel = build\n"));
}

/// The hand-written faulty file of the sample service, read and built by the real loaders and opened in the single-user
/// step view. The view's findings, and what the experience says of the sub-model, reach the panel as the experience
/// routes them, and a jump that the panel asks for reaches the view.
class FaultyInstructions : public GraphicsTest {
protected:
    // Builds the whole route once for each test: stage, step view, panel, then validation. The
    // order matters, because the panel is fed with arguments that were collected while the view
    // opened.
    void SetUp() override {
        Stage.emplace(Samples::Sku::FAULTY, "Cart");
        CreateTimelineViewOptions options;
        options.AudioManager = Stage->Host->Factory->AudioManager;
        options.ExperienceOptions.ProgressVisuals = ProgressVisuals::ProgressSlider;
        // Takes the key of each entry in the bag map, so every bag counts as opened from the
        // start.
        options.ExperienceOptions.OpenedBags =
            Map(Stage->Sample.Data->BagBricksInfoMap, [](const auto& bag) { return bag.first; });
        // Both collectors must listen before the view opens, because the validation events are
        // raised during opening and settling.
        const auto parts = Stage->Host->Collect<DebugValidateExplodedPartsArgument>();
        const auto steps = Stage->Host->Collect<DebugValidateVumoArgument>();
        Stage->Open<ITimelineViewControl>(options);
        Stage->Settle();

        // Above the step view, as a host would put it.
        Panel = Stage->Host->Create<IDebugPanelControl>();
        Panel->ShowImmediate();
        // Stands in for the host's routing. The panel merely raises the jump event, and without
        // this handler a clicked warning would not move the step view.
        Stage->Host->Heard += [this](EventArgument& event) {
            if (const auto* jump = event.As<GoToStepEventArgument>()) Stage->Screen->GoToStep(jump->StepName);
        };
        SubModelInfo& subModel = *Stage->Sample.SubModel;
        Panel->SetDiagnosticsValue("BI_Maturity", subModel.Maturity);
        // The validator takes pointers into the sub-model's own ranges, so the sub-model has to
        // stay alive and unchanged during the call.
        std::vector<const MekLib::VisibilityRange*> ranges;
        for (const MekLib::VisibilityRange& range :
             subModel.BuildingExperience()->BuildingInstructions.front()->VisibilityRanges)
            ranges.push_back(&range);
        Panel->ValidateVisibilityRanges(ranges);
        // Exactly one argument of each kind is expected. These checks also protect the front()
        // calls that follow.
        ASSERT_EQ(parts->size(), 1u);
        ASSERT_EQ(steps->size(), 1u);
        Panel->ValidateExplodedParts(parts->front().Parts, parts->front().Steps);
        Panel->ValidateVumoArgument(steps->front().Steps);
        // Kept beyond SetUp, whose collectors are local, so that a test can run the same
        // validation a second time.
        ValidatedSteps = steps->front().Steps;
        Tap("WarningsTab");
        // Longer than the 0.4 s between two refreshes, so the warnings are in the text when a test
        // starts.
        RunFor(0.5s);
    }

    // The panel was created on the stage's Host, so it is disposed of while that Host still
    // exists.
    void TearDown() override {
        Panel->Dispose();
        Stage.reset();
    }

    // Optional, so that SetUp can build the stage with its arguments and TearDown can end it at a
    // chosen point.
    std::optional<StepScreenStage> Stage;
    Ref<IDebugPanelControl> Panel;
    ZemoraSteps ValidatedSteps;
};

// Compares the complete text, which fixes the wording, the order and the colours at once. Warnings
// about a step are wrapped in a link that holds the step's name, and the others carry no link.
TEST_F(FaultyInstructions, ListEachWarningOnceInTheColourOfItsSeverity) {
    const std::string red = "<color=#FF4D4DFF>", orange = "<color=#FFA031FF>";
    // A view is named by its persistent id.
    const std::vector<std::string> expected = {
        red + "Faulty visibility range : Lamp</color>",
        "<link=Cart 2>" + red + "IN bricks present in mounting step Cart 2 - 3</color></link>",
        "<link=Cart 3>" + red + "IN bricks present in FMP step Cart 3 - 4</color></link>",
        "<link=Cart 3>" + orange +
            "Variant substitution in FMP step Cart 3 - 4, view 603a6500-00c6-4a00-9b00-000000000001</color></link>",
        red + "Non-final brick 710202-12</color>",
        orange + "No EOAH view detected</color>",
        red + "Faulty explosion : Spare</color>",
        "<link=Cart 4>" + orange + "No arrows found in transformation in step: Cart 4 - 5</color></link>",
    };
    // Lines are joined without a trailing line break, which the count further down relies on.
    EXPECT_EQ(TextOf("WarningsText"), Strings::Join(expected, "\n"));
    // The list mixes red and orange, and the indicator takes the red of the graver ones.
    EXPECT_EQ(SceneObject::Find("WarningsIndicator")->GetComponent<Image>()->GetColor(), Color::FromHex(0xFF4D4D));
    SavePicture(Display::Capture(), "debug-panel-faulty-file-phone");

    // Warnings only accumulate: a second pass lists its findings again.
    Panel->ValidateVumoArgument(ValidatedSteps);
    RunFor(0.5s);
    const std::string again = TextOf("WarningsText");
    // The first pass gave eight lines, and repeating this one validator adds six more. Fourteen
    // joined lines hold 13 line breaks.
    EXPECT_EQ(std::ranges::count(again, '\n'), 8 + 6 - 1);
    EXPECT_THAT(again, testing::EndsWith("No arrows found in transformation in step: Cart 4 - 5</color></link>"));
}

// Searches the rendered text for a point on the link and taps there, so that hit testing, the jump
// event and the step view are covered together.
TEST_F(FaultyInstructions, ClickingALinkedWarningJumpsToItsStep) {
    const auto current = [this] { return Stage->Sample.Timeline->Timeline().at(Stage->Cursor())->Name(); };
    // If the view already stood on Cart 2, the final check would pass without any jump.
    ASSERT_NE(current(), "Cart 2");
    const Text* warnings = SceneObject::Find("WarningsText")->GetComponent<Text>();
    // Corners 0 and 2 lie opposite each other and span the text's rectangle on the screen.
    const auto corners = warnings->GetRectTransform()->WorldCorners();
    const Vector2 low = RectTransform::WorldToScreenPoint(corners[0]);
    const Vector2 high = RectTransform::WorldToScreenPoint(corners[2]);
    std::optional<Vector2> onLink;
    // Scans from the top in rows 3 units apart and columns 6 units apart, starting 2 units inside
    // the edge. Both loop conditions test onLink, so the first hit ends the whole search. Coarser
    // steps could miss a short or thin line.
    for (float y = high.y - 2; y > low.y && !onLink; y -= 3)
        for (float x = low.x + 2; x < high.x && !onLink; x += 6)
            if (warnings->LinkAt({x, y}) == "Cart 2") onLink = Vector2{x, y};
    // The optional is dereferenced next, so a failed search has to stop the test here.
    ASSERT_TRUE(onLink);
    Tap(*onLink);
    // Lets the jump finish before the cursor and the shown step are read.
    Stage->Settle();
    EXPECT_EQ(current(), "Cart 2");
    EXPECT_TRUE(Stage->ShowsCurrentStep());
}

// Runs the same pictures for both devices, the phone first.
TEST_F(DebugPanel, LooksRightOnPhoneAndTablet) {
    for (const bool onTablet : {false, true}) {
        if (onTablet) {
            // The second round needs a fresh stage, and the old panel goes before the stage it was
            // made on.
            Panel->Dispose();
            Stage.reset();
        }
        Open(onTablet);
        Panel->SetDiagnosticsValue("BI_SkuId", WORKSHOP);
        Refresh();
        const Bitmap info = Picture("debug-panel-info");
        // More than 50 pixels of the highlight colour show that the selected tab's label was
        // really drawn, without comparing whole pictures.
        EXPECT_GT(CountPixels(info, Color::FromHex(0xFFF700), 12), 50) << "the selected tab's label";
        Tap("LogsTab");
        Picture("debug-panel-logs");
        Tap("SettingsTab");
        Picture("debug-panel-settings");
    }
}

} // namespace
} // namespace QudaPlatform
