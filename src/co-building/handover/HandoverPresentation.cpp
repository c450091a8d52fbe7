#include "co-building/handover/HandoverPresentation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "co-building/vocabulary/TermsCollection.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/layout/Layout.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/SafeZones.h"
#include "ui-kit/effects/ImageEffects.h"
#include "ui-kit/effects/StylizedPanel.h"
#include "ui-kit/layout/RectTransformExtensions.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<HandoverPresentation> TEMPLATE{"Presentations/CoBuilding/HandoverScreen"};

bool IsTablet() { return DisplayUtility::IsTablet(); }

/// The confirm button once a second hand-over waits.
ButtonOptions HandoverNextButton() {
    return {.appearance = Types::Appearance::Elevated,
            .size = Types::Size::Large,
            .style = Types::ColorStyle::Primary,
            .icon = Types::Icon::ArrowRight,
            .audioId = "vn_standard_button"};
}

/// The line and outline colour of the circles, lines and arrow.
Color ElementColor() { return Colors::Action::Tonal::Dark::Enabled.WithAlpha(0.1f); }

float ColumnSpacing() { return Kit::ByDevice(56, 72); }
/// The row of waiting builders, whose bubbles wait at a little over half their size.
float QueueHeight() { return HandoverPresentation::AvatarSize() * 0.56f; }
/// Between the column of builders and the panel's edges.
constexpr Vector2 COLUMN_INSET{16, 8};
/// Above and below the column in the panel of a pass hand-over.
float PanelPadding() { return Kit::ByDevice(16, 24); }
float ColumnHeight() { return HandoverPresentation::AvatarSize() + ColumnSpacing() + QueueHeight(); }
/// Above the builders, as much room as the row of waiting builders has below them, so that they stand in the middle
/// whether or not anybody waits; only where the height allows it.
float Balance(float room) { return std::clamp(room - ColumnHeight(), 0.0f, ColumnSpacing() + QueueHeight()); }
/// The builders in the middle of the gap below them, in which the count badge stands, and as much room above.
float LoneColumnHeight() { return HandoverPresentation::AvatarSize() + 2 * ColumnSpacing(); }
constexpr float CONFIRM_ROW_HEIGHT = 72;
/// The picture's scale while it stands over the arrow.
constexpr float PICTURE_OVER_ARROW_SCALE = 2;
/// When the builders begin to come in on a showing screen.
constexpr float BUILDERS_IN_SECONDS = 0.4f;
constexpr float BOTTOM_GAP_HEIGHT = 32;
/// A phone held sideways has round buttons in its corners, under the panel of a pass hand-over: back, the parts list
/// and settings above, the party and the build or next button below, up to this far in from each side edge with a
/// gap. The panel stands between them, no narrower than its builders and their arrow want.
constexpr float PHONE_CORNER_COLUMN = 168;
constexpr float NARROWEST_PANEL = 480;

void Kill(Sequence& sequence, bool complete) {
    // Forget first: a completion may build the next one into the same field.
    std::exchange(sequence, Sequence{}).Kill(complete);
}

} // namespace

float HandoverPresentation::AvatarSize() { return IsTablet() ? 180 : 128; }

Vector2Int HandoverPresentation::GetSubBuildImageSize() {
    const int side = static_cast<int>(3 * AvatarSize());
    return {side, side};
}

