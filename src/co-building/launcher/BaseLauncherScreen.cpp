/*
 * Gives the launcher's screens their common frame: a background gradient in franchise colours,
 * phone and tablet sheets, and animations that slide and fade a screen in and out. OnCreate
 * settles colours and layout and then builds the show and hide sequences, paused, in the animator;
 * Show and Hide play them. While they run, BackgroundBlend recolours the launcher's background
 * through GetBackgroundOptions, which rereads the franchise data. The abstraction part looks up
 * the recommended and maximum number of builders, from loaded data or through the API.
 */
#include "co-building/launcher/BaseLauncherScreen.h"

#include "co-building/vocabulary/VarnelTrackingEvents.h"

#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/loading/VarnelLoadUtils.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/ApiClient.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenSearch.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UiTweens.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/InterfaceEvents.h"
#include "ui-kit/display/SafeZones.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Showing and hiding pass this same value, so that the end of a high refresh rate request matches
// its beginning.
constexpr auto REFRESH_RATE_REQUEST = "debug";
constexpr auto BACK_EVENT_LABEL = VarnelTrackingButtonClickConstants::VN_LAUNCHER_BACK_EVENT;
/// The launcher's back buttons, one for each layout, which run the shown screen's back action.
constexpr std::string_view BACK_BUTTON_PHONE = "BackButtonPhone";
constexpr std::string_view BACK_BUTTON_TABLET = "BackButtonTablet";
/// Sequences last one second; the animator plays them at the speed it is asked for.
constexpr float SEQUENCE_LENGTH = 1;

const Resource<SafeZoneSettings> SAFE_ZONES("Configs/ExperienceNaturalScaleSafeZoneSettings", [] {
    constexpr int MARGIN = 16;
    return Make<SafeZoneSettings>(SafeZoneMargins{MARGIN, MARGIN, MARGIN, MARGIN});
});

// Designated initializers must follow the order in which the members are declared, so Dark stands
// first here although the parameters are light, then dark.
ColorPairData Pair(Color light, Color dark) { return {.Dark = dark.ToHtmlRgba(), .Light = light.ToHtmlRgba()}; }

// Builds a sheet that starts inactive and stores its content component in the given member, so one
// helper serves both the phone and the tablet field.
Ui::Node Sheet(std::string name, float preferredHeight, float minHeight, std::vector<Ui::Node> children,
               Handle<LauncherSheetContent> BaseLauncherScreenPresentation::* field) {
    return Ui::Node(std::move(name))
        .Stretch()
        .Group(0)
        .Inactive()
        .With([=](LauncherSheetContent& content) {
            content.SetPreferredHeight(preferredHeight);
            content.SetMinHeight(minHeight);
        })
        .Into(field)
        .Children(std::move(children));
}

} // namespace

namespace LauncherScreenDetail {
SafeZoneSettings* SafeZoneSettingsAsset() { return SAFE_ZONES.Load(); }

void TrackBackButton(ITrackingService* tracking) {
    if (tracking) tracking->TrackEvent(ButtonClick{.Label = BACK_EVENT_LABEL});
}
} // namespace LauncherScreenDetail

// Answers before returning when the loader has the current sub-model, or when the loader or its
// API client is missing; otherwise the answer comes from the metadata request. Either callback may
// be empty.
void BaseLauncherScreenAbstraction::GetRecommendedAndMaxBuilders(Action<int, int> complete, Action<> error) {
    IVarnelSkuDataLoader* loader = _skuLoader;
    if (!loader) {
        if (error) error();
        return;
    }
    if (const std::shared_ptr<SubModelData> current = loader->GetCurrentSubModelData()) {
        if (complete)
            complete(current->SubModelMetadataResponse.RecommendedBuilders,
                     current->SubModelMetadataResponse.MaxBuilders);
        return;
    }
    IApiClient* api = loader->GetApiClient();
    if (!api) {
        if (error) error();
        return;
    }
    const SkuData sku = loader->GetCurrentSkuData();
    // The lambdas copy the callbacks and the sub-model id and do not capture this, so they do not
    // depend on the abstraction still existing when the response arrives.
    api->GetSkuMetadata(
        sku.SkuId,
        [complete, subModel = sku.SubModelVxId](const SkuMetadataResponse& response) {
            const SubModelMetadataResponse entry =
                SkuMetadataResponseExtensions::GetSubModelMetadataOrReturnDefault(&response, subModel);
            if (complete) complete(entry.RecommendedBuilders, entry.MaxBuilders);
        },
        [error](const ApiError& failure) {
            Log::Error("Error getting recommended and max builders " + failure.Message);
            if (error) error();
        });
}

