/*
 * Shows a brick beside its look-alikes in one row, the entry's own picture flying in from its
 * place in the parts list and back there on closing. Open builds and fits all the pictures first,
 * then reveals them step by step; Close plays the flight in reverse. The entry's picture is the
 * first in _brickImages, and the flights, the divider and the verdicts all rely on that.
 * _runningRoutine tells whether an animation is under way, in which case Hide cuts it short
 * instead of animating. Each picture owns its texture, and ClearContent removes whatever the
 * routines have built.
 */
#include "agents/look-alikes/ConflictingElementsPresentation.h"

#include "agents/aid-parts/AidViews.h"
#include "agents/parts-panel/EopElement.h"
#include "content/quality/QualityManager.h"
#include "engine/async/Wait.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "framework/agents/ShowHideAnimator.h"
#include "framework/helpers/TextureExtensions.h"
#include "framework/helpers/TimedRoutines.h"
#include "framework/helpers/UiHelpers.h"
#include "scene/SceneBrickFactory.h"
#include "snapshots/IImageService.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ConflictingElementsPresentation> TEMPLATE{"Presentations/ConflictingElements"};

/// Before the row is fitted.
constexpr float POINTS_PER_SCENE_UNIT = 50;
constexpr float SPACING = 40;
// The part of the panel that the row may take; RowHeightLimit uses it for the height as well.
constexpr float ROW_SHARE = 0.825f;
constexpr float SHOW_TIME = 0.3f;
// Equal to SHOW_TIME, so the panel is fully visible just as the first flight ends.
constexpr float SLIDE_TIME = 0.3f;
constexpr float PICTURE_FADE_TIME = 0.2f;
// As long as PICTURE_FADE_TIME, so each look-alike starts to appear when the one before has
// finished.
constexpr float PICTURE_DELAY = 0.2f;
constexpr float DIVIDER_FADE_TIME = 0.25f;
constexpr float VERDICT_TIME = 0.3f;
constexpr float SETTLE_TIME = 0.25f;

Curve Smooth() { return Curve::EaseInOut(0, 0, 1, 1); }

// Both branches make a new texture, which the picture may destroy later without touching the
// caller's.
Ref<Texture2D> ReadableCopy(Texture* texture) {
    auto* rendered = dynamic_cast<RenderTexture*>(texture);
    return rendered ? ToTexture2D(rendered) : CropTexture(texture);
}

} // namespace

Ui::Node BrickImage::Template() {
    using namespace Kit;
    using Self = BrickImage;
    // clang-format off
    return RawPicture("BrickImage").With<Self>().Group().Into(&Self::_brickImage).Children({
        Label("Count", Typography::HeadingLG).Size(96, 36).At(Align::Top, {0, 40}).Group(0).Inactive()
            .Into(&Self::_count).Into(&Self::_countContainer),
    });
    // clang-format on
}

// Takes over the texture: OnDestroy destroys it, so it must not be shared with another picture.
void BrickImage::SetSprite(Texture* texture, Rect uvRect, Vector2 size) {
    GetRectTransform()->SetSizeDelta(size);
    _brickImage->SetTexture(texture);
    _brickImage->SetUvRect(uvRect);
}

// A count of 3 reads "3x". Look-alikes get 0, but their label stays inactive.
void BrickImage::SetCount(int count) {
    _count->SetText(std::to_string(count) + "x");
    _count->SetFontSize(EopElement::FullscreenFontSize());
}

void BrickImage::AnimateCountLabel(bool enabled) {
    _countContainer->GetSceneObject()->SetActive(enabled);
    if (enabled) Tweens::Fade(_countContainer, 1, PICTURE_FADE_TIME);
}

// Close uses this to hide the label. It runs only after Open has finished, when AddVerdicts has
// already turned the label on.
void BrickImage::ToggleCount() {
    SceneObject* label = _countContainer->GetSceneObject();
    label->SetActive(!label->ActiveSelf());
}

void BrickImage::OnDestroy() {
    if (Texture* texture = _brickImage->GetTexture()) texture->Destroy();
}

Ui::Node ConflictingElementsPresentation::Template() {
    using namespace Kit;
    using Self = ConflictingElementsPresentation;
    // clang-format off
    return Node().Screen().With<ShowHideAnimator>().Group().Into(&Self::_mainCanvasGroup).Children({
        Node("RootPanel").Stretch().Inactive().Into(&Self::_rootPanel).Children({
            Node("MainPanel").Stretch().Group(0).Into(&Self::_mainPanel).Children({
                Box("LookAlikeBackground", Colors::White).Stretch().With<Button>().Into(&Self::_widgetBackground),
                SafeArea().Children({Node("Bricks").Stretch().Into(&Self::_bricksPanel)}),
            }),
        }),
    });
    // clang-format on
}

