/*
 * Puts together the XML of instruction files for tests, in the form that a given version uses.
 * CartFile picks among ready-made sections that describe the same cart, so a change to the cart
 * has to be made in each form of it. FileWithSteps and FileWithBricks wrap what the caller writes,
 * and turn its neutral "id=" into the version's attribute. All of them end in
 * InstructionsDocument, which adds the root element with the version.
 */
#include "support/instructions/InstructionFiles.h"

#include <fmt/format.h>

#include "engine/text/Strings.h"

namespace Testing {

using Tavo::MekLib::ZemoraVersion;

namespace {

// For versions below 5.5: the revision is an attribute of its own, and bricks have a refID but no
// uuid.
constexpr std::string_view BRICKS_WITH_SEPARATE_REVISIONS = R"(
<Bricks>
  <Brick refID="1" designID="7001" version="A">
    <Part refID="1" designID="7001" version="A" materials="21:0"><Bone refID="1" position="0,1,0"/></Part>
  </Brick>
  <Brick refID="2" designID="7002" version="B">
    <Part refID="2" designID="7002" version="B" materials="26:9"><Bone refID="2" position="2,0,0"/></Part>
  </Brick>
  <Brick refID="3" designID="7002" version="B">
    <Part refID="3" designID="7002" version="B" materials="26:9"><Bone refID="3" position="-2,0,0"/></Part>
  </Brick>
  <Brick refID="4" designID="7003" version="A">
    <Part refID="4" designID="7003" version="A" materials="1:0"><Bone refID="4" position="0,2,0"/></Part>
  </Brick>
</Bricks>)";

// From 5.5 until 8: the revision follows the design number after a semicolon, as in "7001;A".
// Bricks have a refID, which steps and groups use, and also a uuid, which BAGS and CONFIGURATIONS
// use.
constexpr std::string_view NUMBERED_BRICKS = R"(
<Bricks>
  <Brick refID="1" uuid="chassis" designID="7001;A">
    <Part refID="1" designID="7001;A" materials="21:ShinyPlastic"><Bone refID="1" position="0,1,0"/></Part>
  </Brick>
  <Brick refID="2" uuid="left" designID="7002;B">
    <Part refID="2" designID="7002;B" materials="26:Rubber"><Bone refID="2" position="2,0,0"/></Part>
  </Brick>
  <Brick refID="3" uuid="right" designID="7002;B">
    <Part refID="3" designID="7002;B" materials="26:Rubber"><Bone refID="3" position="-2,0,0"/></Part>
  </Brick>
  <Brick refID="4" uuid="flag" designID="7003;A">
    <Part refID="4" designID="7003;A" materials="1:ShinyPlastic"><Bone refID="4" position="0,2,0"/></Part>
  </Brick>
</Bricks>)";

// From 8 on: there are only uuids, and parts and bones have their own, such as "left.p" and
// "left.b", for explosions to name. The chassis bone has a transformation in place of a position:
// nine numbers of an identity rotation, then 0,1,0, the same place as in the other forms.
constexpr std::string_view UUID_BRICKS = R"(
<Bricks>
  <Brick uuid="chassis" designID="7001;A">
    <Part uuid="chassis.p" designID="7001;A" materials="21:shinyPlastic">
      <Bone uuid="chassis.b" transformation="1,0,0,0,1,0,0,0,1,0,1,0"/>
    </Part>
  </Brick>
  <Brick uuid="left" designID="7002;B">
    <Part uuid="left.p" designID="7002;B" materials="26:rubber"><Bone uuid="left.b" position="2,0,0"/></Part>
  </Brick>
  <Brick uuid="right" designID="7002;B">
    <Part uuid="right.p" designID="7002;B" materials="26:rubber"><Bone uuid="right.b" position="-2,0,0"/></Part>
  </Brick>
  <Brick uuid="flag" designID="7003;A">
    <Part uuid="flag.p" designID="7003;A" materials="1:shinyPlastic"><Bone uuid="flag.b" position="0,2,0"/></Part>
  </Brick>
</Bricks>)";

// Refers to bricks by refID, so it fits only the forms of bricks that have one. Bag 2 stands
// before bag 1, so the order in the file is not the order of the numbers.
constexpr std::string_view BAGS_AS_GROUPS = R"(
<GroupSystems>
  <BrickGroupSystem name="BOMBags">
    <Group name="2" brickRefs="2,3"/>
    <Group name="Loose bricks" brickRefs="4"/>
    <Group name="1" brickRefs="1"/>
  </BrickGroupSystem>
