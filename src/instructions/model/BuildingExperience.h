#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "instructions/model/Arena.h"
#include "instructions/model/Bag.h"
#include "instructions/model/GraphNode.h"
#include "instructions/model/Step.h"

namespace Tavo::MekLib {

/// Bricks that are out of the model, or hidden, from one step to another.
struct VisibilityRange {
    enum class VisibilityState { Out, Hidden };

    OptionalText Name;
    VisibilityState State = VisibilityState::Out;
    /// Either end is null when the file names none, and may belong to another instruction.
    Step* StartStep = nullptr;
    Step* EndStep = nullptr;
    std::vector<Brick*> Bricks;
};

DESCRIBE_ENUM(VisibilityRange::VisibilityState, Out, Hidden)

/// One tree of sub-builds and steps.
struct BuildingInstruction {
    BuildingInstruction() = default;
    BuildingInstruction(const BuildingInstruction&) = delete;
    BuildingInstruction& operator=(const BuildingInstruction&) = delete;

    OptionalText Name;
    /// Empty before version 8.
    std::string PersistentId;
    std::vector<Meta> Metas;
    std::vector<Behavior> Behaviors;
    SubBuild* RootSubBuild = &_root;
    /// Every step in building order: a mounted sub-build's steps come before the step that mounts it.
    std::vector<Step*> ChronologicalSteps;
    std::vector<VisibilityRange> VisibilityRanges;

private:
    SubBuild _root;
};

/// A named group of bricks within a configuration.
struct Build {
    OptionalText UUID;
    OptionalText Name;
    std::vector<Build> NestedBuilds{};
    std::vector<Brick*> Bricks{};
    OptionalText MainCategory{};
    OptionalText SubCategory{};
};

enum class ConfigType { design, pose, inspiration };
DESCRIBE_ENUM(ConfigType, design, pose, inspiration)

/// One arrangement of the finished model.
struct Configuration {
    ConfigType Type = ConfigType::design;
    std::vector<Build> Builds{};
};

/// Everything in one instructions file; it owns all the objects that can be reached from it.
struct BuildingExperience : std::enable_shared_from_this<BuildingExperience> {
    Arena Objects;

    OptionalText Name;
    std::vector<Meta> Metas;
    std::vector<BrickGroupSystem> BrickGroupsSystems;
    /// Absent before version 6.
    std::optional<std::vector<Configuration>> Configurations;
    BagStructure Bags;
    std::vector<BuildingInstruction*> BuildingInstructions;
    GraphNode* Graph = nullptr;
};

/// The bricks of a file without its instructions; it owns them.
struct Model {
    Arena Objects;

    OptionalText Name;
    std::vector<Meta> Metas;
    std::vector<Brick*> Bricks;
    /// Absent before version 6.
    std::optional<std::vector<Configuration>> Configurations;
    /// Absent before version 7.
    std::optional<BagStructure> Bags;
};

} // namespace Tavo::MekLib
