/*
 * Builds the node tree by walking the sub-builds depth first. BuildTree prepares the enrichment
 * processor and picks the root; CreateSubBuildNode then recurses into the sub-builds mounted at
 * each step and adds the steps with what the processor places around them. The two share the
 * processor as a member, so BuildTree has to run first, with a timeline, if the story's media are
 * to appear. The nodes carry the steps they stand for, which is how a click on a row finds its
 * step again.
 */
#include "tools/tree-browser/SubBuildTreeViewBuilder.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/text/Guid.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform {
namespace {

std::string NewId() { return Guid::NewGuid().ToString(); }

std::string Joined(const std::vector<int>& bags) { return fmt::format("{}", fmt::join(bags, ", ")); }

} // namespace

// Each call replaces the context and the processor, so an earlier timeline does not reach the new
// tree. The result is one root node: a placeholder for an empty list, the sub-build itself for a
// single one, and a collecting node for two or more.
TreeNodePtr SubBuildTreeViewBuilder::BuildTree(const std::vector<SubBuildInfo*>& rootSubBuilds,
                                               TimelineContext* timelineContext) {
    _timelineContext = timelineContext;
    // Without a timeline there is no story to put around the steps: they are listed alone.
    _varnelEnrichmentProcessor =
        timelineContext ? Make<CoBuilding::VarnelEnrichmentProcessor>(timelineContext) : nullptr;
    if (rootSubBuilds.empty()) {
        Log::Warning("No sub builds provided in the list.");
        return std::make_shared<TreeNode>(NewId(), "No Sub Builds", "No sub builds available", nullptr, true);
    }
    if (rootSubBuilds.size() == 1) return CreateSubBuildNode(*rootSubBuilds.front());
    auto root = std::make_shared<TreeNode>(NewId(), "All Sub Builds",
                                           fmt::format("Contains {0} sub builds", rootSubBuilds.size()), nullptr, true);
    for (SubBuildInfo* subBuild : rootSubBuilds)
        if (subBuild) root->AddChild(CreateSubBuildNode(*subBuild));
    return root;
}

TreeNodePtr SubBuildTreeViewBuilder::CreateSubBuildNode(SubBuildInfo& subBuild) {
    ZemoraStep* first = subBuild.FirstBiStep();
    ZemoraStep* last = subBuild.LastBiStep();
    // A sub-build without steps has no range to show.
    const auto range = [&](auto index) {
        // Both ends are read only when there is a first step; indices 4 and 9 give "4-9".
        return first ? fmt::format("{0}-{1}", index(*first), index(*last)) : std::string("-");
    };
    std::string description = fmt::format("Steps: {0} | Id: {1} | ", subBuild.Steps.size(), subBuild.Id()) +
                              "Index: " + range([](ZemoraStep& step) { return step.IndexInCurrentTimeline(); }) +
                              " | Chronological: " + range([](ZemoraStep& step) { return step.ChronologicalIndex(); });
    auto node = std::make_shared<TreeNode>(
        subBuild.Id(), fmt::format("SubBuild: {0} {1}", subBuild.Name(), subBuild.MultibuildIndex()),
        std::move(description), last, true);
    // Sub-builds mounted at a step are added before the step, so they stand above its row.
    for (const Ref<ZemoraStep>& step : subBuild.Steps) {
        for (const Ref<SubBuildInfo>& mounted : step->SubBuilds)
            if (mounted) node->AddChild(CreateSubBuildNode(*mounted));
        // A lone step gets no row of its own, and the media around it are left out too; only its
        // mounted sub-builds, added just above, appear.
        if (subBuild.Steps.size() < 2) continue;
        if (!_varnelEnrichmentProcessor) {
            node->AddChild(CreateStepNode(*step));
            continue;
        }
        // The step gets its row where it turns up in the sequence, so media before and after it
        // keep their places.
        for (const Ref<TimelineStep>& item : _varnelEnrichmentProcessor->GetEnrichedSequence(step.Get(), true)) {
            if (!item) continue;
            if (item.Get() == step.Get())
                node->AddChild(CreateStepNode(*step));
            else if (auto* media = item->As<MediaStep>())
                node->AddChild(CreateMediaStepNode(*media));
            else if (item->As<CustomBiStep>())
                continue;
            else
                node->AddChild(
                    std::make_shared<TreeNode>(fmt::format("unknown-step-{0}", NewId()), "Step: " + item->Name(),
                                               "Unknown step type: " + TypeOf(*item).Name(), item.Get(), false));
        }
    }
    return node;
}