</GroupSystems>)";

// The same division as in the groups above, by uuid: the flag is loose, the chassis is in the
// first numbered bag and both wheels are in the second.
constexpr std::string_view BAGS = R"(
<Bags>
  <LooseBag uuid="loose"><Brick brickRef="flag"/></LooseBag>
  <NumberedBag uuid="bag1"><Brick brickRef="chassis"/></NumberedBag>
  <NumberedBag uuid="bag2"><Brick brickRef="left"/><Brick brickRef="right"/></NumberedBag>
</Bags>)";

// The axle is nested in the body, and the flag belongs to neither.
constexpr std::string_view CONFIGURATIONS = R"(
<Configurations>
  <Configuration type="design">
    <Build uuid="body" name="Body" mainCategory="vehicle">
      <Brick brickRef="chassis"/>
      <Build uuid="axle" name="Axle"><Brick brickRef="left"/><Brick brickRef="right"/></Build>
    </Build>
  </Configuration>
</Configurations>)";

// For versions below 5.6: the camera type and arrow style are on the instruction itself, and the
// explosion "slide" names its parent with parentRef. The wheel is built once, from brick 2, and
// the MultiBuild maps brick 3 to it as the second copy. Step 3 lies inside step 2, so the top
// level has the steps 1, 2 and 4.
constexpr std::string_view FLAT_INSTRUCTION = R"(
<BuildingInstruction name="Cart" cameraType="StandardReverse" explosionArrowStyle="2">
  <Steps>
    <Step refID="1" uuid="base" name="base"><In brickRef="1"/></Step>
    <Step refID="2" uuid="wheels" name="wheels">
      <SubBuild refID="1" uuid="wheel" name="wheel">
        <Step refID="3" uuid="tyre" name="tyre"><In brickRef="2"/></Step>
      </SubBuild>
      <MultiBuild masterSubBuildRef="1"><MultiBuildBrick actualBrickRef="3" originalBrickRef="2"/></MultiBuild>
      <Explode refID="1" name="drop" explosionPosition="0,-1,0"><Parts partRefs="2"/><Arrow boneRef="2"/></Explode>
      <Explode refID="2" name="slide" parentRef="1" explosionPosition="-3,0,0"><Parts partRefs="3"/></Explode>
      <View name="underside"/>
    </Step>
    <Step refID="4" uuid="top" name="top"><In brickRef="4"/><EndOnHighView name="done"/></Step>
  </Steps>
</BuildingInstruction>)";

// From 5.6 until 8: the camera type and arrow style have moved to the Steps element, "slide" is
// nested in "drop" in place of a parentRef, and the view is an ExtraView.
constexpr std::string_view NUMBERED_INSTRUCTION = R"(
<BuildingInstruction name="Cart">
  <Steps name="Cart" cameraType="StandardReverse" explosionArrowStyle="2">
    <Step refID="1" uuid="base" name="base"><In brickRef="1"/></Step>
    <Step refID="2" uuid="wheels" name="wheels">
      <SubBuild refID="1" uuid="wheel" name="wheel">
        <Step refID="3" uuid="tyre" name="tyre"><In brickRef="2"/></Step>
      </SubBuild>
      <MultiBuild masterSubBuildRef="1"><MultiBuildBrick actualBrickRef="3" originalBrickRef="2"/></MultiBuild>
      <Explode refID="1" name="drop" explosionPosition="0,-1,0">
        <Parts partRefs="2"/>
        <Arrow boneRef="2"/>
        <Explode refID="2" name="slide" explosionPosition="-3,0,0"><Parts partRefs="3"/></Explode>
      </Explode>
      <ExtraView name="underside"/>
    </Step>
    <Step refID="4" uuid="top" name="top"><In brickRef="4"/><EndOnHighView name="done"/></Step>
  </Steps>
</BuildingInstruction>)";

