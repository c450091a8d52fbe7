#pragma once

#include <optional>

#include "engine/core/Collections.h"
#include "engine/core/Event.h"
#include "services/tracking/TrackingContext.h"

namespace QudaPlatform {

struct TrackingScreen {
    std::string Name;
    std::string Id;
};

struct ScreenState {
    std::optional<TrackingScreen> CurrentScreen;
    std::optional<TrackingScreen> PreviousScreen;
};

/// Collects an experience's analytics. It transmits nothing: the host receives what it raises.
///
///     tracking->TrackEvent(ButtonClick{.Label = "Next"});
class ITrackingService : public Object {
public:
    Event<const QudaPlatform::TrackingEvent&> TrackingEvent;
    QudaPlatform::ScreenState ScreenState;

    /// The local contexts follow the stored ones.
    virtual void TrackEvent(TrackingContext eventContext, std::vector<TrackingContext> additionalLocalContexts) = 0;
    void TrackEvent(TrackingContext eventContext);
    void TrackEvent(TrackingContext eventContext, TrackingContext additionalLocalContext);

    /// Sends a screen view, once there is a screen to come from.
    virtual void UpdateScreen(std::string screen) = 0;
    virtual std::vector<TrackingContext> AllContexts() const = 0;

    /// Stores a context under its class, beside any others of that class. It is read anew with every event.
    template <TrackingRecord T>
    void SetContext(std::shared_ptr<T> context) {
        Store(TypeOf<T>(), std::move(context));
    }
    /// Stores it under the general key, for contexts whose class the caller does not know.
    void SetContext(const TrackingContext& context) { Store(TypeOf<TrackingContext>(), context); }

    /// The first context of that class, or null.
    template <TrackingRecord T>
    std::shared_ptr<T> TryGetContext() const {
        const TrackingContext* context = First(TypeOf<T>());
        return context ? std::static_pointer_cast<T>(context->_record) : nullptr;
    }

    template <class T>
    void RemoveContext() {
        Drop(TypeOf<T>(), std::nullopt);
    }
    template <TrackingRecord T>
    void RemoveContext(const std::shared_ptr<T>& toRemove) {
        if (toRemove) Drop(TypeOf<T>(), toRemove);
    }
    void RemoveContext(const TrackingContext& toRemove) { Drop(TypeOf<TrackingContext>(), toRemove); }

protected:
    virtual void Store(Type key, TrackingContext context) = 0;
    virtual const TrackingContext* First(Type key) const = 0;
    /// Without a context, all of that key.
    virtual void Drop(Type key, std::optional<TrackingContext> context) = 0;
};

class TrackingService final : public ITrackingService, public virtual IDisposable {
public:
    TrackingService() = default;
    /// Starts on the host's own screen.
    TrackingService(std::string previousScreen, std::string previousScreenId);

    using ITrackingService::TrackEvent;
    void TrackEvent(TrackingContext eventContext, std::vector<TrackingContext> additionalLocalContexts) override;
    void UpdateScreen(std::string screen) override;
    std::vector<TrackingContext> AllContexts() const override;
    /// Lets go of the contexts; ending them is left to their owners.
    void Dispose() override { _contexts.clear(); }

private:
    void Construct() override;
    void Store(Type key, TrackingContext context) override;
    const TrackingContext* First(Type key) const override;
    void Drop(Type key, std::optional<TrackingContext> context) override;

    OrderedMap<Type, std::vector<TrackingContext>> _contexts;
};

/// Keeps and raises nothing.
class NoTrackingService final : public ITrackingService {
public:
    using ITrackingService::TrackEvent;
    void TrackEvent(TrackingContext, std::vector<TrackingContext>) override {}
    void UpdateScreen(std::string) override {}
    std::vector<TrackingContext> AllContexts() const override { return {}; }

private:
    void Store(Type, TrackingContext) override {}
    const TrackingContext* First(Type) const override { return nullptr; }
    void Drop(Type, std::optional<TrackingContext>) override {}
};

namespace DeviceInstallationIdProvider {
/// Made on first use, and then the same in every run.
std::string GetId();
} // namespace DeviceInstallationIdProvider

} // namespace QudaPlatform