Ui::Node HandoverPresentation::Template() {
    using namespace Kit;
    using Self = HandoverPresentation;
    const float avatar = AvatarSize();
    const float badge = IsTablet() ? 80 : 64;
    const auto circle = [avatar](std::string name, Handle<OutlinePanel> Self::* outline,
                                 Handle<LayoutElement> Self::* element, Handle<RectTransform> Self::* slot) {
        return Node(std::move(name))
            .Size(avatar)
            .With<LayoutElement>()
            .Into(element)
            .Children({
                Outline("Outline", ElementColor(), avatar / 2, 5.45f).Into(outline),
                Node("Slot").Size(avatar).Into(slot),
            });
    };
    // clang-format off
    // The stage steps aside for a popup, whatever the screen's own fades are doing.
    return Node().Screen().Group(0).Into(&Self::_canvasGroup).Children({
        Node("Stage").Stretch().Group().Into(&Self::_stage).Children({
            Kit::Picture("FullBackground").Stretch().CatchTouches().Into(&Self::_fullBackground),
            Node("SafeZone").Stretch().With<SafeZonesFromSettingsComponent>()
                .Into(&Self::_safeZonesFromSettingsComponent).Children({
                Node("InnerLayout").Stretch()
                    .Column({.Spacing = 0, .ControlWidth = true, .ControlHeight = true})
                    .Into(&Self::_innerLayout).Children({
                    Node("Content").GrowWidth().GrowHeight().Into(&Self::_content).Children({
                        Node("MainPanel").Stretch().Group().Into(&Self::_mainPanel).Children({
                            Panel("ModalBackground", Colors::Layer::Default, BorderRadius::Lg).Stretch().Group()
                                .Into(&Self::_modalBackground).Into(&Self::_modalBackgroundGroup),
                            Kit::Picture("ModalMask").Stretch()
                                .With([](Mask& mask) { mask.SetShowMaskGraphic(false); }).Into(&Self::_modalMask)
                                .Children({
                                // Drawn smaller as a whole where the screen is short; the next hand-over's builder
                                // comes to stand in it, beside the laid-out column.
                                Node("Fit").Anchors({0, 0.5f}, {1, 0.5f}).Into(&Self::_column).Children({
                                Node("Column").Stretch().Into(&Self::_columnLayout)
                                    .Column({.Spacing = ColumnSpacing(), .ControlWidth = false, .ControlHeight = false})
                                    .Children({
                                    Node("Builders").Height(avatar)
                                        .Row({.Spacing = 8, .ControlWidth = false, .ControlHeight = false}).Fit()
                                        .Children({
                                        circle("LeftCircle", &Self::_leftCircle, &Self::_leftCircleElement,
                                               &Self::_leftSide),
                                        DashedLine::Template("DashedLineLeft").Width(avatar * 0.5f)
                                            .Into(&Self::_dashedLineLeft),
                                        HandoverMiddleArrow::Template().Group().Into(&Self::_middleArrow)
                                            .Into(&Self::_middleArrowGroup),
                                        DashedLine::Template("DashedLineRight").Width(avatar * 0.5f)
                                            .Into(&Self::_dashedLineRight),
                                        circle("RightCircle", &Self::_rightCircle, &Self::_rightCircleElement,
                                               &Self::_rightSide),
                                    }),
                                    AvatarQueue::Template().Size(avatar * 4, QueueHeight()).Into(&Self::_avatarQueue),
                                }),
                                }),
                            }),
                        }),
                    }),
                    Node("ButtonGap").With([](LayoutElement& gap) { gap.SetPreferredHeight(56); })
                        .Into(&Self::_buttonGap),
                    Node("ConfirmRow").Height(CONFIRM_ROW_HEIGHT).Children({
                        ActionButton("ConfirmButton").At(Align::Center).Group().Into(&Self::_confirmButton)
                            .Into(&Self::_confirmButtonGroup),
                    }),
                    Node("BottomGap").With([](LayoutElement& gap) { gap.SetPreferredHeight(BOTTOM_GAP_HEIGHT); })
                        .Into(&Self::_bottomGap),
                }),
            }),
            Panel("CountBadge", Colors::Layer::Default, BorderRadius::Round).Size(badge).At(Align::Center)
                .PassTouches().Into(&Self::_subBuildCountRect).Children({
                Label("Count", IsTablet() ? Typography::Heading2XL : Typography::HeadingLG).Stretch()
                    .Into(&Self::_subBuildCount),
            }),
            RawPicture("SubBuildImage").Size(avatar * 0.6f).At(Align::Center).Group(0).PassTouches()
                .Into(&Self::_subBuildImage).Into(&Self::_subBuildImageGroup),
        }),
    });
    // clang-format on
}

void HandoverPresentation::OnCreate() {
    Presentation::OnCreate();
    _confirmButton->OnClick += Bind(this, &HandoverPresentation::OnConfirmClicked);
    const DisplayMargins margins = DisplayUtility::GetSafeAreasAsPoints();
    const SafeZoneMargins minimum{.ScreenLeftMinMargin = static_cast<int>(margins.Left),
                                  .ScreenTopMinMargin = static_cast<int>(margins.Top),
                                  .ScreenRightMinMargin = static_cast<int>(margins.Right),
                                  .ScreenBottomMinMargin = static_cast<int>(margins.Bottom)};
    _phoneSafeZoneSettings = Make<SafeZoneSettings>(minimum);
    _tabletSafeZoneSettings = Make<SafeZoneSettings>(minimum);
    _subBuildImage->GetSceneObject()->SetActive(false);
    _subBuildCount->SetText({});
    ApplyColors();
    RefreshLayout();
}

void HandoverPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (_isShowing && !_isAside) ClickOnBackKey(_confirmButton->GetSceneObject());
}

void HandoverPresentation::OnEnable() {
    Presentation::OnEnable();
    GetRectTransform()->SetAnchors(Vector2::Zero, Vector2::One);
}

void HandoverPresentation::OnDisable() {
    ClearAllAnimations();
    Presentation::OnDisable();
}

void HandoverPresentation::InternalOnDestroy() {
    Tweens::Kill(this);
    _handoverAnimation = _showSequence = _hideSequence = _showNextSequence = _confirmButtonSequence = {};
    DestroyPicture();
}