// Content must stay set here: the phone and tablet backgrounds dereference it without a check.
ColorSetData BaseLauncherScreenPresentation::DefaultColorSet() {
    return {.Content = Pair(Colors::Purple1000, Colors::Purple1200),
            .Layer = Pair(Colors::Layer::Varnel::Default, Colors::Layer::Varnel::Strong)};
}

Ui::Node BaseLauncherScreenPresentation::Screen(std::vector<Ui::Node> children) {
    return Ui::Node().Screen().Group().Children(std::move(children));
}

Ui::Node BaseLauncherScreenPresentation::Elements(std::vector<Ui::Node> children) {
    return Ui::Node("Elements")
        .Stretch()
        .Into(&BaseLauncherScreenPresentation::_elementsRectTransform)
        .Children(std::move(children));
}

Ui::Node BaseLauncherScreenPresentation::Loading() {
    return Kit::Icon("Loading", Types::Icon::ArrowsRotate, 64, Colors::Icon::Varnel::Default)
        .Inactive()
        .Do([](SceneObject& object) {
            // A turn of -360 degrees ends at the angle where it began, hence Beyond360; linear
            // easing keeps the speed even where one loop meets the next.
            Tweens::LocalRotate(object.GetTransform(), {0, 0, -360}, 1, RotateMode::Beyond360)
                .SetEase(Ease::Linear)
                .SetLoops(TweenControls<Tween>::ENDLESS);
        })
        .Into(&BaseLauncherScreenPresentation::_loadingRectTransform);
}

Ui::Node BaseLauncherScreenPresentation::PhoneSheet(float preferredHeight, float minHeight,
                                                    std::vector<Ui::Node> children) {
    return Sheet("PhoneSheetContent", preferredHeight, minHeight, std::move(children),
                 &BaseLauncherScreenPresentation::_phoneSheetContent);
}

Ui::Node BaseLauncherScreenPresentation::TabletSheet(float preferredHeight, float minHeight,
                                                     std::vector<Ui::Node> children) {
    return Sheet("TabletSheetContent", preferredHeight, minHeight, std::move(children),
                 &BaseLauncherScreenPresentation::_tabletSheetContent);
}

// The device is checked at each call. The result is null when the sheet for that device was not
// built, which SheetCoverage allows for.
LauncherSheetContent* BaseLauncherScreenPresentation::GetSheetContent() const {
    return DisplayUtility::IsTablet() ? _tabletSheetContent : _phoneSheetContent;
}

// Without an animator both this and IsHidden are false, so one is not simply the opposite of the
// other.
bool BaseLauncherScreenPresentation::IsShowing() const { return _showHideAnimator && _showHideAnimator->IsShowing(); }
bool BaseLauncherScreenPresentation::IsHidden() const { return _showHideAnimator && _showHideAnimator->IsHidden(); }

void BaseLauncherScreenPresentation::CheckLayoutOrientation() {
    _lastOrientation = Engine::Screen::Orientation();
    UpdateLayout();
}

// Besides choosing the gradient this refreshes _colorSetData, which the phone and tablet methods
// read, so the refresh has to come before either is called.
LauncherBackgroundOptions BaseLauncherScreenPresentation::GetBackgroundOptions() {
    _colorSetData = _franchiseData ? _franchiseData->IdentityColors() : DefaultColorSet();
    return DisplayUtility::IsTablet() ? GetTabletBackgroundOptions() : GetPhoneBackgroundOptions();
}

LauncherBackgroundOptions BaseLauncherScreenPresentation::GetPhoneBackgroundOptions() {
    RadialGradientBackgroundOptions options;
    // A franchise may bring no Content colours; the default pair then takes their place.
    const ColorPairData content = _colorSetData.Content.value_or(*DefaultColorSet().Content);
    options.Color1 = content.LightColor();
    options.Color2 = content.DarkColor();
    options.Center = {0.5f, 0.5f};
    options.GradientSize = {1.0821f, 0.5f};
    options.GradientEnd = 0.32f;
    return options;
}

LauncherBackgroundOptions BaseLauncherScreenPresentation::GetTabletBackgroundOptions() {
    LinearGradientBackgroundOptions options;
    const ColorPairData content = _colorSetData.Content.value_or(*DefaultColorSet().Content);
    options.Color1 = content.LightColor();
    options.Color2 = content.DarkColor();
    options.Direction = LinearGradientBackgroundOptions::DOWNWARDS;
    options.GradientEnd = 0.4f;
    options.GradientStart = 0;
    return options;
}

