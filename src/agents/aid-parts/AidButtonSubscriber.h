#pragma once

#include "agents/parts-panel/IEopItemIconSubscriber.h"
#include "framework/agents/EventArgument.h"

namespace QudaPlatform {

class ITrackingService;

/// The base of the aids' buttons above entries of the parts panel. A tap is tracked, and ends as an event of the owner.
class AidButtonSubscriber : public Object, public virtual IEopItemIconSubscriber {
public:
    /// How long an entry takes to turn back to its rest rotation before an aid opens on it.
    static constexpr float TURN_BACK_DURATION = 0.3f;

    Action<> OnEopButtonCreated;

    ObjectTemplate RequestTemplate(Variant variant) override;
    void ClearData() override {}
    bool IsHeader() const override { return true; }

protected:
    AidButtonSubscriber(IMediator* owner, ITrackingService* trackingService, std::string trackingLabel);

    /// Without a text the button shows a question mark.
    void WireButton(SceneObject& instance, const Item& eopItem, IBricksWidgetPresentation* bricksWidget,
                    Action<> onClick, const std::string& text = {});

    const Handle<IMediator> _owner;

private:
    const Handle<ITrackingService> _trackingService;
    const std::string _trackingLabel;
};

/// Gives the callback for when an aid closes: it tracks the time from now until then, and runs `onClosed`.
Action<> TrackTimeSpent(ITrackingService* trackingService, std::string featureName, Action<> onClosed);

} // namespace QudaPlatform
