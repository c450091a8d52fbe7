#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Collections.h"
#include "engine/core/Describe.h"
#include "engine/core/Handle.h"

namespace QudaPlatform {

using namespace Engine;

class ConnectionField;
class SceneBrick;

/// What two connection points do when they meet. A `Reject` makes the whole query that finds it fail.
enum class ConnectionInteraction { Reject, Ignore, Hinge, Fixed, Prismatic, Cylindrical };
DESCRIBE_ENUM(ConnectionInteraction, Reject, Ignore, Hinge, Fixed, Prismatic, Cylindrical)

using SceneBrickSet = OrderedSet<Handle<SceneBrick>>;

/// A square table of interactions written a letter a pair ("I"gnore, "H"inge, "F"ixed, "P"rismatic,
/// "C"ylindrical); any other letter rejects. Row and column are the two points' types.
template <std::size_t N>
class InteractionTable {
public:
    explicit constexpr InteractionTable(const std::array<std::string_view, N>& rows) {
        for (std::size_t row = 0; row < N; ++row)
            for (std::size_t column = 0; column < N; ++column) _cells[row * N + column] = FromLetter(rows[row][column]);
    }

    ConnectionInteraction operator()(int a, int b) const { return _cells[a * N + b]; }

private:
    static constexpr ConnectionInteraction FromLetter(char letter) {
        switch (letter) {
        case 'I': return ConnectionInteraction::Ignore;
        case 'H': return ConnectionInteraction::Hinge;
        case 'F': return ConnectionInteraction::Fixed;
        case 'P': return ConnectionInteraction::Prismatic;
        case 'C': return ConnectionInteraction::Cylindrical;
        default: return ConnectionInteraction::Reject;
        }
    }

    std::array<ConnectionInteraction, N * N> _cells{};
};

/// One point at which a field can join a field of another part. The field owns its points.
class Connection {
public:
    explicit Connection(ConnectionField* field) : _field(field) {}
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Null once the field is destroyed.
    ConnectionField* Field() const { return _field; }

    /// Hinge, fixed, prismatic and cylindrical joins.
    static bool IsConnectable(ConnectionInteraction match) { return match >= ConnectionInteraction::Hinge; }

    virtual ConnectionInteraction MatchTypes(const Connection* rhs) const = 0;
    /// Whether this point may join `dst` now: their types, their parts and, unless told, the collisions of this
    /// point's brick at its present pose.
    bool IsConnectionValid(const Connection* dst, const SceneBrickSet* ignoredBricks, bool isCollidingUpdated,
                           bool allowColliding) const;

private:
    Handle<ConnectionField> _field;
};

/// A point held for longer than a frame. Its field owns it, so it reads as null once the field is destroyed, and it
/// still tells that a point was given.
class ConnectionHandle {
public:
    ConnectionHandle() = default;
    ConnectionHandle(std::nullptr_t) {}
    ConnectionHandle(Connection* point) : _point(point), _field(point ? point->Field() : nullptr) {}

    Connection* Get() const { return _field ? _point : nullptr; }
    operator Connection*() const { return Get(); }
    Connection* operator->() const { return &Require(Get()); }
    /// A point was given, whether or not its field still exists.
    bool IsGiven() const { return _point != nullptr; }

private:
    Connection* _point = nullptr;
    Handle<ConnectionField> _field;
};

/// A point of one field and a point of another. Pairs last as long as their fields, so no longer than a frame
/// after these are destroyed.
using ConnectionPair = std::pair<Connection*, Connection*>;

struct ConnectionPairHash {
    std::size_t operator()(const ConnectionPair& pair) const noexcept {
        const std::hash<const void*> hash;
        return hash(pair.first) * 31 + hash(pair.second);
    }
};

using ConnectionPairSet = OrderedSet<ConnectionPair, ConnectionPairHash>;

} // namespace QudaPlatform