// Null removes the franchise: the colour set is emptied here, and GetBackgroundOptions puts the
// defaults in at its next call. The hook runs last, so an override sees the new data and colours.
void BaseLauncherScreenPresentation::SetFranchiseData(VarnelFranchiseData* vnFranchiseData) {
    _franchiseData = vnFranchiseData;
    _colorSetData = vnFranchiseData ? vnFranchiseData->IdentityColors() : ColorSetData{};
    OnUpdateFranchiseData();
}

// Null detaches the screen: background blending then does nothing and SheetCoverage gives 0.
void BaseLauncherScreenPresentation::SetLauncherPresentation(ILauncherPresentation* launcherPresentation) {
    _launcherPresentation = launcherPresentation;
    if (launcherPresentation) launcherPresentation->EnableFallingBricksEffect(ShouldShowFallingBricksEffect());
}

float BaseLauncherScreenPresentation::SheetCoverage() const {
    ILauncherPresentation* launcher = _launcherPresentation;
    LauncherSheetContent* content = GetSheetContent();
    RectTransform* frame = launcher ? launcher->GetRectTransform() : nullptr;
    // A preferred height of 600 in a frame 1200 high gives 0.5. There is no upper limit, so 1500
    // gives 1.25; a frame without height gives 0 in place of a division by zero.
    if (!frame || !content || frame->Size().y <= 0) return 0;
    return content->PreferredHeight() / frame->Size().y;
}

void BaseLauncherScreenPresentation::OnCreate() {
    Presentation::OnCreate();
    if (_franchiseData) _colorSetData = _franchiseData->IdentityColors();
    if (!_colorSetData.Layer) _colorSetData = DefaultColorSet();
    _lastOrientation = Engine::Screen::Orientation();
    UpdateLayout();
    InitShowHideAnimator();
}

// Can be called again: the component is reused, and old sequences are killed before new ones take
// their place. The sequences built here bring the screen in from the right and send it off to the
// left.
void BaseLauncherScreenPresentation::InitShowHideAnimator() {
    if (!_showHideAnimator)
        _showHideAnimator = GetSceneObject()->GetOrAddComponent<VarnelShowHideAnimator>();
    else
        std::exchange(_showHideAnimator->HideSequence, nullptr).Kill();
    InitShowSequence(true);
    InitHideSequence(true);
}

// Reversed, a tween value of 0.25 blends at 0.75, so hiding runs the background from its full
// colours back to a flat one.
Tween BaseLauncherScreenPresentation::BackgroundBlend(bool reversed) {
    return Tweens::Value(this, 0.f, 1.f, SEQUENCE_LENGTH,
                         [this, reversed](float value) { BlendBackground(reversed ? 1 - value : value); })
        .SetEase(Ease::InOutQuad);
}

void BaseLauncherScreenPresentation::BlendBackground(float value) {
    ILauncherPresentation* launcher = _launcherPresentation;
    if (!launcher) return;
    const LauncherBackgroundOptions full = GetBackgroundOptions();
    LauncherBackgroundOptions blended = GetBackgroundOptions();
    const GradientBackgroundOptions& colors = GradientOf(full);
    // At 0 Color1 equals Color2 and the gradient is flat; at 1 it has its own colours. A channel
    // of 0.8 in Color1 and 0.4 in Color2 gives 0.5 at a value of 0.25.
    GradientOf(blended).Color1 = colors.Color2 + (colors.Color1 - colors.Color2) * Math::Clamp01(value);
    launcher->SetBackgroundImageProperties(blended);
}

void BaseLauncherScreenPresentation::InitShowSequence(bool showFromRight) {
    if (!_showHideAnimator) return;
    const float side = showFromRight ? 1.f : -1.f;
    std::exchange(_showHideAnimator->ShowSequence, nullptr).Kill();
    // Paused and not killed at its end, so that the animator can play it later and more than once.
    Sequence sequence = Sequence::Create(this).SetAutoKill(false).Pause();
    if (_canvasGroup) sequence.Join(Tweens::Fade(_canvasGroup, 1, SEQUENCE_LENGTH).From(0.f));
    if (RectTransform* elements = GetElementsTransform()) {
        // The anchors move by one whole width: from the right the elements start at 1 to 2 and end
        // at 0 to 1; from the left they start at -1 to 0.
        sequence.Join(Tweens::AnchorMin(elements, {0, 0}, SEQUENCE_LENGTH).From(Vector2(side, 0), false));
        sequence.Join(Tweens::AnchorMax(elements, {1, 1}, SEQUENCE_LENGTH).From(Vector2(side + 1, 1), false));
    }
    sequence.Join(BackgroundBlend(false));
    // Puts the background in its first state at once, because the paused sequence has not set
    // anything yet.
    BlendBackground(0);
    _showHideAnimator->ShowSequence = sequence.SetEase(Ease::InOutCubic);
}

