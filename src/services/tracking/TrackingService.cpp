/*
 * Keeps contexts in lists by class and hands each event, together with all of them, to the
 * subscribers. Records are turned into JSON only when a subscriber asks for it, so they are read
 * at that moment and not when they were stored. Screen changes travel the same way, and the
 * current screen's context is rewritten in place.
 */
#include "services/tracking/TrackingService.h"

#include "engine/storage/Preferences.h"
#include "engine/text/Guid.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEvents.h"

namespace QudaPlatform {

std::string TrackingEvent::EventJson() const { return Json::Serialize(Event.Read()); }

std::string TrackingEvent::ContextsJson() const {
    return Json::Serialize(Map(TrackingContexts, [](const TrackingContext& context) { return context.Read(); }));
}

void ITrackingService::TrackEvent(TrackingContext eventContext) {
    TrackEvent(std::move(eventContext), std::vector<TrackingContext>{});
}

void ITrackingService::TrackEvent(TrackingContext eventContext, TrackingContext additionalLocalContext) {
    TrackEvent(std::move(eventContext), std::vector{std::move(additionalLocalContext)});
}

// Only notes the screen; Construct then makes the context from it.
TrackingService::TrackingService(std::string previousScreen, std::string previousScreenId) {
    ScreenState.CurrentScreen = {std::move(previousScreen), std::move(previousScreenId)};
}

void TrackingService::Construct() {
    if (const auto& screen = ScreenState.CurrentScreen)
        SetContext(std::make_shared<ScreenContext>(screen->Id, screen->Name));
}

void TrackingService::TrackEvent(TrackingContext eventContext, std::vector<TrackingContext> additionalLocalContexts) {
    // With nobody listening, the contexts need not be gathered.
    if (!TrackingEvent.HasSubscribers()) return;
    // The namespace is needed because TrackingEvent alone means the member here.
    QudaPlatform::TrackingEvent event{std::move(eventContext), AllContexts()};
    Append(event.TrackingContexts, additionalLocalContexts);
    TrackingEvent(event);
}

void TrackingService::UpdateScreen(std::string screen) {
    // Each visit gets a new id, so two visits to a screen of the same name can be told apart.
    const TrackingScreen next{std::move(screen), Guid::NewGuid().ToString()};
    const auto context = TryGetContext<ScreenContext>();
    if (!context) return SetContext(std::make_shared<ScreenContext>(next.Id, next.Name));

    ScreenState.PreviousScreen = std::exchange(ScreenState.CurrentScreen, next);
    // Raised before the context is overwritten: a subscriber that reads the contexts while
    // handling this event still finds the screen being left.
    if (const auto previous = ScreenState.PreviousScreen)
        TrackEvent(ScreenView{next.Id, next.Name, previous->Id, previous->Name});
    *context = {next.Id, next.Name};
}

std::vector<TrackingContext> TrackingService::AllContexts() const {
    std::vector<TrackingContext> all;
    for (const auto& [key, contexts] : _contexts) Append(all, contexts);
    return all;
}

void TrackingService::Store(Type key, TrackingContext context) {
    std::vector<TrackingContext>& contexts = _contexts[key];
    if (!Contains(contexts, context)) contexts.push_back(std::move(context));
}

// The pointer leads into the stored list, so use it before the next Store or Drop. The list may be
// empty, since Drop can remove its last context and keep the key.
const TrackingContext* TrackingService::First(Type key) const {
    const auto* contexts = Find(_contexts, key);
    return contexts && !contexts->empty() ? &contexts->front() : nullptr;
}

void TrackingService::Drop(Type key, std::optional<TrackingContext> context) {
    if (!context)
        _contexts.erase(key);
    else if (_contexts.contains(key))
        RemoveFirst(_contexts[key], *context);
}

// The id lives under this key alone, so renaming the key would give every existing installation a
// new id.
std::string DeviceInstallationIdProvider::GetId() {
    const std::string key = "quda_installation_guid";
    if (!Preferences::HasKey(key)) Preferences::SetString(key, Guid::NewGuid().ToString());
    return Preferences::GetString(key);
}

} // namespace QudaPlatform
