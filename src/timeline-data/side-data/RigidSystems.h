#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timeline-data/ModelTypes.h"

namespace Engine {
class XmlElement;
}

namespace QudaPlatform {

/// The records of a model's mechanisms. In them `A` is an axis, `Z` a reference direction and `T` a position, each
/// written as "x,y,z".
namespace RigidData {

/// A bone of the model that belongs to a rigid body.
struct BoneRef {
    std::string BoneUuid;
};

/// Bones that move as one body.
class Rigid {
public:
    std::string Uuid;
    std::string TransformationString;
    std::vector<BoneRef> Bones;

    /// Parsed on first use; see `TransformationParser::Parse`.
    const MekLib::Transformation& Transformation() const;

private:
    mutable std::optional<MekLib::Transformation> _transformation;
};

/// One end of a joint.
struct RigidRef {
    int Side = 0;
    std::string RigidUuid;
    std::string A;
    std::string Z;
    std::string T;
};

/// Replaces the values of the joint end on the same side, where it has any.
struct Anchor {
    int Side = 0;
    std::string FrictionType;
    std::string A;
    std::string Z;
    std::string T;
};

/// How two meshing gears turn each other.
struct Gear {
    float GearRatio = 0;
    float GearRadius1 = 0;
    float GearRadius2 = 0;
    std::string Type;
};

/// The physical details of a joint.
struct PhysicsAttribute {
    std::vector<Anchor> Anchors;
    std::optional<RigidData::Gear> Gear;
};

/// What holds two rigid bodies together.
struct Joint {
    std::string Type;
    std::vector<RigidRef> RigidRefs;
    std::optional<RigidData::PhysicsAttribute> PhysicsAttribute;
};

/// One mechanism.
struct RigidSystem {
    std::vector<Rigid> Rigids;
    std::vector<Joint> Joints;
};

} // namespace RigidData

/// The moving mechanisms of a model.
struct RigidSystems {
    /// Reads the "RigidSystem" children of any element. Throws a `FormatException` for a malformed number.
    static RigidSystems FromXml(const XmlElement& element);

    std::vector<RigidData::RigidSystem> Systems;

    std::vector<const RigidData::Rigid*> EnumerateAllRigids() const;
    std::vector<const RigidData::Joint*> EnumerateAllJoints() const;
};

namespace TransformationParser {

/// Nine rotation values row by row, then three of translation. Any other count gives the all-zero transformation; a
/// value that is no number throws a `FormatException`.
MekLib::Transformation Parse(std::string_view text);

} // namespace TransformationParser

} // namespace QudaPlatform
