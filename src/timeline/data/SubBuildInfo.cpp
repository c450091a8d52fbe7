/*
 * Wraps a core sub-build with everything mounted below it, and walks the resulting tree. A
 * sub-build makes its steps and each step makes the sub-builds that it mounts, so construction
 * recurses between the two classes; the listing functions recurse the same way, through one
 * overload for each. Parent links lead back up and end at a root, which has no parent step. Scene
 * bricks reach a sub-build through its steps, so these must be set up before the cached set is
 * first read.
 */
#include "timeline/data/SubBuildInfo.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/DateTime.h"
#include "framework/helpers/TextHelpers.h"

namespace QudaPlatform {

namespace {

// The arena is handed the parent's core step, or for a root the model, as the owner of what the
// new records point into. With a parent step, `model` is therefore ignored.
std::shared_ptr<CoreSubBuildInfo> BuildCore(const ZemoraStep* parentStep, MekLib::SubBuild* subBuild,
                                            int multiBuildIndex, MekLib::ModelHandle model) {
    CoreBiStep* parent = parentStep ? parentStep->CoreBiStep.get() : nullptr;
    const auto arena = std::make_shared<TimelineArena>(parentStep ? parentStep->CoreBiStep : std::move(model));
    return arena->Share(arena->New<CoreSubBuildInfo>(*arena, parent, subBuild, multiBuildIndex));
}

} // namespace

SubBuildInfo::SubBuildInfo(std::shared_ptr<QudaPlatform::CoreSubBuildInfo> coreSubBuild, ZemoraStep* parentStep)
    : CoreSubBuildInfo(std::move(coreSubBuild)), ParentStep(parentStep) {}

SubBuildInfo::SubBuildInfo(ZemoraStep* parentStep, MekLib::SubBuild* subBuild, int multiBuildIndex,
                           MekLib::ModelHandle model)
    : SubBuildInfo(BuildCore(parentStep, subBuild, multiBuildIndex, std::move(model)), parentStep) {}

// Each step gets `this` as its parent before its own `Construct` runs, which needs it to find
// multi-build ancestors. The steps share ownership of this sub-build's record.
void SubBuildInfo::Construct() {
    CreateStartImageViews();
    for (CoreBiStep* core : Require(CoreSubBuildInfo).Steps)
        Steps.push_back(Make<ZemoraStep>(std::shared_ptr<CoreBiStep>(CoreSubBuildInfo, core), this));
}

void SubBuildInfo::CreateStartImageViews() {
    StartImageViewInfos = Map(Require(CoreSubBuildInfo).StartImageCoreViewInfos, [this](CoreViewInfo* core) {
        return Make<BiViewInfo>(std::shared_ptr<CoreViewInfo>(CoreSubBuildInfo, core));
    });
}

// For the step at index 2 this gives those at 0 and 1. An unknown step has a negative index, which
// the clamp turns into an empty range.
ZemoraSteps SubBuildInfo::GetPreviousSteps(const TimelineStep* step) const {
    return {Steps.begin(), Steps.begin() + std::max(IndexOf(Steps, step), 0)};
}

ZemoraSteps SubBuildInfo::GetNextSteps(const TimelineStep* step) const {
    const int index = IndexOf(Steps, step);
    // The test is needed: an index of -1 plus 1 would start at 0 and return every step.
    return index < 0 ? ZemoraSteps() : ZemoraSteps(Steps.begin() + index + 1, Steps.end());
}

const SceneBrickSet& SubBuildInfo::GetSceneBricks() const {
    // A call before the steps have their scene bricks would keep an empty set, as nothing here
    // refreshes it.
    if (!_sceneBricks) _sceneBricks = GetSceneBricksFromSteps();
    return *_sceneBricks;
}

// Does not descend into mounted sub-builds, because the steps list those bricks in
// `BricksInSubBuilds`. The set drops bricks that several steps share.
SceneBrickSet SubBuildInfo::GetSceneBricksFromSteps() const {
    SceneBrickSet bricks;
    for (const ZemoraStep* step : Steps)
        for (const Handle<SceneBrick>& brick : step->IntroducedBricks()) bricks.insert(brick);
    return bricks;
}

void SubBuildInfo::SetupStartImageSceneBricks(const SceneBricksByBrick& brickMap) {
    for (BiViewInfo* view : StartImageViewInfos) view->SetupSceneBricks(brickMap);
}

// A root gives itself, and null gives null.
ISubBuildInfo* StepInfoExtensions::GetRootSubBuild(ISubBuildInfo* subBuild) {
    while (subBuild && subBuild->ParentSubBuild()) subBuild = subBuild->ParentSubBuild();
    return subBuild;
}

ISubBuildInfo* StepInfoExtensions::GetRootSubBuild(const BiStep* step) {
    return GetRootSubBuild(Require(step).ParentSubBuild.Get());
}

bool SubBuildInfoExtensions::IsSameMultiBuild(const ISubBuildInfo& a, const ISubBuildInfo& b) {
    // "12_0" and "12_3" both shorten to "12" and match, while "123_0" does not. An id without "_"
    // is kept whole, so "12" matches "12_3" too. The views point into the ids, which outlive the
    // comparison.
    const auto stem = [](std::string_view id) { return id.substr(0, id.find('_')); };
    return stem(a.Id()) == stem(b.Id());
}

namespace TimelineDataUtils {

ZemoraSteps GetAllSteps(const ISubBuildInfo* subBuildInfo) {
    ZemoraSteps steps;
    for (ZemoraStep* step : Require(subBuildInfo).Steps) {
        // If a step mounts a sub-build with steps A and B, the result is A, B and then that step.
        Append(steps, GetAllSteps(step));
        steps.emplace_back(step);
    }
    return steps;
}

// The step itself is not in the list; the overload for a sub-build adds it.
ZemoraSteps GetAllSteps(const BiStep* biStep) {
    ZemoraSteps steps;
    for (const SubBuildInfo* mounted : Require(biStep).SubBuilds) Append(steps, GetAllSteps(mounted));
    return steps;
}

// The sub-build asked about is left out, so a caller that wants it adds it first.
SubBuildInfos GetAllSubBuilds(const ISubBuildInfo* subBuildInfo) {
    SubBuildInfos subBuilds;
    for (const ZemoraStep* step : Require(subBuildInfo).Steps) Append(subBuilds, GetAllSubBuilds(step));
    return subBuilds;
}

SubBuildInfos GetAllSubBuilds(const BiStep* biStep) {
    SubBuildInfos subBuilds;
    for (SubBuildInfo* mounted : Require(biStep).SubBuilds) {
        // Adding before descending puts parents first: a step that mounts X, with Y inside it, and
        // then Z gives X, Y, Z.
        subBuilds.emplace_back(mounted);
        Append(subBuilds, GetAllSubBuilds(mounted));
    }
    return subBuilds;
}

// True at the top two levels of the tree, false for anything deeper and for null.
bool SubBuildIsPath(const ISubBuildInfo* subBuildInfo) {
    if (!subBuildInfo) return false;
    const SubBuildInfo* parent = subBuildInfo->ParentSubBuild();
    return subBuildInfo->IsRootSubBuild() || (parent && parent->IsRootSubBuild());
}

void PrintAllSteps(const ISubBuildInfo* subBuildInfo, bool printParent, bool printIds, bool writeToFile) {
    const std::string& name = Require(subBuildInfo).Name();
    Log::Info("Printing all steps for subbuild " + name);

    // Null gives an empty text. Mixing a literal with a string makes the result a string by value,
    // so it can be extended freely.
    const auto label = [printIds](const auto* item) { return !item ? "" : printIds ? item->Id() : item->Name(); };
    std::string text;
    for (const ZemoraStep* step : GetAllSteps(subBuildInfo)) {
        std::string line = label(step);
        if (printParent) line += " " + label(step->ParentSubBuild.Get());
        text += line + "\n";
        Log::Info(line);
    }
    // The log is complete by now; the collected text is needed only for the file.
    if (!writeToFile) return;

    // The name comes from a downloaded file, and must not lead out of the folder.
    const std::string fileName = ToValidFileName(name) + "_" + DateTime::Now().ToString("yyyy-MM-dd_HH-mm-ss") + ".txt";
    // The time in the file name goes down to seconds, so dumps of one sub-build made in different
    // seconds do not share a name.
    const std::filesystem::path path = Folders::Persistent() / fileName;
    Log::Info("Writing steps to file " + path.string());
    Files::WriteText(path, text);
}

} // namespace TimelineDataUtils

} // namespace QudaPlatform
