#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Describe.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {

/// The settings of one exporter run: which product and model, which pictures and records, how they are named, and
/// whether the run has been done. They are stored as JSON files that an automation tool prepares.
class ScreenshotControllerParameters {
public:
    /// The run's log, for the automation tool; without one the exporter logs nothing.
    Callback<void(const std::string&)> LogAdbCommand;
    /// Told at the end of a run, with the run folder. Never stored.
    Callback<void(ScreenshotControllerParameters&, const std::string&)> OnProcessed;
    std::string SKU;
    std::optional<std::string> Vxid;
    std::optional<std::string> Revision;
    bool Archive = false;
    bool ProcessAI = false;
    bool IncludeEop = false;
    bool ExportStepJsonData = false;
    bool IncludeBags = false;
    bool HideNextButton = false;
    bool ExcludeStepsWithBackground = false;
    bool IncludeSubBuilds = false;
    bool IncludeEoah = false;
    bool IncludeStepsUI = false;
    bool IncludeStepsWithBackground = false;
    std::optional<ExplosionMask> OverrideExplosionMask;
    bool Processed = false;
    bool RenderArrows = false;
    bool IncludeStepsWithClearBackground = false;
    bool IncludeOutline = false;
    bool UseStepIdNaming = false;
    bool ExportZemora = false;
    bool CaptureVexelUI = false;
    std::optional<std::string> FilterStepId;

    /// The folder of the run's exports: made from the product number and the local time on first reading, when it
    /// was not given. Never stored.
    const std::string& SessionId();
    void SetSessionId(std::string sessionId) { _sessionId = std::move(sessionId); }

    void SetProcessed(bool value) { Processed = value; }
    /// Writes the settings back to the file that they came from; without one, nothing.
    void Save() const;

    /// Where the settings files lie.
    static std::filesystem::path FolderPath();
    static std::vector<ScreenshotControllerParameters> LoadAll();
    /// The settings of "<name>.json" in the folder, or nothing when there is no such file.
    static std::optional<ScreenshotControllerParameters> LoadScreenshotParameters(const std::string& name);
    /// Applies option words such as "exportforaudio archive"; later words override earlier ones.
    void LoadAdditionalParameters(const std::string& commandLine);
    /// Whether both ask for the same run. The step filter, screen captures and what the run did are left out.
    bool IsSame(const ScreenshotControllerParameters& other) const;
    /// "Name: value" for every property, one per line.
    std::string GetOutputString();

    /// The stored form leaves out the callbacks, the session and the file path; a callback is stored as null.
    std::optional<std::string> StoredLogAdbCommand() const { return std::nullopt; }
    DESCRIBE(ScreenshotControllerParameters, (StoredLogAdbCommand, Key("LogAdbCommand")), SKU, Vxid, Revision, Archive,
             ProcessAI, IncludeEop, ExportStepJsonData, IncludeBags, HideNextButton, ExcludeStepsWithBackground,
             IncludeSubBuilds, IncludeEoah, IncludeStepsUI, IncludeStepsWithBackground, OverrideExplosionMask,
             Processed, RenderArrows, IncludeStepsWithClearBackground, IncludeOutline, UseStepIdNaming, ExportZemora,
             CaptureVexelUI, FilterStepId)

private:
    std::string _sessionId;
    std::optional<std::filesystem::path> _filePath;
};

using IScreenshotControllerParameters = ScreenshotControllerParameters;

} // namespace QudaPlatform
