#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "instructions/model/Behavior.h"
#include "instructions/model/Identifier.h"

namespace Tavo::MekLib {

class Brick;

/// One bag of the box and the bricks packed in it.
struct Bag {
    enum class BagCategory { numbered, colorSorted, excluded, loose };

    OptionalText UUID;
    BagCategory Category = BagCategory::numbered;
    /// Counted from 1 for numbered and colour-sorted bags, 0 for the others.
    std::uint32_t Number = 0;
    OptionalText Name{};
    std::vector<Brick*> Bricks{};
};

/// All bags of one file; their addresses are stable once the read has returned.
struct BagStructure {
    std::vector<Bag> Numbered;
    std::vector<Bag> ColorSorted;
    std::vector<Bag> Excluded;
    Bag Loose{std::string(), Bag::BagCategory::loose};
};

/// A named set of bricks.
struct BrickGroup {
    OptionalText Name;
    std::vector<Brick*> Bricks;
    std::vector<Behavior> Behaviors;
    OptionalText PersistentId = std::string();
};

/// One way of dividing the bricks into groups.
struct BrickGroupSystem {
    OptionalText Name;
    std::vector<BrickGroup> Groups;
};

} // namespace Tavo::MekLib
