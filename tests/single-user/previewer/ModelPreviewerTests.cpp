/*
 * Opens the model previewer on a loaded sample product and judges it by the visibility of the
 * bricks in the scene. The fixture loads the product, a services host and the stored progress; a
 * test may then change a progress record, bind its own controls or inject a failing request, all
 * before it opens the previewer. Further tests cover a failed load and a product that ends in a
 * choice between models.
 */
#include "engine/storage/Resources.h"
#include "engine/ui/RectTransform.h"
#include "instructions/model/Step.h"
#include "rendering/BoundsTracker.h"
#include "rendering/TavoRenderPipeline.h"
#include "scene/SceneBrick.h"
#include "single-user/previewer/IModelPreviewerControl.h"
#include "single-user/previewer/IOverrideableModelPreviewerPresentation.h"
#include "single-user/previewer/PreviewTimeline.h"
#include "single-user/progress/SkuProgressController.h"
#include "support/content/LoadedProduct.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "timeline-data/flow/Archetypes.h"
#include "timeline-data/flow/BiFlowHelper.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

/// Controls that a host draws, whose camera animation takes no time.
struct HostControls final : Object, virtual IOverrideableModelPreviewerPresentation {
    std::shared_ptr<AnimationMonitor> StartCameraAnimation() override {
        return std::make_shared<AnimationMonitor>(1, true);
    }
    // The previewer reports its slider range and position through these setters. Keeping the
    // values lets a test see what a host would have been told.
    void SetSliderMaxValue(int maxValue) override { Steps = maxValue; }
    void SetSliderIndex(int index) override { Built = index; }
    Padding GetPadding() override { return {}; }

    int Steps = 0;
    // Empty until the previewer sets an index. An empty optional compares less than any number, so
    // a check for at least 2 also fails if no index was ever set.
    std::optional<int> Built;
};

struct ModelPreviewer : GraphicsTest {
    explicit ModelPreviewer(const std::string& productNumber = Sku::CAR) : Product(productNumber) {
        RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>("Quda TRP Pipeline"));
        Progress->Load();
    }

    Task<> Open() {
        // The theme is passed as a function, so the previewer can ask for the current one whenever
        // it needs it. The control is kept in a field, so it outlives this call and a test can
        // dispose of it.
        Previewer = Host->Create<IModelPreviewerControl>(CreateModelPreviewerOptions{
            Product.Accessor, [this] { return Host->Themes->CurrentFranchiseData(); }, Progress});
        return Previewer->LoadAndShow({});
    }

    // Counts over the same search, with the same argument, that the tests use for their totals, so
    // the two numbers can be compared directly.
    static int CountOf(SceneBrickVisibility visibility) {
        return Count(Filter(FindComponents<SceneBrick>(true),
                            [=](SceneBrick* brick) { return brick->Visibility == visibility; }));
    }

    LoadedProduct Product;
    Ref<ServicesHost> Host = Make<ServicesHost>();
    // Built from the product and from the host's persistence, so it has to be declared after both:
    // members are initialised in the order of their declaration.
    Ref<SkuProgressController> Progress =
        Make<SkuProgressController>(Product.Accessor->SkuInfo, "ada", Host->Persistence);
    Ref<IModelPreviewerControl> Previewer;
};

