/*
 * Builds the animation editor's panel: a row for each animation of the step, a chooser for
 * direction and distance, and index labels laid over the bricks. Edits are written straight into
 * the step's list. Reordering and changing direction then rebuild the rows, while the distance
 * slider leaves them standing. `AnimationsEdited` follows each edit, and
 * `AnimationDirectionChanging` follows the opening of the chooser, so that listeners can redraw
 * what depends on the list. Row handlers hold plain list indexes, which is why the rows must be
 * made anew whenever the order changes.
 */
#include "tools/brick-animations/BrickAnimationsEditorPresentation.h"

#include <algorithm>
#include <array>

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/ui/layout/Layout.h"
#include "rendering/ODRController.h"
#include "scene/SceneBrick.h"
#include "snapshots/IImageService.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {
namespace {

using Self = BrickAnimationsEditorPresentation;

const Ui::ViewTemplate<Self> TEMPLATE{"Presentations/BrickAnimationsEditor"};

// The chooser shows its buttons in this order. A new direction also needs a colour in the table
// below and room in `SELECTOR_WIDTH`.
constexpr std::array DIRECTIONS{BrickAnimationDirection::None, BrickAnimationDirection::Up,
                                BrickAnimationDirection::Down, BrickAnimationDirection::Right,
                                BrickAnimationDirection::Left, BrickAnimationDirection::Forward,
                                BrickAnimationDirection::Back};

/// In points.
constexpr float PANEL_WIDTH = 300;
// The 38-point slots of a row plus 4 points above and below.
constexpr float ROW_HEIGHT = 46;
// The scrolling rows keep clear of this height plus 16, so 56 points in all.
constexpr float BUTTONS_HEIGHT = 40;
/// The chooser lies beside the panel as one row of square buttons, which fits a phone held either way.
constexpr float DIRECTION_BUTTON_SIDE = 36;
// Seven buttons, six gaps of 4 and 16 for padding: 252 + 24 + 16 = 292.
constexpr float SELECTOR_WIDTH = 7 * DIRECTION_BUTTON_SIDE + 6 * 4 + 16;
/// The fly-in distances that the slider offers, in scene units; the default of 1.8 lies well inside.
constexpr float LEAST_DISTANCE = 0;
constexpr float GREATEST_DISTANCE = 10;

// Null means no step or no list; a list that is present but empty gives a valid pointer. It points
// into the step itself, so it sees later edits.
const std::vector<SceneBrickAnimationData>* AnimationsOf(const BiStep* step) {
    return step && step->SceneBrickAnimationData ? &*step->SceneBrickAnimationData : nullptr;
}

// Text that can't be parsed falls back to white.
Color Parsed(std::string_view html) { return Color::ParseHtml(html).value_or(Color::White); }

Ui::Node DistanceSlider() {
    using namespace Kit;
    return Box("DistanceSlider", Colors::Layer::Strong, 4)
        .Height(24)
        .With([](Slider& slider) {
            slider.SetMinValue(LEAST_DISTANCE);
            slider.SetMaxValue(GREATEST_DISTANCE);
        })
        .Children({
            Box("Fill", Colors::Layer::Informative::Strong, 4).Stretch().Into(&Slider::FillRect),
            Box("Handle", Color::White, 12).Size(24, 0).Into(&Slider::HandleRect),
        });
}

} // namespace

Color BrickAnimationDirectionColor(BrickAnimationDirection direction) {
    // Indexed by the enumerator's numeric value, so the colours must stay in the order of the
    // enum. The table is built once, on the first call.
    static const std::array COLORS{Color::White,      Parsed("#01befe"), Parsed("#ffdd00"), Parsed("#ff006d"),
                                   Parsed("#ff7d00"), Parsed("#adff02"), Parsed("#8f00ff")};
    // A negative value turns into a huge index here, and so gets white like one past the end.
    const auto index = static_cast<std::size_t>(direction);
    return index < COLORS.size() ? COLORS[index] : Color::White;
}

// The span views a constant array that lasts as long as the program, so callers may keep it.
std::span<const BrickAnimationDirection> AllBrickAnimationDirections() { return DIRECTIONS; }