void HandoverPresentation::RefreshLayout() {
    const bool tablet = IsTablet();
    _safeZonesFromSettingsComponent->SettingsObject = tablet ? _tabletSafeZoneSettings : _phoneSafeZoneSettings;
    _safeZonesFromSettingsComponent->Refresh();
    Layout::RebuildImmediate(_safeZonesFromSettingsComponent->GetRectTransform());

    const float sides = tablet ? (_isModal ? 32 : 80) : 32;
    // A panel that covers the corners reaches nearly to the edges of the safe area, over what stands in them.
    const float phoneSides = _isModal && !_standsBetweenCornerButtons ? 4 : 32;
    _innerLayout->SetPadding(tablet ? Insets{sides, sides, 0, 0} : Insets{phoneSides, phoneSides, 40, 0});
    const float buttonGap = tablet ? 72 : 56;
    _buttonGap->SetPreferredHeight(buttonGap);

    const float avatar = AvatarSize();
    for (OutlinePanel* circle : {_leftCircle.Get(), _rightCircle.Get()}) {
        circle->SetWidth(tablet ? 8.46f : 5.45f);
        circle->SetRounding(avatar);
    }
    for (LayoutElement* element : {_leftCircleElement.Get(), _rightCircleElement.Get()}) {
        element->SetPreferredWidth(avatar);
        element->SetPreferredHeight(avatar);
    }
    _middleArrow->SetLarge(tablet);
    _leftSide->SetSize({avatar, avatar});
    _rightSide->SetSize({avatar, avatar});

    _content->SetFlexibleWidth(_isModal ? -1 : 1);
    _content->SetFlexibleHeight(_isModal ? -1 : 1);
    // The panel of a pass hand-over asks for the room of its column, and the column of the screen puts it in the
    // middle with its button below; without a size of its own it kept the one that it was last given, the whole
    // height after a received hand-over, so that on a tablet it stood against the top of the screen.
    const Vector2 inner = _innerLayout->GetRectTransform()->Size() - _innerLayout->Padding().Total();
    const float panelPadding = 2 * (COLUMN_INSET.y + PanelPadding());
    // A panel keeps as much room above it as its button has below, and the room of a row that may come.
    if (_isModal)
        _panelBalance = Balance(inner.y - buttonGap - CONFIRM_ROW_HEIGHT - 2 * BOTTOM_GAP_HEIGHT - panelPadding);
    _content->SetPreferredWidth(_isModal ? PanelWidth(inner.x) : -1);
    // Where the screen is too short for the whole column, as on a phone held sideways, the panel takes the height that
    // its button leaves, and the column is drawn smaller in it: the panel reached off the screen below its button.
    const float panelRoom = inner.y - buttonGap - CONFIRM_ROW_HEIGHT - BOTTOM_GAP_HEIGHT;
    _content->SetPreferredHeight(_isModal ? std::min(ColumnHeight() + _panelBalance + panelPadding, panelRoom) : -1);
    // The panel of a pass hand-over reaches down around its button, which the bottom gap keeps off its lower edge.
    const float aroundButton = _isModal ? buttonGap + CONFIRM_ROW_HEIGHT + BOTTOM_GAP_HEIGHT : 0;
    _modalBackground->GetRectTransform()->SetOffsets({0, -aroundButton}, Vector2::Zero);
    ApplyColors();
    _bottomGap->GetSceneObject()->SetActive(_isModal);
    Layout::RebuildImmediate(_safeZonesFromSettingsComponent->GetRectTransform());
    Layout::RebuildImmediate(_content->GetSceneObject()->GetComponent<RectTransform>());
    FitColumn();
}

float HandoverPresentation::PanelWidth(float room) const {
    const RectTransform* screen = GetRectTransform();
    if (IsTablet() || !_standsBetweenCornerButtons || !screen || screen->Width() <= screen->Height()) return room;
    // The panel stands in the middle of the safe area, which a notch on one side moves off the screen's middle.
    const RectTransform* safe = _safeZonesFromSettingsComponent->GetRectTransform();
    const float middle = (GetLeft(safe) + screen->Width() - GetRight(safe)) / 2;
    const float half = std::min(middle, screen->Width() - middle) - PHONE_CORNER_COLUMN;
    return std::min(room, std::max(NARROWEST_PANEL, 2 * half));
}

float HandoverPresentation::ColumnRoom() const { return _modalMask->GetRectTransform()->Height() - 2 * COLUMN_INSET.y; }

// Where the room above the builders matches the row's below them, the builders stand in the middle either way.
bool HandoverPresentation::KeepsRowRoom(const Transform* leaving) const {
    const float balance = _isModal ? _panelBalance : Balance(ColumnRoom());
    return QueuedSlotCount(leaving) > 0 || balance >= ColumnSpacing() + QueueHeight();
}

