#pragma once

#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

class ParticleEffects;

/// The product's backdrop, with room for the cards and confetti behind them.
class ChooseYourPathPresentation final : public Presentation {
public:
    static Ui::Node Template();

    /// A finger has come down on nothing but the backdrop.
    Event<> BackgroundTap;

    RectTransform* GetCardStackHolder() const { return _cardStackHolder; }
    RectTransform* GetSafeAreaContainer() const { return _safeAreaContainer; }
    void SetBackgroundImageColor(Color color) { _backgroundImage->SetColor(color); }
    /// Tiled, or else enlarged until it covers the screen.
    void SetBackgroundImage(Sprite* image, bool repeat);
    void ShowParticleEffects(Color primaryColor, Color secondaryColor);
    void HideParticleEffects();

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override;
    void HideImmediate() override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void InternalOnDestroy() override;
    void CreateParticleEffects();
    void FollowSafeArea();

    Handle<SceneObject> _cypCamera;
    Handle<Image> _backgroundImage;
    Handle<RectTransform> _cardStackHolder;
    Handle<RectTransform> _safeAreaContainer;
    Handle<RectTransform> _confettiArea;
    Handle<RawImage> _confettiImage;
    Handle<ParticleEffects> _particleEffects;
};

} // namespace QudaPlatform
