/*
 * Builds and animates the two parts of the multi-build bar: a round badge with a count, a filling
 * ring and a final checkmark, and a row of thumbnails. SetData fills the row with hidden entries
 * made from a template, Show brings them in as not started, and SetMultiBuildIndex then moves them
 * between the progress states. The badge gets its progress separately, through SetFill. An entry
 * records its new progress when the call is made, not when the returned animation ends, so later
 * calls compare with the state last asked for.
 */
#include "agents/multi-build/MultiBuildWidgets.h"

#include "engine/core/Collections.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Masks.h"
#include "engine/ui/UiTweens.h"
#include "ui-kit/Kit.h"
#include "ui-kit/layout/RectTransformExtensions.h"

namespace QudaPlatform {
namespace {

using enum MultiBuildSubBuildWidgetEntryProgress;

/// Black or white, whichever has the higher contrast ratio.
Color ReadableOn(Color background) {
    // The comparison is strict, so a tie goes to white.
    return Color::ContrastRatio(background, Color::Black) > Color::ContrastRatio(background, Color::White)
               ? Color::Black
               : Color::White;
}

} // namespace

float IMultiBuildPreviewWidget::UnitSize() { return Kit::ByDevice(56, 72); }

// The children lie from back to front: the track, the radial fill over it, then a disc that covers
// the middle of both and leaves a ring. With a unit of 56 the disc is inset by 8.96 and the
// circles by 4, so the ring is 4.96 thick. The count and the checkmark share the centre and take
// turns there.
Ui::Node MultiBuildCheckmarkWidget::Template() {
    using namespace Kit;
    using Self = MultiBuildCheckmarkWidget;
    const float unit = UnitSize();
    // clang-format off
    return Node("Badge").Size(unit).With<Self>().Children({
        Picture("Ring", Sprites::Circle()).Stretch(4).Into(&Self::_progressBarInner),
        Picture("Fill", Sprites::Circle()).Stretch(4).Set(&Image::SetFill, FillMethod::Radial, FillOrigin::Top, true)
            .Set(&Image::SetFillAmount, 0.0f).Into(&Self::_progressBarOuter),
        Picture("Disc", Sprites::Circle()).Stretch(unit * 0.16f).Into(&Self::_progressBarFakeMask),
        Label("Count", unit > 56 ? Typography::LabelLG : Typography::LabelMD).Stretch(unit * 0.18f).SingleLine()
            .ShrinkToFit().Into(&Self::_counterLabel),
        Icon("Checkmark", Types::Icon::Checkmark, unit / 2).Inactive().Into(&Self::_completedImage),
    });
    // clang-format on
}

// The disc behind the text takes bxLight, so the text colour is picked against that one. The fill
// gets bxDark unmixed, while the field _bxDark holds a blend for the track, 30% of the way from
// light to dark.
void MultiBuildCheckmarkWidget::SetFranchiseColors(Color bxLight, Color bxDark) {
    _bxLight = bxLight;
    _completionColor = bxDark;
    _bxDark = Color::Lerp(bxLight, bxDark, 0.3f);
    _textColor = ReadableOn(bxLight);
    ApplyColors();
}

// Also takes back the completion colour that a finished SetFill leaves on the track, so it has to
// run before a new animation starts.
void MultiBuildCheckmarkWidget::ApplyColors() {
    _progressBarInner->SetColor(_bxDark);
    _progressBarFakeMask->SetColor(_bxLight);
    _progressBarOuter->SetColor(_completionColor);
    _counterLabel->SetColor(_textColor);
    _completedImage->SetColor(_textColor);
}

Sequence MultiBuildCheckmarkWidget::Show(float, Action<> onComplete) {
    ApplyColors();
    GetRectTransform()->SetSize(GetTargetSize());
    // Starting from zero makes the badge grow from nothing even if it was already on view.
    GetTransform()->SetLocalScale(Vector3::Zero);
    return Sequence::Create(this)
        .Append(Tweens::Scale(GetTransform(), 1, _hideShowAnimationDuration))
        .OnComplete(onComplete);
}

Sequence MultiBuildCheckmarkWidget::Hide(float, Action<> onComplete) {
    return Sequence::Create(this)
        .Append(Tweens::Scale(GetTransform(), 0, _hideShowAnimationDuration))
        .OnComplete(onComplete);
}

void MultiBuildCheckmarkWidget::SetCount(int count) { _counterLabel->SetText(Format("x{0}", count)); }

// The disc goes along with the ring that it shapes. The count or checkmark stays as it was.
void MultiBuildCheckmarkWidget::SetProgressBarVisible(bool visible) {
    for (Image* part : {_progressBarOuter, _progressBarInner, _progressBarFakeMask})
        part->GetSceneObject()->SetActive(visible);
}

Sequence MultiBuildCheckmarkWidget::SetFill(float fill, float duration) {
    const bool isComplete = Math::Abs(fill - 1) <= 0.001f;
    // Fills near either end snap to it: 0.97 draws a full ring and 0.03 an empty one. The
    // checkmark goes by the unrounded value, so at 0.97 the count still shows.
    const float amount = fill >= 0.95f ? 1 : (fill <= 0.05f ? 0 : fill);
    ApplyColors();

    const Sequence sequence = Sequence::Create(this).Append(Tweens::FillAmount(_progressBarOuter, amount, duration));
    // On completion the track takes the fill's colour while the ring closes, and the checkmark
    // waits for the end. Otherwise the count is back at once, before the ring moves.
    if (isComplete)
        sequence.Join(Tweens::Recolor(_progressBarInner, _completionColor, duration));
    else
        ShowCheckmark(false);
    return sequence.OnComplete(Bind(this, [this, isComplete] { ShowCheckmark(isComplete); }));
}

void MultiBuildCheckmarkWidget::ShowCheckmark(bool isComplete) {
    _completedImage->GetSceneObject()->SetActive(isComplete);
    _counterLabel->GetSceneObject()->SetActive(!isComplete);
}

// At a unit of 56 the picture box is 39.2 wide, so the 1.2 scale of a copy in progress (47.04)
// still fits the cell. The 1.5 pop of a finished one reaches 58.8 and goes past it.
Ui::Node MultiBuildSubBuildWidgetEntry::Template() {
    using namespace Ui;
    using Self = MultiBuildSubBuildWidgetEntry;
    const float unit = IMultiBuildPreviewWidget::UnitSize();
    return Node("Thumbnail")
        .Size(unit)
        .With<Self>()
        .Children({
            RawPicture("Outline").Size(unit * 0.7f).Tint(Color::Black).Inactive().Into(&Self::_outlineImage),
            RawPicture("Image").Size(unit * 0.7f).Into(&Self::_image),
        });
}

void MultiBuildSubBuildWidgetEntry::Setup(Texture* texture) {
    // The row never asks for Uninitialized, so the first progress that it sets is not skipped as
    // unchanged.
    Progress = Uninitialized;
    UpdateTexture(texture);
    GetTransform()->SetLocalScale(Vector3::Zero);
    GetSceneObject()->SetActive(false);
}

void MultiBuildSubBuildWidgetEntry::UpdateTexture(Texture* texture) {
    // Measured once, before the first fit, so that each later texture is fitted into the same box
    // and not into the result of the last fit.
    if (!_baseSize) _baseSize = _image->GetRectTransform()->Size();
    for (RawImage* image : {_image, _outlineImage}) {
        image->SetTexture(texture);
        // A null texture is still assigned, but leaves the size alone.
        if (texture) FitToAspect(image, *_baseSize, texture);
    }
}

Sequence MultiBuildSubBuildWidgetEntry::Show(float duration) {
    GetSceneObject()->SetActive(true);
    return Sequence::Create(this).Append(Tweens::Scale(GetTransform(), 1, duration));
}

Sequence MultiBuildSubBuildWidgetEntry::Hide(float duration) {
    return Sequence::Create(this).Append(Tweens::Scale(GetTransform(), 0, duration));
}

Sequence MultiBuildSubBuildWidgetEntry::SetProgress(EntryProgress entryProgress, float transitionDuration,
                                                    Action<> onComplete) {
    Sequence sequence = Sequence::Create(this);
    // Progress changes here, before anything moves, so the same request made halfway through the
    // animation counts as unchanged.
    if (std::exchange(Progress, entryProgress) == entryProgress) return sequence;

    const auto scale = [=](RawImage* image, float to) {
        return Tweens::Scale(image->GetTransform(), to, transitionDuration);
    };
    const auto fade = [=, this](float to) { return Tweens::Fade(_image, to, transitionDuration); };
    _outlineImage->GetSceneObject()->SetActive(entryProgress == InProgress);
    if (entryProgress == NotStarted) {
        sequence.Append(scale(_image, 1)).Join(fade(0.7f));
    } else if (entryProgress == InProgress) {
        // The outline may still have its scale from an earlier turn. It grows to 1.2 * 1.05 = 1.26
        // against the image's 1.2, which leaves a thin black rim.
        _outlineImage->GetTransform()->SetLocalScale(Vector3::Zero);
        sequence.Append(scale(_image, 1.2f))
            .Append(scale(_outlineImage, 1.2f * (1 + _outlineEnlargeFactor)))
            .Join(fade(1));
    } else if (entryProgress == Done) {
        // Two steps of transitionDuration each, so the pop takes twice as long as the change to
        // NotStarted.
        sequence.Append(scale(_image, 1.5f)).Append(scale(_image, 1)).Join(fade(1));
    }
    return sequence.OnComplete(Bind(this, [=, this] {
        Progress = entryProgress;
        onComplete();
    }));
}

Ui::Node MultiBuildSubBuildWidget::Template() {
    using Self = MultiBuildSubBuildWidget;
    const float unit = UnitSize();
    // While the bar grows around them the thumbnails are wider than their row, and would spill over the badge
    // beside it; the row shows them only as far as it reaches. Above and below, a thumbnail may pop out of it.
    return Ui::Node("Thumbnails")
        .Stretch()
        .Row({.ControlWidth = false, .ControlHeight = false})
        .Clip()
        .Set(&RectMask::SetPadding, Insets{0, 0, -unit / 2, -unit / 2})
        .Set(&Self::_entryTemplate, MultiBuildSubBuildWidgetEntry::Template().ToTemplate());
}

// Replaces the whole row; a count of zero leaves it empty. The new entries stay hidden until Show.
void MultiBuildSubBuildWidget::SetData(int elementCount, Texture* texture) {
    ClearElements();
    for (int index = 0; index < elementCount; ++index) {
        _entries.push_back(_entryTemplate.Instantiate<MultiBuildSubBuildWidgetEntry>(GetTransform()));
        _entries.back()->Setup(texture);
    }
}

void MultiBuildSubBuildWidget::ClearElements() {
    for (MultiBuildSubBuildWidgetEntry* entry : std::exchange(_entries, {})) {
        entry->GetSceneObject()->SetActive(false);
        // Detached first, so that the entry leaves the row whenever its destruction takes effect.
        entry->GetTransform()->SetParent(nullptr, false);
        entry->GetSceneObject()->Destroy();
    }
}

void MultiBuildSubBuildWidget::UpdateTextureSource(Texture* texture) {
    for (MultiBuildSubBuildWidgetEntry* entry : _entries) entry->UpdateTexture(texture);
}

// Takes effect at the next GetTargetSize, which sets the insets.
void MultiBuildSubBuildWidget::SetRightLeftIndent(bool left, bool right) {
    _applyLeftIndent = left;
    _applyRightIndent = right;
}

Vector2 MultiBuildSubBuildWidget::GetTargetSize() {
    const float unit = UnitSize();
    GetRectTransform()->SetInsets({_applyLeftIndent ? unit : 0, _applyRightIndent ? unit : 0, 0, 0});
    // The indents are not counted: three entries at a unit of 56 give 168 by 56 with or without
    // them.
    return {unit * static_cast<float>(_entries.size()), unit};
}

Sequence MultiBuildSubBuildWidget::Show(float duration, Action<> onComplete) {
    const Sequence sequence = Sequence::Create(this).Join(Tweens::Scale(GetTransform(), 1, _hideShowAnimationDuration));
    for (MultiBuildSubBuildWidgetEntry* entry : _entries) sequence.Join(entry->Show(duration));
    // Appended, so the entries turn to NotStarted after they have grown in, and onComplete comes
    // after both.
    return sequence.Append(SetProgress(0, Count(_entries), NotStarted, duration)).OnComplete(onComplete);
}

Sequence MultiBuildSubBuildWidget::Hide(float duration, Action<> onComplete) {
    const Sequence sequence = Sequence::Create(this).Join(Tweens::Scale(GetTransform(), 0, _hideShowAnimationDuration));
    for (MultiBuildSubBuildWidgetEntry* entry : _entries) sequence.Join(entry->Hide(duration));
    return sequence.OnComplete(onComplete);
}

Sequence MultiBuildSubBuildWidget::SetMultiBuildIndex(int currentActiveIndex, float duration) {
    const int count = Count(_entries);
    if (count == 1) return _entries.front()->SetProgress(Done, duration);

    // With four entries, index 2 gives two done, one in progress and one not started. Index 4
    // makes current and next both 4, so all are done. An empty row gives three empty ranges.
    const int current = Math::Clamp(currentActiveIndex, 0, count);
    const int next = Math::Min(current + 1, count);
    return Sequence::Create(this)
        .Append(SetProgress(0, current, Done, duration))
        .Append(SetProgress(current, next, InProgress, duration))
        .Append(SetProgress(next, count, NotStarted, duration));
}

// The range is half-open and is not checked against _entries; from equal to to gives an empty
// group.
Sequence MultiBuildSubBuildWidget::SetProgress(int from, int to, MultiBuildSubBuildWidgetEntryProgress progress,
                                               float duration) {
    const Sequence group = Sequence::Create(this);
    for (int index = from; index < to; ++index) group.Join(_entries[index]->SetProgress(progress, duration));
    return group;
}

} // namespace QudaPlatform
