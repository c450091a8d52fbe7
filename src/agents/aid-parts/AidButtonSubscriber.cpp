/*
 * Connects a tap on a button in the parts panel with tracking and with the action of the aid
 * behind it, and times how long an aid stays open. Derived subscribers decide which entries get a
 * button and call WireButton for them with their own action.
 */
#include "agents/aid-parts/AidButtonSubscriber.h"

#include "agents/parts-panel/BricksWidgetPresentation.h"
#include "agents/parts-panel/ElementOverviewSubscriberButton.h"
#include "engine/async/Time.h"
#include "scene/SceneBrick.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform {

AidButtonSubscriber::AidButtonSubscriber(IMediator* owner, ITrackingService* trackingService, std::string trackingLabel)
    : _owner(owner), _trackingService(trackingService), _trackingLabel(std::move(trackingLabel)) {}

ObjectTemplate AidButtonSubscriber::RequestTemplate(Variant variant) {
    return ElementOverviewShared::SubscriberButtonTemplate(variant);
}

void AidButtonSubscriber::WireButton(SceneObject& instance, const Item& eopItem,
                                     IBricksWidgetPresentation* bricksWidget, Action<> onClick,
                                     const std::string& text) {
    // The entry must have at least one brick. The closure holds its own copy of that first
    // element, because the tap comes long after this call has returned.
    const auto click = [this, brick = eopItem->Bricks.front(), onClick] {
        ElementOverviewShared::NotifyClicked();
        // Tracked before the action runs, so the tap is on record whatever the action then does to
        // the screen.
        _trackingService->TrackEvent(ButtonClick{.Label = _trackingLabel},
                                     BrickTrackingContext::CreateFromBrick(*brick->Brick));
        onClick();
    };
    const auto refresh = [bricksWidget] { bricksWidget->RequestRefresh(HighRefreshRateType::TwoDimensional); };
    Require(instance.GetComponentInChildren<ElementOverviewSubscriberButton>(true))
        .SetPayloadData(Bind(this, click), Bind(bricksWidget, refresh), ElementOverviewShared::ShouldAnimate(), text);
}

Action<> TrackTimeSpent(ITrackingService* trackingService, std::string featureName, Action<> onClosed) {
    // The clock is read when the callback is made, not when it runs, so call this at the moment of
    // opening. Made at 12.0 and run at 19.5, it reports 7.5.
    return [tracking = Handle<ITrackingService>(trackingService), featureName, onClosed, entryTime = Time::Real()] {
        tracking->TrackEvent(HelpFeatureTimeSpent{featureName, static_cast<float>(Time::Real() - entryTime)});
        onClosed();
    };
}

} // namespace QudaPlatform