// The rows and their parts.

Ui::Node DirectionSelectorEntry::Template() {
    using namespace Kit;
    using Entry = DirectionSelectorEntry;
    // This size suits a row's direction slot; the chooser makes its own copies square after
    // setting them up.
    return Box("DirectionButton", Color::White, 8)
        .Size(88, 38)
        .Into(&Entry::_background)
        .With<Button>()
        .Into(&Entry::_button)
        .With<Entry>()
        .Children({Label("Text", "", Typography::LabelSM, Colors::Text::Default)
                       .Stretch({2, 0})
                       .SingleLine()
                       .ShrinkToFit(0.4f)
                       .Into(&Entry::_label)});
}

void DirectionSelectorEntry::Setup(const std::string& text, Color background, Action<> onClick) {
    _background->SetColor(background);
    _label->SetText(text);
    // Adds a handler and keeps earlier ones, so an entry should be set up once, straight after it
    // is instantiated; a second call would make one tap run both.
    _button->OnClick += onClick;
}

Ui::Node IndexSelectorEntry::Template() {
    using namespace Kit;
    using Entry = IndexSelectorEntry;
    return Box("IndexHandle", Colors::Layer::Strong, 8)
        .Size(38)
        .CatchTouches()
        .With<Entry>()
        .Children({Label("Index", "", Typography::LabelLG, Colors::Text::Default).Stretch().Into(&Entry::_label)});
}

void IndexSelectorEntry::Setup(int index, Action<PointerEventData&> onDrag, Action<PointerEventData&> onPointerUp) {
    _label->SetText(std::to_string(index));
    _onDrag = std::move(onDrag);
    _onPointerUp = std::move(onPointerUp);
}

Ui::Node BrickAnimationsEditorEntry::Template() {
    using namespace Kit;
    using Entry = BrickAnimationsEditorEntry;
    // clang-format off
    return Box("BrickAnimationRow", Color::White, 8).Size(PANEL_WIDTH - 16, ROW_HEIGHT).Into(&Entry::_background)
        .Row({.Spacing = 6, .Padding = {4, 4}, .Alignment = Align::Left, .ControlWidth = false, .ControlHeight = false})
        .With<Entry>()
        .Set(&Entry::_directionTemplate, DirectionSelectorEntry::Template().ToTemplate())
        .Set(&Entry::_indexTemplate, IndexSelectorEntry::Template().ToTemplate())
        .Children({
            Node("IndexSlot").Size(38).Into(&Entry::_indexSlot),
            RawPicture("BrickImage").Size(38).Into(&Entry::_brickImage),
            Node("DirectionSlot").Size(88, 38).Into(&Entry::_directionSlot),
        });
    // clang-format on
}

// Fills a row that was just instantiated, and puts a direction button and an index handle into its
// slots. The row takes charge of the texture and destroys it in `OnDestroy`. The texture may be
// null, which leaves the row without a picture.
void BrickAnimationsEditorEntry::Setup(Ref<RenderTexture> texture, int index, const std::string& directionText,
                                       Color background, Action<> onDragReleased, Action<> onDirectionClicked) {
    _rect = GetRectTransform();
    _index = index;
    _texture = std::move(texture);
    _brickImage->SetTexture(_texture);
    _background->SetColor(background);
    _directionTemplate.Instantiate<DirectionSelectorEntry>(_directionSlot)
        ->Setup(directionText, background, std::move(onDirectionClicked));
    // Dragging the handle moves the whole row and not just the handle.
    _indexTemplate.Instantiate<IndexSelectorEntry>(_indexSlot)
        ->Setup(index, Bind(this, &BrickAnimationsEditorEntry::MoveTo),
                Bind(this, &BrickAnimationsEditorEntry::OnIndexReleaseDrag));
    _onDragReleased = std::move(onDragReleased);
}

void BrickAnimationsEditorEntry::OnDestroy() {
    // Rows are thrown away at each rebuild, so without this every edit of order or direction would
    // leave its snapshots behind.
    if (_texture) _texture->Destroy();
}

