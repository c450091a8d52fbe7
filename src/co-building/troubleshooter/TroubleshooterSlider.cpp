/*
 * Draws a fraction from 0 to 1 as a bar filled from the left with a knob at the end of the fill,
 * and turns a pointer position back into such a fraction. The constructor puts the knob pictures
 * into the caller's config and then builds the scene objects, which later calls reach through
 * handles and check before use. The config is kept as a plain pointer and read again by each draw,
 * so it must outlive the slider, and a change to its checkmark flag shows at the next draw.
 */
#include "co-building/troubleshooter/TroubleshooterSlider.h"

#include "engine/core/Log.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Image.h"
#include "ui-kit/effects/StylizedPanel.h"
#include "ui-kit/resources/MorvikResources.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// The black of the backdrop lets about a fifth of what is behind it through.
constexpr Color BACKDROP_COLOR{0, 0, 0, 50 / 255.0f};

RectTransform* AddRect(const std::string& name, Transform* parent) {
    return RectOf(SceneObject::Create<RectTransform>(name, parent));
}

// An object that already carries a panel is restyled and does not get a second one.
StylizedPanel* AddPanel(SceneObject& object, Color color, float rounding) {
    StylizedPanel* panel = object.GetOrAddComponent<StylizedPanel>();
    panel->SetPrimaryColor(color);
    panel->SetRounding(rounding);
    panel->EnableShadow(false);
    return panel;
}

// A missing picture is logged and comes back as null, so the slider is still built without it.
Ref<Sprite> KnobSprite(Types::Knob knob, const char* warning) {
    const std::optional<MorvikResources::SpriteData> data = MorvikResources::Instance()->GetKnob(knob);
    if (!data || !data->Sprite) Log::Warning(warning);
    return data ? data->Sprite : nullptr;
}

} // namespace

TroubleshooterSlider::TroubleshooterSlider(RectTransform* parentScrollViewTransform, TroubleshooterSliderConfig* config)
    : _config(config) {
    _config->HandleTavoSprite =
        KnobSprite(Types::Knob::Default, "[TroubleshooterScrollView] Failed to load default handle sprite.");
    _config->HandleCheckmarkSprite =
        KnobSprite(Types::Knob::Complete, "[TroubleshooterScrollView] Failed to load complete handle sprite.");
    InitializeSliderComponents(parentScrollViewTransform);
}

void TroubleshooterSlider::InitializeSliderComponents(RectTransform* parent) {
    Transform* existing = parent->Find("SliderContainer");
    _state.SliderContainerRect = existing ? RectOf(existing) : AddRect("SliderContainer", parent);
    if (!_state.BackgroundBarObj) BuildBars();
    if (!_state.HandleContainerObj) BuildHandle();
    _state.HandleContainerObj->SetActive(true);
}

void TroubleshooterSlider::BuildBars() {
    RectTransform* container = _state.SliderContainerRect.Get();
    const float barHeight = _config->ProgressSliderHeight;

    RectTransform* backdrop = AddRect("DarkBackground", container);
    backdrop->SetAsFirstSibling();
    backdrop->SetAnchors({0, 0.5f}, {1, 0.5f});
    // The anchors span the container's width and the size delta is added to it: a padding of 8
    // makes the backdrop 16 wider than the bar, whose own delta is 0.
    backdrop->SetSizeDelta({2 * _config->SliderDarkBgPadding, _config->SliderTotalActualHeight});
    AddPanel(*backdrop->GetSceneObject(), BACKDROP_COLOR, _config->SliderTotalActualHeight);

    RectTransform* bar = AddRect("BackgroundBar", container);
    bar->SetAnchors({0, 0.5f}, {1, 0.5f});
    bar->SetSizeDelta({0, barHeight});
    _state.BackgroundBarObj = bar->GetSceneObject();
    _state.BackgroundPanelComp = AddPanel(*bar->GetSceneObject(), Colors::White, barHeight);

    RectTransform* progress = AddRect("ProgressBar", container);
    // Anchor and pivot both lie on the left edge, so a change of width alone makes the fill grow
    // to the right. It has no width until the first SetValue.
    progress->SetAnchorsAndPivot({0, 0.5f});
    progress->SetSizeDelta({0, barHeight});
    _state.ProgressBarObj = progress->GetSceneObject();
    _state.ProgressPanelComp = AddPanel(*progress->GetSceneObject(), Colors::Action::Primary::Enabled, barHeight);
}