// A phone held sideways leaves the builders, their row and the gap between them less height than they take, above
// all in the modal panel: the column, the badge and the picture are then drawn smaller together, so that the row
// neither reaches the button nor is cut off by the panel. While nobody waits there, the builders stand in the middle
// of the room without the row's: above its empty band they stood high in the panel and on the screen.
void HandoverPresentation::FitColumn(const Transform* leaving) {
    const Vector3 rightSlot = _rightSide->Position();
    const float room = ColumnRoom();
    _keepsRowRoom = KeepsRowRoom(leaving);
    _balance = !_keepsRowRoom ? ColumnSpacing() : _isModal ? _panelBalance : Balance(room);
    const float height = _keepsRowRoom ? ColumnHeight() + _balance : LoneColumnHeight();
    _fit = room > 0 ? std::min(1.0f, room / height) : 1.0f;
    RectTransform* column = _column;
    column->SetOffsets({COLUMN_INSET.x, -height / 2}, {-COLUMN_INSET.x, height / 2});
    _columnLayout->SetOffsets(Vector2::Zero, {0, -_balance});
    column->SetLocalScale(Vector3::One * _fit);
    Layout::RebuildImmediate(column);
    const float badge = (IsTablet() ? 80 : 64) * _fit;
    _subBuildCountRect->SetSize({badge, badge});
    _subBuildImage->GetRectTransform()->SetSize(Vector2::One * AvatarSize() * 0.6f * _fit);
    // Whatever moves the column, a screen that turns too, moves the right builder's place; one that came from the
    // waiting row stands beside the column rather than in its slot, and is moved along.
    _rightUserTargetPosition += _rightSide->Position() - rightSlot;
    PlaceNextRightUser();
}

bool HandoverPresentation::IsRightUserBesideColumn() const {
    return _rightUser && _rightUser->Parent() != _rightSide.Get();
}

void HandoverPresentation::PlaceNextRightUser() {
    // While a next hand-over plays, its builder goes on to the place as it now is.
    if (IsRightUserBesideColumn() && !_showNextSequence.IsActive()) _rightUser->SetPosition(_rightUserTargetPosition);
}

// The first builder who comes to wait, or the last who leaves, changes the column while the screen shows: what stands
// by the builders, or flies to them, moves with them.
void HandoverPresentation::FollowWaitingRow(const Transform* leaving) {
    if (KeepsRowRoom(leaving) == _keepsRowRoom) return;
    FitColumn(leaving);
    const bool isMoving = _showNextSequence.IsActive();
    if (_currentSubBuildCount > 1 && !_showSequence.IsActive() && !isMoving)
        _subBuildCountRect->SetPosition(BadgeRestPosition());
    if (_handoverAnimation) GenerateHandoverSequence();
}

void HandoverPresentation::ApplyColors() {
    const Color element = ElementColor();
    _dashedLineLeft->SetColor(element);
    _dashedLineRight->SetColor(element);
    _leftCircle->SetColor(element);
    _rightCircle->SetColor(element);
    _middleArrow->SetColor(element);
    _fullBackground->SetColor(_isModal ? Colors::Overlay::Default : _backgroundColor);
    _modalBackground->SetPrimaryColor(_isModal ? _backgroundColor : Colors::Transparent);
}

void HandoverPresentation::SetIsModal(bool isModal) {
    _isModal = isModal;
    _modalMask->SetEnabled(isModal);
    if (auto* image = _modalMask->GetSceneObject()->GetComponent<Image>()) image->SetEnabled(isModal);
    RefreshLayout();
}

void HandoverPresentation::SetStandsBetweenCornerButtons(bool stands) {
    _standsBetweenCornerButtons = stands;
    RefreshLayout();
}

void HandoverPresentation::SetBackgroundColor(Color color) {
    _backgroundColor = color;
    ApplyColors();
}

void HandoverPresentation::UpdateLocalizations() {
    Presentation::UpdateLocalizations();
    if (ILocalizationService* localization = GetLocalizationService())
        _confirmButton->SetText(localization->GetString(TermsCollection::HandoverDone, true));
}

Vector3 HandoverPresentation::WorldOffset(float points) const {
    return GetRectTransform()->TransformVector({points, 0, 0});
}

void HandoverPresentation::StandAside(bool aside) {
    _isAside = aside;
    _stage->SetAlpha(aside ? 0 : 1);
    _stage->SetInteractable(!aside);
    _stage->SetBlocksRaycasts(!aside);
}

void HandoverPresentation::SetInput(bool enabled) {
    _canvasGroup->SetInteractable(enabled);
    _canvasGroup->SetBlocksRaycasts(enabled);
}

void HandoverPresentation::SetPicture(Ref<Texture> image) {
    DestroyPicture();
    _picture = std::move(image);
    _subBuildImage->SetTexture(_picture);
}

void HandoverPresentation::DestroyPicture() {
    // The pictures are render textures made for this screen alone.
    if (auto* renderTexture = dynamic_cast<RenderTexture*>(_picture.Get())) renderTexture->Destroy();
    _picture = nullptr;
    if (_subBuildImage) _subBuildImage->SetTexture(nullptr);
}

