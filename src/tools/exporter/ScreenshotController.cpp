// The exporter's batch run: its phases in order, the pictures that each takes, and where the files go.

#include "tools/exporter/ScreenshotController.h"

#include "agents/attention-panel/IAttentionPanelControl.h"
#include "agents/parts-panel/BrickGroupExtractor.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "content/product/SubModelInfo.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Zip.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "engine/ui/RectTransform.h"
#include "framework/helpers/TextureExtensions.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "single-user/step-view/ITimelineViewControl.h"
#include "snapshots/IImageService.h"
#include "snapshots/SnapshotSettings.h"
#include "snapshots/batch/BatchBrickEntry.h"
#include "snapshots/batch/SnapshotRowPacker.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/TimelineStep.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "timeline/playback/TimelineBuilder.h"
#include "timeline/services/BagService.h"
#include "tools/exporter/ScreenshotTimer.h"
#include "tools/finder/ObjectFinder.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {

using namespace Engine;
namespace fs = std::filesystem;

namespace {

/// The direct loops let go of unused assets after this many pictured steps.
constexpr int STEPS_BETWEEN_UNLOADS = 100;
constexpr auto PAUSE_BETWEEN_PHASES = 2000ms;
constexpr auto PAUSE_AFTER_PICTURE = 50ms;
/// A shown bag that never comes ends its picture with an error line.
constexpr auto BAG_WAIT_LIMIT = 10s;
constexpr auto CAPTURE_WAIT_LIMIT = 10s;
// Scene objects found by these names are switched off for each on-screen EOP picture and switched
// on again once, at the end of TakeEopPictures.
constexpr const char* EOP_UI_OBJECTS[] = {"BiBadgesContainer", "Fullscreen Border (Phone)",
                                          "Fullscreen Border (Tablet)"};

using Steps = std::vector<Ref<TimelineStep>>;

std::shared_ptr<ScreenshotControllerParameters> Required(std::shared_ptr<ScreenshotControllerParameters> parameters) {
    if (!parameters) throw ArgumentNullException("parameters");
    return parameters;
}

ExplosionMask MaskOrAll(const std::optional<ExplosionMask>& mask) { return mask.value_or(ExplosionMask::All); }

// The picture loops and the record export pass over a step without an id, since its timer entry
// and, except for media steps, its files are named by it.
bool HasId(const TimelineStep& step) { return !step.Id().empty(); }

/// Counts a loop's pictured steps, and says when it is time to let go of unused assets.
class UnloadCounter {
public:
    // True on each hundredth call, after which the count starts over: calls 1 to 99 give false,
    // call 100 gives true, and so does call 200. The caller then awaits Unload.
    bool CountPicture() {
        if (++_pictured < STEPS_BETWEEN_UNLOADS) return false;
        _pictured = 0;
        return true;
    }

private:
    int _pictured = 0;
};

void HideAtOnce(IShowHideControl* control) {
    if (control) control->HideImmediate();
}

void ShowAtOnce(IShowHideControl* control) {
    if (control) control->ShowImmediate();
}

// Called for each instructions file read, but acts only while ShouldSaveZemora is set.
// SaveZemoraString clears that flag, so one request saves one file.
void SaveInstructionsWhenAsked(const std::string& vxId, const std::string& revision, const std::string& text) {
    if (ScreenshotController::ShouldSaveZemora) ScreenshotController::SaveZemoraString(vxId, revision, text);
}

/// The instructions loader tells of every file that it reads.
[[maybe_unused]] const bool OBSERVES_INSTRUCTIONS = [] {
    SubModelInfo::InstructionsObserver = SaveInstructionsWhenAsked;
    return true;
}();

} // namespace

ScreenshotController::ScreenshotController(std::shared_ptr<ScreenshotControllerParameters> parameters,
                                           std::optional<fs::path> baseParentPath)
    : _parameters(Required(std::move(parameters))),
      _currentVxId(""),
      _currentRevision(""),
      _baseParentPath(baseParentPath ? *baseParentPath : GetDefaultBaseParentPath()) {}

void ScreenshotController::SetParameters(std::shared_ptr<ScreenshotControllerParameters> parameters) {
    _parameters = Required(std::move(parameters));
}

bool ScreenshotController::ShouldRun() const { return !_parameters->Processed && !_parameters->SKU.empty(); }

void ScreenshotController::SetVxId(std::string vxId, std::string revision) {
    _currentVxId = std::move(vxId);
    _currentRevision = std::move(revision);
}

