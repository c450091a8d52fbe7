/*
 * Keeps the settings of exporter runs as indented JSON files in one folder, and adjusts, compares
 * and prints them. Settings that were loaded remember the path they came from, so a later Save
 * goes back to the same file. Words from a command line are laid over whatever values the settings
 * already hold. A settings file that is missing or malformed ends as a logged error and an empty
 * result, so one bad file does not stop the others from loading.
 */
#include "tools/exporter/ScreenshotControllerParameters.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/DateTime.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {

using namespace Engine;

namespace {

const JsonOptions STORED_FORM{.Indented = true};

// The overload is picked by the field's type. A bare string literal would land here, because
// pointer to bool is a standard conversion and wins over building a std::string.
std::string TextOf(bool value) { return value ? "True" : "False"; }
std::string TextOf(const std::string& value) { return value; }
// An absent value and an empty string print alike, as nothing after the colon.
std::string TextOf(const std::optional<std::string>& value) { return value.value_or(""); }
std::string TextOf(const std::optional<ExplosionMask>& value) { return value ? EnumName(*value) : ""; }
template <class... Signature>
std::string TextOf(const Callback<Signature...>& value) {
    // A callback has no text of its own, so the output shows only whether one is set.
    return value ? "Callback" : "";
}

} // namespace

const std::string& ScreenshotControllerParameters::SessionId() {
    // The id is made on the first call and then kept, so all callers get the same one, and a later
    // change of SKU does not alter it. For SKU 42 at 09:05:07 it starts with "42_" and ends with
    // "T09-05-07"; the time has hyphens because Windows allows no colons in file names.
    if (_sessionId.empty())
        _sessionId = Format("{0}_{1}", SKU, DateTime::Now().ToString("yyyy'-'MM'-'dd'T'HH'-'mm'-'ss"));
    return _sessionId;
}

std::filesystem::path ScreenshotControllerParameters::FolderPath() {
    return Folders::Streaming() / "ScreenshotParameters";
}

void ScreenshotControllerParameters::Save() const {
    // Settings that were never given a file are not stored, and no error is raised.
    if (!_filePath || _filePath->empty()) return;
    // Joining with an absolute path yields that path alone, so both a bare name and the full path
    // set by LoadScreenshotParameters work here.
    std::filesystem::path target = FolderPath() / *_filePath;
    // The extension is what LoadAll selects by: "run" becomes "run.json", while a path that
    // already holds ".json" is not extended again.
    if (!Strings::Contains(target.string(), ".json")) target += ".json";
    Files::CreateDirectory(FolderPath());
    Files::WriteText(target, Json::Serialize(*this, STORED_FORM));
}

std::optional<ScreenshotControllerParameters>
ScreenshotControllerParameters::LoadScreenshotParameters(const std::string& name) {
    const std::filesystem::path path = FolderPath() / (name + ".json");
    if (!Files::Exists(path)) {
        Log::Error("File at " + path.string() + " does not exist");
        return std::nullopt;
    }
    try {
        auto parameters = Json::Deserialize<ScreenshotControllerParameters>(Files::ReadText(path));
        parameters._filePath = path;
        return parameters;
    } catch (const Exception& error) {
        // A file that a tool left half written, or that is not settings at all, runs nothing.
        Log::Error("File at " + path.string() + " holds no exporter settings: " + error.what());
        return std::nullopt;
    }
}

std::vector<ScreenshotControllerParameters> ScreenshotControllerParameters::LoadAll() {
    std::vector<std::filesystem::path> files;
    try {
        files = Files::ListFiles(FolderPath());
    } catch (const Exception&) {
        // A folder that cannot be listed counts as one without settings.
        return {};
    }
    std::vector<ScreenshotControllerParameters> loaded;
    for (const std::filesystem::path& file : files)
        if (file.extension() == ".json")
            if (auto parameters = LoadScreenshotParameters(file.stem().string()))
                loaded.push_back(std::move(*parameters));
    // Files that failed to load were skipped above, so this can be shorter than the list of files.
    return loaded;
}

