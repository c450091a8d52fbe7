#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/widgets/ScrollView.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

/// A row of dots, of which the current page's is filled.
class Pagination final : public Component {
public:
    void Setup(int count);
    void UpdateIndex(int index);

private:
    void SetActive(int index, bool isActive);

    std::vector<Handle<RectTransform>> _fills;
    int _currentIndex = 0;
};

/// Cards side by side, which snap to the middle of the screen.
class StatisticsPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> CloseButtonClicked;

    /// The parent of the cards.
    RectTransform* GetScrollRect() const { return _carrouselContent; }
    /// Call it once the cards are there.
    void RebuildLayout();

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnScrolled();
    int NearestCard() const;
    void SnapTo(int card);

    Handle<ConfigurableButton> _closeButton;
    Handle<ScrollView> _scrollRect;
    Handle<RectTransform> _carrouselContent;
    Handle<Pagination> _pagination;
    Tween _snapTween;
    bool _needsSnap = false;
};

} // namespace QudaPlatform
