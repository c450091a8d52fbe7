#pragma once

#include "engine/input/PointerEvents.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/widgets/ScrollView.h"

namespace QudaPlatform {
class StylizedPanel;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class RecommendedBuildersTag;

/// What one card of the sub-model chooser shows.
struct SubModelCardData {
    std::string Id;
    Ref<Texture> Image;
    /// The co-building service offers the sub-model.
    bool IsEnabled = false;
    int RecommendedBuilders = 0;
};

/// One sub-model in the chooser's carousel: its cover on a panel, and how many should build it. The card in focus
/// grows out of its frame; one that cannot be chosen is greyed and never grows.
class SubModelCard final : public UiComponent, public virtual IPointerClickHandler {
public:
    static Ui::Node Template();

    /// Run when the card is clicked.
    Action<> OnClick;

    void SetTexture(Texture* texture);
    void SetSubModelId(std::string id);
    const std::string& SubModelId() const { return _subModelId; }
    void SetEnabled(bool enabled);
    bool IsSelectable() const { return _selectable; }
    void SetRecommendedBuilders(int recommended, const std::string& buildersText);
    void SetRecommendedBuildersState(bool shown);
    void SetColor(Color panelColor, Color disabledHue, Color textColor);
    /// 100 grows a selectable card fully out of its frame; 0 and below leave it inset.
    void SetScalePercentage(float percentage);
    /// Runs the action once, on the card's next frame.
    void CallActionOnce(Action<> action) { _cachedAction = std::move(action); }

    RectTransform* Content() const { return _content; }
    Image* Cover() const { return _image; }
    RecommendedBuildersTag* Tag() const { return _recommendedBuildersTag; }
    Image* TagBox() const { return _builderCountBackground; }

    void OnPointerClick(PointerEventData& event) override;

protected:
    void OnUpdate() override;

private:
    static constexpr float UNFOCUSED_INSET = 24;
    static constexpr float FOCUS_GROWTH = 40;
    /// Between the recommended-builders tag and the ends of its box.
    static constexpr float TAG_MARGIN = 8;

    void FitRecommendedBuilders();

    Color _disabledColorHue = Color(0.55f, 0.55f, 0.55f, 1);
    Handle<RectTransform> _content;
    Handle<RecommendedBuildersTag> _recommendedBuildersTag;
    Handle<Image> _builderCountBackground;
    Handle<Image> _image;
    Handle<StylizedPanel> _stylizedPanel;
    bool _selectable = false;
    std::string _subModelId;
    Action<> _cachedAction;
};

/// The chooser's carousel: a horizontal scroll view of cards that snaps the card nearest its middle into focus, and
/// says so before the focus moves. It sits on the scroll view's own object.
class SubModelCardView final : public UiComponent, public virtual IBeginDragHandler, public virtual IEndDragHandler {
public:
    /// The carousel as a node: the scroll view, its viewport and a row of cards as its content.
    static Ui::Node Template(std::string name = "Carousel");

    /// Raised before the focus moves to another card.
    Event<SubModelCard*> FocusedCardChanged;

    void AddCard(Texture* subModelImage, std::string subModelId, bool subModelIsEnabled, int recommendedBuilders,
                 const std::string& builderText);
    void ClearCards();
    void SetLocked(bool locked);
    bool IsLocked() const { return _isLocked; }
    /// The colours of the cards made from now on.
    void SetCardColor(Color cardBackground, Color cardBackgroundDisabled, Color text);
    void ScrollToCard(SubModelCard* focusCard);
    /// Jumps to the card of that id at once; nothing for an id without a card.
    void FocusCard(const std::string& subModelId);
    void Initialize();

    SubModelCard* FocusedCard() const { return _focusedCard; }
    const std::vector<Handle<SubModelCard>>& Cards() const { return _cards; }
    bool IsSnapping() const { return _isSnapping; }
    ScrollView* Scroll() const { return _scrollView; }
    /// The normalised position that puts the card in the middle.
    float ScrollTarget(const SubModelCard& card) const;

    void OnBeginDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static constexpr float SNAP_DURATION = 0.3f;

    SubModelCard* ClosestCard() const;
    void Lock(bool locked);
    void StopScrollTweens();
    Tween TweenTo(float target);
    /// Keeps the first and the last card able to reach the middle; false when the room was right already.
    bool PadContent();

    float _snapSpeedThreshold = 60;
    float _offset = 0;
    float _paddedWidth = -1;
    Handle<ScrollView> _scrollView;
    Handle<RectTransform> _content;
    Handle<RectTransform> _viewPort;
    ObjectTemplate _cardTemplate = SubModelCard::Template().ToTemplate();
    std::vector<Handle<SubModelCard>> _cards;
    bool _isDragging = false;
    bool _isSnapping = false;
    bool _isInitialized = false;
    bool _isLocked = false;
    /// The lock is a scroll's own, which its end lifts.
    bool _isLockedForScroll = false;
    Handle<SubModelCard> _focusedCard;
    Color _cardBackgroundColorDisabled = Color(0.8f, 0.8f, 0.8f, 1);
    Color _cardBackgroundColor = Color::White;
    Color _textColor = Color::Black;
};

} // namespace QudaPlatform::CoBuilding
