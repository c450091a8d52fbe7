/*
 * Builds the tree panel, makes one widget per entry and keeps sizes, scrolling, search and
 * thumbnails in step with the entries. SetRootNodes creates the widgets recursively and files them
 * by entry id, and later operations find them through that map. Opening, closing and filtering
 * change the entries and their widgets first, then recompute the content height, then deal with
 * the scroll position. Thumbnails are requested at creation, after an expansion and on scrolling,
 * at most once per entry until its image is dropped. Work that spans frames runs in routines,
 * which look widgets up again or compare the generation, because the tree may have been replaced
 * meanwhile.
 */
#include "tools/tree-browser/TreeView.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/async/Time.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Masks.h"
#include "engine/ui/widgets/Slider.h"
#include "timeline/data/TimelineStep.h"
#include "tools/tree-browser/TreeElements.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform {
namespace {

using namespace TreeElements;

constexpr Color BLUE{0.2f, 0.4f, 0.8f, 1};
constexpr Color GREY_TEXT{0.5f, 0.5f, 0.5f, 0.8f};

void Tint(Button& button) {
    button.Colors.Normal = BLUE;
    button.Colors.Highlighted = Color{0.3f, 0.5f, 0.9f, 1};
    button.Colors.Pressed = {0.1f, 0.3f, 0.7f, 1};
}

Image* Filled(RectTransform* rect, Color color) {
    auto* image = With<Image>(rect);
    image->SetColor(color);
    return image;
}

Text* Label(RectTransform* rect, std::string text, TextFormat format, Color color) {
    auto* label = With<Text>(rect);
    label->SetFormat(format);
    label->SetColor(color);
    label->SetText(std::move(text));
    // Labels let the pointer through, so that a click on a caption reaches the button or field
    // behind it.
    label->SetRaycastTarget(false);
    return label;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::ranges::transform(lowered, lowered.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string Trimmed(std::string_view text) {
    // Takes unsigned char for the same reason as Lowered. Only the view shrinks in the loops
    // below; the text is copied once at the end, and a text of blanks alone gives an empty string.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

} // namespace

// Builds the objects from the outside in and adds the TreeView component last, when all the parts
// it needs exist. The result belongs to the scene under the parent; the caller gets a plain
// pointer.
TreeView* TreeView::CreateTreeView(Transform* parent, std::string name, std::string title) {
    RectTransform* panel = Element(std::move(name), parent);
    panel->Stretch();
    Filled(panel, {0.95f, 0.95f, 0.95f, 1});

    RectTransform* header = Element("Header", panel);
    // Anchored to the top edge over the full width, with the pivot on that edge, so the header
    // keeps its fixed height however large the panel is.
    header->SetAnchors({0, 1}, {1, 1});
    header->SetPivot({0.5f, 1});
    header->SetSizeDelta({0, HEADER_HEIGHT});
    Filled(header, {0.9f, 0.9f, 0.9f, 1});

    RectTransform* titleRect = Element("Title", header);
    titleRect->SetAnchors({0, 0.5f}, {1, 1});
    titleRect->SetInsets({10, 50, 0, 0});
    Label(titleRect, std::move(title), {.FontSize = 20, .Weight = FontWeight::Bold, .Alignment = Align::Left},
          Color::Black);

    RectTransform* searchBar = Element("SearchBar", header);
    searchBar->SetAnchors({0, 0}, {0.7f, 0.5f});
    searchBar->SetInsets({10, 10, 5, 5});
    Filled(searchBar, Color::White);

    RectTransform* searchInput = Element("SearchInput", searchBar);
    searchInput->Stretch();
    Filled(searchInput, Color::White);
    RectTransform* textArea = Element("TextArea", searchInput);
    // The left inset of 30 keeps the text clear of the search icon, which is 20 wide.
    textArea->Stretch({30, 10, 0, 0});
    RectTransform* searchIcon = Element("SearchIcon", searchInput);
    Place(*searchIcon, {0, 0.5f}, {20, 20}, {5, 0});
    Image* icon = Filled(searchIcon, GREY_TEXT);
    icon->SetRaycastTarget(false);
    if (Ref<Sprite> pen = Kit::IconSprite(Types::Icon::Pen)) icon->SetSprite(pen);
    RectTransform* placeholder = Element("Placeholder", textArea);
    placeholder->Stretch();
    Text* placeholderText =
        Label(placeholder, "Search by name or ID...", {.FontSize = 14, .Alignment = Align::Left}, GREY_TEXT);
    RectTransform* typed = Element("Text", textArea);
    typed->Stretch();
    // Without word wrap the typed text stays on one line.
    Text* typedText = Label(typed, "", {.FontSize = 14, .Alignment = Align::Left, .WordWrap = false}, Color::Black);
    auto* input = With<InputField>(searchInput);
    input->TextComponent = typedText;
    input->Placeholder = placeholderText;
    input->CaretWidth = 2;
    input->CaretColor = Color::Black;
    input->SelectionColor = {0.2f, 0.6f, 1, 0.4f};

    RectTransform* clear = Element("ClearButton", header);
    clear->SetAnchors({0.7f, 0}, {0.85f, 0.5f});
    clear->SetPivot({0.5f, 0.5f});
    clear->SetInsets(Insets(5));
    Filled(clear, BLUE);
    auto* clearButton = With<Button>(clear);
    Tint(*clearButton);
    RectTransform* clearText = Element("Text", clear);
    clearText->Stretch();
    Label(clearText, "Clear", {.FontSize = 14, .Weight = FontWeight::Bold, .Alignment = Align::Center}, Color::White);

    ButtonOptions closeOptions{.appearance = Types::Appearance::Filled,
                               .size = Types::Size::Small,
                               .style = Types::ColorStyle::TransparentOnDark,
                               .icon = Types::Icon::Close,
                               .colorizeIcon = true,
                               .iconOnLeft = true,
                               .hasPadding = false,
                               .fitMinWidth = true,
                               .autoSizeWithBreakpoints = true,
                               .refreshOnResize = true,
                               .showProgress = false};
    SceneObject* close = ConfigurableButton::GenerateButton(closeOptions, "CloseButton", header, {});
    Place(*static_cast<RectTransform*>(close->GetTransform()), {1, 0.5f}, {40, 40}, {-10, 10});

    RectTransform* scroll = Element("ScrollView", panel);
    // Leaves the header's height free at the top, so both must use the same constant.
    scroll->Stretch({0, 0, HEADER_HEIGHT, 0});
    Filled(scroll, Color::White);
    // The mask takes its shape from the white image added just before, but does not draw it. It
    // cuts off entries that are scrolled out of the view.
    With<Mask>(scroll)->SetShowMaskGraphic(false);

    RectTransform* content = Element("Content", scroll);
    // The content hangs from the top edge with its pivot there, so a change of height moves its
    // lower end and leaves the first entry in place. The height of 1000 below only stands until
    // UpdateContentSize sets the real one.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({-20, 1000});

    RectTransform* track = Element("Scrollbar", scroll);
    track->SetAnchors({1, 0}, {1, 1});
    track->SetPivot({1, 0.5f});
    track->SetSizeDelta({15, 0});
    Filled(track, {0.8f, 0.8f, 0.8f, 0.5f});
    RectTransform* handle = Element("Handle", track);
    handle->Stretch();
    Image* handleImage = Filled(handle, {0.5f, 0.5f, 0.5f, 0.8f});
    auto* scrollbar = With<Scrollbar>(track);
    scrollbar->HandleRect = handle;
    scrollbar->TargetGraphic = handleImage;
    // From bottom to top, a value of 1 is the upper end, so the bar starts at the top of the
    // content.
    scrollbar->Direction = TrackDirection::BottomToTop;
    scrollbar->SetValueWithoutNotify(1);

    auto* scrollView = With<ScrollView>(scroll);
    scrollView->Content = content;
    scrollView->Viewport = scroll;
    scrollView->Horizontal = false;
    scrollView->Vertical = true;
    scrollView->Movement = ScrollMovement::Elastic;
    scrollView->Elasticity = 0.1f;
    scrollView->Inertia = true;
    scrollView->DecelerationRate = 0.1f;
    scrollView->ScrollSensitivity = 30;
    scrollView->SetVerticalScrollbar(scrollbar);

    TreeViewNode* nodeTemplate = TreeViewNode::CreateTreeViewNode(content, "NodeTemplate");
    nodeTemplate->PrimaryText()->SetText("Open");
    nodeTemplate->GetSceneObject()->SetActive(false);

    auto* view = panel->GetSceneObject()->AddComponent<TreeView>();
    view->_scrollRect = scrollView;
    view->_contentContainer = content;
    view->_nodeTemplate = nodeTemplate;
    view->_closeButton = close->GetComponent<ConfigurableButton>();
    view->_searchInputField = input;
    view->_clearButton = clearButton;
    // Bind dereferences the template, both buttons, the scroll view and the input field, so it has
    // to come after the assignments above.
    view->Bind();
    return view;
}

void TreeView::Bind() {
    _nodeTemplate->GetSceneObject()->SetActive(false);
    // The call is qualified because the member function Bind hides the engine's function of that
    // name. The subscriptions carry this view as their owner, and OnDestroy removes them by it.
    _closeButton->OnClick += Engine::Bind(this, [this] { CloseClicked(); });
    _clearButton->OnClick += Engine::Bind(this, &TreeView::ClearSearch);
    // The new scroll position is ignored: LoadVisibleImages measures the entries itself, two
    // frames later.
    _scrollRect->OnValueChanged += Engine::Bind(this, [this](Vector2) { LoadImagesForVisibleNodes(); });
    _searchInputField->OnValueChanged += Engine::Bind(this, &TreeView::OnSearchTextChanged);
}

void TreeView::OnDestroy() {
    // The handles are checked because OnDestroy has to cope with widgets that are already gone.
    if (_scrollRect) _scrollRect->OnValueChanged.RemoveAllOf(this);
    if (_searchInputField) _searchInputField->OnValueChanged.RemoveAllOf(this);
    if (_clearButton) _clearButton->OnClick.RemoveAllOf(this);
    if (_closeButton) _closeButton->OnClick.RemoveAllOf(this);
    // Entries are shared with whoever made them and can outlive this view, so its subscriptions on
    // them have to be removed as well.
    ClearNodes();
}

// The tree ------------------------------------------------------------------------------------------------------

void TreeView::SetRootNodes(TreeNodePtr root) {
    // Clearing comes first, so that no old widget is left under an id that the new tree uses
    // again. The root is taken by value and survives the clearing even if it is the present root.
    // It must not be null.
    ClearNodes();
    // Has to be set before CreateNodeUI, which asks IsParentExpanded about deeper entries; that
    // search starts from the root list.
    _rootNodes = {root};
    TreeViewNode* view = CreateNodeUI(root, _contentContainer, 0);
    _rootNodeInstances.emplace_back(view);
    view->GetRectTransform()->SetAnchoredPosition({0, -TOP_MARGIN});
    _totalContentHeight = view->TotalHeight() + NODE_SPACING + TOP_MARGIN;
    UpdateContentSize();
}

TreeViewNode* TreeView::CreateNodeUI(const TreeNodePtr& node, Transform* parent, int depth) {
    TreeViewNode* view = TreeViewNode::CreateTreeViewNode(parent, "TreeViewNode");
    view->GetSceneObject()->SetActive(true);
    view->Initialize(node, this, depth);
    node->ToggleExpanded += Engine::Bind(this, &TreeView::OnNodeToggleExpanded);
    node->PrimaryActionClicked += Engine::Bind(this, &TreeView::OnNodePrimaryActionClicked);
    // Ids should be unique within the tree: with a duplicate, the later widget takes the earlier
    // one's place and lookups no longer find the first.
    _nodeInstances.insert_or_assign(node->Id, view);
    // Entries inside a closed branch get no thumbnail yet. LoadVisibleImages asks for them once
    // the branch is open and they are near the view.
    if (depth == 0 || IsParentExpanded(*node, depth)) LoadNodeImage(node);

    float offset = 0;
    for (const TreeNodePtr& child : node->Children) {
        TreeViewNode* childView = CreateNodeUI(child, view->ChildrenContainer(), depth + 1);
        view->AddChildNode(childView);
        // Children are stacked downwards, which is negative y. With heights of 40 and 60 and a
        // spacing of 2, the first three stand at 0, -42 and -104.
        childView->GetRectTransform()->SetAnchoredPosition({0, -offset});
        offset += childView->TotalHeight() + NODE_SPACING;
    }
    view->UpdateChildrenPositions();
    return view;
}

void TreeView::ClearNodes() {
    // Thumbnails still under way hold the old number, so OnThumbnail drops them when they arrive.
    ++_generation;
    // Dropping the loader's images is done through the concrete class. With no loader, or another
    // implementation, the cast gives null and the step is skipped.
    if (auto* loader = dynamic_cast<CoBuilding::VarnelImageLoader*>(_imageLoader.Get()))
        loader->CleanupAllImagesFromMemory();
    // A std::function held by reference, because a lambda cannot call itself by its own name. It
    // goes through the whole tree, as CreateNodeUI subscribed to each entry.
    const std::function<void(TreeNode&)> unsubscribe = [&](TreeNode& node) {
        node.ToggleExpanded.RemoveAllOf(this);
        node.PrimaryActionClicked.RemoveAllOf(this);
        for (const TreeNodePtr& child : node.Children) unsubscribe(*child);
    };
    for (const TreeNodePtr& root : _rootNodes) {
        unsubscribe(*root);
        // Also clears the request flags, so the same entries get their thumbnails again if they
        // are shown anew.
        root->CleanupImage();
    }
    for (const auto& [id, view] : _nodeInstances)
        if (view) view->GetSceneObject()->Destroy();
    _nodeInstances.clear();
    _rootNodes.clear();
    _rootNodeInstances.clear();
    _selectedNode = nullptr;
    _totalContentHeight = 0;
    // With no roots left this gives the bare margins, 10 + 20 = 30.
    UpdateContentSize();
}

void TreeView::UpdateContentSize() {
    // ClearNodes also runs while the view is being destroyed, when the container may already be
    // gone.
    if (!_contentContainer) return;
    // Hidden roots take no room. One visible root of height 200 gives 10 + 200 + 2 + 20 = 232,
    // where the last 20 is free space below the tree.
    float height = TOP_MARGIN;
    for (const Handle<TreeViewNode>& root : _rootNodeInstances)
        if (root && root->GetTreeNode()->IsVisible) height += root->CalculateHeight() + NODE_SPACING;
    _totalContentHeight = height + 20;
    _contentContainer->SetHeight(_totalContentHeight);

    // Second pass: places the visible roots one below the other, starting under the top margin.
    float y = TOP_MARGIN;
    for (const Handle<TreeViewNode>& root : _rootNodeInstances) {
        if (!root || !root->GetTreeNode()->IsVisible) continue;
        root->GetRectTransform()->SetAnchoredPosition({0, -y});
        y += root->TotalHeight() + NODE_SPACING;
    }
    for (const Handle<TreeViewNode>& root : _rootNodeInstances)
        if (root) LayOutSubtree(*root);
}

void TreeView::LayOutSubtree(TreeViewNode& view) {
    // Places the direct children of this entry, then goes down to each of them, so a change deep
    // in the tree is carried through all levels.
    view.UpdateChildrenPositions();
    for (const Handle<TreeViewNode>& child : view.ChildNodes())
        if (child) LayOutSubtree(*child);
}

// Applies pending layout at once, so that bounds measured afterwards in the same frame show the
// new state.
void TreeView::ForceLayout() { Canvas::ForceUpdateCanvases(); }

TreeNode* TreeView::GetNode(const std::string& id) const {
    TreeViewNode* view = GetNodeView(id);
    // The pointer is not an owning one. Whoever keeps it beyond the life of the tree needs a
    // shared pointer of their own.
    return view ? view->GetTreeNode().get() : nullptr;
}

TreeViewNode* TreeView::GetNodeView(const std::string& id) const {
    const auto found = _nodeInstances.find(id);
    return found == _nodeInstances.end() ? nullptr : found->second.Get();
}

// Expansion ------------------------------------------------------------------------------------------------------

void TreeView::OnNodeToggleExpanded(TreeNode& node) {
    TreeViewNode* view = GetNodeView(node.Id);
    if (!view) return;
    Log::Info(fmt::format("TreeView: Toggle expanded for node: {0}, IsExpanded: {1}", node.Name,
                          node.IsExpanded ? "True" : "False"));
    // The entry's flag is taken as the state to show and is not inverted here. The call is told
    // not to notify, because the event is raised just below and listeners would otherwise hear it
    // twice.
    ToggleNodeExpandedState(view, node.IsExpanded, false, false);
    if (node.IsExpanded)
        NodeExpanded(*view->GetTreeNode());
    else
        NodeCollapsed(*view->GetTreeNode());
}

void TreeView::ExpandNode(const std::string& id, bool recursive) {
    if (TreeViewNode* view = GetNodeView(id)) ToggleNodeExpandedState(view, true, recursive, true);
}

void TreeView::CollapseNode(const std::string& id, bool recursive) {
    if (TreeViewNode* view = GetNodeView(id)) ToggleNodeExpandedState(view, false, recursive, true);
}

void TreeView::ToggleNodeExpandedState(TreeViewNode* view, bool expanded, bool recursive, bool notify) {
    if (!view) return;
    // Has to be measured before SetExpanded changes the layout, since it is compared with the
    // distance afterwards.
    const float distanceBefore = CalculateNodeDistanceFromViewportTop(*view);
    view->SetExpanded(expanded, recursive, false);
    // Size first, then layout: the distance measured in the scroll adjustment below depends on
    // both.
    UpdateContentSize();
    ForceLayout();
    // A copy of the shared pointer keeps the entry alive until its event has been raised.
    const TreeNodePtr node = view->GetTreeNode();
    if (expanded) {
        StartRoutine(RefreshAfterExpansion());
        AdjustScrollPositionToMaintainNodePosition(*view, distanceBefore);
        if (notify) NodeExpanded(*node);
    } else {
        // Closed children drop their thumbnails and those of everything below them, and get them
        // anew when they are next in reach. Children that are themselves open keep theirs.
        for (const TreeNodePtr& child : node->Children)
            if (!child->IsExpanded) child->CleanupImage();
        AdjustScrollPositionToMaintainNodePosition(*view, distanceBefore);
        if (notify) NodeCollapsed(*node);
    }
}

Routine TreeView::RefreshAfterExpansion() {
    // Waits some frames after the expansion, then measures again. The first layout brings the
    // heights up to date for UpdateContentSize, the second applies the positions it sets, and only
    // then can the thumbnail search judge what is near.
    co_await DelayFrames(EXPANSION_REFRESH_FRAMES);
    ForceLayout();
    UpdateContentSize();
    ForceLayout();
    LoadImagesForVisibleNodes();
}

void TreeView::OnNodePrimaryActionClicked(TreeNode& node) {
    Log::Info("Primary action clicked for node: " + node.Name);
    // Passes the entry's event on, so that users subscribe once to the view and not to each entry.
    PrimaryActionClicked(node);
}

// Scrolling ------------------------------------------------------------------------------------------------------
// All edges are measured in the scroll view's own space, the unit of its height.

float TreeView::CalculateNodeDistanceFromViewportTop(const TreeViewNode& view) const {
    if (!_scrollRect) return 0;
    const RectTransform& viewport = *_scrollRect->GetRectTransform();
    // Positive when the entry's top edge lies below the top of the view, negative when it is
    // above. With edges at 250 and 300 the distance is 50.
    return viewport.GetRect().YMax() - view.GetRectTransform()->BoundsIn(viewport).YMax();
}

void TreeView::AdjustScrollPositionToMaintainNodePosition(TreeViewNode& view, float distanceBefore) {
    if (!_scrollRect) return;
    const float difference = CalculateNodeDistanceFromViewportTop(view) - distanceBefore;
    const float viewportHeight = _scrollRect->GetRectTransform()->Height();
    // Shifts of up to one unit are left alone. Content that fits the view has nothing to scroll,
    // and stopping here also keeps the divisor below greater than zero.
    if (std::abs(difference) <= 1 || _totalContentHeight <= viewportHeight) return;
    const float target =
        Math::Clamp01(_scrollRect->VerticalNormalizedPosition() + difference / (_totalContentHeight - viewportHeight));
    StartRoutine(SmoothScrollToAsync(target));
}

Routine TreeView::SmoothScrollToAsync(float target) {
    // Runs by the clock and not by a count of frames, so it takes equally long at any frame rate.
    // Both callers check the scroll view before they start it.
    const double start = Time::Now();
    const float from = _scrollRect->VerticalNormalizedPosition();
    while (Time::Now() < start + SMOOTH_SCROLL_SECONDS) {
        // The difference is taken in double and only then narrowed, as a float could not hold a
        // large clock value finely enough.
        const auto t = static_cast<float>((Time::Now() - start) / SMOOTH_SCROLL_SECONDS);
        // Eases in and out: a quarter of the time gives 0.0625 * 2.5, about 0.16 of the way, and
        // half the time gives exactly half.
        const float eased = Math::Clamp01(t * t * (3 - 2 * t));
        _scrollRect->SetVerticalNormalizedPosition(from + (target - from) * eased);
        co_await NextFrame();
    }
    // The loop ends without a step at the full time, so the exact target is set here.
    _scrollRect->SetVerticalNormalizedPosition(target);
}

void TreeView::EnsureNodeIsVisible(TreeViewNode* view) {
    if (!_scrollRect || !view) return;
    const RectTransform& viewport = *_scrollRect->GetRectTransform();
    const Rect bounds = view->GetRectTransform()->BoundsIn(viewport);
    const Rect visible = viewport.GetRect();
    // Any overlap with the view counts as visible, so an entry that is partly cut off causes no
    // scrolling.
    if (bounds.YMax() >= visible.y && bounds.y <= visible.YMax()) return;
    const float range = _totalContentHeight - viewport.Height();
    // Content no taller than the view cannot scroll, and a range of zero would be divided by
    // below.
    if (range <= 0) return;
    const float offset = -TOP_MARGIN - view->GetRectTransform()->AnchoredPosition().y;
    // Turns the offset round, since position 1 is the top: 0 gives 1, and 150 in a range of 600
    // gives 0.75.
    StartRoutine(SmoothScrollToAsync(Math::Clamp01(1 - Math::Clamp(offset, 0.0f, range) / range)));
}

bool TreeView::IsNodeVisibleInScrollViewWithPadding(const TreeViewNode& view, float padding) const {
    if (!_scrollRect) return true;
    // Entries in inactive branches still have a rectangle, but must not count as visible because
    // of it.
    if (!view.GetSceneObject()->ActiveInHierarchy()) return false;
    const RectTransform& viewport = *_scrollRect->GetRectTransform();
    const Rect visible = viewport.GetRect();
    const Rect bounds = view.GetRectTransform()->BoundsIn(viewport);
    // The padding is counted in heights of the view. At a height of 400, a padding of 1.5 lets
    // entries count up to 600 above and below.
    const float reach = visible.height * padding;
    return !(bounds.y > visible.YMax() + reach || bounds.YMax() < visible.y - reach);
}

// Selection and search -------------------------------------------------------------------------------------------

void TreeView::SelectNode(const std::string& id) {
    // The old highlight goes before the lookup, so at most one entry is highlighted and an unknown
    // id leaves none. Selecting the same entry again raises the event again.
    if (_selectedNode) _selectedNode->SetSelected(false);
    _selectedNode = nullptr;
    TreeViewNode* view = GetNodeView(id);
    if (!view) return;
    _selectedNode = view;
    view->SetSelected(true);
    NodeSelected(*view->GetTreeNode());
    EnsureNodeIsVisible(view);
}

void TreeView::OnSearchTextChanged(const std::string& text) {
    // Trimmed and lowered once here; NodeMatchesSearch relies on it and lowers only the entry's
    // texts. Blanks alone count as no search.
    _searchText = Lowered(Trimmed(text));
    ApplySearchFilter();
}

void TreeView::ApplySearchFilter() {
    // The filter changes the content height and with it what the position stands for, so the
    // position is kept here and set again at the end.
    const float position = _scrollRect ? _scrollRect->VerticalNormalizedPosition() : 1;
    if (_searchText.empty()) {
        SetAllNodesVisibility(true);
        for (const TreeNodePtr& root : _rootNodes) RestoreExpandedStates(*root);
        UpdateContentSize();
    } else {
        // Starts from everything hidden, and the pass over the tree then shows the matches and the
        // way to them.
        SetAllNodesVisibility(false);
        for (const TreeNodePtr& root : _rootNodes) ApplySearchFilterToNode(*root);
        UpdateContentSize();
        // Comes after the filter because ExpandVisibleNodes goes by the visibility that the filter
        // has set.
        for (const TreeNodePtr& root : _rootNodes)
            if (root->IsVisible) ExpandVisibleNodes(*root);
    }
    if (_scrollRect) _scrollRect->SetVerticalNormalizedPosition(position);
}

bool TreeView::NodeMatchesSearch(const TreeNode& node) const {
    if (_searchText.empty()) return true;
    return Lowered(node.Name).find(_searchText) != std::string::npos ||
           Lowered(node.Id).find(_searchText) != std::string::npos;
}

bool TreeView::ApplySearchFilterToNode(TreeNode& node) {
    const bool matches = NodeMatchesSearch(node);
    bool childMatches = false;
    // The recursive call stands on the left of the or, so it runs for each child. The other way
    // round, the children after the first match would be skipped and keep a stale state.
    for (const TreeNodePtr& child : node.Children) childMatches = ApplySearchFilterToNode(*child) || childMatches;
    const bool visible = matches || childMatches;
    node.IsVisible = visible;
    // A match shows all that lies below it, so this has to follow the recursion, which has just
    // hidden children that do not match themselves. With Hammer and Saw under Tools, a search for
    // "saw" shows Tools and Saw, and "tools" shows all three.
    if (matches && node.HasChildren()) SetChildrenVisibleRecursive(node);
    if (TreeViewNode* view = GetNodeView(node.Id)) view->SetVisibility(visible);
    return visible;
}

void TreeView::SetAllNodesVisibility(bool visible) {
    for (const auto& [id, view] : _nodeInstances)
        if (view) view->SetVisibility(visible);
}

void TreeView::SetChildrenVisibleRecursive(TreeNode& node) {
    for (const TreeNodePtr& child : node.Children) {
        child->IsVisible = true;
        if (TreeViewNode* view = GetNodeView(child->Id)) view->SetVisibility(true);
        SetChildrenVisibleRecursive(*child);
    }
}

void TreeView::ExpandVisibleNodes(TreeNode& node) {
    // Ends the descent at leaves and at entries whose children are all filtered out, which stay as
    // they are.
    if (!node.HasVisibleChildren()) return;
    node.IsExpanded = true;
    // Goes through the public method, so listeners get NodeExpanded for each entry here, also for
    // one that was open before.
    if (GetNodeView(node.Id)) ExpandNode(node.Id, false);
    for (const TreeNodePtr& child : node.Children)
        if (child->IsVisible) ExpandVisibleNodes(*child);
}

void TreeView::RestoreExpandedStates(TreeNode& node) {
    // Applies the flag kept in the entry to its widget again. The walk also goes below closed
    // entries, so open branches inside them are covered.
    if (node.IsExpanded && GetNodeView(node.Id)) ExpandNode(node.Id, false);
    for (const TreeNodePtr& child : node.Children) RestoreExpandedStates(*child);
}

void TreeView::ClearSearch() {
    if (!_searchInputField || _searchInputField->GetText().empty()) return;
    const float position = _scrollRect ? _scrollRect->VerticalNormalizedPosition() : 1;
    // Collected before the text is emptied, because the layout changes after that. Ids are kept in
    // place of widgets, as they are used a frame later. The padding also takes in entries up to
    // half a view height outside.
    std::vector<std::string> shown;
    for (const auto& [id, view] : _nodeInstances)
        if (view && IsNodeVisibleInScrollViewWithPadding(*view, 0.5f)) shown.push_back(id);
    _searchInputField->SetText("");
    StartRoutine(FollowUpClearedSearch(std::move(shown), position));
}

Routine TreeView::FollowUpClearedSearch(std::vector<std::string> ids, float position) {
    // Leaves a frame for the unfiltered tree to be laid out. The ids are taken by value, since the
    // caller has returned by the time this goes on.
    co_await NextFrame();
    if (ids.empty()) {
        if (_scrollRect) _scrollRect->SetVerticalNormalizedPosition(position);
        co_return;
    }
    for (const std::string& id : ids) {
        // The first id that still has a widget decides; the others are only there in case it has
        // gone.
        if (TreeViewNode* view = GetNodeView(id)) {
            EnsureNodeIsVisible(view);
            co_return;
        }
    }
}

// Thumbnails -----------------------------------------------------------------------------------------------------

void TreeView::LoadImagesForVisibleNodes() { StartRoutine(LoadVisibleImages()); }

Routine TreeView::LoadVisibleImages() {
    // Without a loader no thumbnails are fetched at all, not even those with a URL of their own;
    // LoadNodeImage holds to the same rule.
    if (!_imageLoader) co_return;
    // Layout and size get a frame each to settle, because the bounds tested below would otherwise
    // be those from before the change.
    ForceLayout();
    co_await NextFrame();
    UpdateContentSize();
    co_await NextFrame();
    // Collected first and requested afterwards: the requests are spread over frames in which the
    // widget map may change. The shared pointers keep the entries alive until then.
    std::vector<TreeNodePtr> near;
    for (const auto& [id, view] : _nodeInstances) {
        if (!view) continue;
        const TreeNodePtr& node = view->GetTreeNode();
        if (node->ImageRequested) continue;
        if (view->Depth() != 0 && !IsParentExpanded(*node, view->Depth())) continue;
        if (IsNodeVisibleInScrollViewWithPadding(*view, THUMBNAIL_REACH)) near.push_back(node);
    }
    for (size_t i = 0; i < near.size(); ++i) {
        // The first request goes out at once and each further one three frames later, so four
        // thumbnails are spread over nine frames.
        if (i > 0) co_await DelayFrames(FRAMES_BETWEEN_THUMBNAILS);
        // Scrolling can start several of these runs side by side. LoadNodeImage checks the request
        // flag again, so an entry in two lists is still requested once.
        LoadNodeImage(near[i]);
    }
}

bool TreeView::IsParentExpanded(const TreeNode& node, int depth) const {
    // Checks as many ancestors as the depth says. At depth 2 both the parent and the root above it
    // have to be open; a root has none and passes.
    if (depth < 1) return true;
    const TreeNode* current = &node;
    for (int i = 0; i < depth; ++i) {
        current = FindParentNode(*current);
        if (!current || !current->IsExpanded) return false;
    }
    return true;
}

TreeNode* TreeView::FindParentNode(const TreeNode& child) const {
    // Entries hold no link to their parent, so it is searched for from the roots down, by id.
    // Direct children are compared before the search goes deeper. A root has no parent and gives
    // null.
    const std::function<TreeNode*(TreeNode&)> search = [&](TreeNode& node) -> TreeNode* {
        for (const TreeNodePtr& candidate : node.Children)
            if (candidate->Id == child.Id) return &node;
        for (const TreeNodePtr& candidate : node.Children)
            if (TreeNode* found = search(*candidate)) return found;
        return nullptr;
    };
    for (const TreeNodePtr& root : _rootNodes)
        if (TreeNode* found = search(*root)) return found;
    return nullptr;
}

void TreeView::LoadNodeImage(const TreeNodePtr& node) {
    if (node->ImageRequested || !_imageLoader) return;
    // Set before the request starts, so that a further call while it is under way does nothing.
    // After a failure it stays set, and the entry is not tried again until CleanupImage clears it.
    node->ImageRequested = true;
    if (node->HasThumbnail) {
        // An entry that is marked as having a thumbnail but has no URL for it goes on to the image
        // loader below.
        if (std::string url = node->GetThumbnailUrl(); !url.empty()) {
            StartRoutine(LoadImageFromUrl(node, std::move(url), _generation));
            return;
        }
    }
    // The number is copied into the callback, to be compared with the view's number when the
    // picture arrives. The captured shared pointer keeps the entry alive until then.
    const int generation = _generation;
    _imageLoader->GenerateImageWithCallback(
        node->TimelineStep(), IMAGE_SIZE,
        Engine::Bind(this, [this, node, generation](
                               TimelineStep*, const Ref<Texture>& texture) { OnThumbnail(node, generation, texture); }),
        true);
}

void TreeView::OnThumbnail(const TreeNodePtr& node, int generation, Ref<Texture> texture) {
    // A picture for a tree that has been replaced, or for an entry whose images were dropped meanwhile, is not kept.
    if (generation != _generation || !node->ImageRequested) return;
    node->Image = std::move(texture);
    // The widget is refreshed only if it shows this very entry, as another one may be filed under
    // the same id.
    if (TreeViewNode* view = GetNodeView(node->Id); view && view->GetTreeNode() == node) view->UpdateUI();
}

Routine TreeView::LoadImageFromUrl(TreeNodePtr node, std::string url, int generation) {
    // The address comes from content data: it is fetched only from the web, never from the device's own files.
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        Log::Error("Error loading image from URL: not an http or https address: " + url);
        co_return;
    }
    std::string failure;
    try {
        const HttpResponse response = co_await WebRequest::Fetch({.Url = url});
        if (!response.IsSuccess()) {
            Log::Error("Error loading image from URL: " + response.Error);
            co_return;
        }
        auto texture = Make<Texture2D>(1, 1);
        // Thrown to reach the handler below, so that an unreadable picture is logged in the same
        // way as a failed fetch.
        if (!texture->LoadImage(response.Body)) throw FormatException("the answer is no PNG or JPEG picture");
        // Clamping keeps bilinear filtering from mixing in colours from the opposite edge at the
        // border of the picture.
        texture->SetWrapMode(TextureWrapMode::Clamp);
        texture->Filter = FilterMode::Bilinear;
        OnThumbnail(node, generation, texture);
    } catch (const std::exception& error) {
        // The message is copied because the exception ends with this block. Catching it here also
        // keeps it from leaving the routine.
        failure = error.what();
    }
    if (!failure.empty()) Log::Error("Exception loading image from URL: " + failure);
}

} // namespace QudaPlatform