void ConflictingElementsPresentation::OnCreate() {
    // Kept alive and paused, so the same sequence can be played for every hiding.
    GetShowHideAnimator()->HideSequence = Sequence::Create(this)
                                              .Append(Tweens::Fade(_mainCanvasGroup, 0, 1).SetEase(Ease::InOutQuad))
                                              .SetAutoKill(false)
                                              .Pause();
    auto* background = _widgetBackground->RequireComponent<Button>();
    // White tints keep the full-screen background from flashing when it is pressed or disabled.
    background->Colors = {.Pressed = Color::White, .Disabled = Color::White};
    background->OnClick += Bind(this, [this] { Hide({}); });
}

void ConflictingElementsPresentation::SetImageService(IImageService* imageService) { _imageService = imageService; }

void ConflictingElementsPresentation::Show(Action<> onComplete) {
    _mainCanvasGroup->SetBlocksRaycasts(!_brickImages.empty());
    GetShowHideAnimator()->AnimateShow(std::move(onComplete));
}

void ConflictingElementsPresentation::ShowImmediate() {
    _mainCanvasGroup->SetBlocksRaycasts(!_brickImages.empty());
    GetShowHideAnimator()->AnimateShow({}, 0);
}

void ConflictingElementsPresentation::HideImmediate() {
    _mainCanvasGroup->SetBlocksRaycasts(false);
    GetShowHideAnimator()->AnimateHide({}, 0);
}

// The argument is ignored; listeners learn of the end through Closed. During an animation
// everything goes at once, and stopping Close on the way keeps it from raising Closed a second
// time. With no pictures and no routine, nothing happens.
void ConflictingElementsPresentation::Hide(Action<>) {
    if (_runningRoutine.IsRunning()) {
        Clear();
        Closed();
    } else if (!_brickImages.empty()) {
        _runningRoutine = StartRoutine(Close());
    }
}

void ConflictingElementsPresentation::ShowConflictingElements(std::vector<BrickInfo> conflicts, ComparedEntry entry) {
    // Kept beyond the opening, because Close flies the picture back to the same rectangle.
    _eopItemScreenSpaceRect = entry.EopBrickScreenSpaceRect;
    Clear();
    _runningRoutine = StartRoutine(Open(std::move(conflicts), std::move(entry)));
}

Routine ConflictingElementsPresentation::Open(std::vector<BrickInfo> conflicts, ComparedEntry entry) {
    const auto fullRate = HoldHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    co_await Engine::EndOfFrame();
    _rootPanel->GetSceneObject()->SetActive(true);
    ShowImmediate();
    // No picture exists yet, so ShowImmediate has just let touches through; this blocks them while
    // the row is being built.
    _mainCanvasGroup->SetBlocksRaycasts(true);

    // Must come before the look-alikes, as the first picture is taken for the entry's everywhere
    // else.
    AddEntryPicture(entry);
    for (int index = 0; index < Count(conflicts); ++index) {
        const BrickInfo& conflict = conflicts[index];
        // The index keeps the names apart when two conflicts share a design. A brick that cannot
        // be built is left out, so the row can be shorter than the list.
        BrickImage* picture =
            PictureOf(conflict, std::to_string(conflict.Brick->Design.Id) + "+" + std::to_string(index));
        if (picture) _brickImages.push_back(picture);
    }
    const std::vector<float> places = FitRow();

    // Outside the fading panel, the entry's picture stays opaque on its way.
    const Handle<RectTransform> own = RectOf(_brickImages.front());
    // Position and scale are measured before the picture moves to another parent and to the
    // entry's place. The first flight leads here, the second to its place in the row.
    const Vector3 center = own->Position();
    const float entryScale = EntryScale();
    own->SetParent(_rootPanel, true);
    own->SetPosition(Vector3(_eopItemScreenSpaceRect.Center()));
    _panelFade = StartRoutine(AnimateAlpha(_mainPanel, 0, 1, Smooth(), SHOW_TIME));
    co_await Fly(own, center, entryScale, 1);
    // Back under the panel, the picture has an anchored position in the row again, which
    // AddVerdicts reads.
    own->SetParent(_bricksPanel, true);
    co_await Fly(own, _bricksPanel->TransformPoint({places.front(), 0, 0}), 1, 1);
    // FitRow leaves a gap of 84 after the first picture; the divider starts from 40 into it.
    co_await AddDivider(places.front() + own->Width() / 2 + SPACING, 2 * RowHeightLimit());

    for (size_t index = 1; index < _brickImages.size(); ++index) {
        RectOf(_brickImages[index])->SetAnchoredPosition({places[index], 0});
        _brickImages[index]->GetSceneObject()->SetActive(true);
        _brickImages[index]->StartRoutine(
            AnimateAlpha(_brickImages[index]->RequireComponent<CanvasGroup>(), 0, 1, Smooth(), PICTURE_FADE_TIME));
        co_await Delay(PICTURE_DELAY);
    }
    AddVerdicts();
    co_await Delay(SETTLE_TIME);
    // Input is accepted only now, with the whole row in place.
    _mainCanvasGroup->SetInteractable(true);
}

