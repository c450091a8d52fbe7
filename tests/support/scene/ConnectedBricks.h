#pragma once

#include <string_view>

#include "scene/connectivity/Connectivity.h"

namespace Testing {

/// Gives the brick's first part the connection fields of a primitive description, as a geometry that read it would.
QudaPlatform::Connectivity& GiveConnectivity(QudaPlatform::SceneBrick& brick, std::string_view primitive);

/// Made-up parts in the files' own frame, whose x is mirrored when read.
namespace Parts {

/// 2 x 2 studs 1 above the origin, and 2 x 2 sockets at it.
inline constexpr std::string_view STACKER = R"(<TAVOPrimitive>
  <Bounding><AABB minX="-0.4" minY="0" minZ="-0.4" maxX="0.4" maxY="1" maxZ="0.4"/></Bounding>
  <Connectivity>
    <Custom2DField type="23" width="1" height="1" tx="-0.2" ty="1" tz="-0.2" angle="0" ax="0" ay="1" az="0">0:4,0:4,0:4,0:4</Custom2DField>
    <Custom2DField type="22" width="1" height="1" tx="-0.2" ty="0" tz="-0.2" angle="0" ax="0" ay="1" az="0">15:4,15:4,15:4,15:4</Custom2DField>
  </Connectivity>
</TAVOPrimitive>)";

/// An upright round hole from the origin 0.8 up.
inline constexpr std::string_view SOCKET = R"(<TAVOPrimitive>
  <Bounding><AABB minX="-0.2" minY="0" minZ="-0.2" maxX="0.2" maxY="0.8" maxZ="0.2"/></Bounding>
  <Connectivity><Axel type="2" length="0.8" angle="0" ax="0" ay="1" az="0" tx="0" ty="0" tz="0"/></Connectivity>
</TAVOPrimitive>)";

/// A round axle 1.6 long from its origin up.
inline constexpr std::string_view AXLE = R"(<TAVOPrimitive>
  <Bounding><AABB minX="-0.2" minY="0" minZ="-0.2" maxX="0.2" maxY="1.6" maxZ="0.2"/></Bounding>
  <Connectivity><Axel type="3" length="1.6" angle="0" ax="0" ay="1" az="0" tx="0" ty="0" tz="0"/></Connectivity>
</TAVOPrimitive>)";

/// One point of each single-point kind at the origin, facing up: as the receptor or the connector side.
inline constexpr std::string_view CLIP_RECEPTOR =
    R"(<TAVOPrimitive><Bounding><AABB minX="-0.2" minY="0" minZ="-0.2" maxX="0.2" maxY="0.4" maxZ="0.2"/></Bounding><Connectivity>
  <Fixed type="6" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
</Connectivity></TAVOPrimitive>)";
inline constexpr std::string_view CLIP_CONNECTOR =
    R"(<TAVOPrimitive><Bounding><AABB minX="-0.2" minY="0" minZ="-0.2" maxX="0.2" maxY="0.4" maxZ="0.2"/></Bounding><Connectivity>
  <Fixed type="7" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
</Connectivity></TAVOPrimitive>)";
inline constexpr std::string_view HINGE_RECEPTOR =
    R"(<TAVOPrimitive><Bounding><AABB minX="-0.2" minY="0" minZ="-0.2" maxX="0.2" maxY="0.4" maxZ="0.2"/></Bounding><Connectivity>
  <Hinge type="4" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
</Connectivity></TAVOPrimitive>)";
inline constexpr std::string_view HINGE_CONNECTOR =
    R"(<TAVOPrimitive><Bounding><AABB minX="-0.2" minY="0" minZ="-0.2" maxX="0.2" maxY="0.4" maxZ="0.2"/></Bounding><Connectivity>
  <Hinge type="5" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
</Connectivity></TAVOPrimitive>)";
inline constexpr std::string_view BALL_RECEPTOR =
    R"(<TAVOPrimitive><Bounding><AABB minX="-0.2" minY="0" minZ="-0.2" maxX="0.2" maxY="0.4" maxZ="0.2"/></Bounding><Connectivity>
  <Ball type="8" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
</Connectivity></TAVOPrimitive>)";
inline constexpr std::string_view BALL_CONNECTOR =
    R"(<TAVOPrimitive><Bounding><AABB minX="-0.2" minY="0" minZ="-0.2" maxX="0.2" maxY="0.4" maxZ="0.2"/></Bounding><Connectivity>
  <Ball type="9" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
</Connectivity></TAVOPrimitive>)";

} // namespace Parts

} // namespace Testing
