/*
 * Declares event arguments that carry an identifier, a shared JSON object of arguments and a list
 * of contexts, with functions that build them ready to raise. Custom events are filled through
 * setters returning a reference, so one expression can write several arguments. The setting and
 * connection error events take what they report in their constructors instead, while the step
 * event wraps a whole custom event and adds the step it concerns.
 */
#pragma once

#include "framework/agents/EventArgument.h"
#include "services/tracking/TrackingConstants.h"
#include "services/tracking/TrackingContexts.h"

// Analytics for agents that have no tracking service at hand: these events climb to the experience, which sends them.
namespace QudaPlatform {

// Held only by pointer below, so a forward declaration is enough and the header stays free of the
// timeline's own includes.
class TimelineStep;

struct TrackingStateEventArgument : EventArgument {
    explicit TrackingStateEventArgument(std::string eventIdentifier = {})
        : EventIdentifier(std::move(eventIdentifier)) {}

    std::string EventIdentifier;
};

// Copying this event copies the pointer to Arguments, not the object behind it, so a change made
// through one copy shows in the other. Each newly constructed event gets a fresh object, because
// the member initializer runs per construction. The list of contexts is copied by value.
struct TrackingCustomEventArgument : TrackingStateEventArgument {
    using TrackingStateEventArgument::TrackingStateEventArgument;
    using Self = TrackingCustomEventArgument;

    /// A JSON object, shared with the record that the host reads.
    std::shared_ptr<JsonValue> Arguments = std::make_shared<JsonValue>(JsonValue::Object());
    std::vector<TrackingContext> TrackingContexts;

    Self& Set(std::string key, JsonValue value);

    /// These write an empty text as "N/A".
    Self& SetSku(std::string_view sku);
    Self& SetSubModel(std::string_view subModel);
    Self& SetSelectedSubModel(std::string_view subModel);
    // Shares its argument with SetPathName, so one event cannot hold a sub build and a different
    // path name.
    Self& SetSubBuild(std::string_view subBuild) { return SetPathName(subBuild); }
    Self& SetPathName(std::string_view pathName);
    Self& SetStepName(std::string_view stepName);
    Self& SetBuildInfo(std::string_view subModel, std::string_view subBuild, int stepIndex);

    /// These write the number as a text.
    Self& SetStepIndex(int step);
    Self& SetTotalSteps(int totalSteps);
    Self& SetChoiceTimeSpent(float timeSpent);

    Self& SetTimeSpent(float timeSpent);
    Self& SetContextIdentifier(std::string_view contextIdentifier);
    Self& SetSwipeCount(int swipeCount);
    Self& SetTapCount(int tapCount);
};

// Adds no fields to its base, so copying it into a plain custom event loses nothing.
struct TrackingSettingsChangedEvent : TrackingCustomEventArgument {
    TrackingSettingsChangedEvent(std::string settingIdentifier, bool isOn);
};

struct TrackingConnectionErrorEvent : TrackingCustomEventArgument {
    TrackingConnectionErrorEvent(std::string_view sku, std::string_view subModel);
};

struct TrackingStepEventArgument : EventArgument {
    // The type is written with its namespace because the member has the same name and would
    // otherwise hide it.
    QudaPlatform::TrackingCustomEventArgument TrackingCustomEventArgument;
    // Not owned, and null unless set: check it before use, and keep the step alive as long as the
    // event.
    const TimelineStep* StepInfo = nullptr;
    int StepIndex = 0;
};

/// The events about a build session and about a video are made beside those records.
namespace TrackingEventFactory {

TrackingStateEventArgument CreateTrackingStateEventArgument(std::string state);
TrackingStateEventArgument VoiceControlEnabledEvent();
TrackingStateEventArgument AccessibilityInteractionEvent();

TrackingSettingsChangedEvent SettingToggled(std::string settingIdentifier, bool isOn);
TrackingCustomEventArgument SliderUsedEvent();
TrackingCustomEventArgument ReAnimateBricksInteractionEvent();
TrackingCustomEventArgument ChoiceMomentSelectionEvent(std::string_view selectedSubModelName, float timeSpent);
// Four texts in a row share one type, so swapped arguments compile without a warning; keep to the
// order SKU, submodel, path, step.
TrackingCustomEventArgument TrackTimeFullscreenEop(std::string_view skuId, std::string_view subModelName,
                                                   std::string_view pathName, std::string_view stepName,
                                                   float timeSpent);
// The swipe count comes before the tap count, and both are plain integers, so a swap here goes
// unnoticed too.
TrackingCustomEventArgument TrackInputWithoutResponse(std::string_view skuId, std::string_view subModelName,
                                                      std::string_view pathName, std::string_view stepName,
                                                      std::string_view contextIdentifier, int swipeCount, int tapCount);
TrackingCustomEventArgument TrackEopFullscreenTimeSpentEvent(float timeSpentInFullscreenEop);

TrackingCustomEventArgument TrackHelpFeatureButtonPresented(std::string_view featureName);
TrackingCustomEventArgument TrackHelpFeatureButtonClicked(std::string_view featureName);
TrackingCustomEventArgument TrackHelpFeatureTimeSpent(std::string_view featureName, float timeSpentInHelpFeature);
HelpFeatureTrackingContext CreateHelpFeatureTrackingContext(std::string helpFeatureNameTracking);

/// Whether the experience adds its product number to the event.
bool ShouldAppendSku(const TrackingStateEventArgument& event);

} // namespace TrackingEventFactory

} // namespace QudaPlatform
