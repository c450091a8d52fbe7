/*
 * Sets up a sample product, its progress and its locks, opens the hub over them and lets tests ask
 * what the hub shows. The constructor only prepares the options; `Open` turns them into a context
 * factory and a hub, and the queries about the view, camera and hotspots need that hub. The
 * destructor takes the hub down before the instructions it was showing, and then checks the error
 * log.
 */
#include "support/single-user/HubStage.h"

#include "content/product/SkuInfo.h"
#include "engine/graphics/Camera.h"
#include "engine/storage/Resources.h"
#include "instructions/model/BuildingExperience.h"
#include "rendering/TavoRenderPipeline.h"
#include "scene/SceneBrick.h"
#include "single-user/hub/HoymPathData.h"
#include "single-user/progress/ProgressLock.h"
#include "support/engine/Gestures.h"
#include "timeline/services/LumoProximityBrickService.h"

namespace Testing {

HubStage::HubStage(const std::string& productNumber, int subModel) {
    Sample.Product.Load(productNumber);
    RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));

    const Ref<SkuInfo> sku = Sample.Product.Accessor->SkuInfo;
    const auto progress = Make<SkuProgressController>(sku, "builder", Host->Persistence);
    progress->Load();
    const auto locks = ProgressLockFactory::Create(sku, sku->SubModels, progress);
    // The last one is the sample's to clean up.
    ContextOptions.SubModelToBuildingInstructionInfos[sku->SubModels.at(subModel)] = Sample.LoadInstructions(subModel);
    // The context and the hub's options below get the same progress and lock objects, so both see
    // one state. A test that replaces one has to replace it in both.
    ContextOptions.ProgressLockImplementation = locks;
    ContextOptions.SkuProgressController = progress;

    Options = {.InitialSubModel = Sample.SubModel,
               .FranchiseManager = Host->Themes,
               .PlatformAppSettings = Host->Factory->PlatformAppSettingsController,
               .SKUProgressController = progress,
               .ProgressLockImplementation = locks,
               .LumoBrickService = Make<LumoProximityBrickService>(nullptr)};
}

// The order matters: the agents go first, two frames let their teardown finish, and only then are
// the instructions they used cleaned up.
HubStage::~HubStage() {
    Host->Heard.Clear();
    Host->Children->DisposeChildren();
    RunFrames(2);
    for (const auto& [subModel, infos] : ContextOptions.SubModelToBuildingInstructionInfos)
        for (BuildingInstructionInfo* info : infos)
            if (info != Sample.Info) info->Cleanup();
    // Checked last, so that errors logged during teardown count too. The number must match
    // exactly: fewer errors than expected also fail.
    EXPECT_THAT(Log.Errors(), testing::SizeIs(ExpectedErrors));
}

// The factory is made here and not in the constructor, so that changes a test makes to
// `ContextOptions` before opening take effect.
void HubStage::Open() {
    Options.ContextFactory = Make<HomeOfYourModelContextFactory>(ContextOptions);
    Hub = Host->Create<IHomeOfYourModelControl>(Options);
    RunFrames(1);
}

std::shared_ptr<HomeOfYourModelContext> HubStage::Context() const {
    return Make<HomeOfYourModelContextFactory>(ContextOptions)
        ->CreateHomeOfYourModelContextFromSelection(Options.InitialSubModel);
}

HomeOfYourModelPresentation& HubStage::View() const {
    return Require(Host->Root->GetComponentInChildren<HomeOfYourModelPresentation>());
}

Transform& HubStage::Eye() const { return *Require(Visualizer().GetStepCamera()).GetTransform(); }

std::map<std::string, Hotspot*> HubStage::Hotspots() const {
    constexpr std::string_view PREFIX = "Hotspot ";
    std::map<std::string, Hotspot*> hotspots;
    // Destroyed hotspots can still turn up in the search and are left out. The key is the object's
    // name without the prefix, so "Hotspot car" is found as "car"; if two share a name, the later
    // one stays.
    for (Hotspot* hotspot : Host->Root->GetComponentsInChildren<Hotspot>())
        if (!hotspot->IsDestroyed()) hotspots[hotspot->GetSceneObject()->Name.substr(PREFIX.size())] = hotspot;
    return hotspots;
}

// Compares in screen pixels: the hotspot's diameter is multiplied by the canvas scale, since the
// camera gives brick centres in pixels. With a diameter of 40 and a scale of 2, a centre must be
// less than 80 away. False if the path has no hotspot or no bricks of its own.
bool HubStage::IsBesideItsBricks(const Hoym::Node& path, SceneBrickSpan finished) const {
    const auto hotspots = Hotspots();
    const auto hotspot = hotspots.find(Hoym::NameOf(path));
    if (hotspot == hotspots.end()) return false;
    const Vector2 spot = ScreenCenterOf(hotspot->second);
    const float width = Hotspot::Diameter() * Host->Root->GetComponentInParent<Canvas>()->ScaleFactor();
    const Camera& eye = Require(Visualizer().GetStepCamera());
    return std::ranges::any_of(OwnBricks(path, finished), [&](const SceneBrick* brick) {
        const Vector3 centre = eye.WorldToScreenPoint(brick->GetBrickBounds().Center);
        return Vector2::Distance(spot, {centre.x, centre.y}) < width;
    });
}

// Only direct predecessors are looked at. If they hold a and b and the path holds a, b and c, just
// c is left, and it is kept only if the finished model has it.
SceneBrickList OwnBricks(const Hoym::Node& path, SceneBrickSpan finished) {
    SceneBrickList inherited;
    for (const Hoym::Node* predecessor : path.Predecessors) Append(inherited, predecessor->SceneBricks);
    return Hoym::Among(finished, Hoym::Except(path.SceneBricks, inherited));
}

} // namespace Testing