// Forgets the model of an earlier run, so that its id and revision cannot end up in the new run's
// paths before SetVxId is called.
void ScreenshotController::OnStart() {
    _currentVxId.reset();
    _currentRevision.reset();
    _run = true;
}

void ScreenshotController::ProcessScreenshots(ScreenshotControllerContext context, Action<bool> completed) {
    RunBatch(std::move(context), std::move(completed)).Forget();
}

// Folders and names

fs::path ScreenshotController::GetDefaultBaseParentPath() {
    // Two levels above the data folder: /w/app/Data leads to /w/, and GetBaseFolder then gives
    // /w/Screenshoter.
    return (fs::absolute(Folders::Data()) / ".." / "..").lexically_normal();
}

fs::path ScreenshotController::GetBaseFolder() const {
    return (fs::absolute(_baseParentPath) / "Screenshoter").lexically_normal();
}

// The layout is base, session, SKU, model id, revision, such as Screenshoter/S1/100/V/2. An empty
// last piece makes the path end in a separator; such a path has no filename, and taking its parent
// drops that separator.
fs::path ScreenshotController::GetFolder() const {
    // The session and the product are the tool's own settings; the model's id and revision come with its data.
    const fs::path folder =
        (GetBaseFolder() / _parameters->SessionId() / _parameters->SKU / Files::SafeName(_currentVxId.value_or("")) /
         Files::SafeName(_currentRevision.value_or("")))
            .lexically_normal();
    // Without a model id or revision, the folder above.
    return folder.has_filename() ? folder : folder.parent_path();
}

// Cuts the path so that it begins at the last place where the SKU is followed by a slash. The
// backslashes are replaced in a copy, one character for one, so the position found there also fits
// the original: with SKU 100, C:\out\S1\100\V\a.png becomes 100\V\a.png. A path without the SKU
// comes back whole.
std::string ScreenshotController::GetRelativePath(const std::string& path) const {
    std::string forward = path;
    std::ranges::replace(forward, '\\', '/');
    const std::size_t start = forward.rfind(_parameters->SKU + "/");
    return start == std::string::npos ? path : path.substr(start);
}

fs::path ScreenshotController::GetFilePath(const TimelineStep& step, const std::string& suffix) const {
    const std::string& name = step.As<MediaStep>() ? step.Name() : step.Id();
    const std::string ending = suffix == "Clear" ? "_nobg.png" : suffix == "Step" ? ".png" : "_" + suffix + ".png";
    const fs::path folder = GetFolder();
    Files::CreateDirectory(folder);
    return folder / (Files::SafeName(name) + ending);
}

// Sub-builds go into the same folder as steps. UseStepIdNaming chooses the id over the name, and
// the suffix SubBuild adds nothing to the file name, unlike in the step overload, where it gives
// _SubBuild.png.
fs::path ScreenshotController::GetFilePath(const ISubBuildInfo& subBuild, const std::string& suffix) const {
    const std::string& name = _parameters->UseStepIdNaming ? subBuild.Id() : subBuild.Name();
    const std::string ending = suffix == "SubBuild" ? ".png" : "_" + suffix + ".png";
    const fs::path folder = GetFolder();
    Files::CreateDirectory(folder);
    return folder / (Files::SafeName(name) + ending);
}

fs::path ScreenshotController::GetStepScreenshotFilePath(const TimelineStep& step, bool clear) const {
    return GetFilePath(step, step.Id().empty() ? "SubBuild" : clear ? "Clear" : "Step");
}

fs::path ScreenshotController::GetEopScreenshotFilePath(const TimelineStep& step) const {
    return GetFilePath(step, "Eop");
}

fs::path ScreenshotController::GetSubBuildScreenshotFilePath(const ISubBuildInfo& subBuild) const {
    return GetFilePath(subBuild, "SubBuild");
}

void ScreenshotController::SaveZemoraString(const std::string& vxId, const std::string& revision,
                                            const std::string& text) {
    ScreenshotController* exporter = Instance;
    if (!exporter) return;
    // The id and revision have to be set before GetFolder, which builds them into the path. They
    // stay set, so the pictures taken later land in the same folder.
    exporter->SetVxId(vxId, revision);
    const fs::path path = (exporter->GetFolder() / (Files::SafeName(vxId) + ".zemora")).lexically_normal();
    try {
        Files::WriteText(path, text);
        Log::Info("ZEMORA saved to " + path.string());
    } catch (const std::exception& error) {
        Log::Error("Failed to save ZEMORA to " + path.string() + ": " + error.what());
    }
    // Cleared after a failed write too, so a failure is logged once and not retried with the next
    // file.
    ShouldSaveZemora = false;
}

