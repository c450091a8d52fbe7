/*
 * Generates the attachment record of a figure step and compares it with the one authored for that
 * step. The first test runs the attachment rules alone on plain target lists; the others drive the
 * whole utility over a step of the workshop sample. Their fixture opens the stage, goes to the
 * first step with figure data and copies that data before a test can change it. The utility sees
 * no current step until a test sets Current. Some tests swap the step's brick list for a while and
 * put it back before they check the results.
 */
#include "content/loading/SkuAssetAccessor.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "scene/SceneBrick.h"
#include "support/agents/StepScreenStage.h"
#include "timeline/data/BiStep.h"
#include "tools/toy-figure/FigureAttachments.h"
#include "tools/toy-figure/TokkelinUtilityControl.h"
#include "visualizer/figure/TokkelinAnimationUtility.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using Targets = FigureAttachments::TargetLists;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Reduces each attachment to its id and location, in stored order. Two records therefore compare
// equal only when the order matches as well.
Pairs PairsOf(const AttachmentData& data) {
    Pairs pairs;
    for (const Attachment& attachment : *data.Attachments)
        pairs.emplace_back(attachment.PersistentId, attachment.Location);
    return pairs;
}

// Targets are tried in the order listed, except that a foot is taken first: the cap lists Head
// before LeftFoot and still goes to LeftFoot. A part stays only if its chain of locations ends on
// the figure. In the refused loop, a takes b; b may not take a in return, so it falls to
// RightHand, and a is then held through b.
TEST(FigureAttachmentRules, KeepOnlyChainsThatEndOnTheFigure) {
    const struct {
        const char* Case;
        Targets Lists;
        Pairs Expected;
    } cases[] = {
        {"a foot wins over deeper contacts", {{"cap", {"Head", "LeftFoot"}}}, {{"cap", "LeftFoot"}}},
        {"a hat on the head", {{"hat", {"Head"}}}, {{"hat", "Head"}}},
        {"two parts that touch only each other", {{"x", {"y"}}, {"y", {"x"}}}, {}},
        {"nothing chains through a part on a foot", {{"y", {"LeftFoot"}}, {"x", {"y"}}}, {{"y", "LeftFoot"}}},
        {"a part chained before its foot", {{"x", {"y"}}, {"y", {"LeftFoot"}}}, {{"x", "y"}, {"y", "LeftFoot"}}},
        {"a refused loop falls to the next target",
         {{"a", {"b"}}, {"b", {"a", "RightHand"}}},
         {{"a", "b"}, {"b", "RightHand"}}},
        {"a part that touches nothing", {{"lone", {}}}, {}},
        {"a three-part loop", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, {}},
    };
    // The order of the parts matters as well. With y listed first, y is already on LeftFoot when x
    // asks for it, so x is dropped. With x listed first, x takes y before y has its foot, and both
    // stay.
    for (const auto& test : cases)
        EXPECT_EQ(PairsOf(FigureAttachments::Resolve(test.Lists)), test.Expected) << test.Case;
}

/// The screen's explosions, as the host that creates the utility over a step view hands them on.
struct ExplosionsOf : BaseTimelineViewControl {
    // Naming the member through the derived type passes the access check for a protected member.
    // The resulting member pointer can then be applied to a screen that is not an ExplosionsOf, so
    // no object of this type is needed.
    static IExplosionsManager* Of(const BaseTimelineViewControl& screen) {
        return (screen.*(&ExplosionsOf::ExplosionsManager))();
    }
};

/// The utility over the workshop's figure step, whose authored record the tests compare with what physics finds.
struct ToyFigureUtility : testing::Test {
    ToyFigureUtility() {
        Stage.SkipBags();
        Stage.Open();
        Stage.Settle();
        // MiscData can be null on a step, so it is tested before the figure data is read.
        Step = Stage.Sample.FirstStep(
            [](const BiStep& step) { return step.MiscData() && step.MiscData()->tokkelAnimationData; });
        Stage.GoTo(Step->IndexInCurrentTimeline());
        RunFrames(2);
        // Taken before any test resets or regenerates the record, so that the authored values
        // remain for comparison.
        Authored = Step->MiscData()->tokkelAnimationData->front();

        // The provider reads Current each time it is called. A test can therefore change the step
        // after the utility is built, and null stands for having no step.
        CreateTokkelUtilityArgs args{.CurrentStepProvider = [this]() -> TimelineStep* { return Current; },
                                     .StepVisualizerControl = Stage.Child<IStepVisualizerControl>(),
                                     .ExplosionsManager = ExplosionsOf::Of(*Stage.Screen),
                                     .TimelineContext = Stage.Sample.Context,
                                     .SkuInfo = Product(),
                                     .TimelineName = "Inventor"};
        auto* view = SceneObject::Create("Figure utility")->AddComponent<TokkelinUtilityPresentation>();
        Utility = Make<TokkelinUtilityControl>(view, Make<TokkelinUtilityAbstraction>(args), Stage.Screen.Get());
    }
    // This body runs before the members are destroyed, so the utility is disposed while the stage
    // it works on still exists.
    ~ToyFigureUtility() override { Utility->Dispose(); }