Routine ConflictingElementsPresentation::Close() {
    {
        const auto fullRate = HoldHighRefreshRate(HighRefreshRateType::ThreeDimensional);
        _mainCanvasGroup->SetInteractable(false);
        co_await NextFrame();
        // The first picture leaves the fading panel again, so it stays opaque on its way back.
        const Handle<RectTransform> own = RectOf(_brickImages.front());
        own->SetParent(_rootPanel, true);
        _brickImages.front()->ToggleCount();
        _panelFade = StartRoutine(AnimateAlpha(_mainPanel, 1, 0, Smooth(), SLIDE_TIME));
        co_await Fly(own, Vector3(_eopItemScreenSpaceRect.Center()), 1, EntryScale());
    }
    // Clear would stop all routines, this one among them, before Closed is raised.
    ClearContent();
    // Reset before Closed, so a listener that opens a new comparison does not have its routine
    // overwritten here.
    _runningRoutine = {};
    Closed();
}

Routine ConflictingElementsPresentation::Fly(Handle<RectTransform> picture, Vector3 to, float fromScale,
                                             float toScale) {
    // The start is captured when the flight is created, so the picture must already be at its
    // starting point by then.
    return AnimateProgress(SLIDE_TIME, [=, from = picture->Position()](float progress) {
        const float share = Smooth().Evaluate(progress);
        const float scale = Math::Lerp(fromScale, toScale, share);
        picture->SetPosition(Vector3::Lerp(from, to, share));
        picture->SetLocalScale({scale, scale, 1});
    });
}

Routine ConflictingElementsPresentation::AddDivider(float x, float height) {
    auto* divider = Ui::Box("Divider", Color::Black)
                        .Size(3, height)
                        .Offset({x, 0})
                        .Group(0)
                        .PassTouches()
                        .Build<CanvasGroup>(_bricksPanel);
    return AnimateAlpha(divider, 0, 1, Smooth(), DIVIDER_FADE_TIME);
}

BrickImage* ConflictingElementsPresentation::CreateUiForBrick(Texture* texture, Rect uvRect, Vector2 size, int count) {
    auto* picture = BrickImage::Template().Build<BrickImage>(_bricksPanel);
    picture->SetSprite(ReadableCopy(texture), uvRect, size);
    picture->SetCount(count);
    return picture;
}

/// Inactive, and of a size that is proportional to the brick's. Null when the brick cannot be built.
BrickImage* ConflictingElementsPresentation::PictureOf(const BrickInfo& brick, std::string name) {
    SceneBrick* copy = SceneBrickFactory::CreateBrick(brick.Draft, brick.Brick, nullptr, std::move(name));
    if (!copy) return nullptr;
    // The copy exists only for the snapshot and is discarded on every way out.
    const ScopeExit discard([copy] { Discard(*copy); });
    // One fixed angle for all the bricks makes them comparable.
    copy->GetTransform()->SetPositionAndRotation(Vector3::Zero, Quaternion::Euler(0, -211, 0));
    const Vector2Int screen = QualityManager::Instance()->GetFactoredScreenSize();
    const Ref<RenderTexture> texture =
        _imageService->GetConflictingElementSnapshot(copy, nullptr, 1, Vector2Int{screen.x / 2, screen.y / 2}).first;
    // Every brick fills the width of its picture, so only the brick itself can tell the scale.
    const float width = copy->GetBrickBounds().Size().x * POINTS_PER_SCENE_UNIT;
    // The height follows the texture's proportions: a brick 2 units wide gets 100 points, and a
    // 400 by 200 texture then gives 100 by 50.
    BrickImage* picture =
        CreateUiForBrick(texture, Rect::Unit, texture->Size().ToVector2() * (width / texture->Width()), 0);
    // The picture has its own copy by now, so the rendered texture can go.
    texture->Destroy();
    picture->GetSceneObject()->SetActive(false);
    return picture;
}

