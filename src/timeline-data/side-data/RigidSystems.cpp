/*
 * Builds the records of a model's mechanisms from XML. `FromXml` turns each "RigidSystem" child
 * into one system, with helpers reading its bodies and joints. Plain numbers are parsed at once,
 * axes and positions stay as text, and a body's transformation is parsed only when first asked
 * for. The enumerating methods return pointers into `Systems`, so the lists there must stay alive
 * and unchanged while the pointers are in use.
 */
#include "timeline-data/side-data/RigidSystems.h"

#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/xml/Xml.h"
#include "instructions/model/RowMatrix.h"

namespace QudaPlatform {
namespace {

// An absent attribute and an empty one give the same result.
std::string Text(const XmlElement& element, std::string_view attribute) {
    return std::string(element.Attribute(attribute).value_or(""));
}

// The zero stands in only for an absent attribute; one that is present but malformed makes the
// parse throw.
template <class T>
T Number(const XmlElement& element, std::string_view attribute) {
    return Numbers::Parse<T>(element.Attribute(attribute).value_or("0"));
}

RigidData::Rigid ReadRigid(const XmlElement& element) {
    RigidData::Rigid rigid;
    rigid.Uuid = Text(element, "uuid");
    // Only stored here, so a bad value in it surfaces at the first `Transformation` call and not
    // while loading.
    rigid.TransformationString = Text(element, "transformation");
    for (const auto& bone : element.Children("Bone")) rigid.Bones.push_back({Text(bone, "boneRef")});
    return rigid;
}

RigidData::PhysicsAttribute ReadPhysicsAttribute(const XmlElement& element) {
    RigidData::PhysicsAttribute physics;
    for (const auto& anchor : element.Children("Anchor")) {
        // Filled by position: the order must follow the members of `Anchor`, since swapping two of
        // the texts would still compile.
        physics.Anchors.push_back({Number<int>(anchor, "side"), Text(anchor, "FrictionType"), Text(anchor, "a"),
                                   Text(anchor, "z"), Text(anchor, "t")});
    }
    if (const auto gear = element.Child("Gear")) {
        physics.Gear = {Number<float>(gear, "GearRatio"), Number<float>(gear, "GearRadius1"),
                        Number<float>(gear, "GearRadius2"), Text(gear, "type")};
    }
    return physics;
}

// Takes as many ends as the element has, without checking the number or that the bodies they refer
// to exist.
RigidData::Joint ReadJoint(const XmlElement& element) {
    RigidData::Joint joint{.Type = Text(element, "type")};
    for (const auto& end : element.Children("RigidRef")) {
        joint.RigidRefs.push_back(
            {Number<int>(end, "side"), Text(end, "rigidRef"), Text(end, "a"), Text(end, "z"), Text(end, "t")});
    }
    if (const auto physics = element.Child("PhysicsAttribute")) joint.PhysicsAttribute = ReadPhysicsAttribute(physics);
    return joint;
}

template <class T>
std::vector<const T*> Enumerate(const RigidSystems& systems, std::vector<T> RigidData::RigidSystem::* list) {
    std::vector<const T*> all;
    // Both loops must bind by reference, because the address of a copy would be dead by the time
    // the caller uses it.
    for (const auto& system : systems.Systems) {
        for (const auto& item : system.*list) all.push_back(&item);
    }
    return all;
}

} // namespace

// The result is cached, so changing `TransformationString` after the first call has no effect. If
// parsing throws, nothing is cached and the next call tries again.
const MekLib::Transformation& RigidData::Rigid::Transformation() const {
    if (!_transformation) _transformation = TransformationParser::Parse(TransformationString);
    return *_transformation;
}

RigidSystems RigidSystems::FromXml(const XmlElement& element) {
    RigidSystems systems;
    for (const auto& system : element.Children("RigidSystem")) {
        systems.Systems.push_back({Map(system.Children("Rigid"), ReadRigid), Map(system.Children("Joint"), ReadJoint)});
    }
    return systems;
}

std::vector<const RigidData::Rigid*> RigidSystems::EnumerateAllRigids() const {
    return Enumerate(*this, &RigidData::RigidSystem::Rigids);
}

std::vector<const RigidData::Joint*> RigidSystems::EnumerateAllJoints() const {
    return Enumerate(*this, &RigidData::RigidSystem::Joints);
}

MekLib::Transformation TransformationParser::Parse(std::string_view text) {
    constexpr int ROWS = 4;
    constexpr int COLUMNS = 3;
    const auto values = Strings::Split(text, ',');
    // The count is checked before any number is parsed, so text of the wrong length never throws.
    if (Count(values) != ROWS * COLUMNS) return {};

    // The text has no fourth column; starting from the identity supplies its 0, 0, 0, 1.
    auto matrix = MekLib::RowMatrix::Identity();
    for (int index = 0; index < ROWS * COLUMNS; ++index) {
        // Index 7 lands in row 2, column 1. Indexes 9 to 11 fill row 3, the translation: in
        // "1,0,0,0,1,0,0,0,1,5,6,7" the 6 at index 10 goes to `M[3][1]`.
        matrix.M[index / COLUMNS][index % COLUMNS] = Numbers::Parse<float>(values[index]);
    }
    return MekLib::Transformation(matrix);
}

} // namespace QudaPlatform