Texture* HandoverPresentation::Picture() const { return _picture; }
bool HandoverPresentation::IsPictureShown() const {
    return _subBuildImage->GetSceneObject()->ActiveInHierarchy() && _subBuildImageGroup->Alpha() > 0;
}
RectTransform* HandoverPresentation::PictureRect() const { return _subBuildImage->GetRectTransform(); }
const std::string& HandoverPresentation::CountText() const { return _subBuildCount->GetText(); }
const std::string& HandoverPresentation::ConfirmButtonText() const { return _confirmButton->GetOptions()->text; }
bool HandoverPresentation::IsConfirmButtonLocked() const { return _confirmButton->IsLocked(); }
float HandoverPresentation::ArrowIconAngle() const { return _middleArrow->Icon()->LocalEulerAngles().z; }
int HandoverPresentation::QueuedSlotCount(const Transform* leaving) const {
    int count = 0;
    for (Transform* slot : _avatarQueue->Container()->Children())
        if (slot != leaving && !slot->GetSceneObject()->IsDoomed()) ++count;
    return count;
}

void HandoverPresentation::SetSubBuildCount(int count) {
    _currentSubBuildCount = count;
    _subBuildCount->SetText(count >= 2 ? std::to_string(count) + "x" : std::string());
}

void HandoverPresentation::PlaceCountBadgeAtArrow() {
    _subBuildCountRect->SetPosition(_middleArrow->GetTransform()->Position());
    _subBuildCount->SetEnabled(true);
    _subBuildCountRect->SetLocalScale(Vector3::Zero);
}

Vector3 HandoverPresentation::BadgeRestPosition() const {
    const float height = _subBuildCountRect->Height();
    const float offset = (IsTablet() ? 32 : 16) * _fit;
    return _middleArrow->GetTransform()->Position() -
           GetRectTransform()->TransformVector({0, height / 2 + offset + height / 2, 0});
}

Sequence HandoverPresentation::CountSequence() {
    // From the arrow to below it, wherever the column stands by then: a builder who comes to wait moves it.
    const auto moveBelow = [this](float progress) {
        _subBuildCountRect->SetPosition(
            Vector3::Lerp(_middleArrow->GetTransform()->Position(), BadgeRestPosition(), progress));
    };
    return Sequence::Create(this)
        .AppendCallback(Bind(this, &HandoverPresentation::PlaceCountBadgeAtArrow))
        .Append(Tweens::Scale(_subBuildCountRect.Get(), 1, 0.666f).SetEase(Ease::OutBack))
        .Append(Tweens::Value(this, 0.0f, 1.0f, 0.666f, moveBelow).SetEase(Ease::OutQuad));
}

void HandoverPresentation::InitializeWithHandoverInfo(RectTransform* left, RectTransform* right, bool isPassHandover,
                                                      int subbuildCount, Ref<Texture> image) {
    for (RectTransform* previous : {_leftUser.Get(), _rightUser.Get()})
        if (previous && previous != left && previous != right) previous->GetSceneObject()->Destroy();
    _leftUser = left;
    _rightUser = right;
    if (right) _rightUserTargetPosition = right->Position();
    SetSubBuildCount(subbuildCount);
    SetPicture(std::move(image));
    _isPassHandover = isPassHandover;
    _middleArrow->SetIsPointingRight(isPassHandover);
}