// From 8 on: instructions sit in a common list, references are uuids, and an explosion has a Part
// element for each part. These names have to match those in UUID_BRICKS.
constexpr std::string_view UUID_INSTRUCTIONS = R"(
<BuildingInstructions>
  <BuildingInstruction uuid="cart" name="Cart">
    <Steps name="Cart" cameraType="StandardReverse" explosionArrowStyle="2">
      <Step uuid="base" name="base"><In brickRef="chassis"/></Step>
      <Step uuid="wheels" name="wheels">
        <SubBuild uuid="wheel" name="wheel">
          <Step uuid="tyre" name="tyre"><In brickRef="left"/></Step>
        </SubBuild>
        <MultiBuild masterSubBuildRef="wheel">
          <MultiBuildBrick actualBrickRef="right" originalBrickRef="left"/>
        </MultiBuild>
        <Explode uuid="drop" name="drop" explosionPosition="0,-1,0">
          <Part partRef="left.p"/>
          <Arrow boneRef="left.b"/>
          <Explode uuid="slide" name="slide" explosionPosition="-3,0,0"><Part partRef="right.p"/></Explode>
        </Explode>
        <ExtraView name="underside"/>
      </Step>
      <Step uuid="top" name="top"><In brickRef="flag"/><EndOnHighView name="done"/></Step>
    </Steps>
  </BuildingInstruction>
</BuildingInstructions>)";

// Points to the instruction by the uuid "cart", which only UUID_INSTRUCTIONS declares.
constexpr std::string_view GRAPH = R"(
<BIGraph>
  <GraphNode uuid="root"><BINode uuid="cart.n" buildingInstructionRef="cart"/></GraphNode>
</BIGraph>)";

// The leading space keeps longer attribute names that end in "id=" out of the replacement, so a
// "uuid=" already written stays. For version 8, <Brick id="1"> becomes <Brick uuid="1">, and below
// that <Brick refID="1">.
std::string WithOwnIds(ZemoraVersion version, std::string_view xml) {
    return Engine::Strings::Replace(xml, " id=", version.Major >= 8 ? " uuid=" : " refID=");
}

} // namespace

// The sections go in as they are, without escaping, so they have to be well-formed XML.
std::string InstructionsDocument(ZemoraVersion version, std::string_view sections) {
    return fmt::format(R"(<ZEMORA versionMajor="{}" versionMinor="{}" name="Cart">{}</ZEMORA>)", version.Major,
                       version.Minor, sections);
}

// Every version also gets the newer sections, which it has to ignore.
std::string CartFile(ZemoraVersion version) {
    // The two limits differ, so 5.5 has the newer bricks with the older instruction: 5.4 gives
    // separate revisions and the flat form, 5.5 numbered bricks and the flat form, 5.6 the
    // numbered form of both.
    std::string_view bricks = version < ZemoraVersion{5, 5} ? BRICKS_WITH_SEPARATE_REVISIONS : NUMBERED_BRICKS;
    std::string_view instruction = version < ZemoraVersion{5, 6} ? FLAT_INSTRUCTION : NUMBERED_INSTRUCTION;
    // Both are replaced together, because the uuid instructions refer to parts and bones by names
    // that only the uuid bricks have.
    if (version.Major >= 8) {
        bricks = UUID_BRICKS;
        instruction = UUID_INSTRUCTIONS;
    }
    // From 7 on the bags come from BAGS alone.
    const std::string_view groups = version.Major <= 6 ? BAGS_AS_GROUPS : "";
    return InstructionsDocument(version,
                                fmt::format("{}{}{}{}{}{}", bricks, CONFIGURATIONS, BAGS, groups, instruction, GRAPH));
}

std::string FileWithSteps(ZemoraVersion version, std::string_view steps, std::string_view moreSections) {
    std::string xml = R"(<Cameras><Camera id="1" name="close" fieldOfView="40"/></Cameras><Bricks>)";
    // Brick 2, for example, gets the part 12 and the bone 22, so an id tells its kind and its
    // brick.
    for (int brick = 1; brick <= 3; ++brick)
        xml +=
            fmt::format(R"(<Brick id="{0}"><Part id="1{0}"><Bone id="2{0}" position="0,0,5"/></Part></Brick>)", brick);
    const std::string instruction = fmt::format(R"(<BuildingInstruction uuid="main">{}</BuildingInstruction>)", steps);
    xml += "</Bricks>";
    // From 8 on the instruction needs the list element around it, as in UUID_INSTRUCTIONS.
    xml += version.Major >= 8 ? "<BuildingInstructions>" + instruction + "</BuildingInstructions>" : instruction;
    // The further sections are added before the ids are replaced, so that theirs are converted as
    // well.
    return InstructionsDocument(version, WithOwnIds(version, xml.append(moreSections)));
}

std::string FileWithBricks(ZemoraVersion version, std::string_view bricks) {
    return InstructionsDocument(version, WithOwnIds(version, fmt::format("<Bricks>{}</Bricks>", bricks)));
}

} // namespace Testing
