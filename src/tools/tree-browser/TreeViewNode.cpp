/*
 * Builds and drives one row of a tree, whose children hang in a container below it.
 * CreateTreeViewNode assembles the scene objects and hooks up the buttons, Initialize then ties
 * the row to its record, and UpdateUI can be run again whenever the record changes. Expansion is
 * held twice, in _isExpanded and in the record's IsExpanded, and SetExpanded brings the two
 * together. User input goes from a button handler to the record, which is told through its Trigger
 * methods. Heights are computed bottom-up through the child views, and positions are set top-down
 * from them.
 */
#include "tools/tree-browser/TreeViewNode.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "tools/tree-browser/TreeElements.h"
#include "tools/tree-browser/TreeView.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

using namespace TreeElements;

constexpr Color ROOT_BACKGROUND{0.9f, 0.95f, 1, 1};
constexpr Color ROOT_NAME_COLOR{0.2f, 0.4f, 0.8f, 1};
constexpr Color ROOT_BORDER_COLOR{0.7f, 0.8f, 0.9f, 1};
constexpr Color TOGGLE_COLOR{0.9f, 0.9f, 0.9f, 0.5f};
constexpr Color PLACEHOLDER_COLOR{0.9f, 0.9f, 0.9f, 0.5f};
constexpr float EXPANDED_ARROW = 90;
constexpr float COLLAPSED_ARROW = 180;

// Text takes no raycasts, so a touch on a label reaches the button or row beneath it.
Text* Label(RectTransform* rect, std::string text, TextFormat format, Color color) {
    auto* label = With<Text>(rect);
    label->SetFormat(format);
    label->SetColor(color);
    label->SetText(std::move(text));
    label->SetRaycastTarget(false);
    return label;
}

} // namespace

TreeViewNode* TreeViewNode::CreateTreeViewNode(Transform* parent, std::string name) {
    RectTransform* node = Element(std::move(name), parent);
    // Anchored to the parent's top edge with the pivot at the top, so a vertical position of -y
    // means y units below that edge. The width follows the parent, less 20.
    node->SetAnchors({0, 1}, {1, 1});
    node->SetPivot({0.5f, 1});
    node->SetSizeDelta({-20, NODE_HEIGHT});
    auto* background = With<Image>(node);
    background->SetRaycastTarget(false);

    RectTransform* content = Element("Content", node);
    content->Stretch(Insets(5));

    RectTransform* toggle = Element("ToggleButton", content);
    Place(*toggle, {0, 0.5f}, {24, 24});
    With<Image>(toggle);
    auto* toggleButton = toggle->GetSceneObject()->AddComponent<LongPressButton>();
    toggleButton->LongPressColor = {0.3f, 0.6f, 1, 1};
    toggleButton->NormalColor = {0.9f, 0.9f, 0.9f, 0.5f};
    toggleButton->HighlightedColor = {0.8f, 0.8f, 0.8f, 0.7f};
    toggleButton->PressedColor = {0.7f, 0.7f, 0.7f, 0.9f};

    RectTransform* arrow = Element("Arrow", toggle);
    arrow->Stretch(Insets(2));
    auto* arrowImage = With<Image>(arrow);
    arrowImage->SetColor(Color::Black);
    arrowImage->SetRaycastTarget(false);
    // Without the sprite the arrow stays a plain black image, and the toggle still works.
    if (Ref<Sprite> chevron = Kit::IconSprite(Types::Icon::ChevronArrowDown))
        arrowImage->SetSprite(chevron);
    else
        Log::Warning("Could not load arrow sprite from MorvikResources. Using fallback.");

    // The columns follow one another with gaps of 10: the image spans 34 to 34 + 70 = 104, the
    // name starts at 114 and ends at 264, and the description starts at 274.
    RectTransform* image = Element("NodeImage", content);
    Place(*image, {0, 0.5f}, {IMAGE_SIZE, IMAGE_SIZE}, {IMAGE_X, 0});
    With<RawImage>(image)->SetRaycastTarget(false);

    RectTransform* nameRect = Element("NameText", content);
    Place(*nameRect, {0, 0.5f}, {150, 70}, {114, 0});
    Label(nameRect, "Node Name", {.FontSize = 14, .Weight = FontWeight::Bold, .Alignment = Align::Left}, Color::Black);

    RectTransform* description = Element("DescriptionText", content);
    Place(*description, {0, 0.5f}, {200, 70}, {274, 0});
    Label(description, "Node Description", {.FontSize = 12, .Alignment = Align::Left, .WordWrap = true},
          {0.5f, 0.5f, 0.5f, 1});

    RectTransform* primary = Element("PrimaryButton", content);
    Place(*primary, {1, 0.5f}, {60, 30}, {-10, 0});
    With<Image>(primary);
    auto* primaryButton = With<Button>(primary);
    primaryButton->Colors.Normal = {0.2f, 0.4f, 0.8f, 1};
    primaryButton->Colors.Highlighted = Color{0.3f, 0.5f, 0.9f, 1};
    primaryButton->Colors.Pressed = {0.1f, 0.3f, 0.7f, 1};
    RectTransform* primaryText = Element("Text", primary);
    primaryText->Stretch();
    Label(primaryText, "Queue", {.FontSize = 12, .Weight = FontWeight::Bold, .Alignment = Align::Center}, Color::White);

    RectTransform* children = Element("ChildrenContainer", node);
    // Anchored to the row's bottom edge with its pivot at the top, so the container grows
    // downwards from the row. Its height is set in UpdateChildrenPositions.
    children->SetAnchors({0, 0}, {1, 0});
    children->SetPivot({0.5f, 1});
    children->SetOffsets({10, 0}, {-10, 0});
    // Matches the initial _isExpanded of false. SetExpanded returns early when the state is
    // unchanged, so the two must agree from the start.
    children->GetSceneObject()->SetActive(false);

    // Added last, so that it wakes with its parts in place.
    auto* view = node->GetSceneObject()->AddComponent<TreeViewNode>();
    view->_toggleButton = toggleButton;
    view->_toggleArrow = arrow;
    view->_nodeImage = image->GetSceneObject()->GetComponent<RawImage>();
    view->_nameText = nameRect->GetSceneObject()->GetComponent<Text>();
    view->_descriptionText = description->GetSceneObject()->GetComponent<Text>();
    view->_primaryActionButton = primaryButton;
    view->_primaryText = primaryText->GetSceneObject()->GetComponent<Text>();
    view->_childrenContainer = children;
    // Both calls work through the handles assigned above, so they have to come after them.
    view->Bind();
    view->TurnArrow();
    return view;
}

