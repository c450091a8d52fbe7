/*
 * Frames the launcher's screens with one view that holds both a phone tree and a tablet tree.
 * SetSheetContent shows the tree that fits the device and passes the content on, to LauncherSheet
 * on phones and to the left half on tablets. LauncherSheet animates its ContentHeight, and
 * OnUpdate reads that number through LayOutPhone to divide the screen between content area and
 * sheet. _bg points at the gradient picture in use, and showing, hiding and EnableBackground all
 * work through it. _isTablet steers these choices, so OnEnable has to run before a screen asks for
 * GetElementsTransform or gives its sheet content.
 */
#include "co-building/launcher/LauncherPresentation.h"

#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/ui/OnboardingBricksEffect.h"
#include "engine/ui/UiTweens.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/Sounds.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/effects/GradientBackground.h"

namespace QudaPlatform::CoBuilding {
namespace {

// SetContent has already set the alpha to 0 when this fade starts, so in effect it is a pause of
// 0.1 seconds before the new content is placed.
constexpr float SHEET_FADE_OUT = 0.1f;
constexpr float SHEET_GROW = 0.3f;
constexpr float CONTENT_POP = 0.2f;
constexpr float CONTENT_FADE_IN = 0.2f;
constexpr float TABLET_CONTENT_FADE_IN = 0.3f;
// The sheet's background reaches this far below the sheet, so its rounded bottom corners lie under
// the screen's edge and only the top ones show.
constexpr float SHEET_CORNER_RADIUS = 32;
// Used both for the library entry and for the phone back button's audio id; the two must stay the
// same name for the button to find its sound.
constexpr auto BACK_SOUND = "vn_back_button";
/// Around the tablet's sheet; the top one keeps it below the back button, which would otherwise cover its corner.
constexpr Insets TABLET_SHEET_MARGINS{24, 24, 104, 24};

const LibrarySound BACK_BUTTON(AudioLibrary::VARNEL, BACK_SOUND, {{.Length = 0.07f, .Hertz = 700, .EndHertz = 460}});

const Ui::ViewTemplate<LauncherPresentation> TEMPLATE{"Presentations/CoBuilding/Launcher"};

// Takes null, so callers can pass parts that were never bound.
void SetActive(const Component* part, bool active) {
    if (part) part->GetSceneObject()->SetActive(active);
}

// Anchors in the parent's corners with zero offsets make the rectangle follow the parent's size
// from then on, whatever size it had before.
void Fill(RectTransform* rect) {
    rect->SetAnchors(Vector2::Zero, Vector2::One);
    rect->SetOffsets(Vector2::Zero, Vector2::Zero);
}

void DestroyChildren(RectTransform* parent) {
    for (Transform* child : parent->Children()) child->GetSceneObject()->Destroy();
}

Ui::Node BackButton(std::string name) {
    return Kit::RoundButton(std::move(name), Types::Icon::ArrowLeft, Types::ColorStyle::Secondary, Types::Size::Medium)
        .At(Align::TopLeft, {24, -24});
}

Ui::Node DevButton(std::string name) {
    return Kit::RoundButton(std::move(name), Types::Icon::Wrench, Types::ColorStyle::Secondary)
        .At(Align::TopRight, {-24, -24});
}

} // namespace

// Both device trees are built at once, and SetSheetContent later switches one of them off. The
// sheet starts with height 0 and a group alpha of 0, so it stays unseen until TweenHeight opens
// it. _bg starts on the radial picture, because the linear one starts inactive.
Ui::Node LauncherPresentation::Template() {
    using namespace Kit;
    using Self = LauncherPresentation;
    // clang-format off
    return Screen({
        Node("Fullscreen").Stretch().Into(&Self::_fullscreenRectTransform).Children({
            RawPicture("RadialBackground").Stretch().With<RadialGradientBackground>()
                .Into(&Self::_radialGradientBackgroundImage).Into(&Self::_bg),
            RawPicture("LinearBackground").Stretch().Inactive().With<LinearGradientBackground>()
                .Into(&Self::_linearGradientBackgroundImage),
            Node("FallingBricksEffect").Stretch()
                .With([](OnboardingFallingBricksEffect& effect) {
                    effect.SetTemplates(nullptr, &ObjectTemplate::Get(OnboardingBricks::FALLING));
                })
                .Into(&Self::_fallingBricksEffect).Children({
                RawPicture("FallingBricks").Stretch().PassTouches().Into(&Self::_fallingBricksImage)
                    .Into(&OnboardingBricksEffect::_effectRawImage),
            }),
        }),
        Elements({
            Node("PhoneRoot").Stretch().Into(&Self::_phoneRoot).Children({
                Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Into(&Self::_contentRectTransformPhone),
                Node("Sheet").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Height(0).Group(0)
                    .With<LauncherSheet>().Into(&Self::_sheetTransformPhone).Children({
                    Panel("Background", Colors::Layer::Default, BorderRadius::Xxl)
                        .Stretch({0, 0, 0, -SHEET_CORNER_RADIUS})
                        .Into(&LauncherSheet::_backgroundPanel),
                    Node("TopHandle").Anchors({0, 1}, {1, 1}).Height(0).Into(&Self::_sheetTopHandle),
                    Node("ContentPanel").Stretch().Into(&LauncherSheet::_contentPanel),
                }),
                BackButton("BackButtonPhone").Into(&Self::_backButtonPhone),
                DevButton("DevButtonPhone").Into(&Self::_devButtonPhone),
            }),
            Node("TabletRoot").Stretch().Into(&Self::_tabletRoot).Children({
                Node("LeftSide").Anchors({0, 0}, {0.5f, 1}).Into(&Self::_tabletLeftSide).Children({
                    Card("SheetBackground", Colors::Layer::Default, BorderRadius::Xxl).Stretch(TABLET_SHEET_MARGINS)
                        .Into(&Self::_tabletSheetBackground).Children({
                        Node("SheetContent").Stretch().Into(&Self::_sheetTransformTablet),
                    }),
                }),
                Node("RightSide").Anchors({0.5f, 0}, {1, 1}).Into(&Self::_tabletRightSide).Children({
                    Node("Content").Stretch().Into(&Self::_contentRectTransformTablet),
                }),
                BackButton("BackButtonTablet").Into(&Self::_backButtonTablet),
                DevButton("DevButtonTablet").Into(&Self::_devButtonTablet),
            }),
        }),
    });
    // clang-format on
}

// The answer follows _isTablet, which is false until OnEnable has asked the device, so an earlier
// call gets the phone's area.
RectTransform* LauncherPresentation::GetElementsTransform() const {
    return _isTablet ? _contentRectTransformTablet : _contentRectTransformPhone;
}

void LauncherPresentation::OnEnable() {
    BindButtons();
    // Set before the base class runs, so that whatever asks for the elements' transform from there
    // on gets the right tree.
    _isTablet = DisplayUtility::IsTablet();
    BaseLauncherScreenPresentation::OnEnable();
}

// Runs on each enable, which is why the old handlers are cleared first: otherwise one click would
// raise the event several times. Clearing also drops an action given through SetBackButtonAction,
// so such an action lasts until the next enable.
void LauncherPresentation::BindButtons() {
    const auto bind = [this](ConfigurableButton* button, Event<>& raised) {
        if (!button) return;
        button->OnClick.Clear();
        // The event is captured by reference. That holds because the events passed below are
        // members of this object, not locals.
        button->OnClick += Bind(this, [&raised] { raised(); });
    };
    bind(_backButtonPhone, BackButtonClicked);
    if (_backButtonPhone) _backButtonPhone->SetAudioId(BACK_SOUND);
    bind(_backButtonTablet, BackButtonClicked);
    bind(_devButtonPhone, DevelopmentButtonClicked);
    bind(_devButtonTablet, DevelopmentButtonClicked);
}

void LauncherPresentation::UpdateLayout() {
    // The device kind is read again before the base lays out, so the layout doesn't work with the
    // answer from the last enable.
    _isTablet = DisplayUtility::IsTablet();
    BaseLauncherScreenPresentation::UpdateLayout();
}

void LauncherPresentation::OnUpdate() {
    // The shown screen answers the back key; the launcher's own back is its buttons.
    Presentation::OnUpdate();
    // Comes before the gradient code, which reads the position of the sheet's top edge; the other
    // way round the gradient would trail the sheet by a frame.
    if (!_isTablet) LayOutPhone();
    // The platform gradient is the one kind whose center moves with the sheet; the others keep the
    // center from their options.
    if (!_currentBackgroundOptions ||
        !std::holds_alternative<PlatformGradientBackgroundOptions>(*_currentBackgroundOptions))
        return;
    if (!_sheetTopHandle || !_radialGradientBackgroundImage) return;
    // The gradient's center is a fraction counted from the opposite edge to the screen point,
    // hence the 1 minus. With the handle at y = 300 on a screen 1200 high, the center is {0.5,
    // 0.75}.
    const float y = RectTransform::WorldToScreenPoint(_sheetTopHandle->GetTransform()->Position()).y;
    const float height = static_cast<float>(Engine::Screen::Height());
    // A screen height of 0 would divide by zero, so the center then stays where it was.
    if (height > 0) _radialGradientBackgroundImage->SetCenter({0.5f, 1 - y / height});
}

// Gives the sheet its current height at the bottom and the content area all that is left above.
// With a full height of 844 and a sheet of 300, the content area gets 544. It runs each frame
// because ContentHeight changes during the tween, so sizes or anchors set on these two rectangles
// elsewhere are overwritten.
void LauncherPresentation::LayOutPhone() {
    if (!_sheetTransformPhone || !_fullscreenRectTransform || !_contentRectTransformPhone) return;
    const float sheet = _sheetTransformPhone->ContentHeight;
    const float height = _fullscreenRectTransform->Size().y;
    RectTransform* content = _contentRectTransformPhone;
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    // Both vertical anchors sit on the same edge, so the y of the size delta is the height itself.
    // The x is kept, as the width comes from the anchors.
    content->SetSizeDelta({content->SizeDelta().x, height - sheet});
    auto* sheetRect = _sheetTransformPhone->GetSceneObject()->GetComponent<RectTransform>();
    sheetRect->SetAnchors({0, 0}, {1, 0});
    sheetRect->SetPivot({0.5f, 0});
    sheetRect->SetAnchoredPosition({0, 0});
    sheetRect->SetSizeDelta({sheetRect->SizeDelta().x, sheet});
}

// Shows the content in the sheet of the current device and colors that sheet. The color comes from
// the theme's identity colors, or from the screen's own color set when there is no theme; if the
// chosen set has no layer colors, the default layer color is used. Null is allowed and closes the
// sheet.
void LauncherPresentation::SetSheetContent(LauncherSheetContent* sheetContent) {
    const auto* theme = GetFranchiseData();
    const auto& layer = (theme ? theme->IdentityColors() : GetColorSet()).Layer;
    const Color sheetColor = layer ? layer->LightColor() : Colors::Layer::Default;
    if (_isTablet) {
        // The two roots are switched together so that the trees never overlap after this call.
        SetActive(_phoneRoot, false);
        SetActive(_tabletRoot, true);
        if (_tabletSheetBackground) _tabletSheetBackground->SetPrimaryColor(sheetColor);
        return SetTabletSheetContent(sheetContent);
    }
    SetActive(_phoneRoot, true);
    SetActive(_tabletRoot, false);
    if (!_sheetTransformPhone) return;
    _sheetTransformPhone->SetContent(sheetContent);
    _sheetTransformPhone->SetBackgroundColor(sheetColor);
}

// Replaces the content in the left half. The previous content is destroyed here, so whoever gave
// it must not go on using it; giving the same content again keeps it.
void LauncherPresentation::SetTabletSheetContent(LauncherSheetContent* content) {
    if (!_sheetTransformTablet || !_tabletLeftSide || !_tabletRightSide) return;
    if (auto* old = _sheetTransformTablet->GetComponentInChildren<LauncherSheetContent>(true))
        if (old != content) old->GetSceneObject()->Destroy();
    if (!content) {
        // Without content the left half keeps its width but moves out to the left, and the right
        // half takes the whole width. On a width of 1000 the left half then runs from -600 to
        // -100.
        _tabletLeftSide->SetAnchors({-0.6f, 0}, {-0.1f, 1});
        _tabletRightSide->SetAnchors({0, 0}, {1, 1});
        return;
    }
    _tabletLeftSide->SetAnchors({0, 0}, {0.5f, 1});
    _tabletRightSide->SetAnchors({0.5f, 0}, {1, 1});
    FitTabletSheet(content->PreferredHeight());
    content->GetTransform()->SetParent(_sheetTransformTablet, false);
    // The content takes the card's size from here on. Its preferred height has already done its
    // work in FitTabletSheet, which sized the card.
    Fill(content->Rect());
    content->GetSceneObject()->SetActive(true);
    // The content made itself transparent on creation, so without this fade it would be in place
    // but invisible.
    if (CanvasGroup* group = content->GetCanvasGroup())
        Tweens::Fade(group, 1, TABLET_CONTENT_FADE_IN).SetTarget(content);
}

// A content that asks for a height gets a card as high as it is, in the middle of the screen's height and clear of the
// back button; the others, and any that the half cannot hold, fill the half below the button.
void LauncherPresentation::FitTabletSheet(float contentHeight) {
    if (!_tabletSheetBackground) return;
    RectTransform* card = _tabletSheetBackground->GetRectTransform();
    const float height = _tabletLeftSide->Size().y;
    // The top margin is larger than the bottom one. A half 1000 high leaves 1000 - 104 - 24 = 872.
    const float room = height - TABLET_SHEET_MARGINS.Top - TABLET_SHEET_MARGINS.Bottom;
    const float left = TABLET_SHEET_MARGINS.Left;
    const float right = TABLET_SHEET_MARGINS.Right;
    // A height of 0 means that the content asked for none. In a half 1000 high, a content of 900
    // also ends here, as it exceeds the 872 available.
    if (contentHeight <= 0 || contentHeight >= room) {
        card->SetAnchors(Vector2::Zero, Vector2::One);
        card->SetOffsets({left, TABLET_SHEET_MARGINS.Bottom}, {-right, -TABLET_SHEET_MARGINS.Top});
        return;
    }
    // Centered only if the space above the card is at least the top margin. In a half 1000 high, a
    // content of 400 leaves 300 above it and is centered.
    if ((height - contentHeight) / 2 >= TABLET_SHEET_MARGINS.Top) {
        card->SetAnchors({0, 0.5f}, {1, 0.5f});
        card->SetOffsets({left, -contentHeight / 2}, {-right, contentHeight / 2});
        return;
    }
    // The content fits, but centering would push it under the back button, so it hangs from the
    // top margin instead. In a half 1000 high, a content of 820 would leave only 90 above; here it
    // starts 104 below the top and ends 76 above the bottom.
    card->SetAnchors({0, 1}, {1, 1});
    card->SetOffsets({left, -TABLET_SHEET_MARGINS.Top - contentHeight}, {-right, -TABLET_SHEET_MARGINS.Top});
}

void LauncherPresentation::ToggleElements(bool toggle) {
    if (!_elementsRectTransform) return;
    for (Transform* child : _elementsRectTransform->Children()) child->GetSceneObject()->SetActive(toggle);
}

void LauncherPresentation::ToggleDevButton(bool enable) {
    SetActive(_devButtonPhone, enable);
    SetActive(_devButtonTablet, enable);
}

// Sets the buttons of both trees, so the state still holds if the other tree is shown later.
void LauncherPresentation::SetBackButtonInteractable(bool interactable) {
    for (ConfigurableButton* button : {_backButtonPhone.Get(), _backButtonTablet.Get()})
        if (button) button->SetEnabled(interactable);
}

// Takes the place of the handler that raises BackButtonClicked, so listeners of that event hear
// nothing from these buttons while the action is set. An empty action leaves buttons that do
// nothing when clicked.
void LauncherPresentation::SetBackButtonAction(Action<> action) {
    for (ConfigurableButton* button : {_backButtonPhone.Get(), _backButtonTablet.Get()}) {
        if (!button) continue;
        button->OnClick.Clear();
        button->OnClick += Bind(this, [action] {
            if (action) action();
        });
    }
}

void LauncherPresentation::EnableFallingBricksEffect(bool enable) {
    if (_fallingBricksEffect) _fallingBricksEffect->EnableEffect(enable, false);
}

// Switches to the gradient picture that the options call for, moves _bg to it and colors the
// bricks to match. Without options the current background stays as it is.
void LauncherPresentation::SetBackgroundImageProperties(const std::optional<LauncherBackgroundOptions>& properties) {
    if (!properties) return;
    // Kept for OnUpdate, which checks the kind each frame to decide whether the center follows the
    // sheet.
    _currentBackgroundOptions = properties;
    if (const auto* linear = std::get_if<LinearGradientBackgroundOptions>(&*properties)) {
        SetActive(_radialGradientBackgroundImage, false);
        if (_linearGradientBackgroundImage) _linearGradientBackgroundImage->SetOptions(*linear);
        _bg = _linearGradientBackgroundImage ? _linearGradientBackgroundImage->GetRawImage()->GetRectTransform()
                                             : nullptr;
    } else {
        SetActive(_linearGradientBackgroundImage, false);
        // Options derived from the radial ones are cut down to their radial part. The visitor must
        // compile for each kind in the variant, the linear one included, so kinds without a radial
        // part give default options.
        const RadialGradientBackgroundOptions radial = std::visit(
            [](const auto& kind) -> RadialGradientBackgroundOptions {
                if constexpr (std::is_base_of_v<RadialGradientBackgroundOptions, std::decay_t<decltype(kind)>>)
                    return kind;
                else
                    return {};
            },
            *properties);
        if (_radialGradientBackgroundImage) _radialGradientBackgroundImage->SetOptions(radial);
        _bg = _radialGradientBackgroundImage ? _radialGradientBackgroundImage->GetRawImage()->GetRectTransform()
                                             : nullptr;
    }
    const GradientBackgroundOptions& colors = GradientOf(*properties);
    if (_fallingBricksEffect) _fallingBricksEffect->SetColor(colors.Color1, colors.Color2);
    // Setting a background also shows it, even after EnableBackground(false).
    if (_bg) _bg->GetSceneObject()->SetActive(true);
}

void LauncherPresentation::SetBricksEffectColor(Color colorLight, Color colorDark) {
    if (_fallingBricksEffect) _fallingBricksEffect->SetColor(colorLight, colorDark);
}

// A theme with an id and layer colors recolors the bricks, replacing the colors taken from the
// background. Otherwise the bricks keep what they had.
void LauncherPresentation::OnUpdateFranchiseData() {
    if (const auto* theme = GetFranchiseData(); theme && !theme->ThemeId().empty())
        if (const auto& layer = theme->IdentityColors().Layer)
            SetBricksEffectColor(layer->LightColor(), layer->DarkColor());
    BaseLauncherScreenPresentation::OnUpdateFranchiseData();
}

void LauncherPresentation::EnableBackground(bool enable) {
    if (_bg) _bg->GetSceneObject()->SetActive(enable);
}

// Hide leaves the object and its background inactive, so both are switched on before the animation
// starts.
void LauncherPresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    EnableBackground(true);
    GetVarnelShowHideAnimator()->AnimateShow(std::move(onComplete), VarnelShowHideAnimator::DEFAULT_DURATION);
}

