#pragma once

#include <string_view>

// Primitive descriptions of made-up parts, in the files' own frame: x is mirrored when read.
namespace Testing::Primitives {

/// A brick of 2 x 2 studs around its origin, 1 tall: studs on top, sockets underneath, and one solid box.
inline constexpr std::string_view BRICK_2X2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<TAVOPrimitive name="Brick 2x2" version="1.0">
  <Bounding><AABB minX="-0.4" minY="0" minZ="-0.4" maxX="0.4" maxY="1" maxZ="0.4"/></Bounding>
  <Collision>
    <Box sX="0.4" sY="0.5" sZ="0.4" angle="0" ax="0" ay="1" az="0" tx="0" ty="0.5" tz="0"/>
  </Collision>
  <Connectivity>
    <Custom2DField type="23" width="1" height="1" tx="-0.2" ty="1" tz="-0.2" angle="0" ax="0" ay="1" az="0">0:4,0:4,0:4,0:4</Custom2DField>
    <Custom2DField type="22" width="1" height="1" tx="-0.2" ty="0" tz="-0.2" angle="0" ax="0" ay="1" az="0">15:4,15:4,15:4,15:4</Custom2DField>
  </Connectivity>
</TAVOPrimitive>
)";

/// The same brick with a stud where one socket should be: it cannot go on top of another.
inline constexpr std::string_view BRICK_2X2_MISPRINTED = R"(<TAVOPrimitive>
  <Bounding><AABB minX="-0.4" minY="0" minZ="-0.4" maxX="0.4" maxY="1" maxZ="0.4"/></Bounding>
  <Connectivity>
    <Custom2DField type="22" width="1" height="1" tx="-0.2" ty="0" tz="-0.2" angle="0" ax="0" ay="1" az="0">15:4,15:4,15:4,0:4</Custom2DField>
  </Connectivity>
</TAVOPrimitive>
)";

/// A rigid part with one field of every other kind, and shapes of every kind.
inline constexpr std::string_view BEAM = R"(<TAVOPrimitive>
  <Bounding><AABB minX="-1" minY="0" minZ="-0.2" maxX="3" maxY="0.4" maxZ="0.2"/></Bounding>
  <Collision>
    <Cylinder radius="0.1" tx="0" ty="0" tz="0"/>
    <Box sX="0.4" sY="0.2" sZ="0.2" angle="90" ax="0" ay="1" az="0" tx="1" ty="0.2" tz="0"/>
    <Sphere radius="0.2" tx="2" ty="0.2" tz="0"/>
  </Collision>
  <CollisionAdd>
    <Tube outerRadius="0.24" innerRadius="0.16" length="0.5" angle="90" ax="1" ay="0" az="0" tx="0" ty="0.2" tz="0"/>
  </CollisionAdd>
  <Connectivity>
    <Axel type="2" length="0.8" startCapped="1" requireGrabbing="2" angle="90" ax="1" ay="0" az="0" tx="0" ty="0.2" tz="-0.4"/>
    <Fixed type="7" tx="1" ty="0.4" tz="0" angle="0" ax="0" ay="1" az="0"/>
    <Fixed type="6" axes="2" tx="1.5" ty="0.4" tz="0" angle="0" ax="0" ay="1" az="0"/>
    <Hinge type="5" LimMin="30" tx="2" ty="0.4" tz="0" angle="0" ax="0" ay="1" az="0"/>
    <Hinge type="4" LimMin="-10" FlipLimMin="-20" LimMax="45" tx="2.5" ty="0.4" tz="0" angle="0" ax="0" ay="1" az="0"/>
    <Ball type="9" tx="3" ty="0.2" tz="0" angle="0" ax="0" ay="1" az="0"/>
  </Connectivity>
</TAVOPrimitive>
)";

/// A flexible part: fields on two bones and one on the part itself, and a ball that a flexible part cannot have.
inline constexpr std::string_view HOSE = R"(<TAVOPrimitive>
  <Flex/>
  <Bounding><AABB minX="-1" minY="0" minZ="-0.1" maxX="3" maxY="0.2" maxZ="0.1"/></Bounding>
  <Bone boneId="0" tx="0" ty="0" tz="0">
    <Connectivity>
      <Axel type="3" length="0.4" angle="0" ax="0" ay="1" az="0" tx="0" ty="0" tz="0"/>
    </Connectivity>
  </Bone>
  <Bone boneId="1" tx="2" ty="0" tz="0">
    <Connectivity>
      <Fixed type="1" tx="1" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
      <Ball type="1" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0"/>
    </Connectivity>
  </Bone>
</TAVOPrimitive>
)";

} // namespace Testing::Primitives
