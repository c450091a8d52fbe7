#pragma once

#include "engine/scene/ObjectTemplate.h"
#include "snapshots/batch/ElementOverviewGroupEntry.h"

namespace QudaPlatform {

class BricksWidgetPresentation;
using IBricksWidgetPresentation = BricksWidgetPresentation;

/// A building aid that puts a button on some entries of the parts panel.
class IEopItemIconSubscriber {
public:
    /// Big from half the screen's width on.
    enum class Variant { Small, Big };
    using Item = std::shared_ptr<ElementOverviewGroupEntry>;

    virtual ~IEopItemIconSubscriber() = default;

    /// Usually `ElementOverviewShared::SubscriberButtonTemplate(variant)`.
    virtual ObjectTemplate RequestTemplate(Variant variant) = 0;
    /// Fills in an icon that has just been made from the template.
    virtual void Refresh(SceneObject* eopItemInstance, const Item& eopItem,
                         IBricksWidgetPresentation* bricksWidget) = 0;
    virtual bool ShouldProcess(const Item& eopItem) = 0;
    /// Called for each entry of a new step, before that entry gets its icons.
    virtual void ClearData() = 0;
    /// Whether the icon goes above the picture, and not below.
    virtual bool IsHeader() const = 0;
};

} // namespace QudaPlatform