// Needs both button handles. The primary handler set here is a starting value: UpdateUI replaces
// it according to whether the record has a URL.
void TreeViewNode::Bind() {
    _toggleButton->OnClick.Clear();
    _toggleButton->OnClick += Engine::Bind(this, &TreeViewNode::OnToggleClicked);
    _toggleButton->OnLongPress += Engine::Bind(this, &TreeViewNode::OnToggleLongPressed);
    _primaryActionButton->OnClick.Clear();
    _primaryActionButton->OnClick += Engine::Bind(this, &TreeViewNode::OnPrimaryActionClicked);
}

// The parts may be destroyed before this component, hence the check on each handle.
void TreeViewNode::OnDestroy() {
    if (_toggleButton) {
        _toggleButton->OnClick -= Engine::Bind(this, &TreeViewNode::OnToggleClicked);
        _toggleButton->OnLongPress -= Engine::Bind(this, &TreeViewNode::OnToggleLongPressed);
    }
    // UpdateUI may have bound either the URL or the primary handler, so whatever belongs to this
    // view is removed.
    if (_primaryActionButton) _primaryActionButton->OnClick.RemoveAllOf(this);
    // The thumbnail may belong to the image loader's cache as well: the view only lets go of it.
    if (_nodeImage) _nodeImage->SetTexture(nullptr);
}

// The record must not be null, as it is read without a check. The view must come from
// CreateTreeViewNode, which supplies the parts used here.
void TreeViewNode::Initialize(TreeNodePtr node, TreeView* treeView, int depth) {
    _treeNode = std::move(node);
    _treeView = treeView;
    _depth = depth;
    // Copied before UpdateUI runs, so that UpdateUI sees no difference in expansion and does not
    // go through SetExpanded. The container is then shown by SetVisibility.
    _isExpanded = _treeNode->IsExpanded;
    TurnArrow();
    UpdateUI();
    _nodeImage->SetColor(Color::White);
    ResetImagePlacement();

    RectTransform* rect = GetRectTransform();
    // Moves the left edge by 5 units per level, for example 15 at depth 3. The vertical offset is
    // read back and kept.
    rect->SetOffsetMin({INDENT_SIZE * static_cast<float>(depth), rect->OffsetMin().y});

    if (IsRootEntry()) {
        GetSceneObject()->GetComponent<Image>()->SetColor(ROOT_BACKGROUND);
        _nameText->SetFontSize(16);
        _nameText->SetColor(ROOT_NAME_COLOR);
        RectTransform* border = TreeElements::Element("Border", rect);
        border->SetAnchors({0, 0}, {1, 0});
        border->SetPivot({0.5f, 0});
        border->SetSizeDelta({0, 2});
        auto* line = With<Image>(border);
        line->SetColor(ROOT_BORDER_COLOR);
        line->SetRaycastTarget(false);
    }

    const bool hasToggle = _treeNode->HasVisibleChildren();
    _toggleButton->GetSceneObject()->SetActive(hasToggle);
    if (hasToggle) _toggleButton->GetSceneObject()->GetComponent<Image>()->SetColor(TOGGLE_COLOR);
    SetVisibility(_treeNode->IsVisible);
}

