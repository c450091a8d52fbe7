/*
 * Parses a sub-model's instructions and side files on first request, keeps the results in shared
 * pointers, and derives video addresses, animation state and build paths from them. A getter
 * starts a parse only while its cached value is empty. Reading can happen earlier: the static
 * worker methods attach a reader to an asset, and the parse methods take its result or fall back
 * to the asset's text. A broken side file is logged and leaves null, while version and format
 * errors in the instructions are rethrown. `PathParser` needs the parsed instructions and stores
 * raw pointers into them.
 */
#include "content/product/SubModelInfo.h"

#include <algorithm>

#include "content/assets/TextAsset.h"
#include "content/configuration/MekUrlSanitize.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "instructions/BuildingExperienceFactory.h"
#include "timeline-data/flow/BiFlowHelper.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline-data/side-data/MiscData.h"

namespace QudaPlatform {

namespace {

// Takes the reference itself, so the caller's own member becomes null. A null asset is accepted,
// which lets `Dispose` run after a parse has already used up the instructions.
template <class T>
void Release(Ref<T>& asset) {
    if (asset) asset->UnloadResources();
    asset = nullptr;
}

/// Where a side file came from: its address, with its queries once it was fetched.
std::string_view SourceOf(const JsonAsset& asset) {
    if (!asset.OriginalURL.empty()) return asset.OriginalURL;
    // The explicit `string_view` makes both branches views. With a plain string there, the result
    // would be a temporary, and the returned view would outlive it.
    return asset.Args.FullUrl.empty() ? "(given)" : std::string_view(asset.Args.FullUrl);
}

/// Hands a side file to `parse`, and logs how that went, with the file's size and address but not its text, which may
/// be megabytes. Nothing is thrown.
template <class Parse>
void ParseSideFile(std::string_view kind, const JsonAsset* asset, const std::string& vxId, Parse parse) {
    constexpr std::string_view category = QudaPlatformLogCategories::SubModelInfo;
    constexpr std::string_view outcome = "{0} [{1}] - VXID: {2}, {3} bytes from '{4}'";
    if (!asset) return TavoLogger::LogDebug(category, "{0} [Failed] - VXID: {1}, no file", kind, vxId);
    if (asset->IsFailed())
        return TavoLogger::LogDebug(category, outcome, kind, "Failed", vxId, asset->JsonText.size(), SourceOf(*asset));
    try {
        parse(*asset);
        TavoLogger::LogDebug(category, outcome, kind, "Successful", vxId, asset->JsonText.size(), SourceOf(*asset));
    } catch (const std::exception& error) {
        // A missing or failed file is only a debug entry, but text that arrived and can't be
        // parsed is a warning. Whatever `parse` had not yet assigned stays as it was, so the
        // getter still returns null.
        TavoLogger::LogWarning(category, "{0} JSON is invalid : {1}", kind, DescribeException(error));
    }
}

bool IsEnabled(const std::optional<EOAHPathConfiguration>& moment) { return moment && moment->Enabled; }

/// What the instructions' reader makes on the worker.
struct Instructions {
    std::shared_ptr<MekLib::BuildingExperience> Experience;
    ZemoraVersion Version;
};

void PointToShippedFile(std::string& url) { url = MekUrlSanitize::ConvertToStreamingAssetsURL(url); }

/// The instructions that present a finished model.
BINodeList FinishedModelNodes(const std::shared_ptr<MekLib::BuildingExperience>& experience) {
    BINodeList nodes{GetEOAHBINode(experience->Graph)};
    const BiFlowHelper flow(experience);
    if (const auto* mixed = flow.ArchetypeAs<MixedProgressionWithSingleChoiceGroupArchetype>()) {
        nodes.push_back(mixed->BaseModelEoahNode);
        // A base model with three choices gives five entries: the graph's own end node, the base
        // model's, and one for each choice.
        for (const auto& [alternative, node] : mixed->EoahForChoices) nodes.push_back(node);
    }
    return nodes;
}

} // namespace

std::shared_ptr<MekLib::BuildingExperience> SubModelInfo::BuildingExperience() {
    if (!_buildingExperience) DeserializeBuildingExperience();
    return _buildingExperience;
}

ZemoraVersion SubModelInfo::ZemoraVersion() {
    // A default version stands for "not read yet". The type is written with its namespace because
    // this method hides the shorter name.
    if (_version == MekLib::ZemoraVersion()) DeserializeBuildingExperience();
    return _version;
}

MekLib::BuildingInstruction* SubModelInfo::FirstBuildingInstruction() {
    const auto experience = BuildingExperience();
    // The pointer is owned by the model in `_buildingExperience`, not by the caller, so it must
    // not be kept beyond that model.
    return experience && !experience->BuildingInstructions.empty() ? experience->BuildingInstructions.front() : nullptr;
}

std::shared_ptr<MiscDataSubmodel> SubModelInfo::MiscData() {
    // A failed parse leaves this null, so the next call tries the asset again and logs again. A
    // record given through `SetMiscData` prevents the parse.
    if (!_miscData) DeserializeMiscData();
    return _miscData;
}

std::shared_ptr<EnrichmentDataModel> SubModelInfo::EnrichmentData() {
    if (!_enrichment) DeserializeEnrichmentData();
    return _enrichment;
}

void SubModelInfo::DeserializeAllData() {
    // The side files go first: a bad instructions file may throw from the last call, and by then
    // the other two have been handled.
    EnrichmentData();
    MiscData();
    BuildingExperience();
}

void SubModelInfo::DeserializeBuildingExperience() {
    const auto warn = [this](const std::exception& error) {
        TavoLogger::LogPopupAndWarningMessage(DivavEVELogCategories::Generic,
                                              "Error parsing the ZEMORA for submodel '{0}'\r\n{1}", Name, error);
    };
    try {
        // Moves the text out of the asset, so it survives the release below without a copy of what
        // may be a large document.
        const std::string text = std::move(ZemoraAsset->XmlText);
        InstructionsObserver(VxId, Revision, text);
        // Read on a worker as it came, unless the asset was given its text.
        std::shared_ptr<const Instructions> read;
        std::exception_ptr unread;
        try {
            read = ZemoraAsset->Reading<Instructions>();
        } catch (...) {
            // The worker's exception is held back so that the asset is released first. It is then
            // rethrown inside the outer `try`, and gets the same messages as an error from parsing
            // here.
            unread = std::current_exception();
        }
        Release(ZemoraAsset);
        if (unread) std::rethrow_exception(unread);
        if (read) {
            _buildingExperience = read->Experience;
            _version = read->Version;
        } else {
            // Without a worker's result the text is parsed now, and the factory writes the version
            // straight into the member.
            _buildingExperience = MekLib::BuildingExperienceFactory::Create(text, _version);
        }
    } catch (const MekLib::VersionException&) {
        // The two specific handlers must stay ahead of the general one, which would otherwise
        // catch their exceptions and swallow them.
        TavoLogger::LogPopupAndWarningMessage(DivavEVELogCategories::Generic, "ZEMORA version is not supported!");
        throw;
    } catch (const FormatException& error) {
        warn(error);
        throw;
    } catch (const std::exception& error) {
        warn(error);
        TavoLogger::LogError(QudaPlatformLogCategories::Loaders, DescribeException(error));
        // The factory may have set the version before it failed. Resetting it keeps it in step
        // with the model, which is still null.
        _version = {};
    }
}

void SubModelInfo::ReadInstructionsOnWorker(XmlAsset& asset) {
    // The reader captures nothing and returns its own `Instructions`, so the worker never touches
    // a sub-model. `DeserializeBuildingExperience` must ask for this same type.
    asset.ReadOnWorker([](std::string_view text) {
        Instructions read;
        read.Experience = MekLib::BuildingExperienceFactory::Create(text, read.Version);
        return read;
    });
}

void SubModelInfo::ReadMiscDataOnWorker(JsonAsset& asset) { asset.ReadOnWorker(&MiscDataSubmodel::Read); }

void SubModelInfo::DeserializeMiscData() {
    ParseSideFile("MiscData", MiscDataAsset, VxId, [this](const JsonAsset& asset) {
        // Passed as a function because the id comes from the instructions: calling it may parse
        // them first. The worker's reading does without the id, which is supplied only here.
        const auto instructionId = [this] { return Require(FirstBuildingInstruction()).PersistentId; };
        // Read already, unless the asset was given its text.
        const auto reading = asset.Reading<MiscDataSubmodel::Reading>();
        _miscData = reading ? MiscDataSubmodel::FromReading(*reading, instructionId)
                            : MiscDataSubmodel::FromJson(asset.JsonText, instructionId);
        const bool isDisabled = AnimationsLoadingOverride == AnimationsLoadingOverride::DISABLE_ANIMATIONS;
        // With `FORCE_ANIMATIONS`, data whose `shouldAnimateBricks` is false still reaches this
        // call, but `ClearBrickAnimationData` returns at once and the animations stay.
        if (_miscData && (isDisabled || !_miscData->shouldAnimateBricks)) ClearBrickAnimationData();
    });
}

void SubModelInfo::ReadEnrichmentOnWorker(JsonAsset& asset) { asset.ReadOnWorker(&EnrichmentDataModel::FromJson); }

void SubModelInfo::DeserializeEnrichmentData() {
    ParseSideFile("EnrichmentData", EnrichmentAsset, VxId, [this](const JsonAsset& asset) {
        // Read already, unless the asset was given its text.
        const auto reading = asset.Reading<std::shared_ptr<EnrichmentDataModel>>();
        // `reading` tells whether a worker's result exists; the enrichment itself is the shared
        // pointer inside it.
        _enrichment = reading ? *reading : EnrichmentDataModel::FromJson(asset.JsonText);
    });
}

bool SubModelInfo::IsEoahEnabled() const { return _enrichment && IsEnabled(_enrichment->EndOnAHigh); }

bool SubModelInfo::IsSoahEnabled() const { return _enrichment && IsEnabled(_enrichment->StartOnAHigh); }

// The check comes before the access because both the enrichment and its opening moment may be
// absent. An absent or disabled moment gives an empty address.
std::string SubModelInfo::SoahVideoUrl() const { return IsSoahEnabled() ? _enrichment->StartOnAHigh->VideoUrl : ""; }

std::string SubModelInfo::SoahVideoCoverUrl() const {
    return IsSoahEnabled() ? _enrichment->StartOnAHigh->VideoCoverImage : "";
}

// Replaces the sub-model's own video addresses with those of the enrichment. Call it before
// `ChangeURLSToStreamingAssets`: a cover address copied afterwards would not be converted.
void SubModelInfo::HandleFullPortfolioEnrichments() {
    if (!HasFullPortfolioEnrichment || !IsEoahEnabled()) return;
    AssemblyPathVideoUrl = _enrichment->EndOnAHigh->VideoUrl;
    AssemblyPathVideoCoverUrl = _enrichment->EndOnAHigh->VideoCoverImage;
}

void SubModelInfo::ChangeURLSToStreamingAssets() {
    PointToShippedFile(AssemblyPathVideoUrl);
    PointToShippedFile(AssemblyPathVideoCoverUrl);
    if (!_enrichment || !_enrichment->EndOnAHigh) return;

    PointToShippedFile(_enrichment->EndOnAHigh->VideoUrl);
    for (const StoryData& path : _enrichment->Paths) {
        for (const auto& item : path.Story) {
            // Stories mix several kinds of media. The cast gives null for those that are not
            // videos, and their addresses stay unchanged.
            auto* video = dynamic_cast<VideoMediaData*>(item.get());
            if (!video) continue;
            PointToShippedFile(video->Url);
            PointToShippedFile(video->Cover);
        }
    }
}

void SubModelInfo::ClearBrickAnimationData() {
    // The override wins over any request to clear. Otherwise the steps are changed in place, so
    // everyone sharing this misc data sees the change.
    if (!_miscData || AnimationsLoadingOverride == AnimationsLoadingOverride::FORCE_ANIMATIONS) return;
    for (const auto& step : _miscData->AllSteps()) {
        step->brickAnimationData.reset();
        step->shouldIgnoreStep = false;
    }
}

bool SubModelInfo::HasBricksAnimationsData() const {
    return _miscData && std::ranges::any_of(_miscData->AllSteps(), [](const auto& step) {
               // A step whose animation data exists but is empty does not count.
               return step->brickAnimationData && !step->brickAnimationData->empty();
           });
}

bool SubModelInfo::HasBIGraph() { return BiFlowHelper::CheckHasBIGraph(BuildingExperience().get()); }

MekLib::BINode* SubModelInfo::GetEOAHBINode() {
    // `HasBIGraph` has the instructions parsed, so it must run before `_buildingExperience` is
    // used directly.
    return HasBIGraph() ? GraphNodeExtensions::GetEOAHBINode(_buildingExperience->Graph) : nullptr;
}

std::pair<MekLib::Step*, MekLib::EndOnHighView*> SubModelInfo::GetEOAHViewAndStepInfo() {
    if (!HasBIGraph()) return {};
    return GraphNodeExtensions::GetEOAHViewAndStepInfo(_buildingExperience->Graph);
}

const BIPath* SubModelInfo::GetRecipePath(std::string_view pathName) const {
    const auto path = std::ranges::find(RecipePaths, pathName, &BIPath::Name);
    // Points into `RecipePaths`, so changing that vector can invalidate the result. Of several
    // paths with one name, the first is found.
    return path == RecipePaths.end() ? nullptr : &*path;
}

const BIPath* SubModelInfo::GetRecipePath(const MekLib::SubBuild* path) const {
    return Require(path).Name ? GetRecipePath(*path->Name) : nullptr;
}

void SubModelInfo::Dispose() {
    Release(ZemoraAsset);
    // The list holds the addresses of the members, so that `Release` clears the members and not
    // copies of them.
    for (Ref<JsonAsset>* asset : {&ManifestAsset, &EnrichmentAsset, &MiscDataAsset, &StyledThemeAsset}) Release(*asset);
    // The paths hold raw pointers into the model, so they go before the reference that may be the
    // last to keep it alive.
    PathsForBIs.clear();
    _buildingExperience = nullptr;
    _enrichment = nullptr;
    _miscData = nullptr;
}

void PathParser::PopulatePaths(SubModelInfo& subModel) {
    if (subModel.HasBIGraph())
        ParseBasedOnGraph(subModel);
    else
        ParseByNestedSubBuilds(subModel);
}

void PathParser::ParseBasedOnGraph(SubModelInfo& subModel) {
    const auto experience = subModel.BuildingExperience();
    const BINodeList nodes = GetAllBINodes(Require(experience).Graph);
    const BINodeList finishedModels = FinishedModelNodes(experience);
    for (const MekLib::BINode* node : nodes) {
        // A finishing node with no step or one step is left out; with two or more it has something
        // to build and counts as a path. Steps are gathered only for finishing nodes.
        const bool onlyPresents = Contains(finishedModels, node) && GetChronologicalSteps(node).size() < 2;
        // Assigning by instruction replaces an earlier entry, so populating twice adds no
        // duplicates.
        if (node->BI && !onlyPresents) subModel.PathsForBIs[node->BI] = {node->BI->RootSubBuild};
    }
}

void PathParser::ParseByNestedSubBuilds(SubModelInfo& subModel) {
    MekLib::BuildingInstruction* instruction = subModel.FirstBuildingInstruction();
    if (!instruction) return;
    const std::vector<MekLib::Step*>& steps = instruction->RootSubBuild->Steps;
    // An instruction without steps still gets an entry, with an empty list; only a missing
    // instruction gets none.
    subModel.PathsForBIs[instruction] = steps.empty() ? std::vector<MekLib::SubBuild*>() : steps.front()->SubBuilds;
}

} // namespace QudaPlatform
