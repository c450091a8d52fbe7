#pragma once

#include "samples/parts/Meshes.h"
#include "samples/parts/Parts.h"

// What the files of the part library share.

namespace QudaPlatform::Samples {

/// Parts are this much smaller than their place on every side, which leaves a seam between neighbours.
inline constexpr float CLEARANCE = 0.006f;
/// The thickness of the top of a hollow part.
inline constexpr float ROOF = 0.1f;

/// Half the length of a run of studs, less the clearance.
inline float HalfOf(int studs) { return studs * STUD_PITCH / 2 - CLEARANCE; }

/// Calls `visit` with the middle of every stud's place in a footprint, at y = 0.
void ForEachCell(int width, int depth, const std::function<void(Vector3)>& visit);
/// Gives the part the room of a whole block, and a socket in every place under it.
void AddBlockRoom(PartShape& part, Vector3Int size);
void AddStuds(PartShape& part, Vector3Int size);
/// A hollow block with its sockets and tubes, but no studs.
void SculptBlock(PartShape& part, Vector3Int size);

} // namespace QudaPlatform::Samples
