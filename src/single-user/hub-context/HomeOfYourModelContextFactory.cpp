/*
 * Turns a selection, which is a sub-model, a graph or a single path, into the context that the hub
 * shows. CreateContext sorts the selection by kind and CreateGraphNodeContext sorts a graph by its
 * archetype; both lead to a Builder that serves one call and moves its context out. Each route
 * sets the view of the finished model and adds hotspots through AddNode. The routes over a whole
 * graph then link the hotspots in SetupGroupedDependencies, which has to run after the last of
 * them is created.
 */
#include "single-user/hub-context/HomeOfYourModelContextFactory.h"

#include <algorithm>

#include "instructions/model/BuildingExperience.h"
#include "single-user/hub-context/AssemblyGrouping.h"
#include "snapshots/choices/ChoiceData.h"
#include "timeline-data/flow/AssemblyNodeClassificationUtils.h"
#include "timeline-data/flow/BiFlowHelper.h"
#include "timeline/data/TimelineData.h"

namespace QudaPlatform {

using MekLib::BaseNode;
using MekLib::BINode;
using MekLib::ChoiceNode;
using MekLib::GraphNode;

namespace {

TimelineContext* FirstContext(const BuildingInstructionInfo& info) {
    if (info.TimelineContexts.empty()) throw InvalidOperationException("The instruction has no timeline: " + info.Name);
    return info.TimelineContexts.front();
}

// Takes the last of the step's views. A null step, which is what a lookup by an unknown id gives,
// throws just as a step without views does.
Overview OverviewAt(TimelineContext* context, BiStep* step) {
    if (!step || step->EndOnHighViews.empty()) throw InvalidOperationException("The model has no end-on-a-high view");
    return {context, step, step->EndOnHighViews.back()};
}

} // namespace

/// Builds one context of one sub-model.
class HomeOfYourModelContextFactory::Builder {
public:
    // Keeps references to the options and to a list inside their map, so both must outlive the
    // builder. A sub-model that is not in the map fails here, before anything is built.
    Builder(const Options& options, SubModelInfo* subModel)
        : _options(options), _subModel(subModel), _infos(options.SubModelToBuildingInstructionInfos.at(subModel)) {
        _context.SubModel = subModel;
    }

    /// Without a graph, the first step shows the finished model and mounts one sub-build for each path.
    HomeOfYourModelContext CreateFromFirstLevelSubBuilds() && {
        BuildingInstructionInfo* info = _infos.at(0);
        TimelineContext* timeline = FirstContext(*info);
        BiStep* step = Require(timeline->TimelineData->FirstRootSubBuild()).FirstBiStep();
        _context.Overview = OverviewAt(timeline, step);

        for (const SubBuildInfo* subBuild : step->SubBuilds) {
            const SceneBrickSet& bricks = subBuild->GetSceneBricks();
            const auto isOwn = [&](const Handle<SceneBrick>& brick) { return bricks.contains(brick); };
            // A sub-build gets a hotspot only if at least one of its bricks is active in the
            // finished view. One whose bricks are all absent there has nothing to point at.
            if (std::ranges::none_of(_context.Overview.ViewInfo->ActiveBricks, isOwn)) continue;

            // FindPath may give null. The hotspot is still made, but AddNode then finds no record
            // for it, so it carries no progress.
            Hoym::Node& node = AddNode(subBuild->Id(), {FindPath(subBuild->Id())});
            node.BuildingInstructionInfos = {info};
            node.SceneBricks = ToVector(bricks);
            node.Steps = TimelineDataUtils::GetAllSteps(subBuild);
        }
        return std::move(_context);
    }

    HomeOfYourModelContext CreateSingleBINodeContext(BINode* path) && {
        _context.Overview = OverviewOf(path);
        // The bricks of the finished view replace those that CreateNodeData gathered from the
        // timeline. No predecessors are set up, since there is only this one hotspot.
        CreateNodeData({path}).SceneBricks = _context.Overview.ViewInfo->ActiveBricks.ToVector();
        return std::move(_context);
    }

    HomeOfYourModelContext CreateSimpleHomeOfYourModelContext(GraphNode* graph) && {
        BINode* finale = GetEOAHBINode(graph);
        _context.Overview = OverviewOf(finale);
        BINodeList assemblyNodes = ClassifyAssemblyNodes(graph);
        // The finale is taken out, so it is neither handed to the grouping as an assembly path nor
        // marked as one.
        std::erase(assemblyNodes, finale);

        if (!_options.KeepAssemblyNodesSeparate && !assemblyNodes.empty()) {
            CreateGroupedHotspotContext(graph, assemblyNodes);
        } else {
            // Without grouping, each path with a record has its own hotspot, and an assembly path
            // is merely marked.
            for (BINode* path : PathsWithRecords(graph))
                CreateNodeData({path}).IsAssemblyNode = Contains(assemblyNodes, path);
        }
        SetupGroupedDependencies(graph);
        return std::move(_context);
    }

