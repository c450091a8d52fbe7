#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "single-user/step-view/IScreenshotController.h"
#include "single-user/step-view/ScreenshotControllerContext.h"
#include "timeline/TimelineTypes.h"
#include "tools/exporter/ScreenshotControllerParameters.h"

namespace QudaPlatform {

class BiStep;
class PlatformMainCamera;
struct BrickGroupBatchSnapshotResult;
struct SnapshotSettings;

/// Walks every step of one opened path and writes, into a folder of the run, product and model, pictures of each step,
/// its parts panel, every sub-build, the finished model and every new bag, a record of each step and, if asked for,
/// an archive of it all. Names from the model's data are made safe, so that every file stays in the run's folder.
class ScreenshotController final : public Object, public virtual IScreenshotController {
public:
    /// The exporter that `SaveZemoraString` writes for; nothing in the library sets it.
    static inline Handle<ScreenshotController> Instance;
    /// Asks for the next instructions file that is read to be saved; `SaveZemoraString` clears it.
    static inline bool ShouldSaveZemora = false;
    /// On a phone, a screen capture lands in the persistent data folder under its bare name and is moved from there.
    static inline bool CapturesIntoPersistentFolder = false;

    explicit ScreenshotController(std::shared_ptr<ScreenshotControllerParameters> parameters,
                                  std::optional<std::filesystem::path> baseParentPath = {});

    ScreenshotControllerParameters& Parameters() const override { return *_parameters; }
    void SetParameters(std::shared_ptr<ScreenshotControllerParameters> parameters) override;
    bool ShouldRun() const override;
    bool IsRunning() const override { return _run; }
    void SetVxId(std::string vxId, std::string revision) override;
    void OnStart() override;
    void ProcessScreenshots(ScreenshotControllerContext context, Action<bool> completed) override;

    /// Two folders above the app's data folder.
    static std::filesystem::path GetDefaultBaseParentPath();
    std::filesystem::path GetBaseFolder() const;
    std::filesystem::path GetFolder() const;
    /// The end of the path from the product's folder on, or the path when it has none.
    std::string GetRelativePath(const std::string& path) const;
    std::filesystem::path GetFilePath(const TimelineStep& step, const std::string& suffix) const;
    std::filesystem::path GetFilePath(const ISubBuildInfo& subBuild, const std::string& suffix) const;
    std::filesystem::path GetStepScreenshotFilePath(const TimelineStep& step, bool clear) const;
    std::filesystem::path GetEopScreenshotFilePath(const TimelineStep& step) const;
    std::filesystem::path GetSubBuildScreenshotFilePath(const ISubBuildInfo& subBuild) const;
    /// Writes the instructions file beside the pictures of the exporter that is `Instance`, if there is one.
    static void SaveZemoraString(const std::string& vxId, const std::string& revision, const std::string& text);

    /// The record of one step; the picture paths are empty when the pictures were not made.
    void ExportStepJsonData(TimelineStep& step, const std::filesystem::path& screenshotPath,
                            const std::filesystem::path& eopScreenshotPath);
    /// Where each entry of a parts panel picture lies in it.
    void ExportEopSpriteData(const TimelineStep& step, const BrickGroupBatchSnapshotResult& batch) const;
    /// Outlines the step's bricks as the parts panel groups them.
    void ApplyOutline(const BiStep& step) const;

    /// Packs the session's folder into "<product>.zip" inside it, in place of an archive that is already there.
    static void ArchiveSession(const std::filesystem::path& baseFolder, const std::string& sessionId,
                               const std::string& sku);

private:
    Task<> RunBatch(ScreenshotControllerContext context, Action<bool> completed);
    Task<> ProcessAll();
    /// The steps that the run pictures.
    std::vector<Ref<TimelineStep>> SetUp();
    Task<> TakeEopPictures(std::vector<Ref<TimelineStep>> steps);
    Task<> TakeStepPicturesWithBackground(std::vector<Ref<TimelineStep>> steps);
    Task<> TakeStepPicturesWithClearBackground(std::vector<Ref<TimelineStep>> steps);
    Task<> TakeSubBuildPictures();
    Task<> TakeEoahPicture();
    void ExportStepRecords(const std::vector<Ref<TimelineStep>>& steps);
    Task<> TakeBagPictures(std::vector<Ref<TimelineStep>> steps);
    /// Archives the run, if asked to, and only then marks its settings processed.
    void MarkDone();

    Task<std::filesystem::path> TakeStepScreenshotUI(Ref<TimelineStep> step, bool captureUI);
    Task<std::filesystem::path> TakeEopScreenShot(Ref<TimelineStep> step);
    std::filesystem::path TakeEopScreenshotDirect(BiStep& step);
    std::filesystem::path TakeSubBuildScreenshot(ISubBuildInfo& subBuild);
    std::filesystem::path TakeEoahScreenshot();
    Task<> TakeBagScreenshot(int bag, Ref<BiStep> step);
    void SetEopUIVisibility(bool enable);
    void SaveRendered(BiStep& step, const SnapshotSettings& settings, const std::filesystem::path& path);
    BiStep* GetCurrentStep() const;
    void Log(const std::string& line) const;

    static Task<> CaptureScreenshot(std::filesystem::path fullFilePath);
    static Task<> Unload();

    std::shared_ptr<ScreenshotControllerParameters> _parameters;
    bool _run = false;
    std::optional<std::string> _currentVxId;
    std::optional<std::string> _currentRevision;
    /// Bags that a step record has numbered; for as long as the exporter lives.
    std::vector<int> _openedBags;
    std::filesystem::path _baseParentPath;
    ScreenshotControllerContext _context;
    Handle<PlatformMainCamera> _platformCamera;
};

} // namespace QudaPlatform