// Both conditions count: "Root: Items" at depth 0 is a root entry, while the same name at depth 1
// is an ordinary row.
bool TreeViewNode::IsRootEntry() const { return _depth == 0 && _treeNode && _treeNode->Name.starts_with(ROOT_PREFIX); }

// Undoes the fitting that UpdateUI does for thumbnails, so that a placeholder fills the full
// square.
void TreeViewNode::ResetImagePlacement() {
    _nodeImage->SetUvRect(Rect::Unit);
    RectTransform* rect = _nodeImage->GetRectTransform();
    rect->SetSizeDelta({IMAGE_SIZE, IMAGE_SIZE});
    rect->SetAnchoredPosition({IMAGE_X, 0});
}

// Does nothing until Initialize has supplied a record. It may be called repeatedly, since each run
// sets the row from the record's current state.
void TreeViewNode::UpdateUI() {
    if (!_treeNode) return;
    const TreeNode& node = *_treeNode;
    _nameText->SetText(node.Name);
    _nameText->SetFontSize(IsRootEntry() ? 16 : 14);
    _nameText->SetColor(IsRootEntry() ? ROOT_NAME_COLOR : Color::Black);
    _descriptionText->SetText(node.Description);

    SceneObject* image = _nodeImage->GetSceneObject();
    // There are three cases. An available image is shown. With no image, the slot is hidden if no
    // thumbnail exists or one was already requested. A thumbnail not yet requested gets a grey
    // placeholder.
    if (node.Image) {
        image->SetActive(true);
        _nodeImage->SetTexture(node.Image);
        _nodeImage->SetColor(Color::White);
        _nodeImage->SetUvRect(Rect::Unit);
        if (node.HasThumbnail) {
            // Fits the longer side to 70 and keeps the proportions. A 200 by 100 texture has
            // aspect 2 and becomes 70 by 35 at x = 34. A 100 by 200 one has aspect 0.5 and becomes
            // 35 by 70, moved to x = (70 - 35) / 2 + 34 = 51.5 to stay centred in its slot.
            const float aspect = static_cast<float>(node.Image->Width()) / static_cast<float>(node.Image->Height());
            const Vector2 size =
                aspect >= 1 ? Vector2(IMAGE_SIZE, IMAGE_SIZE / aspect) : Vector2(IMAGE_SIZE * aspect, IMAGE_SIZE);
            RectTransform* rect = _nodeImage->GetRectTransform();
            rect->SetSizeDelta(size);
            rect->SetAnchoredPosition({(IMAGE_SIZE - size.x) / 2 + IMAGE_X, 0});
            Log::Info(fmt::format("Image aspect ratio: texture={0:.2f}, size=({1}, {2})", aspect, size.x, size.y));
        }
    } else if (!node.HasThumbnail || node.ImageRequested) {
        image->SetActive(false);
    } else {
        image->SetActive(true);
        _nodeImage->SetTexture(nullptr);
        _nodeImage->SetColor(PLACEHOLDER_COLOR);
        ResetImagePlacement();
    }

    // Cleared first, since each update adds a handler: otherwise one click would fire several
    // times, or fire the action of an earlier state.
    _primaryActionButton->OnClick.Clear();
    // A URL takes precedence: the button is then shown whatever ShowPrimaryAction says.
    if (node.HasUrl) {
        _primaryActionButton->GetSceneObject()->SetActive(true);
        _primaryText->SetText("Open URL");
        _primaryActionButton->OnClick += Engine::Bind(this, &TreeViewNode::OnUrlClicked);
    } else {
        _primaryActionButton->GetSceneObject()->SetActive(node.ShowPrimaryAction);
        if (_primaryText->GetText() != "Queue") _primaryText->SetText("Queue");
        _primaryActionButton->OnClick += Engine::Bind(this, &TreeViewNode::OnPrimaryActionClicked);
    }

    const bool hasToggle = node.HasVisibleChildren();
    _toggleButton->GetSceneObject()->SetActive(hasToggle);
    if (hasToggle) TurnArrow();
    // The change came from the record, so it is neither passed down to the children nor reported
    // back.
    if (_isExpanded != node.IsExpanded) SetExpanded(node.IsExpanded, false, false);
    SetVisibility(node.IsVisible);
}

// Destroyed and hidden children take no space. With two visible collapsed children an expanded row
// measures 80 + (80 + 2 + 80) = 242, and a collapsed one 80. The result is also kept for
// TotalHeight, which returns the last value computed.
float TreeViewNode::CalculateHeight() {
    float children = 0;
    if (_isExpanded && !_childNodes.empty()) {
        for (const Handle<TreeViewNode>& child : _childNodes)
            if (child && child->_treeNode->IsVisible) children += child->CalculateHeight() + SPACING;
        if (children > 0) children -= SPACING;
    }
    _totalHeight = NODE_HEIGHT + children;
    return _totalHeight;
}