// Follows the pointer up and down only; the row keeps its x and z. The row's sibling index stays
// as it was, and `IndexButtonReleased` relies on that to tell which animation the row stands for.
// If the pointer can't be mapped to a point, the row stays put.
void BrickAnimationsEditorEntry::MoveTo(PointerEventData& event) {
    const std::optional<Vector3> pointer = _rect->ScreenToWorldPoint(event.Position, event.PressCamera());
    if (!pointer) return;
    Vector3 position = _rect->Position();
    position.y = pointer->y;
    _rect->SetPosition(position);
}

Ui::Node IndexBillboard::Template() {
    using namespace Kit;
    // The label lets touches through, so it doesn't block what lies under it.
    return Box("IndexBillboard", Color(0, 0, 0, 0.6f), 10)
        .Size(28, 20)
        .PassTouches()
        .With<IndexBillboard>()
        .Children({Label("Index", "", Typography::LabelSM, Color::White).Stretch().Into(&IndexBillboard::_label)});
}

void IndexBillboard::Setup(int index) {
    _index = index;
    _label->SetText(std::to_string(index));
}

// The panel.

Ui::Node BrickAnimationsEditorPresentation::Template() {
    using namespace Kit;
    const ButtonOptions refresh{.size = Types::Size::Small,
                                .style = Types::ColorStyle::Secondary,
                                .text = "Replay",
                                .icon = Types::Icon::ArrowsRotate,
                                .iconOnLeft = true};
    // Goes on the button that raises `ExtraButtonTapped`.
    const ButtonOptions save{.size = Types::Size::Small,
                             .style = Types::ColorStyle::Primary,
                             .text = "Save",
                             .icon = Types::Icon::Checkmark,
                             .iconOnLeft = true};
    // clang-format off
    return Node().Screen()
        .Set(&Self::_entryTemplate, BrickAnimationsEditorEntry::Template().ToTemplate())
        .Set(&Self::_directionTemplate, DirectionSelectorEntry::Template().ToTemplate())
        .Set(&Self::_indexBillboardTemplate, IndexBillboard::Template().ToTemplate())
        .Children({
            Node("IndexBillboards").Stretch().PassTouches().Into(&Self::_billboardRoot),
            SafeArea().Children({
                Node("Container").Anchors({0, 0}, {0, 1}, {8, 0, 72, 0}).Pivot({0, 0.5f})
                    .Width(PANEL_WIDTH + SELECTOR_WIDTH + 8)
                    .Into(&Self::_container).Children({
                    Card("Panel", Color(1, 1, 1, 0.85f), BorderRadius::Md).Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f})
                        .Width(PANEL_WIDTH).Clip(12)
                        .Children({
                            Node("Buttons").At(Align::Top, {0, -8}).Row({.Spacing = 8}).Fit().Children({
                                ActionButton("RefreshButton", refresh).Into(&Self::_refreshButton),
                                ActionButton("ExtraButton", save).Into(&Self::_extraButton),
                            }),
                            // Rows scroll when a step has more than fit; a drag on a row's index moves the row.
                            ScrollArea("RowsScroll", Axis::Vertical,
                                       Node("Rows")
                                           .Column({.Spacing = 4, .Alignment = Align::Top, .ControlWidth = false,
                                                    .ControlHeight = false})
                                           .FitHeight().Into(&Self::_rowsContainer))
                                .Set(&ScrollView::Movement, ScrollMovement::Clamped)
                                .Stretch({8, 8, BUTTONS_HEIGHT + 16, 8}),
                        }),
                    Card("DirectionSelector", Color(1, 1, 1, 0.9f), BorderRadius::Md)
                        .Anchors({0, 1}, {0, 1}).Pivot({0, 1}).Offset({PANEL_WIDTH + 8, 0}).Width(SELECTOR_WIDTH)
                        .Column({.Spacing = 8, .Padding = 8, .Alignment = Align::Top, .ControlHeight = false})
                        .FitHeight().Inactive().Into(&Self::_directionSelectorContainer)
                        .Children({
                            Node("Directions").Size(SELECTOR_WIDTH - 16, DIRECTION_BUTTON_SIDE)
                                .Row({.Spacing = 4, .Alignment = Align::Left, .ControlWidth = false,
                                      .ControlHeight = false})
                                .Into(&Self::_directionSelectorList),
                            Label("DistanceLabel", "Distance", Typography::LabelSM, Colors::Text::Default)
                                .Size(SELECTOR_WIDTH - 16, 16).SingleLine().ShrinkToFit(0.5f),
                            DistanceSlider().Width(SELECTOR_WIDTH - 16).Into(&Self::_distanceSlider),
                        }),
                }),
            }),
        });
    // clang-format on
}