void ScreenshotControllerParameters::LoadAdditionalParameters(const std::string& commandLine) {
    if (Strings::IsBlank(commandLine)) return;
    const std::pair<std::string_view, std::optional<std::string> ScreenshotControllerParameters::*> prefixes[] = {
        {"vxid=", &ScreenshotControllerParameters::Vxid},
        {"revision=", &ScreenshotControllerParameters::Revision},
    };
    const std::pair<std::string_view, bool ScreenshotControllerParameters::*> words[] = {
        {"includestepsui", &ScreenshotControllerParameters::IncludeStepsUI},
        {"hidenextbutton", &ScreenshotControllerParameters::HideNextButton},
        {"capturevexelui", &ScreenshotControllerParameters::CaptureVexelUI},
        {"exportstepjsondata", &ScreenshotControllerParameters::ExportStepJsonData},
        {"includestepswithclearbackground", &ScreenshotControllerParameters::IncludeStepsWithClearBackground},
        {"processai", &ScreenshotControllerParameters::ProcessAI},
        {"renderarrows", &ScreenshotControllerParameters::RenderArrows},
        {"includestepswithbackground", &ScreenshotControllerParameters::IncludeStepsWithBackground},
        {"includesubbuilds", &ScreenshotControllerParameters::IncludeSubBuilds},
        {"archive", &ScreenshotControllerParameters::Archive},
        {"includeoutline", &ScreenshotControllerParameters::IncludeOutline},
        {"includeeoah", &ScreenshotControllerParameters::IncludeEoah},
        {"excludestepsscreenshots", &ScreenshotControllerParameters::ExcludeStepsWithBackground},
        {"includebags", &ScreenshotControllerParameters::IncludeBags},
        {"includeeop", &ScreenshotControllerParameters::IncludeEop},
    };
    static constexpr std::string_view FILTER = "filterstep=";

    // Words apply from left to right, so a later one overrides an earlier one: "includeeop
    // exportwithzemora" ends with IncludeEop off, the reverse order with it on. Words that match
    // nothing are ignored.
    for (const std::string& piece : Strings::Split(commandLine, ' ', Strings::EmptyPieces::Remove)) {
        const std::string word = Strings::ToLower(piece);
        const auto prefix =
            std::ranges::find_if(prefixes, [&](const auto& row) { return word.starts_with(row.first); });
        if (prefix != std::end(prefixes)) {
            // The row's member pointer picks the field to fill. A bare "vxid=" stores an empty
            // string, which is not the same as leaving the field unset.
            this->*prefix->second = word.substr(prefix->first.size());
        } else if (word.starts_with(FILTER)) {
            // Cut from the piece as it was typed, not from the lower-cased word, so the step id
            // keeps its case.
            FilterStepId = piece.substr(FILTER.size());
        } else if (word == "usestepidnaming") {
            // This word flips the flag instead of setting it. After "exportforaudio", which turns
            // it on, it turns it off again.
            UseStepIdNaming = !UseStepIdNaming;
        } else if (word == "exportforaudio") {
            // A preset writes only the flags it names; others, such as Archive here, keep their
            // earlier value.
            ExportStepJsonData = IncludeEop = IncludeStepsWithClearBackground = IncludeOutline = UseStepIdNaming =
                IncludeStepsWithBackground = IncludeSubBuilds = IncludeEoah = true;
            IncludeBags = false;
        } else if (word == "exportwithzemora") {
            ExportStepJsonData = IncludeSubBuilds = IncludeEoah = IncludeStepsWithClearBackground = UseStepIdNaming =
                ExportZemora = Archive = true;
            // Cleared explicitly, because the loaded settings or an earlier word may have turned
            // these on.
            IncludeBags = IncludeEop = IncludeStepsWithBackground = IncludeOutline = false;
        } else if (const auto named = std::ranges::find_if(words, [&](const auto& row) { return word == row.first; });
                   named != std::end(words)) {
            this->*named->second = true;
        }
    }
}

bool ScreenshotControllerParameters::IsSame(const ScreenshotControllerParameters& other) const {
    const auto compared = [](const ScreenshotControllerParameters& p) {
        // The tuples hold references into the two objects, so no strings are copied. Processed and
        // the session id are not among the fields, so a finished run can still equal a new one
        // with the same choices.
        return std::tie(p.SKU, p.Vxid, p.Revision, p.Archive, p.ExportZemora, p.ProcessAI, p.IncludeEop,
                        p.ExportStepJsonData, p.IncludeBags, p.IncludeEoah, p.IncludeSubBuilds, p.IncludeStepsUI,
                        p.ExcludeStepsWithBackground, p.HideNextButton, p.OverrideExplosionMask, p.RenderArrows,
                        p.IncludeStepsWithClearBackground, p.IncludeOutline, p.UseStepIdNaming);
    };
    return compared(*this) == compared(other);
}

std::string ScreenshotControllerParameters::GetOutputString() {
    // Asking for the session id creates it if there is none yet, so printing the settings also
    // fixes the id, which is why this method is not const.
    const std::pair<std::string_view, std::string> properties[] = {
        {"LogAdbCommand", TextOf(LogAdbCommand)},
        {"OnProcessed", TextOf(OnProcessed)},
        {"SKU", TextOf(SKU)},
        {"Vxid", TextOf(Vxid)},
        {"Revision", TextOf(Revision)},
        {"SessionId", TextOf(SessionId())},
        {"Archive", TextOf(Archive)},
        {"ProcessAI", TextOf(ProcessAI)},
        {"IncludeEop", TextOf(IncludeEop)},
        {"ExportStepJsonData", TextOf(ExportStepJsonData)},
        {"IncludeBags", TextOf(IncludeBags)},
        {"HideNextButton", TextOf(HideNextButton)},
        {"ExcludeStepsWithBackground", TextOf(ExcludeStepsWithBackground)},
        {"IncludeSubBuilds", TextOf(IncludeSubBuilds)},
        {"IncludeEoah", TextOf(IncludeEoah)},
        {"IncludeStepsUI", TextOf(IncludeStepsUI)},
        {"IncludeStepsWithBackground", TextOf(IncludeStepsWithBackground)},
        {"OverrideExplosionMask", TextOf(OverrideExplosionMask)},
        {"Processed", TextOf(Processed)},
        {"RenderArrows", TextOf(RenderArrows)},
        {"IncludeStepsWithClearBackground", TextOf(IncludeStepsWithClearBackground)},
        {"IncludeOutline", TextOf(IncludeOutline)},
        {"UseStepIdNaming", TextOf(UseStepIdNaming)},
        {"ExportZemora", TextOf(ExportZemora)},
        {"CaptureVexelUI", TextOf(CaptureVexelUI)},
        {"FilterStepId", TextOf(FilterStepId)},
    };
    std::string text;
    for (const auto& [name, value] : properties) text += Format("{0}: {1}\n", name, value);
    return text;
}

} // namespace QudaPlatform
