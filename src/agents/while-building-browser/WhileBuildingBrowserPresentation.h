#pragma once

#include "engine/graphics/RenderTexture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

struct WbbCarrouselItemData {
    /// The rest of the model, and the option's own bricks. The tile takes both over.
    Ref<RenderTexture> GreyScaledBackgroundImage;
    Ref<RenderTexture> Image;
    std::string Name;
};

/// The tile of one configuration.
class WhileBuildingBrowserCarrouselItem final : public Component {
public:
    static constexpr float ASPECT_RATIO = 1.4f;

    static Ui::Node Template(const WbbCarrouselItemData& item, float height);

    std::string ConfigName;
    Color HighlightedGreyScaleBackGroundColor = Color32(255, 255, 255, 100);
    Color MaskHighlightedColor = Color32(230, 230, 230, 255);
    Color MaskUnhighlightedColor = Color32(180, 180, 180, 128);
    Color GreyScaleBackGroundColor = Color32(235, 235, 235, 120);

    void SetHighlighted(bool isHighlighted);

private:
    void OnDestroy() override;

    Handle<Image> _maskImage;
    Handle<RawImage> _backgroundImage;
    Handle<RawImage> _image;
    Handle<SceneObject> _outline;
};

/// A carrousel of configurations beside the model, which selects them in turn until the builder touches something.
class WhileBuildingBrowserPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> BackgroundButtonPressed;
    Event<const std::string&> CustomizeConfigSelected;

    Vector2Int CarrouselItemSize() const;
    void SetCarrouselButtons(const std::vector<WbbCarrouselItemData>& items);
    void StartLoopingAnimation();

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;

private:
    void OnCreate() override;
    void Highlight(const WhileBuildingBrowserCarrouselItem* selected);
    void Select(const WhileBuildingBrowserCarrouselItem* tile);

    Handle<RectTransform> _scrollViewContent;
    Handle<Button> _backgroundButton;
    std::vector<Handle<WhileBuildingBrowserCarrouselItem>> _carrouselItems;
    Sequence _loopingAnimation;
};

} // namespace QudaPlatform