void BrickAnimationsEditorPresentation::OnCreate() {
    // The lambda reads the event when the tap comes, so listeners that subscribe after this call
    // are reached too.
    _refreshButton->OnClick += Bind(this, [this] { RefreshButtonTapped(); });
    _extraButton->OnClick += Bind(this, [this] { ExtraButtonTapped(); });
}

// Null is allowed: it drops the ODR controller as well, and the index labels are then no longer
// placed.
void BrickAnimationsEditorPresentation::SetCamera(Camera* camera) {
    _camera = camera;
    _odrController = camera ? camera->GetComponent<ODRController>() : nullptr;
}

void BrickAnimationsEditorPresentation::SetBottomPadding(float padding) {
    // Only the lower edge changes; the left inset from the template is kept.
    _container->SetOffsetMin({_container->OffsetMin().x, padding});
}

void BrickAnimationsEditorPresentation::SetData(BiStep* step) {
    _biStep = step;
    // While hidden, the panel just remembers the step, and `Show` builds the content from it.
    if (GetSceneObject()->ActiveInHierarchy()) GenerateContent();
}

void BrickAnimationsEditorPresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    // Rebuilt at each showing, which picks up a step that was set or changed while the panel was
    // hidden.
    GenerateContent();
    Presentation::Show(std::move(onComplete));
}

void BrickAnimationsEditorPresentation::Hide(Action<> onComplete) {
    // Rows and labels are left in place, inactive, until the next `Show` replaces them.
    GetSceneObject()->SetActive(false);
    Presentation::Hide(std::move(onComplete));
}

void BrickAnimationsEditorPresentation::GenerateContent() {
    // Goes first, because the slider's listener still holds an index into the list of the previous
    // content.
    CleanupDirectionSelector();
    HandleGenerateAnimationsEditorContent(_biStep);
    HandleGenerateIndexBillboards(_biStep);
}

void BrickAnimationsEditorPresentation::CleanupDirectionSelector() {
    const std::vector<Transform*> buttons = _directionSelectorList->Children();
    // Walks a copy of the child list from the back, so removing a button doesn't shift the ones
    // still to come.
    for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) (*button)->GetSceneObject()->Destroy();
    // Without this, listeners would pile up, and one move of the slider would change the distance
    // of every row opened before.
    _distanceSlider->OnValueChanged.Clear();
}

void BrickAnimationsEditorPresentation::HandleGenerateAnimationsEditorContent(BiStep* step) {
    // The chooser belongs to one row, and that row is about to go.
    _directionSelectorContainer->GetSceneObject()->SetActive(false);
    const std::vector<Transform*> rows = _rowsContainer->Children();
    // Removed at once, so that the new rows count their sibling indexes from 0. Old rows still
    // among the children would shift them, and a later drag would then pick the wrong animations.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) (*row)->GetSceneObject()->DestroyImmediate();
    GenerateAnimationsEditorContent(step);
    // Raised even if the step has no animations, so that listeners can clear what they drew for
    // the one before.
    AnimationsEdited();
}