    SkuInfo* Product() const { return Stage.Sample.Product.Accessor->SkuInfo; }
    // The place where a save is expected. A sub-model named Body, for example, gives
    // Body_MiscData.json in the folder named by the product's id.
    std::filesystem::path FileOf(const SubModelInfo& subModel) const {
        return Folders::Desktop() / "GeneratedMiscData" / Product()->Id / (subModel.Name + "_MiscData.json");
    }

    // Declared first and so destroyed last: Step points into the sample, and the utility is built
    // over this stage's screen.
    StepScreenStage Stage{Sku::WORKSHOP, "Inventor"};
    ZemoraStep* Step = nullptr;
    TimelineStep* Current = nullptr;
    TokkelinAnimationData Authored;
    Ref<TokkelinUtilityControl> Utility;
};

TEST_F(ToyFigureUtility, SpaceFindsTheHatOnTheHeadAndTheHeldItemInItsHandFromColliderOverlap) {
    Current = Step;
    // Baselines from before the generation, compared at the end to show that it leaves no
    // colliders behind and adds no second entry for the step.
    const std::size_t collidersBefore = Collider::All().size();
    const std::vector<std::shared_ptr<MiscDataStep>> entriesBefore = Stage.Sample.SubModel->MiscData()->AllSteps();
    // With the authored record gone, whatever is found later must come from the generation.
    Step->MiscData()->tokkelAnimationData.reset();
    const std::filesystem::path file = FileOf(*Stage.Sample.SubModel);
    // The wait below ends when the file exists, so a file left from an earlier run would end it at
    // once.
    std::filesystem::remove(file);

    PressKey(KeyCode::Space);
    // The key press only starts the work; frames have to run until the save has written its file.
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(file); }, 10s));

    ASSERT_TRUE(Step->MiscData()->tokkelAnimationData);
    ASSERT_EQ(Step->MiscData()->tokkelAnimationData->size(), 1u);
    const TokkelinAnimationData& made = Step->MiscData()->tokkelAnimationData->front();
    const Pairs attachments = PairsOf(*made.AttachmentData);
    // What the author placed on the figure itself is found again; what hangs from those may touch either.
    for (const auto& pair : PairsOf(*Authored.AttachmentData))
        if (FigureAttachments::IsLocator(pair.second)) EXPECT_TRUE(std::ranges::count(attachments, pair)) << pair.first;
    const auto located = [&](std::string_view location) {
        return std::ranges::count(attachments, location, &Pairs::value_type::second);
    };
    EXPECT_EQ(located("Head"), 1);
    // Either hand will do, but the sum must be one, so an item held in both or in neither fails.
    EXPECT_EQ(located("LeftHand") + located("RightHand"), 1);
    // BrickIds starts with the common bricks and goes on with one id per attachment: 5 common
    // bricks and 2 attachments would make 7 ids. Only the common part is compared with the
    // authored list, in order.
    const std::size_t common = TokkelinAnimationUtility::GetCommonBricks(Step->CurrentActiveBricks()).size();
    ASSERT_EQ(made.BrickIds->size(), common + attachments.size());
    EXPECT_TRUE(std::equal(made.BrickIds->begin(), made.BrickIds->begin() + common, Authored.BrickIds->begin()));

    // The found entry was reused, the scene is as it was, and the file holds what the step holds.
    EXPECT_EQ(Stage.Sample.SubModel->MiscData()->AllSteps(), entriesBefore);
    EXPECT_EQ(Collider::All().size(), collidersBefore);
    const auto saved = MiscDataSubmodel::FromJson(Files::ReadText(file), [] { return std::string(); });
    bool found = false;
    for (const auto& entry : saved->AllSteps())
        if (entry->tokkelAnimationData && !entry->tokkelAnimationData->empty())
            found = PairsOf(*entry->tokkelAnimationData->front().AttachmentData) == attachments;
    EXPECT_TRUE(found);
    EXPECT_TRUE(Stage.Log.Has("Submodel MiscData saved to " + file.string()));

    // Space with D held empties the record.
    InputInjection::KeyDown(KeyCode::D);
    // D has to be down already when Space is handled, and it is released afterwards so that it
    // does not stay held.
    PressKey(KeyCode::Space);
    InputInjection::KeyUp(KeyCode::D);
    // Emptied is not the same as reset: the list itself is still there and holds no entries.
    EXPECT_TRUE(Step->MiscData()->tokkelAnimationData->empty());
    EXPECT_TRUE(Stage.Log.Has("Deleting MiscData for step: " + Step->Name()));
}

