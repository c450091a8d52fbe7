#pragma once

#include "scene/SceneBrickExtensions.h"
#include "scene/connectivity/Connectivity.h"

namespace QudaPlatform {

inline namespace SceneBrickExtensions {

/// Numbers the lines of `ConnectWithSelection`; it only grows.
inline int Counter = 0;

/// Connects every brick of the set to every other that its fields reach, a field at a time, so that later queries
/// see the earlier connections; then logs every connection, brick by brick.
void DetectConnectivity(const SceneBrickList& sceneBricks);
/// After the group moved: cuts every connection to a brick outside it, and makes the first valid new one found.
void UpdateConnectivity(const SceneBrickList& bricks);
/// Connects the two points, with a numbered log line on each side.
void ConnectWithSelection(Connection* src, Connection* dst);

} // namespace SceneBrickExtensions

namespace ConnectivityUtility {

/// Held by studs and tubes, and by nothing else.
bool HasOnlyPlanarConnections(const Connectivity& connectivity);

} // namespace ConnectivityUtility

} // namespace QudaPlatform
