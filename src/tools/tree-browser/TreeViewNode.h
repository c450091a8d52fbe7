#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Widgets.h"
#include "tools/tree-browser/LongPressButton.h"
#include "tools/tree-browser/TreeNode.h"

namespace QudaPlatform {

class TreeView;

/// The row of one tree entry (toggle, thumbnail, name, description, primary button) with the views of its children
/// stacked in a container below it. It follows its record, and tells the record when the user expands it.
class TreeViewNode final : public UiComponent {
public:
    static constexpr float NODE_HEIGHT = 80;
    static constexpr float SPACING = 2;
    static constexpr float INDENT_SIZE = 5;
    static constexpr float IMAGE_SIZE = 70;
    static constexpr float IMAGE_X = 34;
    static constexpr std::string_view ROOT_PREFIX = "Root:";

    /// Builds the row under `parent`, collapsed.
    static TreeViewNode* CreateTreeViewNode(Transform* parent, std::string name);

    void Initialize(TreeNodePtr node, TreeView* treeView, int depth);
    void AddChildNode(TreeViewNode* child);
    /// Stacks the visible children and sizes the container to them.
    void UpdateChildrenPositions();
    /// The row, plus the visible children while expanded.
    float CalculateHeight();
    void SetExpanded(bool expanded, bool recursive, bool notifyParent);
    void SetSelected(bool selected);
    void SetVisibility(bool visible);
    /// Takes the record's texts, thumbnail, primary button, expansion and visibility.
    void UpdateUI();
    /// Layout is done where it is asked for; there is nothing to mark.
    void MarkForLayoutUpdate() {}

    const TreeNodePtr& GetTreeNode() const { return _treeNode; }
    RectTransform* ChildrenContainer() const { return _childrenContainer; }
    RawImage* NodeImage() const { return _nodeImage; }
    LongPressButton* ToggleButton() const { return _toggleButton; }
    Button* PrimaryActionButton() const { return _primaryActionButton; }
    Text* NameText() const { return _nameText; }
    Text* PrimaryText() const { return _primaryText; }
    bool IsExpanded() const { return _isExpanded; }
    int Depth() const { return _depth; }
    float TotalHeight() const { return _totalHeight; }
    const std::vector<Handle<TreeViewNode>>& ChildNodes() const { return _childNodes; }

private:
    static constexpr Color SELECTED_COLOR{0.8f, 0.8f, 1, 1};
    static constexpr Color NORMAL_COLOR{1, 1, 1, 1};

    void OnDestroy() override;
    void Bind();

    bool IsRootEntry() const;
    void TurnArrow();
    void ResetImagePlacement();
    void OnToggleClicked();
    void OnToggleLongPressed();
    void OnPrimaryActionClicked();
    void OnUrlClicked();

    Handle<LongPressButton> _toggleButton;
    Handle<RectTransform> _toggleArrow;
    Handle<RawImage> _nodeImage;
    Handle<Text> _nameText;
    Handle<Text> _descriptionText;
    Handle<Button> _primaryActionButton;
    Handle<Text> _primaryText;
    Handle<RectTransform> _childrenContainer;

    TreeNodePtr _treeNode;
    Handle<TreeView> _treeView;
    int _depth = 0;
    bool _isExpanded = false;
    bool _isSelected = false;
    std::vector<Handle<TreeViewNode>> _childNodes;
    float _totalHeight = NODE_HEIGHT;
};

} // namespace QudaPlatform
