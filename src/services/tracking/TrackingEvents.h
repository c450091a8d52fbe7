/*
 * Defines the records that events are sent as, mostly plain structs that pair a fixed schema
 * identifier with the fields reported under it. DESCRIBE ties each field to its JSON key, so a C++
 * member can be renamed freely, while a changed key or type has to agree with the schema and
 * version named in Identifier. The generic event differs in that its name and arguments are
 * supplied at run time. DragState is not a record itself: it gathers the figures of a drag and
 * converts them into one.
 */
#pragma once

#include <optional>

#include "engine/math/Vector.h"
#include "services/tracking/TrackingContext.h"

namespace QudaPlatform {

/// A custom event: a bare name and its arguments, which it shares with whoever raised it.
struct GenericEventContext {
    std::string Identifier;
    bool HasFullIdentifier = false;
    std::shared_ptr<JsonValue> Arguments;
    // Reads the shared object when called, so arguments changed after the record was made but
    // before this call are included. A null pointer gives a default JsonValue.
    JsonValue TrackingData() const { return Arguments ? *Arguments : JsonValue(); }
};

// Has no constructor, so a caller can name just the fields it knows with designated initializers
// and leave the rest at their defaults.
struct ButtonClick {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow/button_click/jsonschema/1-0-0";
    TrackedText Label;
    TrackedText Id;
    // Optional, so that having no classes to report can be told apart from an empty list.
    std::optional<std::vector<std::string>> Classes;
    DESCRIBE(ButtonClick, (Label, Key("label")), (Id, Key("id")), (Classes, Key("classes")))
};

struct ExposeElement {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.snowplow/expose_element/jsonschema/1-0-0";
    TrackedText ElementName;
    DESCRIBE(ExposeElement, (ElementName, Key("element_name")))
};

// UpdateScreen fills this by position, with each id before its name. TrackingScreen has them the
// other way round, so reordering the fields here would silently swap the two texts.
struct ScreenView {
    static constexpr auto Identifier = "iglu:com.snowplowanalytics.mobile/screen_view/jsonschema/1-0-0";
    TrackedText Id;
    TrackedText Name;
    TrackedText PreviousId;
    TrackedText PreviousName;
    DESCRIBE(ScreenView, (Id, Key("id")), (Name, Key("name")), (PreviousId, Key("previousId")),
             (PreviousName, Key("previousName")))
};

// Both values are texts, so settings of different kinds fit the same record.
struct SettingChangedEvent {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-setting-changed/jsonschema/1-0-0";
    TrackedText Name;
    TrackedText NewValue;
    TrackedText PreviousValue;
    DESCRIBE(SettingChangedEvent, (Name, Key("name")), (NewValue, Key("new_value")),
             (PreviousValue, Key("previous_value")))
};

struct InputWithoutResponse {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-input_without_response/jsonschema/2-0-0";
    TrackedText UiContext;
    int SwipeCount = 0;
    int TapCount = 0;
    DESCRIBE(InputWithoutResponse, (UiContext, Key("ui_context")), (SwipeCount, Key("swipe_count")),
             (TapCount, Key("tap_count")))
};

struct ElementOverviewFullscreenTimeSpent {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-timespentinstep_fullscreen_eop/jsonschema/2-0-0";
    float TimeSpent = 0;
    DESCRIBE(ElementOverviewFullscreenTimeSpent, (TimeSpent, Key("time_spent")))
};

struct TokkelinTransitionTimeSpent {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-tokkelin-transition-timespent/jsonschema/1-0-0";
    // The unit is part of the JSON key, so the value has to be given in seconds.
    float TimeSpentSeconds = 0;
    DESCRIBE(TokkelinTransitionTimeSpent, (TimeSpentSeconds, Key("time_spent_seconds")))
};

struct HelpFeaturePresented {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-helpfeaturebutton-presented/jsonschema/1-0-0";
    TrackedText FeatureName;
    DESCRIBE(HelpFeaturePresented, (FeatureName, Key("help_feature_name")))
};

struct HelpFeatureTimeSpent {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-helpfeature-timespent/jsonschema/1-0-0";
    TrackedText FeatureName;
    float TimeSpent = 0;
    DESCRIBE(HelpFeatureTimeSpent, (FeatureName, Key("help_feature_name")), (TimeSpent, Key("time_spent")))
};

struct DontShowAlignmentElementsActivated {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-dontshow-elementruler-exposure/jsonschema/1-0-0";
    int DontShowSeenCounter = 0;
    DESCRIBE(DontShowAlignmentElementsActivated, (DontShowSeenCounter, Key("dont_show_seen_counter")))
};

// DragState fills this by position with four integers. Reordering the fields would still compile
// but report the figures under the wrong keys.
struct SliderDrag {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/slider-drag/jsonschema/1-0-0";
    int FromIndex = 0;
    int ToIndex = 0;
    int PositiveVisits = 0;
    int NegativeVisits = 0;
    DESCRIBE(SliderDrag, (FromIndex, Key("from_index")), (ToIndex, Key("to_index")),
             (PositiveVisits, Key("positive_visits")), (NegativeVisits, Key("negative_visits")))
};

/// How far one drag of a slider wanders from its start, in each direction.
struct DragState {
    int StartIndex = 0;
    int EndIndex = 0;
    // The farthest distance above StartIndex, not a count of stops. UpdateDragState can raise it
    // but not lower it, so it survives a drag back to the start. NegativeVisits does the same for
    // the other direction.
    int PositiveVisits = 0;
    int NegativeVisits = 0;