void HandoverPresentation::Show(Action<> onComplete) {
    ClearAllAnimations();
    _confirmButton->SetLocked(true);
    if (_leftUser && _rightUser) {
        _showSequence =
            Sequence::Create(this)
                .Join(Tweens::Scale(_leftUser.Get(), 0, 0))
                .Join(Tweens::Scale(_rightUser.Get(), 0, 0))
                .Join(Tweens::Fade(_mainPanel.Get(), 0, 0))
                .Join(Tweens::AnchoredPositionY(_mainPanel->GetRectTransform(), 50, 0))
                .Join(Tweens::Fade(_confirmButtonGroup.Get(), 0, 0))
                .Join(Tweens::AnchoredPositionY(_confirmButton->GetRectTransform(), -20, 0))
                .AppendCallback(Bind(this,
                                     [this] {
                                         _modalBackgroundGroup->SetAlpha(_isModal ? 1 : 0);
                                         _modalBackground->GetSceneObject()->SetActive(_isModal);
                                         ApplyColors();
                                     }))
                .AppendCallback(Bind(this, &HandoverPresentation::PlaceCountBadgeAtArrow))
                .Append(Tweens::Fade(_canvasGroup.Get(), 1, 0.2f))
                .Append(
                    Sequence::Create(this)
                        .Join(Tweens::AnchoredPositionY(_mainPanel->GetRectTransform(), 0, 0.3f).SetEase(Ease::OutBack))
                        .Join(Tweens::Fade(_mainPanel.Get(), 1, 0.2f).SetEase(Ease::Linear)))
                .Join(Sequence::Create(this)
                          .Join(Tweens::Scale(_leftUser.Get(), 1, 0.3f).SetEase(Ease::OutBack))
                          .Join(Tweens::Scale(_rightUser.Get(), 1, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f))
                          .SetDelay(0.2f))
                .AppendCallback(Bind(this, [this] {
                    FollowWaitingRow(nullptr);
                    for (const Sequence& held : std::exchange(_suspendedQueueElements, {})) held.Play();
                }));
        // A received sub-build's picture comes with the screen: it stands over the arrow as the builders come in, and
        // its loop begins there, so that the taker never waits on an empty arrow for the picture to fly in.
        if (!_isPassHandover) {
            StandPictureOverArrow();
            const Handle<RectTransform> picture = _subBuildImage->GetRectTransform();
            // The panel slides in with the arrow in it; the picture follows once the frame's tweens have moved it.
            _showSequence
                .Insert(BUILDERS_IN_SECONDS,
                        Tweens::Scale(picture.Get(), PICTURE_OVER_ARROW_SCALE, 0.3f).SetEase(Ease::OutBack))
                .Insert(BUILDERS_IN_SECONDS, Tweens::Fade(_middleArrowGroup.Get(), 0, 0.2f))
                .OnUpdate(Bind(this, [this, picture] {
                    if (picture) picture->SetPosition(_middleArrow->GetTransform()->Position());
                }));
        }
        if (_currentSubBuildCount > 1) _showSequence.Append(CountSequence());
        _showSequence.SetAutoKill(false)
            .OnComplete(Bind(this,
                             [this, onComplete] {
                                 _showSequence = {};
                                 if (onComplete) onComplete();
                                 GenerateHandoverSequence();
                             }))
            .Play();
    }
    SetInput(true);
    _isShowing = true;
}

void HandoverPresentation::KillHandoverSequence() {
    if (!_handoverAnimation) return;
    Kill(_handoverAnimation, false);
}

void HandoverPresentation::GenerateHandoverSequence() {
    KillHandoverSequence();
    if (!_leftUser || !_rightUser) return;
    const float half = AvatarSize() / 2 * _fit;
    RectTransform* giver = _isPassHandover ? _leftUser.Get() : _rightUser.Get();
    const Handle<RectTransform> taker = _isPassHandover ? _rightUser : _leftUser;
    // From the giver's edge that faces the arrow to the taker's: the giver's card has its taker on the right, and a
    // picture that flew to that builder's far edge crossed its face and stood half off its circle as it went.
    const Vector3 start = giver->Position() + WorldOffset(_isPassHandover ? half : -half);
    const Vector3 end = taker->Position() + WorldOffset(_isPassHandover ? -half : half);
    const Vector3 middle = _middleArrow->GetTransform()->Position();
    RectTransform* picture = _subBuildImage->GetRectTransform();
    const Handle<RawImage> image = _subBuildImage;
    const Handle<CanvasGroup> imageGroup = _subBuildImageGroup;
    const auto showPicture = [image, imageGroup](bool show) {
        if (!image) return;
        image->GetSceneObject()->SetActive(show);
        imageGroup->SetAlpha(show ? 1 : 0);
    };
    // The picture stands over the arrow, twice its size, and the arrow makes way for it meanwhile.
    const Handle<CanvasGroup> arrow = _middleArrowGroup;
    auto firstRound = std::make_shared<bool>(true);
    const auto flyIn = [&](Sequence round) {
        round.Append(Tweens::Scale(picture, 1, 0))
            .Join(Tweens::Move(picture, start, 0))
            .AppendCallback([showPicture] { showPicture(true); })
            .Append(Tweens::Move(picture, middle, 0.35f).SetEase(Ease::InQuad))
            .Join(Tweens::Fade(arrow.Get(), 0, 0.35f))
            .Append(Tweens::Scale(picture, PICTURE_OVER_ARROW_SCALE, 0.35f).SetEase(Ease::OutBack));
    };
    const auto standAndFlyOn = [&](Sequence round) {
        round
            .AppendCallback(Bind(this,
                                 [this, firstRound] {
                                     if (std::exchange(*firstRound, false)) PlayConfirmButtonSequence();
                                 }))
            .AppendInterval(1.5f)
            .Append(Tweens::Scale(picture, 1, 0.15f).SetEase(Ease::OutQuad))
            .Append(Tweens::Move(picture, end, 0.35f).SetEase(Ease::OutQuad))
            .Join(Tweens::Fade(arrow.Get(), 1, 0.35f))
            .AppendCallback([showPicture] { showPicture(false); })
            .Join(Tweens::Scale(taker.Get(), 1.2f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.15f))
            .Append(Tweens::Scale(taker.Get(), 1, 0.3f).SetEase(Ease::OutBack))
            .AppendInterval(0.45f);
    };
    Sequence round = Sequence::Create(this);
    if (_isPassHandover) {
        flyIn(round);
        standAndFlyOn(round);
    } else {
        // The received picture already stands over the arrow, where each round begins: it flies on to the taker,
        // and comes back from the giver to stand there again.
        round.Append(Tweens::Move(picture, middle, 0))
            .Join(Tweens::Scale(picture, PICTURE_OVER_ARROW_SCALE, 0))
            .Join(Tweens::Fade(arrow.Get(), 0, 0))
            .AppendCallback([showPicture] { showPicture(true); });
        standAndFlyOn(round);
        flyIn(round);
    }
    _handoverAnimation = round.SetLoops(-1, LoopType::Restart)
                             .SetAutoKill(false)
                             .OnKill([taker, picture = Handle<RectTransform>(picture), arrow, showPicture] {
                                 if (taker) taker->SetLocalScale(Vector3::One);
                                 if (arrow) arrow->SetAlpha(1);
                                 if (picture) picture->SetLocalScale(Vector3::One);
                                 showPicture(false);
                             })
                             .Play();
}

