/*
 * Fills the agent host's factory and container with services, then records the tracking events
 * raised from that point on, which tests query by identifier.
 */
#include "support/services/ServicesHost.h"

#include "engine/storage/Resources.h"
#include "services/audio/AudioManager.h"

namespace Testing {

void ServicesHost::Construct() {
    AgentHost::Construct();
    const auto localization = Make<VexelLocalizationService>();
    localization->AddSource("Vanilla");
    UseLocalization(localization);

    Factory->PlatformAppSettingsController = Make<PlatformAppSettingsController>(Persistence);
    // Kept apart from `Persistence`, which the platform settings and the container share.
    Factory->DebugSettingsController = Make<DebugSettingsController>(PersistenceFactory::CreateNoPersistence());
    Factory->AudioManager = Make<AudioManager>();
    Factory->AudioManager->SetAudioLibrary(Resources::Load<AudioLibrary>(AudioLibrary::PLATFORM)->CreateManager());
    // The overrides go onto the manager made from the platform library, so that one has to be set
    // first.
    Factory->AudioManager->GetAudioLibrary()->ApplyOverrides(
        Resources::Load<AudioLibrary>(AudioLibrary::SOLO_BUILDER)->ToDictionary());
    Factory->AbTestFramework = Make<NoAbTestFramework>();
    Factory->Container->Bind<ITrackingService>(Tracking);
    Factory->Container->Bind<IPersistence>(Persistence);
    Factory->Container->Bind<HelpFeaturesFakeDoorTracker>(Make<HelpFeaturesFakeDoorTracker>());
    // Reads each event as it is raised and keeps the reading, so that later queries don't need the
    // event itself.
    Tracking->TrackingEvent +=
        Bind(this, [this](const TrackingEvent& event) { Tracked.push_back(event.Event.Read()); });
}

// Matches any part of the identifier and keeps the order of arrival. An empty text matches every
// event, and no match gives an empty list.
std::vector<JsonValue> ServicesHost::TrackedData(std::string_view identifier) const {
    std::vector<JsonValue> data;
    for (const TrackingContext::Reading& event : Tracked)
        if (event.Identifier.find(identifier) != std::string::npos) data.push_back(event.TrackingData);
    return data;
}

} // namespace Testing
