#pragma once

#include <string>
#include <vector>

#include "co-building/timeline/VarnelEnrichmentProcessor.h"
#include "tools/tree-browser/TreeNode.h"

namespace QudaPlatform {

/// Turns the sub-builds of a model into tree entries: each sub-build with the sub-builds mounted at its steps and its
/// steps among the story's media.
class SubBuildTreeViewBuilder final {
public:
    static constexpr std::string_view THUMBNAIL_WIDTH = "width=100";
    static constexpr std::string_view THUMBNAIL_HEIGHT = "height=100";

    TreeNodePtr BuildTree(const std::vector<SubBuildInfo*>& rootSubBuilds, TimelineContext* timelineContext);

    TreeNodePtr CreateSubBuildNode(SubBuildInfo& subBuild);
    static TreeNodePtr CreateStepNode(BiStep& step);
    static TreeNodePtr CreateMediaStepNode(MediaStep& mediaStep);
    /// The view of a finished sub-build. The tree leaves these out.
    static TreeNodePtr CreateCustomStepNode(CustomBiStep& step);
    /// Asks a cover for a thumbnail of 100 by 100, unless it names its size already.
    static std::string AddThumbnailSizeParameters(const std::string& url);
    static void LogNodeHierarchy(const TreeNode* node, int depth, int maxDepth);

private:
    Handle<TimelineContext> _timelineContext;
    Ref<CoBuilding::VarnelEnrichmentProcessor> _varnelEnrichmentProcessor;
};

} // namespace QudaPlatform
