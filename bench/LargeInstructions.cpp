/*
 * Writes an instructions document as text from nothing but a brick count, so the same count gives
 * the same text. Bags, steps and explosions refer to bricks by uuid, and no table of uuids is
 * kept: each function works them out again from a kind and an index. All of them must therefore
 * number the bricks alike, from 0 up to the count.
 */
#include "LargeInstructions.h"

#include <algorithm>
#include <fmt/format.h>

namespace Bench {
namespace {

constexpr int BRICKS_PER_STEP = 4;
constexpr int BRICKS_PER_BAG = 250;
constexpr int STEPS_PER_SECTION = 25;
constexpr int STEPS_PER_SUB_BUILD = 4;

enum class Kind { Brick, Part, Bone, Step, SubBuild, Explode, Bag };

// The last two groups hold the kind and the index, which keeps uuids of different kinds or indices
// apart; the first only spreads the leading digits, by a product that wraps at 32 bits. Brick 1
// becomes 9e3779b1-7c1e-4b52-9a00-000000000001. A kind must stay below 10 to fit its one digit.
std::string Uuid(Kind kind, int index) {
    return fmt::format("{:08x}-7c1e-4b52-9a0{}-{:012x}", index * 2654435761u, static_cast<int>(kind), index);
}

// Bricks fill layers of 40 by 40, and the integer divisions come before the scaling: brick 1,645
// is in column 5, row 1 of layer 1, so at x 4.0, y 0.96, z 0.8.
std::string BrickElement(int index) {
    return fmt::format(R"(<Brick uuid="{}" designID="{};A" itemNos="{}">
  <Part uuid="{}" designID="{};A" partType="rigid" materials="{}:ShinyPlastic">
    <Bone uuid="{}" transformation="0.70710678,0,-0.70710678,0,1,0,0.70710678,0,0.70710678,{:.6f},{:.6f},{:.6f}"/>
  </Part>
</Brick>
)",
                       Uuid(Kind::Brick, index), 7000 + index % 300, 900000 + index % 700, Uuid(Kind::Part, index),
                       7000 + index % 300, 1 + index % 20, Uuid(Kind::Bone, index), index % 40 * 0.8,
                       index / 1600 * 0.96, index / 40 % 40 * 0.8);
}

// The bricks follow from the step's index: step 5 mounts bricks 20 to 23 and is named "6". The
// content, a finished sub-build or nothing, goes in after them.
std::string StepElement(int index, const std::string& content = {}) {
    std::string xml =
        fmt::format(R"(<Step uuid="{}" name="{}" cameraDistance="64.5" cameraFocusPoint="1.25,2.5,-0.75")"
                    R"( inBricksFitting="-0.4,0,-0.4,3.6,1.14,2" visibleFitting="-8.4,0,-8.4,31.6,9.6,24")"
                    R"( subBuildFitting="-8.4,0,-8.4,31.6,19.2,24">)",
                    Uuid(Kind::Step, index), index + 1);
    const int first = index * BRICKS_PER_STEP;
    for (int brick = first; brick < first + BRICKS_PER_STEP; ++brick)
        xml += fmt::format("\n  <In brickRef=\"{}\"/>", Uuid(Kind::Brick, brick));
    if (index % 5 == 0)
        xml += fmt::format(
            R"(<Explode uuid="{}" explosionPosition="0,2,0"><Part partRef="{}"/><Arrow boneRef="{}"/></Explode>)",
            Uuid(Kind::Explode, index), Uuid(Kind::Part, first), Uuid(Kind::Bone, first));
    return xml + content + "\n</Step>\n";
}

std::string StepElements(int stepCount) {
    std::string xml;
    for (int step = 0; step < stepCount; ++step) {
        std::string mounted;
        // The inner loop moves the outer counter on, so that no step is written twice: at step 1
        // the sub-build takes steps 1 to 4, step 5 holds it, and the loop goes on with step 6. The
        // second condition makes sure that the holding step still exists.
        if (step % STEPS_PER_SECTION == 1 && step + STEPS_PER_SUB_BUILD < stepCount) {
            mounted = fmt::format(R"(<SubBuild uuid="{}">)", Uuid(Kind::SubBuild, step));
            for (int inner = 0; inner < STEPS_PER_SUB_BUILD; ++inner) mounted += StepElement(step++);
            mounted += "</SubBuild>";
        }
        xml += StepElement(step, mounted);
    }
    return xml;
}

std::string BagElements(int brickCount) {
    std::string xml;
    for (int first = 0; first < brickCount; first += BRICKS_PER_BAG) {
        xml += fmt::format(R"(<NumberedBag uuid="{}">)", Uuid(Kind::Bag, first));
        // The last bag takes what is left: of 600 bricks, the third bag holds 100.
        for (int brick = first; brick < std::min(first + BRICKS_PER_BAG, brickCount); ++brick)
            xml += fmt::format("\n  <Brick brickRef=\"{}\"/>", Uuid(Kind::Brick, brick));
        xml += "</NumberedBag>\n";
    }
    return xml;
}

} // namespace

// The number of steps is rounded down, so a count that is no multiple of four leaves its last
// bricks in the list and the bags but in no step.
std::string LargeInstructions(int brickCount) {
    std::string bricks;
    for (int index = 0; index < brickCount; ++index) bricks += BrickElement(index);
    return fmt::format(R"(<ZEMORA versionMajor="9" versionMinor="0" name="Town">
<Bricks>{}</Bricks>
<Bags>{}</Bags>
<BuildingInstructions><BuildingInstruction uuid="town"><Steps>{}</Steps></BuildingInstruction></BuildingInstructions>
</ZEMORA>)",
                       bricks, BagElements(brickCount), StepElements(brickCount / BRICKS_PER_STEP));
}

} // namespace Bench