// A step without a parent sub-build shows nothing in place of the index.
TreeNodePtr SubBuildTreeViewBuilder::CreateStepNode(BiStep& step) {
    const std::string multiBuildIndex =
        step.ParentSubBuild ? std::to_string(step.ParentSubBuild->MultibuildIndex()) : std::string();
    return std::make_shared<TreeNode>(step.Id(), fmt::format("Step: {0} {1}", step.Name(), multiBuildIndex),
                                      "Id: " + step.Id() + " | Bags: " + Joined(step.Bags()) + " | " +
                                          fmt::format("Chronological: {0}", step.ChronologicalIndex()),
                                      &step, true);
}

// A missing story item, or one that is neither image nor video, keeps the plain description and
// has no cover, which leaves the node without address and thumbnail. The node's id is new on every
// build, whereas sub-build and step nodes reuse the id of their data.
TreeNodePtr SubBuildTreeViewBuilder::CreateMediaStepNode(MediaStep& mediaStep) {
    std::string description = "Media Step";
    std::string cover;
    const auto title = [](const std::string& name) { return name.empty() ? std::string("No Title") : name; };
    if (const auto* image = mediaStep.StoryItem ? mediaStep.StoryItem->As<ImageMediaData>() : nullptr) {
        description = "Image: " + title(image->TrackingName) + " " + image->LinkType.value_or("");
        cover = image->Cover;
    } else if (const auto* video = mediaStep.StoryItem ? mediaStep.StoryItem->As<VideoMediaData>() : nullptr) {
        description = "Video: " + title(video->TrackingName) + " " + video->LinkType.value_or("");
        cover = video->Cover;
    }
    if (!cover.empty()) description += " (Click to open URL)";
    auto node = std::make_shared<TreeNode>(fmt::format("media-step-{0}", NewId()), "Media: " + mediaStep.Name(),
                                           std::move(description), &mediaStep, false);
    if (!cover.empty()) {
        const std::string thumbnail = AddThumbnailSizeParameters(cover);
        node->UserData = OrderedMap<std::string, std::string>{{"url", cover}, {"thumbnailUrl", thumbnail}};
        node->HasUrl = true;
        node->HasThumbnail = !thumbnail.empty();
    }
    return node;
}

TreeNodePtr SubBuildTreeViewBuilder::CreateCustomStepNode(CustomBiStep& step) {
    return std::make_shared<TreeNode>(fmt::format("custom-step-{0}", NewId()), "Final View: " + step.Name(),
                                      "Completed build view", &step, false);
}

// Adds only what is lacking: "cover.png" becomes "cover.png?width=100&height=100", and
// "cover.png?width=50" becomes "cover.png?width=50&height=100".
std::string SubBuildTreeViewBuilder::AddThumbnailSizeParameters(const std::string& url) {
    if (url.empty()) return url;
    const bool hasWidth = url.find("width=") != std::string::npos;
    const bool hasHeight = url.find("height=") != std::string::npos;
    if (hasWidth && hasHeight) return url;
    std::string missing;
    if (!hasWidth) missing = THUMBNAIL_WIDTH;
    if (!hasHeight) missing += (missing.empty() ? "" : "&") + std::string(THUMBNAIL_HEIGHT);
    return url + (url.find('?') != std::string::npos ? "&" : "?") + missing;
}

// Logs a node before its children, indented by two spaces a level. The limit is inclusive: from
// depth 0 with a maximum of 2, three levels are logged, the deepest indented by four spaces.
void SubBuildTreeViewBuilder::LogNodeHierarchy(const TreeNode* node, int depth, int maxDepth) {
    if (!node || depth > maxDepth) return;
    Log::Info(fmt::format("{0}Node: {1} | {2} | HasTimelineStep: {3}", std::string(2 * depth, ' '), node->Name,
                          node->Description, node->TimelineStep() ? "True" : "False"));
    for (const TreeNodePtr& child : node->Children) LogNodeHierarchy(child.get(), depth + 1, maxDepth);
}

} // namespace QudaPlatform