TEST_F(ToyFigureUtility, AnIncompleteFigureOrNoBuildingStepChangesNothing) {
    Stage.ExpectedErrors = 0;
    // Current is still null here, so the generation logs its message and ends without a step to
    // work on.
    Await(Utility->GenerateTokkelinMiscData());
    EXPECT_TRUE(Stage.Log.Has("Current step is not a BiStep, cannot save misc data."));

    Current = Step;
    SharedSceneBrickList& onShow = Step->CurrentView->ActiveBricks;
    const SceneBrickList whole = onShow.ToVector();
    SceneBrickList hipless = whole;
    // Only the hip brick is taken out, so the figure is incomplete while its other bricks are
    // still on show.
    std::erase(hipless, Handle<SceneBrick>(TokkelinAnimationUtility::GetHipSceneBrick(whole)));
    onShow = hipless;
    Await(Utility->GenerateTokkelinMiscData());
    onShow = whole;
    EXPECT_TRUE(Stage.Log.Has("No hip brick found in the active bricks."));
    EXPECT_EQ(PairsOf(*Step->MiscData()->tokkelAnimationData->front().AttachmentData),
              PairsOf(*Authored.AttachmentData));
    Stage.ExpectedErrors = 1;
}

TEST_F(ToyFigureUtility, AFailedGenerationRestoresTheSceneAndKeepsTheRecordItHad) {
    Current = Step;
    const std::size_t collidersBefore = Collider::All().size();
    // A brick listed twice brings its part ids twice, which stops the generation after the physics steps.
    SharedSceneBrickList& onShow = Step->CurrentView->ActiveBricks;
    const SceneBrickList whole = onShow.ToVector();
    SceneBrickList twice = whole;
    // The doubled brick is picked from those left once the common ones are removed, so it is not
    // one of the figure's common bricks.
    twice.push_back(TokkelinAnimationUtility::RemoveCommonBricks(whole).front());
    onShow = twice;
    Await(Utility->GenerateTokkelinMiscData());
    onShow = whole;
    EXPECT_TRUE(Stage.Log.Has("A part persistent id occurs twice"));
    Stage.ExpectedErrors = 1;
    // The failure comes after the physics steps, so an equal count shows that the colliders are
    // cleaned up on this path too.
    EXPECT_EQ(Collider::All().size(), collidersBefore);
    ASSERT_EQ(Step->MiscData()->tokkelAnimationData->size(), 1u);
    EXPECT_EQ(PairsOf(*Step->MiscData()->tokkelAnimationData->front().AttachmentData),
              PairsOf(*Authored.AttachmentData));
    EXPECT_EQ(Step->MiscData()->tokkelAnimationData->front().BrickIds, Authored.BrickIds);
}

TEST_F(ToyFigureUtility, ASubModelWithoutMiscDataGetsNullAndANewStepEntryCarriesTheIdentifier) {
    SubModelInfo& subModel = *Stage.Sample.SubModel;
    Current = Step;
    // Taken out, the step's entry is made again under the step's identifier, in a record made for the sub-model.
    subModel.SetMiscData(nullptr);
    subModel.MiscDataAsset = nullptr;
    Step->MiscData() = nullptr;
    // Has to make both the sub-model's record and the step's entry in it, since neither exists at
    // this point.
    Utility->EnsureMiscData(*Step);
    ASSERT_TRUE(subModel.MiscData());
    EXPECT_EQ(subModel.MiscData()->id, subModel.VxId);
    ASSERT_EQ(subModel.MiscData()->AllSteps().size(), 1u);
    // Compares the pointers: the step and the sub-model must share one entry, so that a change
    // made through the step is also in what gets saved.
    EXPECT_EQ(subModel.MiscData()->AllSteps().front(), Step->MiscData());
    EXPECT_EQ(Step->MiscData()->id, Step->Id());
    // A second call finds the entry and adds none, so the count stays at 1.
    Utility->EnsureMiscData(*Step);
    EXPECT_EQ(subModel.MiscData()->AllSteps().size(), 1u);

    for (const Ref<SubModelInfo>& other : Product()->SubModels)
        if (other.Get() != &subModel) {
            other->SetMiscData(nullptr);
            other->MiscDataAsset = nullptr;
        }
    // Saving covers the whole product. A sub-model without a record still gets its file, holding
    // the JSON text null.
    Utility->SaveMiscData(*Product());
    for (const Ref<SubModelInfo>& other : Product()->SubModels)
        if (other.Get() != &subModel) EXPECT_EQ(Files::ReadText(FileOf(*other)), "null") << other->Name;
}

} // namespace
} // namespace QudaPlatform