    HomeOfYourModelContext CreateSingleChoiceContext(GraphNode* graph,
                                                     const MixedProgressionWithSingleChoiceGroupArchetype& shape) && {
        // A choice among the graph's direct children goes first; the archetype's own choice node
        // is used when there is none.
        const auto firstChoice = std::ranges::find_if(graph->Children, &BaseNode::Is<ChoiceNode>);
        const ChoiceNode& choice = firstChoice != graph->Children.end() ? Require((*firstChoice)->As<ChoiceNode>())
                                                                        : Require(shape.ChoiceNode);
        BaseNode* chosen = FindChosenOption(choice);

        // Choice nodes are left out and only the chosen option is put back. With options A and B
        // and B chosen, the hotspots cover the common paths and those of B; while the choice is
        // open, they cover the common paths alone.
        NodeList members = Filter(graph->Children, [](const BaseNode* child) { return !child->Is<ChoiceNode>(); });
        if (chosen) members.push_back(chosen);
        for (BaseNode* member : members)
            for (BINode* path : PathsWithRecords(member)) CreateNodeData({path});
        SetupGroupedDependencies(graph);

        // A made choice shows the ending of its option, an open one the ending of the base model.
        _context.Overview = OverviewOf(chosen ? shape.EoahForChoices.at(chosen) : shape.BaseModelEoahNode);
        if (chosen) {
            _context.ChoiceData = CreateChoiceData(choice);
        } else {
            _context.OpenChoiceData = CreateChoiceData(choice);
            for (BaseNode* option : choice.Children) {
                // Each option's ending must be loaded while the choice is open, since OverviewOf
                // throws for one that is not.
                const Overview ending = OverviewOf(shape.EoahForChoices.at(option));
                _context.ChoicesViewApplicationData.push_back({ending.ViewInfo, ending.OverviewTimelineContext});
            }
        }
        return std::move(_context);
    }

private:
    void CreateGroupedHotspotContext(GraphNode* graph, const BINodeList& assemblyNodes) {
        const AssemblyGrouping grouping(graph, assemblyNodes, [this](const BINode* path) { return RecordOf(path); });
        for (const BINodeList& members : grouping.Groups()) CreateNodeData(members);

        // The overview starts with its own context only. The grouped hotspots draw on several
        // instructions, so the list is rebuilt from the timelines of all of them. The caller must
        // have set the overview before this, or its assignment would undo the list.
        _context.Overview.TimelineContexts.clear();
        for (const BuildingInstructionInfo* info : _infos)
            Append(_context.Overview.TimelineContexts, info->TimelineContexts);
    }

    Hoym::Node& AddNode(std::string id, std::vector<MekLib::SubBuild*> paths) {
        // The reference stays valid while more hotspots are added, because the list holds pointers
        // to nodes that are made one by one.
        Hoym::Node& node = *_context.HotspotInfos.emplace_back(Make<Hoym::Node>());
        node.Id = std::move(id);
        node.SubModel = _subModel;
        node.ProgressLockImplementation = _options.ProgressLockImplementation;
        node.PathSubBuilds = std::move(paths);
        // Paths without a record are skipped, so the progress list can be shorter than
        // PathSubBuilds and the two must not be matched by index.
        for (const MekLib::SubBuild* path : node.PathSubBuilds)
            if (const PathProgress record = RecordOf(path))
                node.PathProgressSettings.PathProgressSettings.push_back(record);
        return node;
    }

    /// A hotspot with the steps of all members, and the bricks of the one that they start from.
    Hoym::Node& CreateNodeData(const BINodeList& members) {
        // The list must not be empty and each member needs its BI. Paths from PathsWithRecords
        // meet the second rule, as a path without a BI has no record.
        Hoym::Node& node = AddNode(members.front()->BI->PersistentId,
                                   Map(members, [](const BINode* path) { return path->BI->RootSubBuild; }));
        for (const BINode* member : members) {
            BuildingInstructionInfo* info = FindInfo(member);
            // A member whose instruction is not loaded keeps its place in the paths and the
            // progress but adds no steps or bricks.
            if (!info) continue;
            node.BuildingInstructionInfos.push_back(info);
            for (const TimelineContext* timeline : info->TimelineContexts) {
                Append(node.Steps, timeline->TimelineData->Steps);
                if (member == members.front()) Append(node.SceneBricks, timeline->TimelineData->SceneBricksList);
            }
        }
        // Kept for SetupGroupedDependencies, which needs to know which paths stand behind each
        // hotspot.
        _members[&node] = members;
        return node;
    }