void BrickAnimationsEditorPresentation::GenerateAnimationsEditorContent(BiStep* step) {
    const std::vector<SceneBrickAnimationData>* animations = AnimationsOf(step);
    if (!animations) return;

    // The row handlers and the chooser edit this step, so it is set together with the rows that
    // refer to it.
    _currentBiStep = step;
    for (int index = 0; index < static_cast<int>(animations->size()); ++index) {
        const SceneBrickAnimationData& animation = (*animations)[static_cast<std::size_t>(index)];
        auto* row = _entryTemplate.Instantiate<BrickAnimationsEditorEntry>(_rowsContainer);
        // The snapshot is asked for at the size of the image slot, with fractions cut off; the
        // template's slot is 38 by 38.
        const Vector2 size = row->BrickImageRect()->Size();
        const Vector2Int pixels{static_cast<int>(size.x), static_cast<int>(size.y)};
        // An animation without a brick still gets a row, only without a picture, so that rows and
        // list entries match one to one.
        Ref<RenderTexture> snapshot = _imageService && animation.Brick
                                          ? _imageService->GetBrickSnapshot(animation.Brick, nullptr, pixels)
                                          : nullptr;
        // The index is captured by value and holds only for the present order; each reordering
        // therefore rebuilds all rows.
        row->Setup(std::move(snapshot), index, EnumName(animation.AnimationDirection),
                   BrickAnimationDirectionColor(animation.AnimationDirection), Bind(this, &Self::IndexButtonReleased),
                   Bind(this, [this, index] { OpenDirectionSelector(index); }));
    }
    Layout::RebuildImmediate(_rowsContainer);
    TriggerBothRefreshRates();
}

void BrickAnimationsEditorPresentation::HandleGenerateIndexBillboards(BiStep* step) {
    // A handle may have become null if its label was destroyed elsewhere, so each is tested first.
    if (_indexBillboards)
        for (const Handle<IndexBillboard>& label : *_indexBillboards)
            if (label) label->GetSceneObject()->DestroyImmediate();
    _indexBillboards.reset();

    const std::vector<SceneBrickAnimationData>* animations = AnimationsOf(step);
    if (!animations) return;
    _indexBillboards.emplace();
    // An animation without a brick gets a label too, which keeps label and animation at the same
    // index.
    for (int index = 0; index < static_cast<int>(animations->size()); ++index) {
        if (SceneBrick* brick = (*animations)[static_cast<std::size_t>(index)].Brick) brick->CalculateBounds(true);
        auto* label = _indexBillboardTemplate.Instantiate<IndexBillboard>(_billboardRoot);
        label->Setup(index);
        _indexBillboards->emplace_back(label);
    }
}

// Turns the places of the rows after a drag into the new order of the list. With animations A, B,
// C at heights 300, 250 and 200, dragging C up to 270 sorts the rows as A, C, B, and the list is
// rewritten to match.
void BrickAnimationsEditorPresentation::IndexButtonReleased() {
    std::vector<SceneBrickAnimationData>* animations =
        _currentBiStep && _currentBiStep->SceneBrickAnimationData ? &*_currentBiStep->SceneBrickAnimationData : nullptr;
    if (!animations) return;

    struct Placed {
        int SiblingIndex;
        float Height;
    };
    std::vector<Placed> rows;
    // The sibling index is the row's old place in the list, since a drag changes only its
    // position.
    for (const Transform* row : _rowsContainer->Children()) rows.push_back({row->SiblingIndex(), row->Position().y});
    // Highest first, as y grows upwards. The stable sort lets rows at equal heights keep their
    // former order.
    std::ranges::stable_sort(rows, std::ranges::greater{}, &Placed::Height);

    // A copy, because the list is emptied next and refilled from it.
    const std::vector<SceneBrickAnimationData> before = *animations;
    animations->clear();
    for (const Placed& row : rows)
        if (row.SiblingIndex < static_cast<int>(before.size()))
            animations->push_back(before[static_cast<std::size_t>(row.SiblingIndex)]);
    // Puts the rows back at even spacing and binds their handlers to the new indexes.
    HandleGenerateAnimationsEditorContent(_currentBiStep);
}