// The run

Task<> ScreenshotController::RunBatch(ScreenshotControllerContext context, Action<bool> completed) {
    _context = std::move(context);
    // Settled hands back a failure of any phase as a value instead of throwing it, so the code
    // below still runs: it clears _run and reports to completed.
    std::exception_ptr failure = co_await ProcessAll().Settled();
    if (!failure) {
        try {
            MarkDone();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    _run = false;
    if (failure) {
        // A run that broke off is not done: its settings stay unprocessed, and the experience still leaves.
        if (ExceptionAs<OperationCanceledException>(failure))
            Log::Warning("The screenshot process was cancelled");
        else
            Log::Error("The screenshot process failed: " + DescribeException(failure));
        co_return completed(false);
    }
    completed(true);
    if (_parameters->OnProcessed) _parameters->OnProcessed(*_parameters, GetFolder().string());
}

// Runs the phases one after another on a single list of steps. Each phase checks its own settings
// and may take no picture at all. An exception leaves the remaining phases out and reaches
// RunBatch.
Task<> ScreenshotController::ProcessAll() {
    Log("Starting screenshot process");
    const GraphicsFacts& graphics = Device::Facts().Graphics;
    Log(Format("[GPU_INFO] device={0} vendor={1} type={2} version={3}", graphics.Name, graphics.Vendor,
               Engine::ToString(graphics.Type), graphics.Version));
    Log(Format("[GPU_INFO] memoryMB={0} maxTexSize={1} shaderLevel={2} multiThreaded={3}", graphics.MemoryMegabytes,
               graphics.MaxTextureSize, graphics.ShaderLevel, graphics.IsMultiThreaded ? "True" : "False"));
    Log(Format("[GPU_INFO] screen={0}x{1} renderRes={2}x{3}", Screen::Width(), Screen::Height(), Screen::Width(),
               Screen::Height()));

    ScreenshotTimer timer(Bind(this, &ScreenshotController::Log));
    ScreenshotTimer::Current = &timer;
    // Current points to a local object, so it has to be cleared on every way out, exceptions
    // included. Being declared after the timer, this guard is destroyed before it, so Current is
    // already empty when the timer goes.
    const ScopeExit endOfTimer([] { ScreenshotTimer::Current = nullptr; });
    timer.Start();

    const Steps steps = SetUp();
    // Hidden before and after the half-second wait, so that a bag view that opens in between is
    // gone as well before the first picture.
    if (_context.BagVisualizer) _context.BagVisualizer->Hide();
    co_await Delay(0.5f);
    if (_context.BagVisualizer) _context.BagVisualizer->Hide();
    Require(_context.TimelineContext).TimelineData->DisableBags() = true;

    co_await TakeEopPictures(steps);
    co_await TakeStepPicturesWithBackground(steps);
    co_await TakeStepPicturesWithClearBackground(steps);
    co_await TakeSubBuildPictures();
    co_await TakeEoahPicture();
    // Comes after the step and EOP phases, because the records name only picture files that are
    // already on disk.
    ExportStepRecords(steps);
    co_await TakeBagPictures(steps);

    timer.EndTotal();
    Log("Processing Done");
}

Steps ScreenshotController::SetUp() {
    ITimelineViewControl& view = *_context.TimelineView;
    view.HandleDebugRequest(DebugRequestToggleSkipConfetti(true));
    view.HandleDebugRequest(DebugRequestSetDisableOdr(true));
    HideAtOnce(_context.TopPanel.Get());
    HideAtOnce(_context.StepNavigation.Get());

    if (_parameters->HideNextButton) {
        const Ref<SceneObject> hidden = SceneObject::Create("HiddenNextButton");
        hidden->SetActive(false);
        hidden->AddComponent<RectTransform>()->SetSizeDelta({0, 0});
    }

    Steps steps = _context.Timeline->Timeline();
    // An unset or empty filter keeps every step. An id that matches no step leaves an empty list:
    // the step, EOP and bag phases then have nothing to picture, while sub-builds and EOAH, which
    // do not use the list, go on.
    if (const std::optional<std::string>& filter = _parameters->FilterStepId; filter && !filter->empty()) {
        std::erase_if(steps, [&](const Ref<TimelineStep>& step) { return step->Id() != *filter; });
        Log(Format("[FILTER] Filtering to step: {0} (found: {1})", *filter, steps.size()));
    }
    Log(Format("[TIMING] total_steps={0}", steps.size()));
    return steps;
}

// Has two ways to the same file names: with CaptureVexelUI each step's panel is shown and the
// screen captured, otherwise the picture is rendered without the screen. The unload and the return
// of the hidden objects at the end happen in both, and also when EOP pictures are not asked for.
Task<> ScreenshotController::TakeEopPictures(Steps steps) {
    if (_parameters->IncludeEop) {
        Log("Taking EOP screenshots");
        ScreenshotTimer& timer = *ScreenshotTimer::Current;
        if (_parameters->CaptureVexelUI) {
            _context.PlatformAppSettingsController->SetElementOverviewPreferredState(ElementOverviewState::Fullscreen);
            _context.ElementOverview->SetAutoRotate(false);
            for (const Ref<TimelineStep>& step : steps) {
                if (!HasId(*step)) continue;
                const auto* zemora = step->As<ZemoraStep>();
                if (zemora && zemora->HasEopContent()) {
                    timer.BeginStep(step->Id());
                    co_await TakeEopScreenShot(step);
                    timer.EndStep();
                }
                co_await Delay(PAUSE_AFTER_PICTURE);
            }
        } else {
            UnloadCounter unloads;
            for (const Ref<TimelineStep>& step : steps) {
                if (!HasId(*step)) continue;
                auto* zemora = step->As<ZemoraStep>();
                if (zemora && zemora->HasEopContent()) {
                    timer.BeginStep(step->Id());
                    TakeEopScreenshotDirect(*zemora);
                    timer.EndStep();
                    if (unloads.CountPicture()) co_await Unload();
                }
                // TakeEopScreenshotDirect does all its work without waiting, so the loop gives a
                // frame back after each step; otherwise the app would stand still through long
                // stretches of the phase.
                co_await NextFrame();
            }
        }
    }
    co_await Unload();
    SetEopUIVisibility(true);
}

// The screen way pictures every step with an id, the rendered way only those that are a
// ZemoraStep. The final unload and pause run even when the settings exclude the phase.
Task<> ScreenshotController::TakeStepPicturesWithBackground(Steps steps) {
    if (!_parameters->ExcludeStepsWithBackground) {
        // TakeStepScreenshotUI switches the outline off on this camera. It is looked up only when
        // outlines are not wanted; with IncludeOutline set, that method leaves the outline alone.
        if (!_parameters->IncludeOutline)
            _platformCamera =
                _context.StepVisualizer->GetStepCamera()->GetSceneObject()->GetComponent<PlatformMainCamera>();
        _context.PlatformAppSettingsController->SetElementOverviewPreferredState(ElementOverviewState::Open);

        if (_parameters->IncludeStepsWithBackground || _parameters->IncludeStepsUI) {
            Log("Taking Screenshots with background");
            ScreenshotTimer& timer = *ScreenshotTimer::Current;
            if (_parameters->CaptureVexelUI) {
                for (const Ref<TimelineStep>& step : steps) {
                    if (!HasId(*step)) continue;
                    timer.BeginStep(step->Id());
                    co_await TakeStepScreenshotUI(step, _parameters->IncludeStepsUI);
                    timer.EndStep();
                    co_await Delay(PAUSE_AFTER_PICTURE);
                }
            } else {
                UnloadCounter unloads;
                for (const Ref<TimelineStep>& step : steps) {
                    auto* zemora = step->As<ZemoraStep>();
                    if (!zemora || !HasId(*step)) continue;
                    timer.BeginStep(step->Id());
                    // Without an override in the settings the mask is All. Arrows are drawn in any
                    // case here, whereas the clear-background pictures take that from
                    // RenderArrows.
                    SaveRendered(*zemora,
                                 {.RenderNonOverlayUI = true,
                                  .OverrideExplosionMask = MaskOrAll(_parameters->OverrideExplosionMask),
                                  .RenderArrows = true,
                                  .EnableOutline = _parameters->IncludeOutline},
                                 GetFilePath(*step, "Step"));
                    timer.EndStep();
                    if (unloads.CountPicture()) co_await Unload();
                    co_await NextFrame();
                }
            }
        }
    }
    co_await Unload();
    co_await Delay(PAUSE_BETWEEN_PHASES);
}

// These pictures are rendered even with CaptureVexelUI, which here only adds a pause after each
// one. The ending _nobg.png keeps them apart from the step pictures of the phase before.
Task<> ScreenshotController::TakeStepPicturesWithClearBackground(Steps steps) {
    if (!_parameters->IncludeStepsWithClearBackground) co_return;
    Log("Taking Screenshots with clear background");
    ScreenshotTimer& timer = *ScreenshotTimer::Current;
    UnloadCounter unloads;
    for (const Ref<TimelineStep>& step : steps) {
        auto* zemora = step->As<ZemoraStep>();
        if (!zemora || !HasId(*step)) continue;
        timer.BeginStep(step->Id());
        const Ref<ViewInfo>& view = zemora->CurrentView;
        SaveRendered(*zemora,
                     {.ClearBackground = true,
                      .RenderNonOverlayUI = true,
                      .OverrideExplosionMask = MaskOrAll(_parameters->OverrideExplosionMask),
                      .RenderArrows = _parameters->RenderArrows,
                      .OverrideStepCameraData = view ? view->CameraData : nullptr},
                     GetStepScreenshotFilePath(*step, true));
        timer.EndStep();
        if (_parameters->CaptureVexelUI) co_await Delay(100ms);
        if (unloads.CountPicture()) {
            co_await Unload();
            Log("UnloadUnusedAssets with clear background");
        }
    }
}

// Takes its work from the timeline data and not from the step list, so FilterStepId has no
// influence. Sub-builds without steps are passed over here, those without an id in
// TakeSubBuildScreenshot, after their timer entry has begun.
Task<> ScreenshotController::TakeSubBuildPictures() {
    if (!_parameters->IncludeSubBuilds) co_return;
    co_await Unload();
    co_await Delay(PAUSE_BETWEEN_PHASES);
    Log("Taking Screenshots of SubBuilds");
    ScreenshotTimer& timer = *ScreenshotTimer::Current;
    for (const Ref<ISubBuildInfo>& subBuild : _context.TimelineContext->TimelineData->GetAllSubBuilds(false)) {
        if (subBuild->Steps.empty()) continue;
        timer.BeginStep(subBuild->Name().empty() ? "SubBuild" : subBuild->Name());
        TakeSubBuildScreenshot(*subBuild);
        timer.EndStep();
        co_await Delay(PAUSE_AFTER_PICTURE);
    }
}

Task<> ScreenshotController::TakeEoahPicture() {
    if (!_parameters->IncludeEoah) co_return;
    co_await Unload();
    co_await Delay(PAUSE_BETWEEN_PHASES);
    Log("Taking Screenshots of EOAH");
    ScreenshotTimer& timer = *ScreenshotTimer::Current;
    timer.BeginStep("EOAH");
    TakeEoahScreenshot();
    timer.EndStep();
    co_await Delay(PAUSE_AFTER_PICTURE);
}

// A missing picture becomes an empty path in the record. The step picture looked for is the one
// with background, because clear is passed as false; the _nobg.png files are not considered.
void ScreenshotController::ExportStepRecords(const Steps& steps) {
    if (!_parameters->ExportStepJsonData) return;
    Log("Exporting Step JSON Data");
    for (const Ref<TimelineStep>& step : steps) {
        if (!HasId(*step)) continue;
        const fs::path picture = GetStepScreenshotFilePath(*step, false);
        const fs::path eop = GetEopScreenshotFilePath(*step);
        ExportStepJsonData(*step, Files::Exists(picture) ? picture : fs::path(), Files::Exists(eop) ? eop : fs::path());
    }
}

// One picture per bag, taken at the first step that has it; only the first bag in a step's list
// counts, and numbers below 1 are skipped. Steps whose first bags are 1, 1, 0, 2 give pictures at
// the first and the fourth. The file is named after that step, not after the bag.
Task<> ScreenshotController::TakeBagPictures(Steps steps) {
    if (!_parameters->IncludeBags) co_return;
    Log("Taking bag screenshots");
    ScreenshotTimer& timer = *ScreenshotTimer::Current;
    std::vector<int> pictured;
    for (const Ref<TimelineStep>& step : steps) {
        auto* zemora = step->As<ZemoraStep>();
        if (!zemora || !HasId(*step) || zemora->Bags().empty()) continue;
        const int bag = zemora->Bags().front();
        if (bag < 1 || Contains(pictured, bag)) continue;
        pictured.push_back(bag);
        timer.BeginStep(Format("Bag_{0}", bag));
        co_await TakeBagScreenshot(bag, zemora);
        timer.EndStep();
    }
}

void ScreenshotController::MarkDone() {
    // The archive comes first: a run whose archive failed has not been done, and is left to run again.
    if (_parameters->Archive) ArchiveSession(GetBaseFolder(), _parameters->SessionId(), _parameters->SKU);
    _parameters->SetProcessed(true);
    _parameters->Save();
}

// Zips the whole session folder and ends with the archive inside it: for session S1 and SKU 100 it
// is made as S1.zip beside the folder and moved to S1/100.zip. Making it inside at once would have
// the zip writer read the folder in which its own file is growing.
void ScreenshotController::ArchiveSession(const fs::path& base, const std::string& session, const std::string& sku) {
    const fs::path made = base / (session + ".zip");
    const fs::path kept = base / session / (sku + ".zip");
    // An earlier model of the same session left its archive in the folder; this one replaces it.
    Files::Delete(kept);
    Zip::CreateFromDirectory(base / session, made);
    Files::Move(made, kept);
}

// Pictures

void ScreenshotController::SaveRendered(BiStep& step, const SnapshotSettings& settings, const fs::path& path) {
    const Ref<RenderTexture> picture = _context.ImageService->GetStepSnapshot(&step, nullptr, settings);
    SaveAsPNG(picture, path);
    picture->Destroy();
}

// Moves the real step view to the step, sets which controls are visible and starts a capture. The
// path comes back without waiting for the file, as the capture holds on until the end of the frame
// and is not awaited.
Task<fs::path> ScreenshotController::TakeStepScreenshotUI(Ref<TimelineStep> step, bool captureUI) {
    ITimelineViewControl& view = *_context.TimelineView;
    view.GoToStepWithId(step->Id());
    co_await Delay(PAUSE_AFTER_PICTURE);
    // A different step on display means that the navigation did not take, and it is tried once
    // more. If no current step is reported, that is not treated as a failure.
    if (const BiStep* shown = GetCurrentStep(); shown && shown->Id() != step->Id()) {
        Log::Info("Failed to navigate to step " + step->Id());
        view.GoToStepWithId(step->Id());
        co_await Delay(PAUSE_AFTER_PICTURE);
    }

    for (const Handle<IShowHideControl>& control : _context.HideableControls) HideAtOnce(control.Get());
    if (_platformCamera && !_parameters->IncludeOutline) _platformCamera->EnableOutline = false;
    co_await Delay(20ms);
    if (captureUI) {
        for (const Handle<IShowHideControl>& control : _context.HideableControls) ShowAtOnce(control.Get());
        _context.ElementOverview->ShowImmediate(ElementOverviewState::Open);
    } else {
        HideAtOnce(_context.MultiBuildPreviewControl.Get());
        for (const Handle<IShowHideControl>& control : _context.HideableControls) HideAtOnce(control.Get());
        HideAtOnce(_context.ElementOverview.Get());
    }
    co_await Delay(20ms);
    const fs::path path = GetFilePath(*step, step->Id().empty() ? "SubBuild" : "Step");
    CaptureScreenshot(path).Forget();
    co_return path;
}

Task<fs::path> ScreenshotController::TakeEopScreenShot(Ref<TimelineStep> step) {
    if (_context.VideoPlayer) _context.VideoPlayer->Hide();
    auto* biStep = step->As<BiStep>();
    if (!biStep || !biStep->HasEopContent()) co_return fs::path();

    IElementOverviewControl& panel = *_context.ElementOverview;
    panel.SetStepInfo(biStep, false);
    panel.ShowImmediate(ElementOverviewState::Fullscreen);
    panel.SetAutoRotate(false);
    SetEopUIVisibility(false);
    const fs::path path = GetFilePath(*step, "Eop");
    CaptureScreenshot(path).Forget();
    // The capture reads the screen at the end of the frame, so the panel has to stay up until
    // then; hiding it at once would leave it out of the picture.
    co_await Delay(100ms);
    panel.HideImmediate();
    co_await Delay(10ms);
    co_return path;
}

// Objects that are not in the scene are passed over. Enabling brings back the listed objects but
// not the step navigation, which this method only ever hides.
void ScreenshotController::SetEopUIVisibility(bool enable) {
    for (const char* name : EOP_UI_OBJECTS)
        if (SceneObject* found = ObjectFinder::FindObject(ObjectFinder::By::Path, std::string("//") + name))
            found->SetActive(enable);
    if (!enable) HideAtOnce(_context.StepNavigation.Get());
}

// Renders the step's brick groups as one batch picture, without the panel or the screen. No EOP
// content or no groups gives an empty path and no file. The same batch result also feeds the
// sprite export, so the exported data belongs to the very picture saved.
fs::path ScreenshotController::TakeEopScreenshotDirect(BiStep& step) {
    if (!step.HasEopContent()) return {};
    const ElementOverviewGroupEntries groups = BrickGroupExtractor::ExtractBrickGroups(&step, true);
    if (groups.empty()) return {};

    BatchBrickEntries entries;
    for (const std::shared_ptr<ElementOverviewGroupEntry>& group : groups) {
        auto entry = std::make_shared<BatchBrickEntry>(BatchBrickEntry{
            .GroupEntry = group, .Bricks = group->Bricks, .Count = group->Count, .GroupType = group->GroupType});
        entry->BaseRotation = entry->CurrentRotation = SnapshotRowPacker::GetElementRotation(*entry);
        entries.push_back(std::move(entry));
    }
    const BrickGroupBatchSnapshotResult batch = _context.ImageService->GetBrickGroupBatchSnapshot(entries, {}, true);
    const fs::path path = GetFilePath(step, "Eop");
    SaveAsPNG(batch.RenderTexture, path);
    if (_parameters->ExportStepJsonData) ExportEopSpriteData(step, batch);
    return path;
}

fs::path ScreenshotController::TakeSubBuildScreenshot(ISubBuildInfo& subBuild) {
    if (subBuild.Id().empty()) return {};
    // The mask is handed on even when unset, unlike for steps, where MaskOrAll puts All in its
    // place.
    const Ref<RenderTexture> picture =
        _context.ImageService->GetSubBuildSnapshot(&subBuild, nullptr,
                                                   {.ClearBackground = true,
                                                    .RenderNonOverlayUI = true,
                                                    .OverrideExplosionMask = _parameters->OverrideExplosionMask,
                                                    .RenderArrows = _parameters->RenderArrows});
    const fs::path path = GetSubBuildScreenshotFilePath(subBuild);
    SaveAsPNG(picture, path);
    picture->Release();
    return path;
}

// Builds a separate end-on-a-high timeline from the same data and pictures only its first step; an
// empty timeline gives no picture. The mask does not follow the settings here: it is fixed to All.
fs::path ScreenshotController::TakeEoahScreenshot() {
    const TimelineContext& context = *_context.TimelineContext;
    const Ref<IInstructionsTimeline> timeline =
        EndOnAHighTimelineBuilder::CreateInstructionTimeline(context.TimelineData, context.StepCameraProcessor);
    if (timeline->Timeline().empty()) return {};
    BiStep& step = Require(timeline->Timeline().front()->As<BiStep>());
    const Ref<RenderTexture> picture = _context.ImageService->GetStepSnapshot(
        &step, nullptr,
        {.ClearBackground = true, .RenderNonOverlayUI = true, .OverrideExplosionMask = ExplosionMask::All});
    const fs::path path = GetFilePath(step, "EOAH");
    SaveAsPNG(picture, path);
    picture->Release();
    return path;
}

Task<> ScreenshotController::TakeBagScreenshot(int bag, Ref<BiStep> step) {
    IBagVisualizerControl& bags = *_context.BagVisualizer;
    if (bags.IsShowingBag() && bag < 2) {
        bags.Hide();
    } else {
        if (_context.VideoPlayer) _context.VideoPlayer->Hide();
        HideAtOnce(_context.ElementOverview.Get());
        IStepVisualizerControl& visualizer = *_context.StepVisualizer;
        // The camera is put in place and the bricks are hidden before Show, so that the bag is not
        // pictured among the step's model.
        if (step->MainView) visualizer.MoveCamera(step->MainView->CameraData, 0);
        visualizer.HideBricks(0, false, {});
        co_await Delay(0.25f);
        bags.Show(bag, true, _context.BagService->GetBricksForBag(bag), {}, [] {});
    }
    co_await Delay(0.5f);

    // The wait ends when the visualizer reports a shown bag or when the limit of 10 seconds
    // cancels it. SuppressCancellation turns the cancellation into the value true, so one bag that
    // fails to appear costs its picture and not the whole run.
    CancellationTokenSource limit;
    limit.CancelAfter(BAG_WAIT_LIMIT);
    const Handle<IBagVisualizerControl> watched = _context.BagVisualizer;
    const bool timedOut = co_await WaitUntil([watched] { return watched && watched->IsShowingBag(); }, limit.Token())
                              .SuppressCancellation();
    if (timedOut) {
        Log::Error(Format("The bag {0} was not shown within {1} s; it has no picture", bag, BAG_WAIT_LIMIT.count()));
        co_return;
    }

    HideAtOnce(_context.TopPanel.Get());
    HideAtOnce(_context.StepNavigation.Get());
    co_await Delay(0.5f);
    CaptureScreenshot(GetFilePath(*step, "Bag")).Forget();
    co_await Delay(0.5f);
    bags.Hide();
    co_await Delay(0.5f);
}

void ScreenshotController::ApplyOutline(const BiStep& step) const {
    const auto isEnabled = [&](SceneBrick* brick) { return !step.DisabledBricks.contains(brick); };
    TRPCamera::Bricks single;
    TRPCamera::Bricks grouped;
    for (SceneBrick* brick : step.EopBricks())
        if (isEnabled(brick)) single.emplace_back(brick);
    for (const SceneBrickSet* set : {&step.BricksInSubBuilds, &step.BricksInMultiBuilds})
        for (SceneBrick* brick : *set)
            if (isEnabled(brick)) grouped.emplace_back(brick);
    // A step that shows no EOP, or a mini build, has no single group: its own bricks join those of
    // the sub-builds and multi-builds.
    if (step.DontShowEop() || step.IsMiniBuild()) {
        grouped.insert(grouped.end(), single.begin(), single.end());
        single.clear();
    }
    auto* camera = dynamic_cast<PlatformMainCamera*>(_context.ImageService->HostCamera());
    if (!camera) return;
    const ViewInfo* view = step.CurrentView;
    std::optional<Fitting> fitting;
    if (view && view->CameraData) fitting = view->CameraData->inbricksFitting;
    camera->ApplyOutline(single, grouped, fitting);
}

BiStep* ScreenshotController::GetCurrentStep() const {
    const DebugAnswer answer = _context.TimelineView->HandleDebugRequest(DebugRequestCurrentStepInfo());
    return DebugRequestResult<Handle<BiStep>>::In(answer).Get();
}

// Within this class a plain Log(...) call means this method and goes only to LogAdbCommand, if one
// is set. Log::Info and the like still reach the engine's log, because the lookup of a name before
// :: ignores functions.
void ScreenshotController::Log(const std::string& line) const {
    if (_parameters->LogAdbCommand) _parameters->LogAdbCommand(line);
}

// Callers start this and do not wait, so it logs its errors itself instead of letting them out.
// For the same reason the path is taken by value: the caller's copy may be gone before the file is
// written.
Task<> ScreenshotController::CaptureScreenshot(fs::path fullFilePath) {
    try {
        Files::CreateDirectory(fullFilePath.parent_path());
        if (!CapturesIntoPersistentFolder) {
            // Before the end of the frame the display would not hold the finished image, with the
            // changes just made to the controls.
            co_await EndOfFrame();
            Files::WriteBytes(fullFilePath, ImageCodec::EncodePng(Display::Capture()));
            co_await Delay(100ms);
            co_return;
        }

        // A phone writes the capture under its bare name into the app's persistent data folder.
        const fs::path temporary = Folders::Persistent() / fullFilePath.filename();
        co_await EndOfFrame();
        Files::WriteBytes(temporary, ImageCodec::EncodePng(Display::Capture()));
        CancellationTokenSource limit;
        limit.CancelAfter(CAPTURE_WAIT_LIMIT);
        co_await WaitUntil([temporary] { return Files::Exists(temporary); }, limit.Token()).SuppressCancellation();
        co_await Delay(100ms);
        if (!Files::Exists(temporary)) {
            Log::Error("Screenshot capture timed out or was cancelled");
            co_return;
        }
        Files::WriteBytes(fullFilePath, Files::ReadBytes(temporary));
        Log::Info("Screenshot saved to " + fullFilePath.string());
        try {
            Files::Delete(temporary);
        } catch (const std::exception& error) {
            Log::Warning(std::string("Failed to delete temporary screenshot file: ") + error.what());
        }
    } catch (const OperationCanceledException&) {
        // On the desktop only an exit cancels a capture, and then nobody waits for its picture.
        if (CapturesIntoPersistentFolder) Log::Error("Screenshot capture timed out");
    } catch (const std::exception& error) {
        Log::Error(Format("Error capturing screenshot: {0}", error.what()));
    }
}

Task<> ScreenshotController::Unload() {
    Resources::ReleaseUnused();
    co_await NextFrame();
}

} // namespace QudaPlatform