void TroubleshooterSlider::BuildHandle() {
    RectTransform* handleContainer = AddRect("HandleContainer", _state.SliderContainerRect.Get());
    // With both anchors on the left edge, the x that SetValue assigns counts from there, and the
    // centred pivot puts the knob's middle on it.
    handleContainer->SetAnchors({0, 0.5f}, {0, 0.5f});
    handleContainer->SetPivot(Vector2::Half);
    handleContainer->SetSizeDelta({HANDLE_CONTAINER_SIZE, HANDLE_CONTAINER_SIZE});
    // Invisible, but it takes the touches around the knob.
    handleContainer->GetSceneObject()->AddComponent<Image>()->SetColor(Color::Clear);
    _state.HandleContainerObj = handleContainer->GetSceneObject();

    RectTransform* handle = AddRect("Handle", handleContainer);
    handle->SetSizeDelta({HANDLE_SIZE, HANDLE_SIZE});
    handle->SetAnchoredPosition({0, -HANDLE_DROP});
    Image* image = handle->GetSceneObject()->AddComponent<Image>();
    image->SetSprite(_config->HandleTavoSprite);
    image->SetPreserveAspect(true);
    _state.HandleObjectObj = handle->GetSceneObject();
    _state.HandleImageComp = image;
}

// The fraction is used as given, without clamping. Sizes come from the container's width at this
// moment, so a container that changes its width needs another call. At a width of 300, the value
// 0.5 gives a fill 150 wide and a knob at x 150.
void TroubleshooterSlider::SetValue(float normalizedValue) {
    RectTransform* container = _state.SliderContainerRect.Get();
    if (!_state.ProgressBarObj || !_state.HandleContainerObj || !_state.HandleImageComp || !container) return;
    const float width = container->Width();
    RectOf(_state.ProgressBarObj.Get())->SetSizeDelta({width * normalizedValue, _config->ProgressSliderHeight});
    RectOf(_state.HandleContainerObj.Get())->SetAnchoredPosition({width * normalizedValue, 0});

    // A computed fraction can miss 1 by a rounding error, so the end is tested approximately.
    // Without a checkmark picture the default knob stays.
    const bool atEnd = Math::Approximately(normalizedValue, 1);
    Sprite* sprite = atEnd && _config->ShowCheckmarkAtEnd && _config->HandleCheckmarkSprite
                         ? _config->HandleCheckmarkSprite.Get()
                         : _config->HandleTavoSprite.Get();
    _state.HandleImageComp->SetSprite(sprite);
    _state.HandleImageComp->SetColor(Color::White);
}

// The answer is 0 when the container is gone, has no width to divide by, or the point cannot be
// projected, so callers cannot tell these cases from a press on the left end.
float TroubleshooterSlider::GetNormalizedValueFromPosition(const PointerEventData& event,
                                                           const Camera* pressCamera) const {
    const RectTransform* container = _state.SliderContainerRect.Get();
    if (!container || container->Width() <= 0) return 0;
    const std::optional<Vector2> local = container->ScreenToLocalPoint(event.Position, pressCamera);
    if (!local) return 0;
    // The rectangle's own space is centred on its pivot, which may lie anywhere.
    const float fromLeft = local->x - container->GetRect().x;
    // At a width of 200 with a centred pivot, the rectangle starts at x -100, so a local x of 50
    // lies 150 from the left and gives 0.75. A pointer beyond either end gives 0 or 1.
    return Math::Clamp01(fromLeft / container->Width());
}

void TroubleshooterSlider::SetActive(bool active) {
    if (RectTransform* container = _state.SliderContainerRect.Get()) container->GetSceneObject()->SetActive(active);
}

// The knob goes before the container that holds it, and each handle is cleared, so a later
// SetValue returns early. The slider's outer container stays.
void TroubleshooterSlider::Cleanup() {
    for (Handle<SceneObject>* part :
         {&_state.HandleObjectObj, &_state.HandleContainerObj, &_state.ProgressBarObj, &_state.BackgroundBarObj}) {
        if (*part) (*part)->Destroy();
        *part = nullptr;
    }
    _state.HandleImageComp = nullptr;
    _state.BackgroundPanelComp = nullptr;
    _state.ProgressPanelComp = nullptr;
}

} // namespace QudaPlatform::CoBuilding
