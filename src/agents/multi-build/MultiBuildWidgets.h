#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform {

using namespace Engine;

/// A part of the multi-build preview's bar. What returns an animation does its bookkeeping at once.
class IMultiBuildPreviewWidget {
public:
    /// The bar's height, and the width of the badge and of each thumbnail.
    static float UnitSize();

    virtual ~IMultiBuildPreviewWidget() = default;
    virtual void SetFranchiseColors(Color primaryColor, Color secondaryColor) = 0;
    virtual Sequence Show(float duration, Action<> onComplete = {}) = 0;
    virtual Sequence Hide(float duration, Action<> onComplete = {}) = 0;
    virtual Vector2 GetTargetSize() = 0;
};

/// The number of copies in a ring that fills, and at the end a checkmark.
class MultiBuildCheckmarkWidget final : public UiComponent, public virtual IMultiBuildPreviewWidget {
public:
    static Ui::Node Template();

    void SetFranchiseColors(Color bxLight, Color bxDark) override;
    /// Both take their own time, whatever they are given.
    Sequence Show(float duration, Action<> onComplete = {}) override;
    Sequence Hide(float duration, Action<> onComplete = {}) override;
    Vector2 GetTargetSize() override { return Vector2::One * UnitSize(); }

    void SetCount(int count);
    void SetProgressBarVisible(bool visible);
    Sequence SetFill(float fill, float duration);

private:
    void ApplyColors();
    void ShowCheckmark(bool isComplete);

    float _hideShowAnimationDuration = 0.2f;
    Handle<Image> _progressBarOuter;
    Handle<Image> _progressBarInner;
    Handle<Image> _progressBarFakeMask;
    Handle<Text> _counterLabel;
    Handle<Image> _completedImage;
    Color _completionColor;
    Color _bxLight;
    Color _bxDark;
    Color _textColor = Color::White;
};

enum class MultiBuildSubBuildWidgetEntryProgress { Uninitialized, Done, InProgress, NotStarted };

/// The thumbnail of one copy.
class MultiBuildSubBuildWidgetEntry final : public UiComponent {
public:
    using EntryProgress = MultiBuildSubBuildWidgetEntryProgress;

    static Ui::Node Template();

    EntryProgress Progress = EntryProgress::Uninitialized;

    void Setup(Texture* texture);
    void UpdateTexture(Texture* texture);
    Sequence Show(float duration);
    Sequence Hide(float duration);
    /// The progress that it has already gives an empty animation, which does not call back.
    Sequence SetProgress(EntryProgress entryProgress, float transitionDuration, Action<> onComplete = {});

private:
    Handle<RawImage> _image;
    Handle<RawImage> _outlineImage;
    float _outlineEnlargeFactor = 0.05f;
    std::optional<Vector2> _baseSize;
};

/// The row of thumbnails.
class MultiBuildSubBuildWidget final : public UiComponent, public virtual IMultiBuildPreviewWidget {
public:
    static Ui::Node Template();

    /// Thumbnails keep their own colours.
    void SetFranchiseColors(Color, Color) override {}
    Sequence Show(float duration, Action<> onComplete = {}) override;
    Sequence Hide(float duration, Action<> onComplete = {}) override;
    /// Also applies the indents.
    Vector2 GetTargetSize() override;

    void SetData(int elementCount, Texture* texture);
    void ClearElements();
    void UpdateTextureSource(Texture* texture);
    /// An indent leaves room for the badge.
    void SetRightLeftIndent(bool left, bool right);
    /// A single thumbnail stands for all copies, and is always shown as done.
    Sequence SetMultiBuildIndex(int currentActiveIndex, float duration);

private:
    Sequence SetProgress(int from, int to, MultiBuildSubBuildWidgetEntryProgress progress, float duration);

    ObjectTemplate _entryTemplate;
    float _hideShowAnimationDuration = 0.2f;
    bool _applyLeftIndent = false;
    bool _applyRightIndent = false;
    std::vector<Handle<MultiBuildSubBuildWidgetEntry>> _entries;
};

} // namespace QudaPlatform