    // The visits are not named here, so their initializers bring them back to 0. StartIndex
    // becomes -1 and UpdateDragState does not replace it, so set the real start before the first
    // update: from -1, a value of 3 would count as 4 positive visits.
    void Reset() { *this = {.StartIndex = -1, .EndIndex = -1}; }
    void UpdateDragState(int value);
    // Leaves the state as it is, so a new drag needs a Reset of its own.
    SliderDrag ToSliderDrag() const { return {StartIndex, EndIndex, PositiveVisits, NegativeVisits}; }
};

// Gestures on the step view, in screen positions.

struct SingleTapInteraction {
    // The constructor makes a position mandatory: there is no default tap to fill in later.
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-interaction-single-tap/jsonschema/1-0-0";
    float PositionX = 0;
    float PositionY = 0;
    DESCRIBE(SingleTapInteraction, (PositionX, Key("position_x")), (PositionY, Key("position_y")))

    explicit SingleTapInteraction(Vector2 position) : PositionX(position.x), PositionY(position.y) {}
};

// Without a constructor, this is filled with two separate numbers, not with a Vector2 as the
// single tap is.
struct DoubleTapInteraction {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-interaction-double-tap/jsonschema/2-0-0";
    float PositionX = 0;
    float PositionY = 0;
    DESCRIBE(DoubleTapInteraction, (PositionX, Key("position_x")), (PositionY, Key("position_y")))
};

struct ZoomInteraction {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-interaction-zoom/jsonschema/2-0-0";
    float ZoomAmount = 0;
    DESCRIBE(ZoomInteraction, (ZoomAmount, Key("zoom_amount")))
};

// Keeps only the two ends of the gesture, so a pan that returns to where it began reads as no
// movement, whatever path it took.
struct PanInteraction {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-interaction-pan/jsonschema/2-0-0";
    float FromX = 0;
    float FromY = 0;
    float ToX = 0;
    float ToY = 0;
    DESCRIBE(PanInteraction, (FromX, Key("from_x")), (FromY, Key("from_y")), (ToX, Key("to_x")), (ToY, Key("to_y")))

    PanInteraction(Vector2 start, Vector2 end) : FromX(start.x), FromY(start.y), ToX(end.x), ToY(end.y) {}
};

// Start, end and orbit share one type, so their order at the call is the only thing that tells
// them apart.
struct RotateInteraction {
    static constexpr auto Identifier = "iglu:com.tavo.orlapglobal/quda-interaction-rotate/jsonschema/2-0-0";
    float FromX = 0;
    float FromY = 0;
    float ToX = 0;
    float ToY = 0;
    float OrbitX = 0;
    float OrbitY = 0;
    DESCRIBE(RotateInteraction, (FromX, Key("from_x")), (FromY, Key("from_y")), (ToX, Key("to_x")), (ToY, Key("to_y")),
             (OrbitX, Key("orbit_x")), (OrbitY, Key("orbit_y")))

    RotateInteraction(Vector2 start, Vector2 end, Vector2 orbit)
        : FromX(start.x), FromY(start.y), ToX(end.x), ToY(end.y), OrbitX(orbit.x), OrbitY(orbit.y) {}
};

} // namespace QudaPlatform