TEST_F(ModelPreviewer, ShowsAnUnbuiltModelSolidAndLeavesNoBrickBehind) {
    // Created before the previewer opens, so errors logged while loading count too.
    const LogCapture log;
    Await(Open());
    RunFor(1s);
    SavePicture(Display::Capture(), "previewer");
    EXPECT_EQ(CountOf(SceneBrickVisibility::Visible), Count(FindComponents<SceneBrick>(true)));
    // Without a lower bound the comparison above would also hold for an empty scene, as 0 equals
    // 0.
    EXPECT_GT(CountOf(SceneBrickVisibility::Visible), 20);
    // The scenery is set up before any brick exists, and the model still stands on ground wider than itself.
    const std::vector<SceneBrick*> bricks = FindComponents<SceneBrick>();
    const Vector3 model = BoundsTracker({bricks.begin(), bricks.end()}).GetBounds(0, false).Size();
    const SceneObject* ground = SceneObject::Find("GroundPlane(Clone)");
    ASSERT_TRUE(ground);
    // The plane is ten units across.
    EXPECT_GT(10 * ground->GetTransform()->LocalScale().x, 2 * std::max(model.x, model.z));
    // The slider starts at its end, filled.
    const auto widthOf = [&](std::string_view part) { return RectOf(Host->Root->FindDescendant(part))->Width(); };
    EXPECT_GT(widthOf("CommittedFill"), 0.9f * widthOf("FillArea"));

    Tap("StartBuilding");
    EXPECT_THAT(Host->EventNames, testing::Contains("StartBuildingEventArgument"));
    Previewer->Dispose();
    // Frames run before the count, so the bricks need not be gone at the moment Dispose returns.
    RunFrames();
    EXPECT_THAT(FindComponents<SceneBrick>(true), testing::IsEmpty());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(ModelPreviewer, GhostsWhatIsNotBuiltAndFollowsTheHostsSlider) {
    const MekLib::SubBuild* path = PathsOf(*Product.Accessor->SkuInfo->SubModels[0]).at(0);
    const PathProgress record = Progress->GetPathProgress(Product.Accessor->SkuInfo->SubModels[0], path);
    record->started = true;
    // The identifier matches no step, so the saved place has to be found by the step's name. That
    // is the third step, index 2, and the slider must stand at 2 or further.
    record->savedStepUuid = "no such step";
    record->savedStepName = *path->Steps.at(2)->Name;
    const auto controls = Make<HostControls>();
    // Has to come before Open, which creates the previewer that looks for these controls.
    Host->Factory->Container->Bind<IOverrideableModelPreviewerPresentation>(controls);
    Await(Open());
    RunFor(1s);

    EXPECT_FALSE(FindTappable("StartBuilding"));
    EXPECT_GE(controls->Built, 2);
    const int all = Count(FindComponents<SceneBrick>(true));
    EXPECT_THAT(CountOf(SceneBrickVisibility::Visible), testing::AllOf(testing::Gt(0), testing::Lt(all)));
    // Step 0 leaves no brick solid. Five steps past the end must act like the end itself and make
    // all of them solid.
    for (const auto& [step, solid] : {std::pair{0, 0}, {controls->Steps + 5, all}}) {
        controls->OnDrag(step);
        RunFrames(2);
        EXPECT_EQ(CountOf(SceneBrickVisibility::Visible), solid);
    }
}

TEST_F(ModelPreviewer, EndsWithTheErrorOfAFailedLoad) {
    Product.Service.Inject({.Route = "/bricks/", .Status = 500});
    const Task<> preview = Open();
    // The task is polled and not awaited, so that its error and status can be read from it
    // afterwards.
    ASSERT_TRUE(RunUntil([&] { return preview.IsCompleted(); }));
    EXPECT_NE(preview.Error(), nullptr);
    EXPECT_EQ(preview.Status(), TaskStatus::Faulted);
}

/// The workshop ends in a choice between two finished models.
struct ChoicePreviewer : ModelPreviewer {
    ChoicePreviewer() : ModelPreviewer(Sku::WORKSHOP) {}
};

TEST_F(ChoicePreviewer, ShowsTheModelThatEveryChoiceBuildsOn) {
    const LogCapture log;
    SubModelInfo& subModel = *Product.SubModel();
    const FinishedModel model = FinishedModel::Of(subModel);
    // With two possible endings the sub-model has no single finished node, so the model to show
    // comes from the base that both choices build on.
    ASSERT_EQ(subModel.GetEOAHBINode(), nullptr);
    const BiFlowHelper flow(subModel.BuildingExperience());
    EXPECT_EQ(model.Root,
              flow.ArchetypeAs<MixedProgressionWithSingleChoiceGroupArchetype>()->BaseModelEoahNode->BI->RootSubBuild);

    Await(Open());
    RunFor(1s);
    SavePicture(Display::Capture(), "previewer-choice");
    EXPECT_GT(CountOf(SceneBrickVisibility::Visible), 100);
    EXPECT_EQ(CountOf(SceneBrickVisibility::Visible), Count(FindComponents<SceneBrick>(true)));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace QudaPlatform