void LauncherPresentation::ShowImmediate() {
    GetSceneObject()->SetActive(true);
    EnableBackground(true);
    GetVarnelShowHideAnimator()->AnimateShow({}, 0);
}

// The object stays active while the animation runs and is switched off when it ends. The callback
// comes last, so it finds the launcher already hidden.
void LauncherPresentation::Hide(Action<> onComplete) {
    GetVarnelShowHideAnimator()->AnimateHide(Bind(this,
                                                  [this, onComplete = std::move(onComplete)] {
                                                      EnableBackground(false);
                                                      GetSceneObject()->SetActive(false);
                                                      if (onComplete) onComplete();
                                                  }),
                                             VarnelShowHideAnimator::DEFAULT_DURATION);
}

void LauncherPresentation::HideImmediate() {
    // This can be called before an animator has been set up, so it makes one when needed.
    if (!GetVarnelShowHideAnimator()) InitShowHideAnimator();
    GetSceneObject()->SetActive(false);
    EnableBackground(false);
    GetVarnelShowHideAnimator()->AnimateHide({}, 0);
}

// Hides the sheet at once, waits briefly, then lets PlaceContent swap the content and open the
// sheet to its new height. Until the swap, CurrentContent still gives the previous content.
void LauncherSheet::SetContent(LauncherSheetContent* given) {
    // A handle, not the raw pointer, goes into the callback below: the content may be destroyed
    // before the fade ends, and the handle then reads as null.
    const Handle<LauncherSheetContent> content = given;
    if (!content) {
        TweenHeight(0);
        if (_contentPanel) DestroyChildren(_contentPanel);
        _currentContent = nullptr;
        return;
    }
    if (!_fadeCanvasGroup) _fadeCanvasGroup = GetSceneObject()->GetComponent<CanvasGroup>();
    _fadeCanvasGroup->SetAlpha(0);
    Tweens::Fade(_fadeCanvasGroup, 0, SHEET_FADE_OUT).SetTarget(this).OnComplete(Bind(this, [this, content] {
        PlaceContent(content);
    }));
}