    void SetupGroupedDependencies(GraphNode* graph) {
        // Lifts the order of paths to an order of hotspots. With A before B, B before C, and B and
        // C joined in one hotspot, the earlier paths are A and B. The hotspot of A becomes a
        // predecessor; B lies in the joined hotspot itself, and the test against the node keeps it
        // from becoming its own predecessor.
        const DependencyList dependencies = GetAllDependencies(graph);
        for (const auto& [node, members] : _members) {
            NodeList earlier;
            for (BINode* member : members) Append(earlier, GetAllPredecessorNodes(member, dependencies));
            const auto isEarlier = [&](BaseNode* path) { return Contains(earlier, path); };
            for (const auto& [other, otherMembers] : _members)
                if (other != node && std::ranges::any_of(otherMembers, isEarlier)) node->Predecessors.push_back(other);
        }
    }

    BINodeList ClassifyAssemblyNodes(GraphNode* graph) const {
        NodeTimelineMap timelines;
        for (BINode* path : GetAllBINodes(graph)) {
            const TimelineData* data = FindData(path);
            // Every path gets an entry, null where no timeline is loaded, before the first one is
            // classified, because the classifier is handed the whole map.
            timelines[path] = data ? data->CoreTimelineData : nullptr;
        }
        return Filter(GetAllBINodes(graph), [&](const BINode* path) {
            const TimelineData* data = FindData(path);
            const SubBuildInfo* root = data ? data->GetSubBuildInfo(path->BI->RootSubBuild) : nullptr;
            // A path without data, or whose root is not in its timeline, counts as an ordinary
            // path and never reaches the classifier.
            return root && AssemblyNodeClassificationUtils::ClassifyNodeAndStepsAssembly(
                               _subModel->BuildingExperience(), timelines, root->Id(), true)
                               .IsAssemblyNode;
        });
    }

    /// Null while the choice is open.
    BaseNode* FindChosenOption(const ChoiceNode& choice) const {
        for (const auto& made : _options.SkuProgressController->GetChoiceProgress().Choices) {
            // The first record for this choice decides. A recorded option that is not among the
            // children throws, so it is not mistaken for a choice that is still open.
            if (made.Identifier != choice.PersistentId) continue;
            for (BaseNode* option : choice.Children)
                if (option->PersistentId == made.ChosenOption) return option;
            throw KeyNotFoundException("The choice has no option " + made.ChosenOption);
        }
        return nullptr;
    }

    std::shared_ptr<IChoiceData> CreateChoiceData(const ChoiceNode& choice) const {
        // A story choice written for this node goes first. The fallback serves both a sub-model
        // without enrichment data and one whose stories do not name the node.
        if (const auto enrichment = _subModel->EnrichmentData())
            for (const StoryChoices& story : enrichment->StoryChoices)
                if (story.ChoiceNodeUuid == choice.PersistentId) return std::make_shared<EnrichmentChoiceData>(story);
        return FallbackChoiceData::Create(choice, _infos);
    }

    Overview OverviewOf(const BINode* finale) const {
        const BuildingInstructionInfo* info = finale ? FindInfo(finale) : nullptr;
        if (!info) throw KeyNotFoundException("The instructions of the finished model are not loaded");
        TimelineContext* timeline = FirstContext(*info);
        // The final step comes from the graph but the view must come from the timeline, so the
        // persistent id carries over from one to the other. OverviewAt throws if the timeline has
        // no such step.
        const std::string stepId = Require(GetEOAHStep(finale)).PersistentId().value_or("");
        return OverviewAt(timeline, timeline->TimelineData->GetStepById(stepId));
    }

    BINodeList PathsWithRecords(BaseNode* node) const {
        BINodeList paths;
        GetAllBINodes(std::span(&node, 1), paths);
        // This filter decides which paths can have a hotspot: one without a progress record is
        // dropped here.
        return Filter(paths, [this](const BINode* path) { return RecordOf(path) != nullptr; });
    }

    MekLib::SubBuild* FindPath(const std::string& id) const {
        for (MekLib::SubBuild* path : PathsOf(*_subModel))
            if (path->PersistentId == id) return path;
        return nullptr;
    }

