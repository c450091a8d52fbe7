/*
 * Sets up a sample product with a full step screen and drives it as a builder would, by tapping
 * buttons and letting frames run. The constructor prepares the host and its settings, and the
 * screen itself comes with `Open`, so tests can change options in between. Navigation waits on
 * conditions with time limits and throws when one is never met, so a stuck screen ends the test
 * instead of hanging it.
 */
#include "support/agents/StepScreenStage.h"

#include "agents/multi-build/MultiBuildPreviewPresentation.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/product/SkuInfo.h"
#include "engine/storage/Resources.h"
#include "rendering/TavoRenderPipeline.h"
#include "scene/SceneBrick.h"
#include "services/audio/IAudioManager.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"
#include "ui-kit/display/DisplayUtility.h"
#include "visualizer/figure/TokkelinResourceProvider.h"
#include "visualizer/navigation/StepNavigationPresentation.h"

namespace Testing {
namespace {

constexpr Seconds LONGEST_TRANSITION = 4s;

// Takes a function and not a button, because the right button may change while waiting. It is
// asked again at each check and once more for the tap.
void TapWhenReady(const std::function<RectTransform*()>& button) {
    if (!RunUntil([&] { return IsTappable(button()); }, 20s)) throw std::runtime_error("The button cannot be tapped.");
    Tap(button());
}

} // namespace

StepScreenStage::StepScreenStage(const std::string& productNumber, std::string_view path, int subModel) {
    // Set before `Load`, so that the padding is in place when the sample is loaded.
    Sample.CameraPadding = {ElementOverviewPresentation::GetCameraPadding(),
                            StepNavigationPresentation::GetCameraPadding(ProgressVisuals::ProgressSlider), 0,
                            MultiBuildPreviewPresentation::GetCameraPadding()};
    Sample.Load(productNumber, path, subModel);
    Sample.Product.LoadMedia();
    RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
    Host->Factory->Container->Bind<ITokkelinResourceProvider>(
        Make<StaticResourceProvider>(Host->Factory->AudioManager));
    AppSettings->OnboardingTutorialEnabled = false;
    Prefer(ElementOverviewState::Open);

    // Stands in for whatever shows popups: other events are ignored, and the popup manager is
    // created only when the first popup is asked for.
    Host->Heard += [this](EventArgument& event) {
        auto* request = event.As<PopupEventArgument>();
        if (!request) return;
        if (!Popups) Popups = Host->Create<IPopupManagerControl>(CreatePopupManagerOptions());
        Popups->ShowPopup(request->PopupArguments);
    };
}

StepScreenStage::~StepScreenStage() {
    // The handler refers to this stage and may create controls, so it goes before the children are
    // disposed of, when further events could still arrive.
    Host->Heard.Clear();
    Host->Children->DisposeChildren();
    RunFrames(2);
    // The number must match exactly: a test that expects an error also fails if the error does not
    // come.
    EXPECT_THAT(Log.Errors(), testing::SizeIs(ExpectedErrors));
}

void StepScreenStage::Fill(TimelineOptions& options) const {
    options.AppSettings = AppSettings;
    options.FranchiseManager = Host->Themes;
    options.SkuInfo = Sample.Product.Accessor->SkuInfo;
    options.TimelineContext = Sample.Context;
    options.TimelineSelectionFlags = Sample.Flags;
    options.ExperienceOldScaleRootCanvas = Host->Root;
    options.Timeline = Sample.Timeline;
}

void StepScreenStage::Prefer(ElementOverviewState state) const {
    Host->Factory->PlatformAppSettingsController->SetElementOverviewPreferredState(state);
}

void StepScreenStage::SkipBags() const { Sample.Data->DisableBags() = true; }

// Ghostable bricks pass either way. Any other brick must be hidden exactly when it is not active:
// an active one on show gives false != true and passes, while one that comes later and is on show
// gives false != false and fails.
bool StepScreenStage::ShowsCurrentStep() const {
    const ViewInfo& view = *Sample.Step(Cursor())->CurrentView;
    return std::ranges::all_of(Sample.Data->SceneBricksList, [&](const Handle<SceneBrick>& brick) {
        return Contains(view.GhostableBricks, brick) || brick->IsHidden() != Contains(view.ActiveBricks, brick);
    });
}

void StepScreenStage::TapNext() const {
    TapWhenReady([this] {
        // A tappable completion button goes first, and otherwise the usual Next button is used.
        // Since this runs at each check, the completion button may also appear during the wait.
        const SceneObject* completion = FindTappable("CompletionButton");
        return completion ? RectOf(completion) : Navigation().GetNextButtonRectTransform();
    });
}

void StepScreenStage::TapBack() const {
    TapWhenReady([this] { return Navigation().GetPreviousButtonRectTransform(); });
}

void StepScreenStage::Settle(const std::string& name) const {
    // Each round waits up to 4 s for the transition and then taps Next. After 12 such taps, a
    // further wait in vain throws.
    for (int stop = 1; !RunUntil([this] { return !Screen->IsTransitionPlaying(); }, LONGEST_TRANSITION); ++stop) {
        if (stop > 12) throw std::runtime_error("The transition never ended.");
        if (!name.empty()) Photograph(name + "-stop" + std::to_string(stop));
        Tap(Navigation().GetNextButtonRectTransform());
    }
    RunFor(0.6s);
}

void StepScreenStage::GoTo(int index) const {
    Screen->GoToStep(Sample.Timeline->Timeline().at(index));
    Settle();
}

void StepScreenStage::Photograph(const std::string& name) {
    // Does nothing unless the environment variable is set, so ordinary runs write no pictures from
    // here.
    if (!std::getenv("QUDA_PICTURES")) return;
    SavePicture(Display::Capture(), (DisplayUtility::IsTablet() ? "tablet-" : "phone-") + name);
}

} // namespace Testing
