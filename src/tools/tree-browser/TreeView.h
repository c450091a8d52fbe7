#pragma once

#include "co-building/images/VarnelImageLoader.h"
#include "engine/async/Routine.h"
#include "engine/ui/widgets/Widgets.h"
#include "tools/tree-browser/TreeViewNode.h"

namespace QudaPlatform {

class ConfigurableButton;

/// A searchable, collapsible tree of entries in a panel that it builds itself: a header with a title, a search field
/// and two buttons above a scroll view. It keeps the scroll position steady while entries open, close or are filtered,
/// and asks for thumbnails only for the entries near what can be seen.
class TreeView final : public UiComponent {
public:
    static constexpr Vector2Int IMAGE_SIZE{100, 100};
    static constexpr float NODE_SPACING = 2;
    static constexpr float TOP_MARGIN = 10;
    static constexpr float HEADER_HEIGHT = 70;
    static constexpr float SMOOTH_SCROLL_SECONDS = 0.3f;
    static constexpr int EXPANSION_REFRESH_FRAMES = 5;
    static constexpr int FRAMES_BETWEEN_THUMBNAILS = 3;
    /// In heights of the scroll view, above and below what can be seen.
    static constexpr float THUMBNAIL_REACH = 1.5f;

    /// Builds the panel under `parent` and gives its widget.
    static TreeView* CreateTreeView(Transform* parent, std::string name, std::string title);

    Event<TreeNode&> NodeSelected;
    Event<TreeNode&> NodeExpanded;
    Event<TreeNode&> NodeCollapsed;
    Event<TreeNode&> PrimaryActionClicked;
    Event<> CloseClicked;

    /// Replaces the whole tree by the one under `root`.
    void SetRootNodes(TreeNodePtr root);
    void SetImageLoader(CoBuilding::IVarnelImageLoader* loader) { _imageLoader = loader; }
    CoBuilding::IVarnelImageLoader* ImageLoader() const { return _imageLoader; }

    /// These do nothing for an id without an entry.
    void ExpandNode(const std::string& id, bool recursive);
    void CollapseNode(const std::string& id, bool recursive);
    /// An id without an entry only clears the highlight.
    void SelectNode(const std::string& id);
    TreeNode* GetNode(const std::string& id) const;
    TreeViewNode* GetNodeView(const std::string& id) const;
    void ClearSearch();
    void EnsureNodeIsVisible(TreeViewNode* view);
    void LoadImagesForVisibleNodes();

    const std::vector<TreeNodePtr>& RootNodes() const { return _rootNodes; }
    const std::string& SearchText() const { return _searchText; }
    float TotalContentHeight() const { return _totalContentHeight; }
    ScrollView* GetScrollView() const { return _scrollRect; }
    RectTransform* Content() const { return _contentContainer; }
    InputField* SearchInputField() const { return _searchInputField; }
    Button* ClearButton() const { return _clearButton; }
    ConfigurableButton* CloseButton() const { return _closeButton; }

private:
    void Bind();
    void OnDestroy() override;

    void ClearNodes();
    TreeViewNode* CreateNodeUI(const TreeNodePtr& node, Transform* parent, int depth);
    void UpdateContentSize();
    void LayOutSubtree(TreeViewNode& view);
    void ForceLayout();

    void OnNodeToggleExpanded(TreeNode& node);
    void OnNodePrimaryActionClicked(TreeNode& node);
    void ToggleNodeExpandedState(TreeViewNode* view, bool expanded, bool recursive, bool notify);
    void AdjustScrollPositionToMaintainNodePosition(TreeViewNode& view, float distanceBefore);
    float CalculateNodeDistanceFromViewportTop(const TreeViewNode& view) const;
    bool IsNodeVisibleInScrollViewWithPadding(const TreeViewNode& view, float padding) const;

    void OnSearchTextChanged(const std::string& text);
    void ApplySearchFilter();
    bool NodeMatchesSearch(const TreeNode& node) const;
    bool ApplySearchFilterToNode(TreeNode& node);
    void SetAllNodesVisibility(bool visible);
    void SetChildrenVisibleRecursive(TreeNode& node);
    void ExpandVisibleNodes(TreeNode& node);
    void RestoreExpandedStates(TreeNode& node);

    bool IsParentExpanded(const TreeNode& node, int depth) const;
    TreeNode* FindParentNode(const TreeNode& child) const;
    void LoadNodeImage(const TreeNodePtr& node);
    void OnThumbnail(const TreeNodePtr& node, int generation, Ref<Texture> texture);

    Routine RefreshAfterExpansion();
    Routine LoadVisibleImages();
    Routine LoadImageFromUrl(TreeNodePtr node, std::string url, int generation);
    Routine SmoothScrollToAsync(float target);
    Routine FollowUpClearedSearch(std::vector<std::string> ids, float position);

    Handle<ScrollView> _scrollRect;
    Handle<RectTransform> _contentContainer;
    Handle<TreeViewNode> _nodeTemplate;
    Handle<ConfigurableButton> _closeButton;
    Handle<InputField> _searchInputField;
    Handle<Button> _clearButton;

    std::vector<TreeNodePtr> _rootNodes;
    std::vector<Handle<TreeViewNode>> _rootNodeInstances;
    OrderedMap<std::string, Handle<TreeViewNode>> _nodeInstances;
    Handle<TreeViewNode> _selectedNode;
    Handle<CoBuilding::IVarnelImageLoader> _imageLoader;
    float _totalContentHeight = 0;
    std::string _searchText;
    /// Grows with every clear, so that thumbnails that arrive for a tree that is gone are dropped.
    int _generation = 0;
};

} // namespace QudaPlatform