// Three collapsed children land at 0, -82 and -164, and the container becomes 3 * 80 + 2 * 2 = 244
// high. Expanded children with views of their own are laid out in the same pass.
void TreeViewNode::UpdateChildrenPositions() {
    if (_childNodes.empty()) return;
    float y = 0;
    for (const Handle<TreeViewNode>& child : _childNodes) {
        if (!child || !child->_treeNode->IsVisible) continue;
        const float height = child->CalculateHeight();
        child->GetRectTransform()->SetAnchoredPosition({0, -y});
        y += height + SPACING;
        if (child->_isExpanded && !child->_childNodes.empty()) child->UpdateChildrenPositions();
    }
    // Takes off the gap added after the last child. With no visible child, y is still 0 and must
    // not go negative.
    y = y > 0 ? y - SPACING : 0;
    _childrenContainer->SetHeight(y);
    CalculateHeight();
}

// Registers the child for layout without reparenting it. The child must already be initialized,
// because the layout reads its record at once.
void TreeViewNode::AddChildNode(TreeViewNode* child) {
    _childNodes.emplace_back(child);
    UpdateChildrenPositions();
}

// Affects this row alone. SetExpanded compares with _isExpanded, not with the record, so flipping
// the record first does not stop it.
void TreeViewNode::OnToggleClicked() {
    _treeNode->IsExpanded = !_treeNode->IsExpanded;
    SetExpanded(_treeNode->IsExpanded, false, true);
}

void TreeViewNode::OnToggleLongPressed() {
    // Kept for the log message, as the record is flipped before that is written.
    const bool wasExpanded = _treeNode->IsExpanded;
    _treeNode->IsExpanded = !wasExpanded;
    SetExpanded(_treeNode->IsExpanded, true, true);
    Log::Info(std::string("TreeViewNode: Long press detected - ") + (wasExpanded ? "Collapsing" : "Expanding") +
              " recursively for node: " + _treeNode->Name);
}

// Returns without recursing or notifying if the view is already in the requested state. It does
// not restack rows: it updates this row's height, and the record's trigger carries the news on.
void TreeViewNode::SetExpanded(bool expanded, bool recursive, bool notifyParent) {
    if (expanded == _isExpanded) return;
    _isExpanded = expanded;
    if (_treeNode) _treeNode->IsExpanded = expanded;
    TurnArrow();
    if (_childrenContainer) {
        // An expanded node whose children are all hidden keeps its container off.
        _childrenContainer->GetSceneObject()->SetActive(_isExpanded && _treeNode && _treeNode->HasVisibleChildren());
        // Children are told not to notify, so one long press triggers only the record of the row
        // that was pressed.
        if (recursive)
            for (const Handle<TreeViewNode>& child : _childNodes)
                if (child && child->_treeNode->IsVisible) child->SetExpanded(expanded, true, false);
        CalculateHeight();
    }
    if (notifyParent && _treeNode) _treeNode->TriggerToggleExpanded();
}

void TreeViewNode::SetSelected(bool selected) {
    _isSelected = selected;
    GetSceneObject()->GetComponent<Image>()->SetColor(selected ? SELECTED_COLOR : NORMAL_COLOR);
}

// Also writes the flag to the record, which the parent's height and position passes read to skip
// hidden rows. Showing the row brings the container back only if the node is expanded.
void TreeViewNode::SetVisibility(bool visible) {
    if (!_treeNode) return;
    _treeNode->IsVisible = visible;
    GetSceneObject()->SetActive(visible);
    if (!visible)
        _childrenContainer->GetSceneObject()->SetActive(false);
    else if (_isExpanded)
        _childrenContainer->GetSceneObject()->SetActive(true);
}

// Derives the angle from _isExpanded alone, so it must run after that field changes.
void TreeViewNode::TurnArrow() {
    if (!_toggleArrow) return;
    _toggleArrow->SetLocalEulerAngles({0, 0, _isExpanded ? EXPANDED_ARROW : COLLAPSED_ARROW});
    _toggleArrow->GetSceneObject()->GetComponent<Image>()->SetColor(Color::Black);
}

void TreeViewNode::OnPrimaryActionClicked() {
    // The button is bound when the row is built, so a click can arrive before Initialize has set
    // the record.
    if (!_treeNode) return;
    Log::Info("TreeViewNode: Primary action clicked for node: " + _treeNode->Name);
    _treeNode->TriggerPrimaryAction();
}

void TreeViewNode::OnUrlClicked() {
    if (_treeNode) _treeNode->TriggerUrlClicked();
}

} // namespace QudaPlatform
