#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Describe.h"

// Hand-authored additions to the steps of a sub-model. Members are spelled as in the document, and what is absent there
// stays absent here, because the authoring tools save these records back.

namespace QudaPlatform {

/// A brick that a toy figure holds or wears.
struct Attachment {
    std::string PersistentId;
    /// The figure's attachment point, such as "LeftHand".
    std::string Location;
    DESCRIBE(Attachment, PersistentId, Location)
};

/// Everything that is attached to one toy figure.
struct AttachmentData {
    /// Absent when a document leaves it out.
    std::optional<std::vector<Attachment>> Attachments{std::in_place};
    DESCRIBE(AttachmentData, Attachments)
};

enum class BrickAnimationDirection { None, Up, Down, Right, Left, Forward, Back };
DESCRIBE_ENUM(BrickAnimationDirection, None, Up, Down, Right, Left, Forward, Back)

/// How one brick moves into its place.
struct BrickAnimationData {
    BrickAnimationDirection AnimationDirection = BrickAnimationDirection::None;
    std::optional<std::string> BrickId;
    float Distance = 1.8f;
    DESCRIBE(BrickAnimationData, (AnimationDirection, EnumAsName()), BrickId, Distance)
};

/// The bricks of one toy figure, and the animations that it plays.
struct TokkelinAnimationData {
    std::optional<std::vector<std::string>> BrickIds;
    std::optional<QudaPlatform::AttachmentData> AttachmentData;
    std::optional<std::vector<std::string>> WaveAnimationIdentifiers;
    std::optional<std::vector<std::string>> IdleBreakUpAnimationIdentifiers;
    std::optional<std::vector<std::string>> StartOnAHighAnimationIdentifiers;
    DESCRIBE(TokkelinAnimationData, BrickIds, AttachmentData, WaveAnimationIdentifiers, IdleBreakUpAnimationIdentifiers,
             StartOnAHighAnimationIdentifiers)
};

/// The additions to one step.
struct MiscDataStep {
    /// The step's id or name.
    std::optional<std::string> id;
    std::optional<std::vector<BrickAnimationData>> brickAnimationData;
    std::optional<std::vector<TokkelinAnimationData>> tokkelAnimationData;
    /// The step is left out of the played timeline.
    bool shouldIgnoreStep = false;
    DESCRIBE(MiscDataStep, id, brickAnimationData, tokkelAnimationData, shouldIgnoreStep)

    std::string ToString() const;
};

using MiscDataSteps = std::vector<std::shared_ptr<MiscDataStep>>;

/// The additions to one path.
struct MiscDataPath {
    /// The name of the path's timeline.
    std::optional<std::string> id;
    std::optional<MiscDataSteps> steps;
    DESCRIBE(MiscDataPath, id, steps)

    std::shared_ptr<MiscDataStep> GetMiscDataForStep(std::string_view stepId) const;
    std::string ToString() const;
};

/// The additions to one building instruction.
struct MiscDataBuildingInstruction {
    std::optional<std::string> id;
    std::optional<std::vector<std::shared_ptr<MiscDataPath>>> paths;
    DESCRIBE(MiscDataBuildingInstruction, id, paths)

    /// The steps of all paths, in order, without null entries.
    MiscDataSteps AllSteps() const;
    std::string ToString() const;
};

/// A document in the layout from before a sub-model could have several building instructions.
struct MiscDataSubmodel_Old {
    std::optional<std::string> id;
    std::optional<std::string> biLastModifiedDate;
    std::optional<std::vector<std::shared_ptr<MiscDataPath>>> paths;
    bool shouldAnimateBricks = false;
    DESCRIBE(MiscDataSubmodel_Old, id, biLastModifiedDate, paths, shouldAnimateBricks)

    std::shared_ptr<MiscDataPath> GetMiscDataForPath(std::string_view pathName) const;
    std::string ToString() const;
};

/// The misc data of one sub-model.
struct MiscDataSubmodel {
    MiscDataSubmodel() = default;
    /// Shares the old record's paths.
    MiscDataSubmodel(const MiscDataSubmodel_Old& miscDataSubmodelOld, std::string buildingInstructionId);

    /// Reads either layout; the id is asked for only by the old one. Throws a `JsonException` for a broken document.
    static std::shared_ptr<MiscDataSubmodel> FromJson(std::string_view text,
                                                      const std::function<std::string()>& firstBuildingInstructionId);
    /// The document read on any thread, since a large one takes long: the record of the new layout, or that of the old
    /// one, which still waits for the id that only the instructions tell. Throws as `FromJson` does.
    using Reading = std::variant<std::shared_ptr<MiscDataSubmodel>, MiscDataSubmodel_Old>;
    static Reading Read(std::string_view text);
    /// The record of a reading, which it shares; the id is asked for only by the old layout.
    static std::shared_ptr<MiscDataSubmodel>
    FromReading(const Reading& reading, const std::function<std::string()>& firstBuildingInstructionId);

    std::optional<std::string> id;
    std::optional<std::string> biLastModifiedDate;
    std::optional<std::vector<std::shared_ptr<MiscDataBuildingInstruction>>> buildingInstructions;
    bool shouldAnimateBricks = false;
    std::string version = "2";
    DESCRIBE(MiscDataSubmodel, id, biLastModifiedDate, buildingInstructions, shouldAnimateBricks, version)

    std::shared_ptr<MiscDataBuildingInstruction>
    GetMiscDataForBuildingInstruction(std::string_view buildingInstructionId) const;
    /// The steps of all instructions, in order, without null entries.
    MiscDataSteps AllSteps() const;
    /// The document, as the authoring tools save it.
    std::string ToString() const;
};

} // namespace QudaPlatform
