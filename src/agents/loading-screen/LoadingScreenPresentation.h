#pragma once

#include "engine/animation/Animator.h"
#include "engine/async/Routine.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform {

/// A picture over a row of bricks that light up one by one.
class LoadingScreenPresentation final : public Presentation {
public:
    static Ui::Node Template();

    /// The device's back key.
    Event<> BackButtonClicked;

    float Progress() const { return _progress; }
    /// A lower value than the last is ignored.
    void SetProgress(float progress);
    void SetLoadingBarColors(Color fullColor, Color emptyColor);
    void SetBackgroundColor(Color color) { _startingBackground->SetColor(color); }
    void SetBackgroundImage(Texture* texture) { _loadingBackground->SetTexture(texture); }
    void SetPadding(float padding) { _padding = padding; }
    void SetProductImage(Sprite* image);

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void HideAfterFinished(Action<> onComplete);

    /// Ends when the picture has arrived and the bar has slid in; cancelled by the token.
    Task<> ShowAnimated(Sprite* pathSprite, Vector2 imageSize, Vector2 startPosition, CancellationToken token);
    Task<> CancelAnimatedLoad(Vector2 targetPosition);
    void PreloadingDone() { _preloadingDone = true; }

private:
    /// Where the path's picture is at one end of its flight.
    struct Pose {
        Vector2 Position;
        float Scale = 1;
        Vector2 Pivot = Vector2::Half;
        float BackgroundAlpha = 0;
    };

    void OnCreate() override;
    void OnLateUpdate() override;
    void Open(bool showsPath);
    void CleanUp();
    void DrawBar(float progress);
    float CanvasScale() const;
    /// In the middle of the screen, as large as its visible part fits.
    Pose FittedPose(const Image& image) const;
    void ShowFlight(const Pose& from, const Pose& to, float progress);

    Routine Blink(Image* brick);
    Routine Finish(Action<> onComplete);
    Routine FlyIn(Pose from, Pose to, CancellationToken token);
    Routine FlyBack(Pose to, Action<> onComplete);

    Handle<Image> _startingBackground;
    Handle<RawImage> _loadingBackground;
    Handle<Image> _logo;
    Handle<Image> _pathImage;
    Handle<Animator> _loadingProgress;
    std::vector<Handle<Image>> _loadingBricks;
    std::vector<Handle<Image>> _emptyLoadingBricks;

    Color _fullColor = Color::FromHex(0xFFD502);
    float _padding = 20;
    float _progress = 0;
    int _blinkIndex = 0;
    bool _preloadingDone = false;
    Routine _blink;
    /// The flight or the finish; one runs at a time.
    Routine _transition;
};

} // namespace QudaPlatform