// Fills the chooser for one row, whether or not it was open for another. The cleanup at the start
// takes away the earlier row's buttons and slider listener, so that each edit reaches this row
// alone.
void BrickAnimationsEditorPresentation::OpenDirectionSelector(int index) {
    CleanupDirectionSelector();
    const std::vector<SceneBrickAnimationData>* animations = AnimationsOf(_currentBiStep);
    if (!animations || index >= static_cast<int>(animations->size())) return;

    _directionSelectorContainer->GetSceneObject()->SetActive(true);
    // Square, across the breadth of the list.
    const float side = _directionSelectorList->Height();
    for (const BrickAnimationDirection direction : DIRECTIONS) {
        auto* button = _directionTemplate.Instantiate<DirectionSelectorEntry>(_directionSelectorList);
        button->Setup(EnumName(direction), BrickAnimationDirectionColor(direction),
                      Bind(this, [this, index, direction] { ChangeDirection(index, direction); }));
        // Squares of 36 replace the template's 88 by 38: seven of them with six gaps of 4 take 276
        // points, exactly the list's width of 292 - 16.
        button->GetRectTransform()->SetSize({side, side});
    }
    // Set without notifying, so that merely opening the chooser doesn't count as an edit.
    _distanceSlider->SetValueWithoutNotify((*animations)[static_cast<std::size_t>(index)].Distance);
    _distanceSlider->OnValueChanged +=
        Bind(this, [this, index](float value) { DistanceSliderValueChanged(value, index); });
    Layout::RebuildImmediate(_directionSelectorContainer);
    TriggerBothRefreshRates();
    // Comes last, when the chooser is complete; the editor control answers by adding thin guide
    // lines for the other directions.
    AnimationDirectionChanging(index);
}

// Writes the distance without rebuilding the rows, because a rebuild would hide the chooser while
// the slider is still being dragged. `AnimationsEdited` makes the control redraw its lines, which
// also drops the thin ones.
void BrickAnimationsEditorPresentation::DistanceSliderValueChanged(float value, int index) {
    if (!_currentBiStep || !_currentBiStep->SceneBrickAnimationData) return;
    auto& animations = *_currentBiStep->SceneBrickAnimationData;
    if (index >= static_cast<int>(animations.size())) return;
    animations[static_cast<std::size_t>(index)].Distance = value;
    AnimationsEdited();
}

void BrickAnimationsEditorPresentation::ChangeDirection(int index, BrickAnimationDirection direction) {
    if (!_currentBiStep || !_currentBiStep->SceneBrickAnimationData) return;
    auto& animations = *_currentBiStep->SceneBrickAnimationData;
    if (index >= static_cast<int>(animations.size())) return;
    animations[static_cast<std::size_t>(index)].AnimationDirection = direction;
    // The rebuild gives the row its new text and colour, and closes the chooser.
    HandleGenerateAnimationsEditorContent(_currentBiStep);
}

void BrickAnimationsEditorPresentation::TriggerBothRefreshRates() {
    TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
    TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);
}

void BrickAnimationsEditorPresentation::OnLateUpdate() {
    Presentation::OnLateUpdate();
    // Outside ODR the labels aren't moved and stay where they were last put.
    if (!_odrController || !_odrController->IsODRActive) return;
    PlaceIndexBillboards();
}

void BrickAnimationsEditorPresentation::PlaceIndexBillboards() {
    const std::vector<SceneBrickAnimationData>* animations = AnimationsOf(_biStep);
    if (!animations || !_indexBillboards || !_camera) return;
    // Labels are matched to animations by index at each pass, so after a reordering they move to
    // other bricks without being made anew. Both lengths are checked, as the list belongs to the
    // step and may change apart from the labels.
    for (std::size_t index = 0; index < _indexBillboards->size() && index < animations->size(); ++index) {
        IndexBillboard* label = (*_indexBillboards)[index];
        SceneBrick* brick = (*animations)[index].Brick;
        if (!label || !brick) continue;
        // Recalculated on each pass, so that the label follows a brick that is moving.
        brick->CalculateBounds(true);
        // Goes from the scene to the screen, and from there to a point on the label root. If that
        // second step finds no point, the label keeps its last place.
        const Vector3 screen = _camera->WorldToScreenPoint(brick->GetBrickBounds().Center);
        if (const auto world = _billboardRoot->ScreenToWorldPoint({screen.x, screen.y}))
            label->GetRectTransform()->SetPosition(*world);
    }
}

} // namespace QudaPlatform
