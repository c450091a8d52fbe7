/*
 * Follows a diagnostic value and a tracking event from an experience to the debug panel in its
 * slot. The experience creates the panel and raises both while it starts; the test then shows the
 * panel and reads its texts from the scene by object name. The panel is shared through a static
 * reference, which the test must release.
 */
#include "agents/debug-panel/IDebugPanelControl.h"
#include "co-building/manager/VarnelExperienceFactory.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "experience/BaseQudaExperience.h"
#include "services/events/PlatformEvents.h"
#include "services/tracking/TrackingEventFactory.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/host/Journey.h"

namespace Testing {
namespace {

using namespace Engine;
using namespace QudaPlatform;

// A name that is not in the scene gives a readable mismatch instead of a null access. An object
// that is found must carry a Text component.
std::string TextOf(std::string_view name) {
    const SceneObject* object = SceneObject::Find(name);
    return object ? object->GetComponent<Text>()->GetText() : "(missing)";
}

/// An experience whose host has put a debug panel in its slot, and which then hears a value and a tracking event.
struct PanelledExperience final : BaseQudaExperience, CoBuilding::IVarnelExperience {
    explicit PanelledExperience(const CoBuilding::VarnelExperienceParts& parts) : BaseQudaExperience(parts.Setup) {}

    std::string GetSku() const override { return "900107"; }
    Task<> DoStartExperience() override {
        Panel = ControlFactory->Create<IDebugPanelControl>(SortOrderArgument::Top(), ExperienceNaturalScaleRootCanvas);
        // The slot must be filled before the value and the event are raised, since this is how the
        // panel comes to hear them. Both happen before the panel is ever shown, so it has to keep
        // them until then.
        DebugPanelControl = Panel.Get();
        Raise(DiagnosticsUpdatedEventArgument("Rendering transparency", "True"));
        TrackingCustomEventArgument tracked("vn-debug-check");
        tracked.Set("builders", 3);
        Notify(tracked);
        RaiseOnExperienceStartEvent();
        ExperienceFirstLoadingDoneEvent();
        return {};
    }

    // Lets the test reach the panel after Start has returned, and keeps it alive until it is set
    // to null.
    static inline Ref<IDebugPanelControl> Panel;
};

struct DebugPanelSlot : Journey {
    // Registered before the test body runs, so Start gets this experience for the co-building
    // product.
    const CoBuilding::VarnelExperienceFactory::Registration Screens{
        [](const CoBuilding::VarnelExperienceParts& parts) -> Ref<BaseQudaExperience> {
            return Make<PanelledExperience>(parts);
        }};
};

TEST_F(DebugPanelSlot, HandsThePanelWhatTheExperienceHears) {
    Start({.Product = Sku::CO_BUILDING, .Together = QudaHostApp::CoBuildingLaunch{.UseLocalServer = true}});
    ASSERT_TRUE(PanelledExperience::Panel);
    PanelledExperience::Panel->ShowImmediate();
    RunFor(0.5s);
    EXPECT_THAT(TextOf("Diagnostics"), testing::HasSubstr("Rendering transparency : <b>True</b>"));
    // The tracking log lies two levels down: the logs tab first, then its tracking page. Its text
    // is read only once both have been opened.
    Tap("LogsTab");
    Tap("Tracking");
    EXPECT_THAT(TextOf("TrackingLog"), testing::HasSubstr("ID vn-debug-check, "));
    EXPECT_THAT(TextOf("TrackingLog"), testing::HasSubstr("\tbuilders = 3\n"));
    // Lets go of the panel before the experience exits; otherwise the static would carry it over
    // into later tests.
    PanelledExperience::Panel = nullptr;
    Play("send OnRequestExperienceExit\nwait-for OnExperienceExitEnd");
}

} // namespace
} // namespace Testing
