#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace QudaPlatform {

using namespace Engine;

/// An analytics event or context: a plain record with an `Identifier` (its schema's address) and described members.
/// One whose data map is built by hand has a `TrackingData()` instead.
template <class T>
concept TrackingRecord = requires(const T& record) { std::string_view(record.Identifier); };

/// An absent text is left out of the data map; an empty one is sent.
using TrackedText = std::optional<std::string>;

namespace TrackingUtility {

/// The described members by key: enums by name, absent values left out, empty lists as null.
template <class Record>
JsonValue GetTrackingData(const Record& record) {
    return Json::ToValue(record, JsonOptions::Analytics());
}

} // namespace TrackingUtility

/// Any tracking record. It shares the record, and reads it only when a receiver asks for its data.
class TrackingContext {
public:
    template <TrackingRecord Record>
    TrackingContext(std::shared_ptr<Record> record) : _record(std::move(record)), _read(&Read<Record>) {
        if (!_record) ThrowNullReference();
    }
    template <TrackingRecord Record>
    TrackingContext(Record record) : TrackingContext(std::make_shared<Record>(std::move(record))) {}

    /// What the host receives of a record.
    struct Reading {
        /// False for a custom event, whose identifier is a bare name.
        bool HasFullIdentifier = true;
        std::string Identifier;
        JsonValue TrackingData;
        DESCRIBE(Reading, (HasFullIdentifier, Key("hasFullIdentifier")), (Identifier, Key("identifier")),
                 (TrackingData, Key("trackingData")))
    };

    Reading Read() const { return _read(_record.get()); }
    std::string Identifier() const { return Read().Identifier; }
    JsonValue TrackingData() const { return Read().TrackingData; }

    /// By identity.
    bool operator==(const TrackingContext& other) const { return _record == other._record; }

private:
    friend class ITrackingService;

    template <class Record>
    static Reading Read(void* erased) {
        Record& record = *static_cast<Record*>(erased);
        Reading reading{.Identifier = std::string(record.Identifier)};
        if constexpr (requires { record.HasFullIdentifier; }) reading.HasFullIdentifier = record.HasFullIdentifier;
        if constexpr (requires { record.TrackingData(); })
            reading.TrackingData = record.TrackingData();
        else
            reading.TrackingData = TrackingUtility::GetTrackingData(record);
        return reading;
    }

    std::shared_ptr<void> _record;
    Reading (*_read)(void*);
};

using ITrackingContext = TrackingContext;

/// An event together with the contexts that were in force when it was raised.
struct TrackingEvent {
    TrackingContext Event;
    std::vector<TrackingContext> TrackingContexts;

    /// The two texts that the host is sent.
    std::string EventJson() const;
    std::string ContextsJson() const;
};

} // namespace QudaPlatform