// Takes ownership of the content by moving it into the panel, and destroys what was there before.
// A content that is already in the panel is spared.
void LauncherSheet::PlaceContent(Handle<LauncherSheetContent> content) {
    if (!_contentPanel) return;
    for (Transform* child : _contentPanel->Children())
        if (!content || child != content->GetTransform()) child->GetSceneObject()->Destroy();
    // The screen that gave it may have gone in the meantime.
    if (!content) return;
    content->GetTransform()->SetParent(_contentPanel, false);
    _currentContent = content->Rect();
    // Inactive and transparent for now; the sequence in TweenHeight activates it once the sheet
    // has grown.
    content->GetSceneObject()->SetActive(false);
    if (CanvasGroup* group = content->GetCanvasGroup()) group->SetAlpha(0);
    // Turns pixels into points. The lower limit of 0.01 keeps a scale factor of 0 from dividing by
    // zero.
    const float screenPoints =
        static_cast<float>(Engine::Screen::Height()) / Math::Max(DisplayUtility::GetDisplayScaleFactor(), 0.01f);
    // Shrinks the content on screens shorter than ReferenceHeight and never enlarges it beyond its
    // preferred height. A preferred height of 400 on 667 points gives about 316; with a minimum of
    // 350 it becomes 350. On 900 points it stays 400.
    const float fitted =
        Math::Max(content->MinHeight(),
                  Math::Min(content->PreferredHeight(), screenPoints / ReferenceHeight * content->PreferredHeight()));
    TweenHeight(fitted);
}