void BaseLauncherScreenPresentation::InitHideSequence(bool hideToLeft) {
    if (!_showHideAnimator) return;
    const float side = hideToLeft ? -1.f : 1.f;
    std::exchange(_showHideAnimator->HideSequence, nullptr).Kill();
    Sequence sequence = Sequence::Create(this).SetAutoKill(false).Pause();
    // No start values are given, unlike in InitShowSequence, so hiding begins from wherever the
    // alpha and the anchors stand. To the left, the anchors end at -1 to 0.
    if (_canvasGroup) sequence.Join(Tweens::Fade(_canvasGroup, 0, SEQUENCE_LENGTH));
    if (RectTransform* elements = GetElementsTransform()) {
        sequence.Join(Tweens::AnchorMin(elements, {side, 0}, SEQUENCE_LENGTH));
        sequence.Join(Tweens::AnchorMax(elements, {side + 1, 1}, SEQUENCE_LENGTH));
    }
    sequence.Join(BackgroundBlend(true));
    _showHideAnimator->HideSequence = sequence.SetEase(Ease::InOutCubic);
}

// Needs the animator that OnCreate makes; ShowImmediate makes it itself when it is missing.
void BaseLauncherScreenPresentation::Show(Action<> onComplete) {
    BeginHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_RATE_REQUEST);
    _showHideAnimator->AnimateShow(std::move(onComplete), VarnelShowHideAnimator::DEFAULT_DURATION);
}

void BaseLauncherScreenPresentation::ShowImmediate() {
    if (!_showHideAnimator) InitShowHideAnimator();
    BeginHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_RATE_REQUEST);
    _showHideAnimator->AnimateShow({}, 0);
}

void BaseLauncherScreenPresentation::Hide(Action<> onComplete) {
    EndHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_RATE_REQUEST);
    _showHideAnimator->AnimateHide(
        [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        },
        VarnelShowHideAnimator::DEFAULT_DURATION);
}

void BaseLauncherScreenPresentation::HideImmediate() {
    if (!_showHideAnimator) InitShowHideAnimator();
    EndHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_RATE_REQUEST);
    _showHideAnimator->AnimateHide({}, 0);
}

void BaseLauncherScreenPresentation::OnEnable() {
    Presentation::OnEnable();
    // The show and hide sequences fade this group; a sequence built before it exists goes without
    // the fade.
    _canvasGroup = GetSceneObject()->GetOrAddComponent<CanvasGroup>();
    UpdateLayout();
    // OnDisable removes the same two bindings, so a disabled screen does not go on updating its
    // layout.
    InterfaceEvents::OrientationChanged += Bind(this, &BaseLauncherScreenPresentation::OnOrientationChanged);
    InterfaceEvents::ResolutionChanged += Bind(this, &BaseLauncherScreenPresentation::OnResolutionChanged);
}

void BaseLauncherScreenPresentation::OnDisable() {
    InterfaceEvents::OrientationChanged -= Bind(this, &BaseLauncherScreenPresentation::OnOrientationChanged);
    InterfaceEvents::ResolutionChanged -= Bind(this, &BaseLauncherScreenPresentation::OnResolutionChanged);
    Presentation::OnDisable();
}

void BaseLauncherScreenPresentation::OnOrientationChanged(ScreenOrientation) {
    // The orientation is read from the screen, not from the event, and a repeated event for the
    // same orientation changes nothing.
    const ScreenOrientation orientation = Engine::Screen::Orientation();
    if (orientation == _lastOrientation) return;
    _lastOrientation = orientation;
    UpdateLayout();
}

// A resolution can change while the orientation stays, so each event updates the layout.
void BaseLauncherScreenPresentation::OnResolutionChanged(Resolution) { UpdateLayout(); }

void BaseLauncherScreenPresentation::OnUpdate() {
    Presentation::OnUpdate();
    // The back key is the launcher's back button, and not while a popup stands over it: the popup answers it.
    if (!IsShowing() || !Input::GetKeyDown(KeyCode::Escape)) return;
    const std::vector<SceneObject*> phone = ScreenSearch::FindActive(BACK_BUTTON_PHONE);
    const std::vector<SceneObject*> tablet = ScreenSearch::FindActive(BACK_BUTTON_TABLET);
    // The phone button wins when both are found; with neither, the pointer is null.
    const SceneObject* back = !phone.empty() ? phone.front() : !tablet.empty() ? tablet.front() : nullptr;
    TakeBackKey(back, Bind(this, [this] { BackButtonClicked(); }));
}

} // namespace QudaPlatform::CoBuilding
