/*
 * Turns touches on a step slider into value changes, coloured fills and events. SliderCustom
 * tracks one pointer for the press and one for the drag and reports each stage; SliderHandler
 * listens, redraws fills and handle, and passes progress on; SliderControl floors the values to
 * whole steps for its users. Two values steer the drawing: the committed one, and the start from
 * which a drag's pale stretch is measured. Refresh moves that start before drawing, SettleMove
 * after it. SetUp binds the slider's events, so it has to run before the first touch.
 */
#include "visualizer/navigation/SliderControl.h"

#include "ui-kit/Kit.h"
#include "visualizer/navigation/SliderBagMarkers.h"

namespace QudaPlatform {
namespace {

constexpr float TRACK_HEIGHT = 32;
constexpr float PRESSED_GROWTH = 8;
/// From the track's ends to those of the handle's way.
constexpr float TRACK_INSET = 8;
// The track node begins 8 inside the outline and the fills reach 4 back out of it, so a border of
// 4 shows at the left end as it does above and below.
constexpr float FILL_INSET = 4;
constexpr float HANDLE_SIZE = 44;

Ref<Sprite> HandleSprite(const std::string& name, Color color, const std::string& glyph, Color glyphColor) {
    return Sprites::Shared(name, [=] {
        const Vector2 middle{HANDLE_SIZE / 2, HANDLE_SIZE / 2};
        SpriteBuilder handle(HANDLE_SIZE, HANDLE_SIZE);
        // A white disc of radius 20 under a coloured one of 16 leaves a ring 4 wide. The glyph's
        // square runs from 11 to 33 and so centres on 22.
        handle.Glow(Shape::Circle(middle - Vector2(0, 1), 19), 2, Colors::TransparentBlack600)
            .Fill(Shape::Circle(middle, 20), Colors::White)
            .Fill(Shape::Circle(middle, 16), color)
            .Glyph(glyph, {11, 11, 22, 22}, glyphColor);
        return handle;
    });
}

/// A stretch of the track that grows from its left end.
Ui::Node Fill(std::string name, Color color) {
    // Pivot and anchors sit on the left edge, so a new width moves only the right end, and a half
    // turn flips the stretch to the other side of its start. The radius, 16 - 4 = 12, is half the
    // fill's height of 24.
    return Ui::Box(std::move(name), color, TRACK_HEIGHT / 2 - FILL_INSET)
        .PassTouches()
        .Anchors({0, 0}, {0, 1})
        .Pivot({0, 0.5f});
}

void SetAnchoredX(RectTransform& rect, float x) { rect.SetAnchoredPosition({x, rect.AnchoredPosition().y}); }

int StepOf(float value) { return Math::FloorToInt(value); }

} // namespace

void SliderCustom::OnPointerDown(PointerEventData& event) {
    // Slider::OnPointerDown is not called, which is why a tap alone changes no value.
    if (!Accepts(event) || _pressingPointer) return;
    _pressingPointer = event.PointerId;
    Pressed();
}

void SliderCustom::OnPointerUp(PointerEventData& event) {
    // An empty optional equals no id, so lifting an ignored finger ends nothing.
    if (_pressingPointer == event.PointerId) EndPress();
}

void SliderCustom::OnBeginDrag(PointerEventData& event) {
    if (!Accepts(event) || _draggingPointer) return;
    _draggingPointer = event.PointerId;
    DragBegan();
}

void SliderCustom::OnDrag(PointerEventData& event) {
    if (_draggingPointer != event.PointerId) return;
    // The base moves the value first, so that listeners of Dragged read the new one.
    Slider::OnDrag(event);
    Dragged();
}

void SliderCustom::OnEndDrag(PointerEventData& event) {
    if (_draggingPointer == event.PointerId) EndDrag();
}

void SliderCustom::OnDisable() {
    Slider::OnDisable();
    // The finger's lifting will not reach it.
    if (GetSceneObject()->IsDoomed()) return;
    EndPress();
    EndDrag();
}

void SliderCustom::EndPress() {
    // The pointer is cleared before the event goes out, so a lift and a disabling in the same
    // touch release just once.
    if (std::exchange(_pressingPointer, std::nullopt)) Released();
}

void SliderCustom::EndDrag() {
    if (std::exchange(_draggingPointer, std::nullopt)) DragEnded();
}

Ui::Node SliderHandler::Template(std::string name) {
    using namespace Kit;
    using Self = SliderHandler;
    // (48 - 32) / 2 + 4 = 12 above and below leaves the fills 24 high.
    const float fillMargin = (SliderControl::HEIGHT - TRACK_HEIGHT) / 2 + FILL_INSET;
    // clang-format off
    return Node(std::move(name)).Height(SliderControl::HEIGHT).With<Self, SliderBagMarkers>().Children({
        Card("Outline", Colors::White, BorderRadius::Sm)
            .Anchors({0, 0.5f}, {1, 0.5f}).Height(TRACK_HEIGHT).PassTouches().Into(&Self::_sliderOutlineBackground),
        Node("Track").Stretch({TRACK_INSET, 0}).With<SliderCustom>().Into(&Self::_slider).Children({
            Node("TouchArea").Stretch({-HANDLE_SIZE / 2, 0}).CatchTouches(),
            Node("FillArea").Stretch({0, fillMargin}).Into(&Self::_sliderFillAreaContainer).Children({
                Fill("Fill", Colors::Yellow75).Stretch({-FILL_INSET, 0})
                    .Into(&Self::_sliderOriginalFill).Into(&Slider::FillRect),
                Fill("DragFill", Colors::Yellow75).Into(&Self::_sliderDragBackground),
                Fill("CommittedFill", Colors::Yellow200).Offset({-FILL_INSET, 0}).Into(&Self::_sliderClickBackground),
            }),
            SliderBagMarkers::Template(),
            Node("Handle").Anchors({0, 0}, {0, 1}).Width(HANDLE_SIZE).Into(&Slider::HandleRect).Children({
                Picture("Knob").Size(HANDLE_SIZE).Into(&Self::_handleImage),
            }),
        }),
    }).Finally([](SceneObject& root) { root.RequireComponent<Self>()->SetUp(); });
    // clang-format on
}

void SliderHandler::SetUp() {
    // Both sprites have to exist before UpdateHandleImage picks one.
    _handleTavoSprite = HandleSprite("SliderHandle", Colors::Yellow200, "code", Colors::OffBlack);
    _handleCheckmarkSprite = HandleSprite("SliderHandleAtEnd", Colors::Green900, "check", Colors::White);
    UpdateHandleImage();

    _slider->WholeNumbers = true;
    _slider->OnValueChanged += Bind(this, &SliderHandler::OnValueChanged);
    _slider->Pressed += Bind(this, &SliderHandler::OnPressDown);
    _slider->Released += Bind(this, &SliderHandler::OnPressRelease);
    _slider->DragBegan += Bind(this, &SliderHandler::OnBeginDrag);
    _slider->Dragged += Bind(this, &SliderHandler::OnDrag);
    _slider->DragEnded += Bind(this, &SliderHandler::OnEndDrag);
    // Fill widths are multiples of the step width, which follows the track's width, so a resize
    // has to redraw them.
    _slider->GetRectTransform()->RectChanged += Bind(this, &SliderHandler::UpdateDragVisuals);
}

void SliderHandler::OnFirstFrame() {
    // Whatever value was set before the first frame counts as committed, even with
    // UpdateSliderValue off.
    _sliderStarDragValue = _sliderOriginalValue = Value();
    UpdateDragVisuals();
}

void SliderHandler::SetSliderMaxValue(float max) {
    _slider->SetMaxValue(max);
    // Matters while UpdateSliderValue is off, since Refresh then keeps the committed value: 8
    // under a new maximum of 5 becomes 5. Otherwise Refresh overwrites it with the current value.
    _sliderOriginalValue = std::min(_sliderOriginalValue, max);
    UpdateHandleImage();
    Refresh();
}

bool SliderHandler::TrySetValue(float value, bool notify) {
    // False tells the callers that nothing moved, so they leave the start and the committed value
    // as they were.
    if (value < 0 || value > MaxValue() || Math::Approximately(value, Value())) return false;
    if (notify)
        _slider->SetValue(value);
    else
        _slider->SetValueWithoutNotify(value);
    // A silent change does not pass through OnValueChanged, so the picture is brought up to date
    // here.
    UpdateHandleImage();
    return true;
}

void SliderHandler::SetSliderValue(float value, bool notify) {
    if (TrySetValue(value, notify)) SettleMove();
}

void SliderHandler::SetSliderProgress(float value, bool notify) {
    if (!TrySetValue(value, notify)) return;
    // Committed by hand, because Refresh alone would skip it while UpdateSliderValue is off. Start
    // and value then agree, so no pale stretch is left.
    _sliderOriginalValue = Value();
    Refresh();
}

void SliderHandler::AdvanceProgressByOne() { MoveBy(1); }

void SliderHandler::ReverseProgressByOne() { MoveBy(-1); }

void SliderHandler::MoveBy(float steps) {
    if (!TrySetValue(Value() + steps, true)) return;
    // Committed before the drawing but with the old start still in place. From 3 to 4 the
    // committed fill covers the new step; from 4 to 3 the pale stretch shows over the step taken
    // back.
    _sliderOriginalValue = Value();
    SettleMove();
}

void SliderHandler::ToggleCompleteCheckmarkAtEnd(bool enabled) {
    _showCheckmarkEnd = enabled;
    _handleImage->SetSprite(enabled ? _handleCheckmarkSprite : _handleTavoSprite);
}

void SliderHandler::Refresh() {
    CommitStart();
    UpdateDragVisuals();
}

/// Unlike a refresh, it leaves the stretch that the move covered showing.
void SliderHandler::SettleMove() {
    UpdateDragVisuals();
    CommitStart();
}

void SliderHandler::CommitStart() {
    // With UpdateSliderValue off, the start falls back to the old committed value, so the next
    // drag shows its whole distance from there.
    if (UpdateSliderValue) _sliderOriginalValue = Value();
    _sliderStarDragValue = _sliderOriginalValue;
}

void SliderHandler::OnValueChanged(float value) {
    UpdateHandleImage();
    Markers().RefreshVisibility();
    OnSliderUpdateProgress(value);
}

void SliderHandler::OnBeginDrag() {
    // Moves the start to where the handle stands now, or to the committed value; during the drag
    // it then stays put.
    SettleMove();
    DragStarted(Value());
}

void SliderHandler::OnDrag() {
    UpdateDragVisuals();
    Dragged(Value());
}

void SliderHandler::OnEndDrag() {
    // Redrawn here: the step that the drag reached reports the value that the slider already has, which it ignores,
    // and the stretch would stay pale until the next step.
    Refresh();
    DragEnded(Value());
}

void SliderHandler::UpdateDragVisuals() {
    const float stepWidth = StepWidth();
    // How far the slider's own fill reaches past its right anchor; the other fills are shifted by
    // it to line up.
    const float overhang = _sliderOriginalFill->OffsetMax().x;
    const bool isBackward = _sliderStarDragValue > Value();

    SetAnchoredX(*_sliderDragBackground, stepWidth * _sliderStarDragValue - overhang + 1);
    // Width cannot be negative, so a backward drag is mirrored around its left pivot and grows
    // leftwards.
    _sliderDragBackground->SetLocalEulerAngles({0, isBackward ? 180.0f : 0.0f, 0});
    _sliderDragBackground->SetWidth(stepWidth * std::abs(Value() - _sliderStarDragValue));
    (isBackward ? _sliderDragBackground : _sliderClickBackground)->SetAsLastSibling();

    // The fill begins one overhang left of zero, so two of them end it one past its step. With
    // steps 40 wide, an overhang of 4 and 3 committed, that is 8 + 120 = 128, ending at 124. Going
    // backward, 120 ends at 116, under the pale stretch that starts at 117.
    const float committed = (isBackward ? 0 : 2 * overhang) + stepWidth * _sliderOriginalValue;
    _sliderClickBackground->SetWidth(std::min(_slider->GetRectTransform()->Width(), committed));
    _sliderClickBackground->GetSceneObject()->SetActive(committed != 0);
}

void SliderHandler::UpdateHandleImage() {
    _handleImage->SetSprite(IsSliderAtTheEnd() && _showCheckmarkEnd ? _handleCheckmarkSprite : _handleTavoSprite);
}

void SliderHandler::ResizeOutline(bool isPressed) {
    const float growth = isPressed ? PRESSED_GROWTH : 0;
    // The anchors span the parent's width, so x is added to that width while y is the height
    // itself: 32 at rest, 40 when pressed.
    _sliderOutlineBackground->GetRectTransform()->SetSizeDelta({growth, TRACK_HEIGHT + growth});
    _sliderOutlineBackground->SetRounding(isPressed ? BorderRadius::Md : BorderRadius::Sm);
}

float SliderHandler::StepWidth() const {
    // A range of 0 has no steps; 0 here avoids the division and collapses the fills.
    return MaxValue() > 0 ? _slider->GetRectTransform()->Width() / MaxValue() : 0;
}

float SliderHandler::MarkerPosition(int step) const {
    const float right = _sliderFillAreaContainer->OffsetMax().x;
    // The template gives the fill area no side margins, so step 0 stands at 0 and step 5 of 10 on
    // a track 400 wide at 200. With a right margin, its share would shrink to nothing at the last
    // step.
    if (step == 0 || MaxValue() <= 0) return std::abs(right - _sliderFillAreaContainer->OffsetMin().x);
    const auto position = static_cast<float>(step);
    return (1 - position / MaxValue()) * std::abs(right) + StepWidth() * position;
}

float SliderHandler::HandleWorldX() const { return _slider->HandleRect->Position().x; }

SliderBagMarkers& SliderHandler::Markers() const { return *RequireComponent<SliderBagMarkers>(); }

void SliderControl::OnCreate() {
    SliderHandler& handler = Handler();
    handler.DragStarted += Bind(this, [this](float value) { DragStarted(StepOf(value)); });
    handler.Dragged += Bind(this, [this](float value) { Dragged(StepOf(value)); });
    // The handler's event carries the value, which is dropped here; listeners can ask
    // GetProgressValue.
    handler.DragEnded += Bind(this, [this] { DragEnded(); });
    handler.OnSliderUpdateProgress += Bind(this, [this](float value) { OnProgressChanged(StepOf(value)); });
}

int SliderControl::GetProgressValue() const { return StepOf(Handler().Value()); }

void SliderControl::ShowBags(std::vector<std::pair<int, int>> bags) { Handler().Markers().ShowBags(std::move(bags)); }

void SliderControl::HideBags() { Handler().Markers().HideBags(); }

void SliderControl::ShowBagsDots(std::vector<int> steps) { Handler().Markers().ShowBagsDots(std::move(steps)); }

void SliderControl::HideBagDots() { Handler().Markers().HideBagDots(); }

void SliderControl::ShowGroupedBags(std::vector<int> bagNumbers) {
    Handler().Markers().ShowGroupedBags(std::move(bagNumbers));
}

void SliderControl::HideGroupedBags() { Handler().Markers().HideGroupedBags(); }

} // namespace QudaPlatform
