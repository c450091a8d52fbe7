#pragma once

#include <memory>

#include "co-building/photo/IPhotoMomentControl.h"
#include "engine/async/Routine.h"
#include "engine/input/PointerEvents.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/layout/LayoutElement.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "ui-kit/components/WordsBacking.h"
#include "ui-kit/effects/ImageEffects.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform::CoBuilding {

class PhotoMomentCard;

/// The assembly video's card: its cover and a play button. It grows to the whole screen when the video starts, and
/// shrinks back into its place when it ends.
class ModelMenuVideoCard final : public UiComponent, public virtual IPointerClickHandler {
public:
    static Ui::Node Template();

    Handle<RectTransform> _cardRect;
    Handle<CanvasGroup> _alphaGroup;
    Handle<Image> _coverImage;
    Handle<FigmaRoundedCorners> _cornerRounder;
    Handle<StylizedPanel> _overlayPanel;
    Handle<LayoutElement> _layoutElement;
    Handle<ConfigurableButton> _playButton;

    Event<> Clicked;

    void SetCover(Texture2D* texture);
    Sequence CardToFullScreen();
    Sequence FullScreenToCard();
    void OnPointerClick(PointerEventData&) override { Clicked(); }

protected:
    void OnCreate() override;
    /// While the layout places it, its size is the one that it shrinks back to after the film.
    void OnRectChanged() override { KeepLaidOutSize(); }
    void OnEnable() override {
        UiComponent::OnEnable();
        KeepLaidOutSize();
    }

private:
    static Vector2 FullScreenSize();
    void KeepLaidOutSize();
    void SetRounding(float rounding);

    Handle<Text> _title;
    Handle<RectTransform> _titleBacking;
    Vector2 _originalCardSize;
    WordsBacking _titleFit;
};

/// The celebration's menu: a panel that slides in over a darkened screen with the video, survey and photo cards.
class ModelMenuPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> VideoCardClicked, CloseButtonClicked, NpsCardClicked, PhotoMomentCardClicked;

    void SetHasVideoCard(bool hasVideoCard) { _hasVideoCard = hasVideoCard; }
    void SetVideoCardImage(Texture2D* texture) { _videoThumbnail = texture; }
    /// Opens the menu at once and shrinks the full-screen video into its card.
    void ShowCardShrinkAnimation(Action<> onComplete);
    void ShouldShowNpsCard(bool show) { _shouldShowNpsCard = show; }
    /// The first data given stays on the card.
    void SetPhotoMomentData(const std::shared_ptr<PhotoMomentCardData>& data);

    /// The last of a show and a hide holds: each stops the other's slide where it is, and its completion with it.
    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override;
    void HideImmediate() override;

    ModelMenuVideoCard* VideoCard() const { return _videoCard; }
    SceneObject* NpsCard() const { return _npsCard; }
    PhotoMomentCard* PhotoCard() const { return _photoMomentCard; }
    ConfigurableButton* CloseButton() const { return _closeButton; }
    RectTransform* Cards() const { return _cardContainer; }

protected:
    void OnCreate() override { Init(); }
    /// The device's back key closes the menu, as its close button does.
    void OnUpdate() override;
    void UpdateLocalizations() override;

private:
    void Init();
    void FitContent();
    void OnVideoCardTapped();
    Routine PlayCardToFullScreen();
    void SetCardsActive(bool nps, bool photo);

    Handle<RectTransform> _content;
    Handle<RectTransform> _cardContainer;
    ObjectTemplate _modelMenuVideoCardTemplate;
    Handle<ModelMenuVideoCard> _videoCard;
    ObjectTemplate _npsCardTemplate;
    Handle<SceneObject> _npsCard;
    Handle<PhotoMomentCard> _photoMomentCard;
    ObjectTemplate _photoMomentCardTemplate;
    Handle<Image> _darkener;
    Handle<ConfigurableButton> _closeButton;
    Sequence _showSequence, _hideSequence, _videoCardSequence;
    bool _hasVideoCard = false;
    Handle<Texture2D> _videoThumbnail;
    bool _shouldShowNpsCard = true;
    std::shared_ptr<PhotoMomentCardData> _photoMomentCardData;
};

using IModelMenuPresentation = ModelMenuPresentation;

} // namespace QudaPlatform::CoBuilding
