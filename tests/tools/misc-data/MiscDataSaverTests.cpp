/*
 * Follows edited brick animations from the timeline to the service. Save opens a dialog;
 * confirming it copies the order and settings of the step's animations into the misc data record
 * and posts the whole record, and the outcome shows as a result popup or a logged error. The
 * fixture loads a sample car against a chosen back end, drives the dialog and reads back what the
 * fake service received. Load must come before Save, and Save before Confirm.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "agents/popups/Popup.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/json/Json.h"
#include "scene/SceneBrick.h"
#include "single-user/experience/MiscDataSaving.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline/data/BiStep.h"
#include "tools/misc-data/MiscDataSaver.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using enum BrickAnimationDirection;

// Members are built in the order of declaration: the log capture comes first so that it also sees
// the set-up, and Host must precede Popups, which is created from it.
struct MiscDataSaverTest : GraphicsTest {
    LogCapture Log;
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<IPopupManagerControl> Popups = Host->Create<IPopupManagerControl>(CreatePopupManagerOptions{});
    SampleTimeline Car;
    // Points into the timeline held by Car and is null until Load has run.
    ZemoraStep* Step = nullptr;

    // The back end has to be set before the car is loaded. The step needs at least three
    // animations because a test swaps the first with the third.
    void Load(ServiceBackend backend) {
        Car.Product.Options.ServiceEnvironment = backend;
        Car.Load(Sku::CAR);
        Step = Car.FirstStep([](ZemoraStep& s) {
            return s.MiscData() && s.SceneBrickAnimationData && s.SceneBrickAnimationData->size() >= 3;
        });
    }

    void Save() {
        MiscDataSaving::Save({.SubModel = Car.SubModel,
                              .SkuAssetAccessor = Car.Product.Accessor,
                              .PopupManager = Popups,
                              .TimelineContext = Car.Context,
                              .GlobalDataAccessor = Car.Product.GlobalData});
        // Gives the dialog time to open before a test looks at it or presses a button.
        RunFor(0.6s);
    }
    std::string PopupName() const {
        return Popups->HasActivePopup() ? Popups->CurrentPopUp()->Arguments.PopupName : "";
    }
    /// The message of the result popup, with its one button.
    std::string Told() const {
        RunFor(0.6s);
        // Another popup, or none, is returned by name, so a failed comparison tells what was on
        // the screen instead.
        if (PopupName() != "DebugPopup") return PopupName();
        const CustomPopupData& texts = *Popups->CurrentPopUp()->Arguments.CustomPopupData;
        // The brackets hold the two button texts; "[OK|]" means that there is no second button.
        return texts.Description + " [" + texts.PrimaryText + "|" + texts.SecondaryText + "]";
    }
    /// The access-token service of the test set-up has no tokens to give, which is no fault of the saver.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors = Log.Errors();
        // Dropped here so that tests can compare the complete list of the remaining errors.
        std::erase_if(errors, [](const std::string& line) { return line.find("wexa tokens") != std::string::npos; });
        return errors;
    }
    std::string Shown() const {
        RunFor(0.6s);
        const std::vector<Popup*> dialogs = FindComponents<Popup>();
        // The title is given only for a single dialog; otherwise the count is, as in "0 dialogs".
        return dialogs.size() == 1 ? dialogs[0]->Title->GetText() : std::to_string(dialogs.size()) + " dialogs";
    }
    void Confirm() {
        // A fatal check leaves only this function, and the calling test carries on.
        ASSERT_EQ(PopupName(), "CustomPopupDualButton");
        // A save ends either in the result popup or in a logged error, so the wait below stops at
        // whichever comes first, after five seconds at most. Its result is ignored because the
        // checks of each test reveal a save that did not end. An error logged earlier would end
        // the wait at once.
        Popups->PrimaryAction();
        (void)RunUntil([this] { return PopupName() == "DebugPopup" || !Errors().empty(); }, 5s);
        RunFor(0.6s);
    }
    /// The record's entry of the step, as the service received it.
    JsonValue PostedEntryOf(const TimelineStep& step) const {
        const auto posts = Car.Product.Service.Requests("save-misc");
        // Anything but exactly one post gives an empty value, which the size check in the test
        // then catches.
        if (posts.size() != 1) return JsonValue();
        // The record travels as JSON text inside a string of the envelope, so it is parsed twice.
        const JsonValue body = JsonValue::Parse(JsonValue::Parse(posts[0].Body)["body"].AsString());
        for (const JsonValue& instruction : body["buildingInstructions"].Items())
            for (const JsonValue& path : instruction["paths"].Items())
                for (const JsonValue& entry : path["steps"].Items())
                    if (entry["id"].AsString() == step.Id()) return entry;
        return JsonValue();
    }
    // Needs a brick that has a persistent id.
    static std::string IdOf(const SceneBrickAnimationData& animation) { return *animation.Brick->Brick->PersistentId; }
};

TEST_F(MiscDataSaverTest, ConfirmPostsTheWholeRecordWithTheEditedOrderAndDirections) {
    Load(ServiceBackend::PROTECTED);
    auto& animations = *Step->SceneBrickAnimationData;
    // The first and third change places, so the one in the middle keeps index 1 and can carry the
    // edited direction and distance.
    std::swap(animations[0], animations[2]);
    animations[1].AnimationDirection = Left;
    animations[1].Distance = 3.25f;

    Save();
    EXPECT_EQ(Shown(), "Save animations");
    Confirm();

    const auto posts = Car.Product.Service.Requests("save-misc");
    // Fatal, since the lines below index the first post.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Method, "POST");
    EXPECT_EQ(posts[0].Target, "/api/v1/Misc/save-misc");
    EXPECT_EQ(posts[0].Headers.at("content-type"), "application/json");
    const JsonValue envelope = JsonValue::Parse(posts[0].Body);
    EXPECT_EQ(envelope["productNumber"].AsString(), Sku::CAR);
    EXPECT_EQ(envelope["modelId"].AsString(), Car.SubModel->VxId);
    EXPECT_EQ(envelope["revision"].AsString(), Car.SubModel->Revision);

    const JsonValue entry = PostedEntryOf(*Step);
    const auto& posted = entry["brickAnimationData"].Items();
    ASSERT_EQ(posted.size(), animations.size());
    for (std::size_t index = 0; index < animations.size(); ++index) {
        EXPECT_EQ(posted[index]["BrickId"].AsString(), IdOf(animations[index]));
        // The direction is sent as the name of the enum value and not as its number.
        EXPECT_EQ(posted[index]["AnimationDirection"].AsString(), EnumName(animations[index].AnimationDirection));
    }
    // 3.25 has an exact binary form, so it survives the way through text and can be compared for
    // equality.
    EXPECT_EQ(posted[1]["Distance"].AsFloat(), 3.25f);
    // The in-memory record keeps what was sent.
    EXPECT_EQ(*Step->MiscData()->brickAnimationData->at(0).BrickId, IdOf(animations[0]));
    EXPECT_EQ(Told(), "Animations saved successfully [OK|]");
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(MiscDataSaverTest, GoingBackChangesAndSendsNothing) {
    Load(ServiceBackend::PROTECTED);
    // Comparing the serialised record catches a change anywhere in it, not just in this step.
    const auto before = Json::Serialize(*Car.SubModel->MiscData());
    // The edit touches the animation list of the step; without confirmation it must not reach the
    // record.
    std::swap((*Step->SceneBrickAnimationData)[0], (*Step->SceneBrickAnimationData)[1]);
    Save();
    Popups->SecondaryAction();
    // Leaves time for an unwanted upload to arrive before the requests are counted.
    RunFor(1s);
    EXPECT_EQ(Json::Serialize(*Car.SubModel->MiscData()), before);
    EXPECT_EQ(Car.Product.Service.CountOf("save-misc"), 0);
    EXPECT_EQ(Shown(), "0 dialogs");
}

TEST_F(MiscDataSaverTest, EntriesMatchAStepByIdThenByAnOnlyName) {
    Load(ServiceBackend::PROTECTED);
    // The entry of the step now carries the name of another step, and no step has it as identifier.
    ZemoraStep* other = Car.FirstStep([this](ZemoraStep& s) { return &s != Step && s.MiscData(); });
    // Held by the test so that the entry can still be read after its id has changed.
    std::shared_ptr<MiscDataStep> entry = Step->MiscData();
    // No step has this id, so the saver falls back to comparing it with step names and finds the
    // step renamed on the next line.
    entry->id = "Tail lights";
    Step->CoreTimelineStep->Name = "Tail lights";
    // Turns the order around so that the front entry shows whether the save reached this record
    // entry.
    std::reverse(Step->SceneBrickAnimationData->begin(), Step->SceneBrickAnimationData->end());
    Save();
    Confirm();
    EXPECT_EQ(*entry->brickAnimationData->front().BrickId, IdOf(Step->SceneBrickAnimationData->front()));
    // Clears away the result popup of the first save, so that the next one starts without it.
    Popups->ClosePopup();

    // Two steps of that name, and the save stops before it uploads.
    Car.Product.Service.ClearRequests();
    // With two steps of that name the fallback cannot decide between them, and the whole save is
    // given up.
    other->CoreTimelineStep->Name = "Tail lights";
    Save();
    Confirm();
    EXPECT_THAT(Errors(), testing::ElementsAre(testing::HasSubstr("Duplicated step names")));
    EXPECT_EQ(Car.Product.Service.CountOf("save-misc"), 0);
    EXPECT_EQ(Shown(), "0 dialogs");
}

TEST_F(MiscDataSaverTest, OutsideTheProtectedBackEndNothingIsSent) {
    Load(ServiceBackend::PRODUCTION);
    Save();
    // The dialog still opens on this back end; the refusal comes only after confirming.
    Confirm();
    EXPECT_THAT(Errors(),
                testing::ElementsAre(testing::HasSubstr("Cannot upload misc data on non-protected environment!")));
    EXPECT_EQ(Car.Product.Service.CountOf("save-misc"), 0);
    EXPECT_EQ(Shown(), "0 dialogs");
}

TEST_F(MiscDataSaverTest, AFailedUploadIsToldAsAFailure) {
    Load(ServiceBackend::PROTECTED);
    // Makes the service answer the save with status 500.
    Car.Product.Service.Inject({.Route = "save-misc", .Status = 500});
    Save();
    Confirm();
    // Other errors may be logged along with this one, so the list is not compared as a whole.
    EXPECT_THAT(Errors(), testing::Contains(testing::HasSubstr("Failed to upload misc data! Failed")));
    EXPECT_EQ(Told(), "Failed to save animations [OK|]");
}

TEST_F(MiscDataSaverTest, WithoutASubModelNothingIsAsked) {
    Load(ServiceBackend::PROTECTED);
    // Builds the saver directly in order to pass a null sub-model. The call has to return without
    // opening a dialog.
    Make<MiscDataSaver>(nullptr, Car.Product.Accessor, Popups, Car.Context, Car.Product.GlobalData)->SaveMiscData();
    RunFor(0.6s);
    EXPECT_EQ(PopupName(), "");
}

} // namespace
} // namespace QudaPlatform