void HandoverPresentation::StandPictureOverArrow() {
    RectTransform* picture = _subBuildImage->GetRectTransform();
    picture->SetPosition(_middleArrow->GetTransform()->Position());
    picture->SetLocalScale(Vector3::Zero);
    _subBuildImage->GetSceneObject()->SetActive(true);
    _subBuildImageGroup->SetAlpha(1);
}

void HandoverPresentation::PlayConfirmButtonSequence() {
    Kill(_confirmButtonSequence, false);
    _confirmButtonSequence =
        Sequence::Create(this)
            .Append(Tweens::Fade(_confirmButtonGroup.Get(), 1, 0.2f).SetEase(Ease::Linear))
            .Join(Tweens::AnchoredPositionY(_confirmButton->GetRectTransform(), 0, 0.3f).SetEase(Ease::OutBack))
            .OnComplete(Bind(this, [this] { _confirmButton->SetLocked(false); }))
            .Play();
}

void HandoverPresentation::UpdateConfirmButton() {
    auto options = std::make_shared<ButtonOptions>(HandoverNextButton());
    if (ILocalizationService* localization = GetLocalizationService())
        options->text = localization->GetString(TermsCollection::HandoverNext, true);
    _confirmButton->SetOptions(options);
}

void HandoverPresentation::ShowNext(RectTransform* dequeuedAvatar, bool isPassHandover, int subbuildCount,
                                    Ref<Texture> image, Action<> onComplete) {
    Kill(_showNextSequence, false);
    const Handle<RectTransform> oldRight = _rightUser;
    const Handle<RectTransform> newRight = dequeuedAvatar;
    _rightUser = dequeuedAvatar;
    // Looked up now, while the avatar still sits in its waiting slot.
    Sequence collapse = _avatarQueue->GetCollapseAnimationForAvatar(dequeuedAvatar);
    const Handle<RectTransform> slotParent = dynamic_cast<RectTransform*>(_avatarQueue->GetTransform()->Parent());
    const auto from = std::make_shared<Vector3>();

    Sequence next = Sequence::Create(this)
                        .Append(Tweens::Scale(_subBuildCountRect.Get(), 0, 0.3f).SetEase(Ease::InBack))
                        .AppendCallback(Bind(this, &HandoverPresentation::PlaceCountBadgeAtArrow))
                        .Append(Tweens::Fade(_subBuildImageGroup.Get(), 0, 0.2f));
    if (oldRight)
        next.Join(Tweens::Scale(oldRight.Get(), 0, 0.3f).SetEase(Ease::InBack).OnComplete([oldRight] {
            if (oldRight) oldRight->GetSceneObject()->Destroy();
        }));
    next.AppendCallback(Bind(this,
                             [this, image, subbuildCount, isPassHandover] {
                                 KillHandoverSequence();
                                 SetPicture(image);
                                 SetSubBuildCount(subbuildCount);
                                 if (!isPassHandover) StandPictureOverArrow();
                             }))
        .AppendCallback([newRight, slotParent, from] {
            if (newRight && slotParent) {
                newRight->SetParent(slotParent->Parent(), true);
                newRight->SetAsLastSibling();
                *from = newRight->Position();
            }
        });
    // To the right circle as it stands when the builder gets there: the row that the builder leaves may move it.
    if (newRight)
        next.Append(Tweens::Value(this, 0.0f, 1.0f, 0.2f, [this, newRight, from](float progress) {
                        if (newRight) newRight->SetPosition(Vector3::Lerp(*from, _rightUserTargetPosition, progress));
                    }).SetEase(Ease::OutQuad));
    if (collapse) next.Join(collapse);
    if (newRight) next.Append(Tweens::Scale(newRight.Get(), 1, 0.4f));
    // The next received sub-build's picture grows over the arrow as its giver comes.
    if (!isPassHandover) {
        const auto grow = Tweens::Scale(_subBuildImage->GetRectTransform(), PICTURE_OVER_ARROW_SCALE, 0.4f);
        if (newRight) {
            next.Join(grow.SetEase(Ease::OutBack));
        } else {
            next.Append(grow.SetEase(Ease::OutBack));
        }
    }
    if (isPassHandover != _isPassHandover) {
        _isPassHandover = isPassHandover;
        next.Append(_middleArrow->Flip(isPassHandover).OnKill(Bind(this, [this] {
            _middleArrow->SetIsPointingRight(_isPassHandover);
        })));
    }
    if (subbuildCount > 1) next.Append(CountSequence());
    _showNextSequence = next.OnComplete(Bind(this, [this, onComplete] {
        _showNextSequence = {};
        PlaceNextRightUser();
        if (onComplete) onComplete();
        if (_isClearingAnimations) return;
        FollowWaitingRow(nullptr);
        GenerateHandoverSequence();
    }));
    _showNextSequence.Play();
    UpdateConfirmButton();
}

