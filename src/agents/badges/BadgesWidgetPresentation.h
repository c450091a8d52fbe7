#pragma once

#include "framework/agents/Presentation.h"
#include "ui-kit/components/BagBadge.h"

namespace QudaPlatform {

/// A pill with a badge for each bag or run of bags, and one for loose bricks. They shrink together to fit.
class BadgesWidgetPresentation final : public Presentation {
public:
    static Ui::Node Template();
    /// For sorted numbers. From three bags on, each run becomes a range such as "3-5".
    static std::vector<std::string> Labels(const std::vector<int>& bags);

    void ShowBadges(std::vector<int> bags, bool showLooseBricksBadge);
    void SetMaxWidth(float maxWidth) { _maxWidth = maxWidth; }
    void Clear();
    bool IsEmpty() const;

private:
    BagBadge* TakeBagBadge();
    void Resize(int badgeCount);

    Handle<SceneObject> _content;
    Handle<HorizontalLayoutGroup> _container;
    Handle<SceneObject> _looseBricksBadge;
    std::vector<Handle<BagBadge>> _bagBadgePool;
    std::vector<int> _currentBags;
    bool _showLooseBricksBadge = false;
    float _maxWidth = 0;
};

} // namespace QudaPlatform
