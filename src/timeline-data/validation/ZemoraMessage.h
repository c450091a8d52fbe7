#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace QudaPlatform {

namespace ZemoraMessageType {
inline constexpr int Error = 0;
inline constexpr int Warning = 1;
inline constexpr int Info = 2;
} // namespace ZemoraMessageType

/// One authoring problem of an instructions file.
struct ZemoraMessage {
    virtual ~ZemoraMessage() = default;

    /// One of `ZemoraMessageType`.
    int Type;
    std::string Text;
    /// The brick, step or range that it is about.
    std::optional<std::string> Details;

protected:
    ZemoraMessage(int type, std::string_view text, std::optional<std::string> details = {})
        : Type(type), Text(text), Details(std::move(details)) {}
};

/// There is nothing to check.
struct BuildingExperienceIsNullMessage final : ZemoraMessage {
    static constexpr std::string_view BuildingExperienceIsNull = "BuildingExperience is null. Cannot validate.";
    BuildingExperienceIsNullMessage() : ZemoraMessage(ZemoraMessageType::Error, BuildingExperienceIsNull) {}
};

/// No step presents a finished model.
struct NoEoahViewMessage final : ZemoraMessage {
    static constexpr std::string_view NoEoahView = "No End On a High views detected at all.";
    NoEoahViewMessage() : ZemoraMessage(ZemoraMessageType::Error, NoEoahView) {}
};

/// Several visibility ranges have one name.
struct DuplicateVisibilityRangeNamesMessage final : ZemoraMessage {
    static constexpr std::string_view DuplicateVisibilityRangeNames =
        "Visibility ranges detected with duplicate names.";
    explicit DuplicateVisibilityRangeNamesMessage(std::optional<std::string> visibilityRangeDetails)
        : ZemoraMessage(ZemoraMessageType::Warning, DuplicateVisibilityRangeNames, std::move(visibilityRangeDetails)) {}
};

/// A brick's design is still a draft.
struct AssetsInNonFinalRevisionsMessage final : ZemoraMessage {
    static constexpr std::string_view AssetsInNonFinalRevisions = "Assets found in non-final revisions.";
    explicit AssetsInNonFinalRevisionsMessage(std::optional<std::string> assetDetails)
        : ZemoraMessage(ZemoraMessageType::Warning, AssetsInNonFinalRevisions, std::move(assetDetails)) {}
};

/// A step both mounts a sub-build and brings in bricks.
struct StepWithInBricksAndSubbuildsMessage final : ZemoraMessage {
    static constexpr std::string_view BricksWithSubbuilds = "In Bricks found in a subbuild mounting step.";
    explicit StepWithInBricksAndSubbuildsMessage(std::optional<std::string> stepIdentifier)
        : ZemoraMessage(ZemoraMessageType::Warning, BricksWithSubbuilds, std::move(stepIdentifier)) {}
};

/// A brick has no item number.
struct ElementWithoutSAPMessage final : ZemoraMessage {
    static constexpr std::string_view ElementWithoutSAP = "An element Design without a SAP number found.";
    explicit ElementWithoutSAPMessage(std::optional<std::string> elementDetails)
        : ZemoraMessage(ZemoraMessageType::Warning, ElementWithoutSAP, std::move(elementDetails)) {}
};

/// A step pulls parts away without showing where they go.
struct StepsWithExplosionsWithoutArrowsMessage final : ZemoraMessage {
    static constexpr std::string_view ExplosionsWithoutArrows = "Explosions without arrows found in a step.";
    explicit StepsWithExplosionsWithoutArrowsMessage(std::optional<std::string> stepIdentifier)
        : ZemoraMessage(ZemoraMessageType::Warning, ExplosionsWithoutArrows, std::move(stepIdentifier)) {}
};

} // namespace QudaPlatform