void ConflictingElementsPresentation::AddEntryPicture(const ComparedEntry& entry) {
    Vector2 size = entry.RenderTextureSize;
    // Builds a picture of the same brick only to learn the size it would have beside the
    // look-alikes. It stays inactive in the panel until ClearContent. If it cannot be built, the
    // entry keeps its own size.
    if (const BrickImage* measure = PictureOf({entry.EopBrick->Brick, entry.EopBrick->Draft}, "comparedBrick")) {
        const Vector2 room = RectOf(measure)->Size();
        // Fits without distortion: 300 by 200 in a room of 150 by 120 takes the smaller factor,
        // 0.5, and becomes 150 by 100.
        size *= Math::Min(room.x / size.x, room.y / size.y);
    }
    _brickImages.push_back(CreateUiForBrick(entry.Texture, entry.SpriteRect, size, entry.Counter));
}

Vector2 ConflictingElementsPresentation::RowSize() const {
    // Starts one spacing short, because each picture adds one: widths of 100, 100 and 50 give 330.
    Vector2 row{-SPACING, 0};
    for (const BrickImage* picture : _brickImages)
        row = {row.x + RectOf(picture)->Width() + SPACING, Math::Max(row.y, RectOf(picture)->Height())};
    return row;
}

float ConflictingElementsPresentation::RowHeightLimit() const { return _bricksPanel->Height() * ROW_SHARE / 2.5f; }

std::vector<float> ConflictingElementsPresentation::FitRow() {
    const Vector2 row = RowSize();
    // One factor for all the pictures keeps their sizes true to each other. It can enlarge as well
    // as shrink.
    const float scale = Math::Min(_bricksPanel->Width() * ROW_SHARE / row.x, RowHeightLimit() / row.y);
    for (const BrickImage* picture : _brickImages) RectOf(picture)->SetSizeDelta(RectOf(picture)->Size() * scale);

    std::vector<float> places;
    // Measured again after scaling. Fitted widths of 100, 100 and 50 start at -165 and give the
    // centres -115, 69 and 184.
    float x = -RowSize().x / 2;
    for (const BrickImage* picture : _brickImages) {
        const float width = RectOf(picture)->Width();
        places.push_back(x + width / 2);
        // The divider stands after the first.
        x += width + (places.size() == 1 ? 2 * SPACING + 4 : SPACING);
    }
    return places;
}

void ConflictingElementsPresentation::AddVerdicts() {
    // With a tallest picture of 200 the marks end at -130 and rise there from -150. The pictures
    // must already be in place, since each mark takes its x from one.
    const float y = -(RowSize().y / 2 + 30);
    for (BrickImage* picture : _brickImages) {
        const bool isRight = picture == _brickImages.front();
        Require(picture).AnimateCountLabel(isRight);
        auto* mark = VerdictMark(isRight ? "Checkmark" : "Cross", isRight, 44)
                         .Offset({RectOf(picture)->AnchoredPosition().x, y - 20})
                         .Group(0)
                         .Build<CanvasGroup>(_bricksPanel);
        Tweens::Fade(mark, 1, VERDICT_TIME);
        Tweens::AnchoredPositionY(RectOf(mark), y, VERDICT_TIME);
    }
}

float ConflictingElementsPresentation::EntryScale() const {
    // Both widths are in screen space: an entry 60 wide and a picture 240 wide give 0.25. The
    // picture has to be fitted and at scale 1 when this is called.
    return _eopItemScreenSpaceRect.width / Utils::GetScreenRect(RectOf(_brickImages.front())).width;
}

void ConflictingElementsPresentation::Clear() {
    // Comes first, so no routine goes on using pictures that are about to be discarded.
    StopAllRoutines();
    ClearContent();
}

void ConflictingElementsPresentation::ClearContent() {
    // A fade that is still running would write over the alpha set next.
    _panelFade.Stop();
    _mainPanel->SetAlpha(0);
    _mainCanvasGroup->SetInteractable(false);
    _mainCanvasGroup->SetBlocksRaycasts(false);
    // The children of the panel are not enough, because the entry's picture may be in flight under
    // _rootPanel. The loop after this one gets the divider, the marks and the measuring picture.
    for (const BrickImage* picture : std::exchange(_brickImages, {})) Discard(*picture);
    for (const Transform* child : _bricksPanel->Children()) Discard(*child);
}

} // namespace QudaPlatform
