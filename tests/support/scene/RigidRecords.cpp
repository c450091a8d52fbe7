/*
 * Holds a small gear mechanism as XML text, parses it into rigid records and tells where each
 * rigid stands in the scene. The text and the places are written separately, so a rigid moved in
 * one must be moved in the other.
 */
#include "support/scene/RigidRecords.h"

#include "engine/xml/Xml.h"

namespace Testing::Workbench {

// The last three numbers of a transformation are the position, with x opposite to the scene's: the
// idler's -3 is 3 in `PlaceOf`. The frame's side of the idler's hinge repeats that -3, and the
// gear radii 1 and 2 add up to the same distance.
const char* const XML = R"(<Model><RigidSystem>
  <Rigid uuid="frame" transformation="1,0,0,0,1,0,0,0,1,0,0,0"><Bone boneRef="frame-bone"/></Rigid>
  <Rigid uuid="drive" transformation="1,0,0,0,1,0,0,0,1,0,0,0"><Bone boneRef="drive-bone"/></Rigid>
  <Rigid uuid="idler" transformation="1,0,0,0,1,0,0,0,1,-3,0,0"><Bone boneRef="idler-bone"/></Rigid>
  <Rigid uuid="slider" transformation="1,0,0,0,1,0,0,0,1,0,0,3"><Bone boneRef="slider-bone"/></Rigid>
  <Joint type="hinge">
    <RigidRef side="0" rigidRef="frame" a="0,0,1" z="1,0,0" t="0,0,0"/>
    <RigidRef side="1" rigidRef="drive" a="0,0,1" z="1,0,0" t="0,0,0"/>
  </Joint>
  <Joint type="hinge">
    <RigidRef side="0" rigidRef="frame" a="0,0,1" z="1,0,0" t="-3,0,0"/>
    <RigidRef side="1" rigidRef="idler" a="0,0,1" z="1,0,0" t="0,0,0"/>
  </Joint>
  <Joint type="free">
    <RigidRef side="0" rigidRef="drive" a="0,0,1"/>
    <RigidRef side="1" rigidRef="idler" a="0,0,1"/>
    <PhysicsAttribute><Gear GearRatio="2" GearRadius1="1" GearRadius2="2" type="spur"/></PhysicsAttribute>
  </Joint>
  <Joint type="cylindrical">
    <RigidRef side="0" rigidRef="frame" a="0,0,1" t="0,0,3"/>
    <RigidRef side="1" rigidRef="slider" a="0,0,1" t="0,0,0"/>
  </Joint>
</RigidSystem></Model>)";

std::shared_ptr<const QudaPlatform::RigidSystems> Records() {
    return std::make_shared<const QudaPlatform::RigidSystems>(
        QudaPlatform::RigidSystems::FromXml(Engine::XmlDocument::Parse(XML).Root()));
}

// Any name but the idler's and the slider's gets the origin, an unknown one included.
Engine::Vector3 PlaceOf(std::string_view rigid) {
    if (rigid == IDLER) return {3, 0, 0};
    if (rigid == SLIDER) return {0, 0, 3};
    return {0, 0, 0};
}

} // namespace Testing::Workbench
