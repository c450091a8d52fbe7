#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/framework/AgentHost.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

TEST(TouchTracking, CountsTapsAndSwipesWhileItShows) {
    const auto host = Make<AgentHost>();
    const auto tracking = host->Create<ITrackingTouchEventsControl>();
    Tap(Vector2(200, 200));
    RunFor(1s);
    Drag({200, 200}, {600, 200});
    tracking->Hide();
    Drag({200, 200}, {600, 200});
    EXPECT_EQ(tracking->GetNumberOfTaps(), 1);
    EXPECT_EQ(tracking->GetNumberOfSwipes(), 1);
}

} // namespace

} // namespace QudaPlatform
