#pragma once

#include <limits>

#include "instructions/ZemoraVersion.h"

/// The history of the file format: the version with which each feature arrived.
namespace Tavo::MekLib::Internal::Feature {

constexpr ZemoraVersion Major(int major) { return {major, std::numeric_limits<int>::min()}; }

/// "id;revision" in one attribute, where there were two.
constexpr ZemoraVersion JOINED_IDENTIFIERS{5, 5};
constexpr ZemoraVersion ARROW_COLORS{5, 5};
/// The reference bone's own position is kept out of the model's pose.
constexpr ZemoraVersion BONE_POSITION_KEPT{5, 5};
/// The root sub-build is described by "Steps", not by the instruction's own element.
constexpr ZemoraVersion ROOT_ON_STEPS{5, 6};
/// Explosions nest as elements, not through "parentRef".
constexpr ZemoraVersion NESTED_EXPLOSIONS{5, 6};
/// The orientation turns the model about the reference bone.
constexpr ZemoraVersion TURN_ABOUT_BONE{5, 7};
constexpr ZemoraVersion PERCENT_SCALE_FACTORS{5, 11};
constexpr ZemoraVersion STICKER_PLACEMENT{5, 12};
constexpr ZemoraVersion FLOAT_SCALE_FACTORS{5, 13};
/// "ExtraView" takes the place of "View" and "RealSize".
constexpr ZemoraVersion EXTRA_VIEW_ELEMENTS{5, 13};
constexpr ZemoraVersion VISIBILITY_RANGES{5, 13};
constexpr ZemoraVersion VIEW_BRICKS{5, 14};

constexpr ZemoraVersion CONFIGURATIONS = Major(6);
/// A brick can be named by its uuid as well as by its number.
constexpr ZemoraVersion BRICK_UUID_KEYS = Major(6);
constexpr ZemoraVersion FUNCTION_ARROWS = Major(6);
constexpr ZemoraVersion PREFERRED_FITTINGS = Major(6);
constexpr ZemoraVersion POINTED_HEAD_BY_DEFAULT = Major(6);

/// Bags have a section of their own; before, they were a group system.
constexpr ZemoraVersion BAGS = Major(7);

/// Objects are defined by "uuid", not by "refID", and reference lists are child elements, not attributes.
constexpr ZemoraVersion UUID_REFERENCES = Major(8);
/// Several instructions, and the graph that relates them.
constexpr ZemoraVersion INSTRUCTION_LIST = Major(8);

constexpr ZemoraVersion BUILD_CATEGORIES = Major(9);
/// Bones for several shapes of a part, and instructions that override parts and bones.
constexpr ZemoraVersion OVERRIDES = Major(9);

} // namespace Tavo::MekLib::Internal::Feature