RectTransform* HandoverPresentation::GetNewQueuedAvatarParent() {
    auto [slot, slideIn] = _avatarQueue->AddNewQueueItem();
    if (_showSequence.IsActive() && _showSequence.IsPlaying()) {
        _suspendedQueueElements.push_back(slideIn);
    } else {
        // The column of a hand-over that moves on makes room once it has.
        if (!_showNextSequence.IsActive()) FollowWaitingRow(nullptr);
        slideIn.Play();
    }
    UpdateConfirmButton();
    return slot;
}

void HandoverPresentation::RemoveQueuedAvatarParent(RectTransform* avatar, Action<> onComplete) {
    Sequence collapse = _avatarQueue->GetCollapseAnimationForAvatar(avatar);
    if (!collapse) {
        if (onComplete) onComplete();
        return;
    }
    // The slot goes only once the collapse has ended.
    const Handle<Transform> slot = avatar->Parent()->Parent();
    collapse.AppendCallback(onComplete)
        .AppendCallback(Bind(this, [this, slot] { FollowWaitingRow(slot.Get()); }))
        .Play();
}

bool HandoverPresentation::IsHiding() const { return _hideSequence.IsActive() && _hideSequence.IsPlaying(); }

void HandoverPresentation::Hide(Action<> onComplete) {
    SetInput(false);
    _confirmButton->SetLocked(true);
    ClearAllAnimations();
    const Action<> finish = Bind(this, [this, onComplete] {
        _hideSequence = {};
        _avatarQueue->ClearQueue();
        for (Transform* child : _rightSide->Children()) child->GetSceneObject()->Destroy();
        _isShowing = false;
        if (onComplete) onComplete();
    });
    if (!_leftUser || !_rightUser) {
        // Nothing to animate: the screen is hidden at once, and still counts as hidden.
        _canvasGroup->SetAlpha(0);
        DestroyPicture();
        return finish();
    }
    // The bubbles may be disposed while this plays; the hide completes all the same.
    _hideSequence = Sequence::Create(this)
                        .Join(Tweens::Scale(_leftUser.Get(), 0, 0.2f).SetEase(Ease::InBack))
                        .Join(Tweens::Scale(_rightUser.Get(), 0, 0.2f).SetEase(Ease::InBack))
                        .Append(Tweens::Fade(_canvasGroup.Get(), 0, 0.2f))
                        .AppendCallback(Bind(this, &HandoverPresentation::DestroyPicture))
                        .SetAutoKill(false)
                        .OnComplete(finish)
                        .Play();
}

void HandoverPresentation::HideImmediate() {
    // What plays is finished first: an entrance cut short ends at full strength, and would bring back the screen, its
    // circles and its count without the builders, whom the control has let go. An invisible screen must not count as
    // showing, nor keep a picture loop running.
    ClearAllAnimations();
    KillHandoverSequence();
    _canvasGroup->SetAlpha(0);
    SetInput(false);
    DestroyPicture();
    _isShowing = false;
}

void HandoverPresentation::ClearAllAnimations() {
    Kill(_showSequence, true);
    Kill(_hideSequence, true);
    KillHandoverSequence();
    Kill(_confirmButtonSequence, true);
    // Its completion still runs, but starts no picture loop while the animations are being cleared.
    _isClearingAnimations = true;
    Kill(_showNextSequence, true);
    _isClearingAnimations = false;
    for (const Sequence& held : std::exchange(_suspendedQueueElements, {})) held.Kill(false);
}

void HandoverPresentation::OnConfirmClicked() {
    KillHandoverSequence();
    FinishedButtonClicked();
}

} // namespace QudaPlatform::CoBuilding