void LauncherSheet::StretchContent() {
    if (_currentContent) Fill(_currentContent);
}

// Plays three steps in a row: the height for 0.3 seconds, the content's scale for 0.2, then the
// fades for 0.2. Without content the middle step falls away. Only ContentHeight is changed here;
// the rectangles follow in LayOutPhone.
void LauncherSheet::TweenHeight(float newHeight) {
    if (Tweens::IsTweening(this)) Tweens::Kill(this, true);
    // The scale step grows the content from zero, so it has to start there.
    if (_currentContent) _currentContent->GetTransform()->SetLocalScale(Vector3::Zero);
    if (!_fadeCanvasGroup) _fadeCanvasGroup = GetSceneObject()->GetComponent<CanvasGroup>();
    const Handle<RectTransform> content = _currentContent;
    // Paused while the steps are added, and started by Play at the end.
    Sequence sequence = Sequence::Create(this).SetTarget(this).Pause();
    sequence.Append(Tweens::Field(this, ContentHeight, newHeight, SHEET_GROW)
                        .SetEase(Ease::OutCubic)
                        .OnUpdate(Bind(this, &LauncherSheet::StretchContent)));
    if (content) {
        sequence.Append(
            Tweens::Scale(content->GetTransform(), 1, CONTENT_POP).SetEase(Ease::OutBack).OnStart([content] {
                if (content) content->GetSceneObject()->SetActive(true);
            }));
    }
    // The sheet's group was set to 0 in SetContent, so this step makes the whole sheet visible
    // again. The content's own fade is joined to it and runs at the same time.
    if (_fadeCanvasGroup) sequence.Append(Tweens::Fade(_fadeCanvasGroup, 1, CONTENT_FADE_IN).From(0.f));
    if (content)
        if (auto* group = content->GetSceneObject()->GetComponent<CanvasGroup>())
            sequence.Join(Tweens::Fade(group, 1, CONTENT_FADE_IN).From(0.f));
    sequence.Play();
}

void LauncherSheet::SetBackgroundColor(Color color) {
    if (_backgroundPanel) _backgroundPanel->SetPrimaryColor(color);
}

} // namespace QudaPlatform::CoBuilding
