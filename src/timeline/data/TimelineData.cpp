/*
 * Owns the wrapped root sub-builds of a timeline, finds steps and sub-builds in them, and tears
 * the scene bricks down again. Constructing it wraps each core root, which builds the whole tree
 * below. Some sub-build lookups search the core tree and then translate the hit to its wrapper
 * through `GetSubBuildInfoOfCore`; step lookups go over `Steps`, which `Construct` does not fill.
 */
#include "timeline/data/TimelineData.h"

#include "content/materials/MaterialFactory.h"
#include "engine/graphics/Mesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Resources.h"
#include "scene/CompoundEntityInstance.h"
#include "scene/SceneBrick.h"
#include "timeline-data/flow/GraphNodeExtensions.h"

namespace QudaPlatform {

namespace {

using StepText = const std::string& (TimelineStep::*)() const;

// The member pointer lets names and ids share one search, in which the first match wins.
ZemoraStep* FindStep(const ZemoraSteps& steps, StepText textOf, std::string_view text, int multiBuildIndex) {
    for (ZemoraStep* step : steps) {
        if ((step->*textOf)() != text) continue;
        // A negative index accepts any copy. A step outside every multi-build reports -1, which
        // counts as 0 here, so index 0 finds it as well as a step of the copy numbered 0, while
        // index 2 finds only a step of that copy.
        if (multiBuildIndex < 0 || std::max(step->GetFirstAncestorMultiBuildIndex(), 0) == multiBuildIndex) return step;
    }
    return nullptr;
}

} // namespace

TimelineData::TimelineData(std::shared_ptr<QudaPlatform::CoreTimelineData> coreTimelineData)
    : CoreTimelineData(std::move(coreTimelineData)) {}

void TimelineData::Construct() {
    // Without core data the timeline stays empty, and the lookups that need the core check for
    // that themselves.
    if (!CoreTimelineData) return;
    // The null parent step is what makes each wrapper a root and ends the climb of the parent
    // links.
    for (CoreSubBuildInfo* root : CoreTimelineData->RootSubBuilds)
        RootSubBuilds.push_back(Make<SubBuildInfo>(root->Records.Share(root), nullptr));
}

// Lists the roots in order, each one directly before its own descendants.
SubBuildInfos TimelineData::GetAllSubBuilds(bool includeRootSubBuilds) const {
    SubBuildInfos subBuilds;
    for (SubBuildInfo* root : RootSubBuilds) {
        if (includeRootSubBuilds) subBuilds.emplace_back(root);
        Append(subBuilds, TimelineDataUtils::GetAllSubBuilds(root));
    }
    return subBuilds;
}

ISubBuildInfo* TimelineData::GetSubBuildByIdFromRoot(std::string_view subBuildId, int multiBuildIndex) const {
    if (!CoreTimelineData) return nullptr;
    // A miss passes null on, which matches no wrapper, since each of them requires a core record.
    return GetSubBuildInfoOfCore(CoreTimelineData->GetSubBuildByIdFromRoot(subBuildId, multiBuildIndex));
}

ISubBuildInfo* TimelineData::GetSubBuildByNameFromRootBF(std::string_view subBuildName, int multiBuildIndex) const {
    // The roots are searched one after another, so any match in the first root beats one in the
    // second, however deep it lies.
    for (const SubBuildInfo* root : RootSubBuilds) {
        const CoreSubBuildInfo* core = QudaPlatform::CoreTimelineData::GetSubBuildByNameFromRootBF(
            root->CoreSubBuildInfo.get(), subBuildName, multiBuildIndex);
        if (core) return GetSubBuildInfoOfCore(core);
    }
    return nullptr;
}

ZemoraStep* TimelineData::GetStepByName(std::string_view stepName, int multiBuildIndex) const {
    return FindStep(Steps, &TimelineStep::Name, stepName, multiBuildIndex);
}

ZemoraStep* TimelineData::GetStepById(std::string_view stepId, int multiBuildIndex) const {
    return FindStep(Steps, &TimelineStep::Id, stepId, multiBuildIndex);
}

// If several wrappers share the sub-build of the file, the first in tree order is returned. Null
// matches none.
ISubBuildInfo* TimelineData::GetSubBuildInfo(const MekLib::SubBuild* subBuild) const {
    for (SubBuildInfo* candidate : GetAllSubBuilds(true))
        if (candidate->MatchesZemoraSubBuild(subBuild)) return candidate;
    return nullptr;
}

// Compares record addresses, so copies of one sub-build stay distinct. Each call lists the whole
// tree anew, which matters in loops.
ISubBuildInfo* TimelineData::GetSubBuildInfoOfCore(const CoreSubBuildInfo* coreSubBuild) const {
    for (SubBuildInfo* candidate : GetAllSubBuilds(true))
        if (candidate->CoreSubBuildInfo.get() == coreSubBuild) return candidate;
    return nullptr;
}

// Prefers the step that the experience graph names. When there is no graph, no id or no step with
// that id, it falls back to the first step of the first root, which is null if that root has no
// steps.
BiStep* TimelineData::GetEoahStep() const {
    if (CoreTimelineData && BuildingExperience()) {
        const MekLib::Step* last = GetEOAHViewAndStepInfo(BuildingExperience()->Graph).first;
        if (last && last->PersistentId())
            if (ZemoraStep* step = GetStepById(*last->PersistentId())) return step;
    }
    return RootSubBuilds.empty() ? nullptr : FirstRootSubBuild()->FirstBiStep();
}

// Materials are restored first, while the list still names the bricks.
void TimelineData::Cleanup() {
    for (SceneBrick* brick : SceneBricksList)
        if (brick) brick->RestoreMaterials();
    SceneBricksList.clear();
    BricksMap.clear();

    // These meshes belong to the shared factory, so clearing them affects everyone who uses that
    // map. They are destroyed before the map is cleared, because it is the way to reach them.
    auto& combinedMeshes = MaterialFactory::Instance().CommonCombinedMeshes;
    for (const auto& [partId, mesh] : combinedMeshes)
        if (mesh) mesh->DestroyImmediate();
    combinedMeshes.clear();

    if (BricksRoot) {
        TavoDestroy(BricksRoot, true, true);
        // It lasts until the end of the frame, and a context that is built before then must not take it over.
        if (BricksRoot) BricksRoot->SetActive(false);
    }
    // Comes last, after the lists and the mesh map have let go of what they held.
    Resources::ReleaseUnused();
}

} // namespace QudaPlatform