    BuildingInstructionInfo* FindInfo(const BINode* path) const {
        for (BuildingInstructionInfo* info : _infos)
            if (info->BuildingInstruction == path->BI) return info;
        return nullptr;
    }

    const TimelineData* FindData(const BINode* path) const {
        const BuildingInstructionInfo* info = FindInfo(path);
        // The test for an empty list comes first because FirstContext throws on one, while callers
        // of this method expect null.
        return info && !info->TimelineContexts.empty() ? FirstContext(*info)->TimelineData.Get() : nullptr;
    }

    PathProgress RecordOf(const MekLib::SubBuild* path) const {
        return path ? _options.SkuProgressController->GetPathProgress(_subModel, path) : nullptr;
    }
    PathProgress RecordOf(const BINode* path) const { return path->BI ? RecordOf(path->BI->RootSubBuild) : nullptr; }

    const Options& _options;
    SubModelInfo* const _subModel;
    const std::vector<Ref<BuildingInstructionInfo>>& _infos;
    HomeOfYourModelContext _context;
    OrderedMap<Hoym::Node*, BINodeList> _members;
};

std::shared_ptr<HomeOfYourModelContext>
HomeOfYourModelContextFactory::CreateHomeOfYourModelContextFromSelection(const SelectableModel& selected) {
    return std::make_shared<HomeOfYourModelContext>(CreateContext(selected));
}

HomeOfYourModelContext HomeOfYourModelContextFactory::CreateContext(const SelectableModel& selected) {
    // A null sub-model skips this branch, finds no node below either, and ends in the throw.
    if (const auto* picked = std::get_if<Ref<SubModelInfo>>(&selected); picked && *picked) {
        SubModelInfo* subModel = *picked;
        if (subModel->HasBIGraph()) return CreateGraphNodeContext(subModel->BuildingExperience()->Graph);
        return Builder(_options, subModel).CreateFromFirstLevelSubBuilds();
    }

    BaseNode* node = std::holds_alternative<BaseNode*>(selected) ? std::get<BaseNode*>(selected) : nullptr;
    if (auto* path = NodeAs<BINode>(node)) return Builder(_options, SubModelOf(path)).CreateSingleBINodeContext(path);
    if (auto* graph = NodeAs<GraphNode>(node)) return CreateGraphNodeContext(graph);
    throw NotImplementedException("Unable to create HomeOfYourModelContext from selected object: " +
                                  (node ? node->PersistentId : ""));
}

HomeOfYourModelContext HomeOfYourModelContextFactory::CreateGraphNodeContext(GraphNode* graph) {
    SubModelInfo* subModel = SubModelOf(graph);
    const BiFlowHelper flow(subModel->BuildingExperience());
    // An invalid graph is refused before its archetype is read.
    if (!flow.IsDerivedGraphValid()) throw InvalidOperationException("Invalid graph");

    if (flow.ArchetypeAs<StandardProgressionArchetype>())
        return Builder(_options, subModel).CreateSimpleHomeOfYourModelContext(graph);
    if (const auto* shape = flow.ArchetypeAs<MixedProgressionWithSingleChoiceGroupArchetype>()) {
        // The flag is read and cleared in one go, so the next call for the same graph gets the
        // choice context. Clearing it also lets TryGetModelSelectionData offer models again. The
        // base model goes back through CreateContext as a single path, which gives a hub with one
        // hotspot.
        if (std::exchange(_options.IsForceOpeningBaseModel, false)) return CreateContext(shape->BaseModelEoahNode);
        return Builder(_options, subModel).CreateSingleChoiceContext(graph, *shape);
    }
    if (flow.ArchetypeAs<UpfrontChoiceArchetype>())
        throw Exception("At this point, if the graph node is a 3 in 1 a sub GraphNode should have been selected by the "
                        "model selection");
    // A graph with several choice groups does not get this far: the flow helper throws for it.
    throw Exception("Unsupported archetype: " + (flow.Archetype ? TypeOf(*flow.Archetype).FullName() : ""));
}

SubModelInfo* HomeOfYourModelContextFactory::SubModelOf(BaseNode* node) const {
    // Searches the graphs of all loaded sub-models, so the cost grows with the size of the
    // product.
    for (const auto& [subModel, infos] : _options.SubModelToBuildingInstructionInfos)
        if (Contains(GetAllNodes<BaseNode>(subModel->BuildingExperience()->Graph), node)) return subModel;
    throw KeyNotFoundException("No loaded sub-model holds the node " + node->PersistentId);
}

} // namespace QudaPlatform
