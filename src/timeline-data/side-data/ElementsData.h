#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Describe.h"
#include "timeline-data/ModelTypes.h"
#include "timeline-data/side-data/LumoProximityBrickData.h"

namespace QudaPlatform {

/// An element that is easily mistaken for another.
struct ConflictingBrick {
    /// Its design id.
    std::string Id;
    DESCRIBE(ConflictingBrick, Id)

    bool IsBrick(const MekLib::Brick& brick) const { return Id == std::to_string(brick.Design.Id); }
};

/// The look-alikes of the element whose design id is `Id`.
struct Conflict {
    std::string Id;
    std::optional<std::vector<ConflictingBrick>> Bricks;
    DESCRIBE(Conflict, Id, Bricks)
};

/// One named set of look-alikes.
class ConflictingElementsConfiguration {
public:
    std::string Id;
    std::vector<Conflict> Conflicts;
    DESCRIBE(ConflictingElementsConfiguration, Id, Conflicts)

    /// Null for an element without an entry. The first query takes a snapshot of `Conflicts`, and throws an
    /// `ArgumentException` when two have one id.
    const std::vector<ConflictingBrick>* GetConflictingBricks(const std::string& designId) const;

private:
    mutable std::optional<std::unordered_map<std::string, Conflict>> _conflictsById;
};

/// The look-alike elements; its queries consult only the configuration "default".
class ConflictingElementsModel {
public:
    std::vector<ConflictingElementsConfiguration> Configurations;
    DESCRIBE(ConflictingElementsModel, Configurations)

    /// Null for an element without an entry. The first query takes a snapshot of `Configurations`, and throws an
    /// `ArgumentException` when two have one id.
    const std::vector<ConflictingBrick>* GetConflictingBricks(const std::string& designId) const;
    /// Holds only the ids that have an entry.
    OrderedMap<std::string, std::vector<ConflictingBrick>>
    GetConflictingBricks(const std::vector<std::string>& brickIds) const;

private:
    mutable std::optional<std::unordered_map<std::string, ConflictingElementsConfiguration>> _configurationsById;
};

enum class BrickType { Axle, Beam, Panels };
DESCRIBE_ENUM(BrickType, Axle, Beam, Panels)

/// An element whose length the builder checks against a ruler.
class AlignmentBrick {
public:
    std::string DesignId;
    /// The length, with a decimal comma or a decimal point.
    std::string Text;
    /// Set by `AlignmentElementsModel::Init`.
    BrickType Type = BrickType::Axle;
    DESCRIBE(AlignmentBrick, DesignId, Text)

    const std::string& Id() const { return DesignId; }
    /// The first call also rewrites `Text` in its plain form. Throws a `FormatException` when `Text` is no number.
    float TavoLength();

private:
    std::optional<float> _length;
};

using AlignmentBricks = std::vector<std::shared_ptr<AlignmentBrick>>;

/// The elements with a length check, by category.
class AlignmentElementsModel {
public:
    AlignmentBricks Axels;
    AlignmentBricks Beams;
    AlignmentBricks Panels;
    DESCRIBE(AlignmentElementsModel, Axels, Beams, Panels)

    /// Tells every brick its category; call it once, right after reading.
    void Init();

    /// The axles and beams as they were on first use, and not the panels.
    const AlignmentBricks& AllBricks() const;
    /// Null for a panel, too.
    std::shared_ptr<AlignmentBrick> GetBrick(std::string_view brickId) const;
    /// The other bricks of the same category.
    AlignmentBricks GetConflictingBricks(const AlignmentBrick& alignmentBrick) const;
    /// Holds only the bricks that `GetBrick` finds.
    OrderedMap<std::shared_ptr<AlignmentBrick>, AlignmentBricks>
    GetConflictingBricks(const std::vector<std::string>& brickIds) const;

private:
    mutable std::optional<AlignmentBricks> _allBricks;
};

/// An element with a video that explains it.
struct SpecialElementModel {
    std::string DesignId;
    /// The parts that the video is about.
    std::optional<std::vector<std::string>> PartsIds;
    std::string VideoUrl;
    std::string CoverUrl;
    DESCRIBE(SpecialElementModel, DesignId, PartsIds, VideoUrl, CoverUrl)
};

/// The elements with a video.
struct SpecialElementsModel {
    std::vector<std::shared_ptr<SpecialElementModel>> SpecialElementsList;
    DESCRIBE(SpecialElementsModel, SpecialElementsList)

    void OnDeserialized() { std::erase(SpecialElementsList, nullptr); }
};

/// What the building aids know about elements beyond the instructions file; any section may be null.
struct ElementsData {
    std::shared_ptr<ConflictingElementsModel> ConflictingElements;
    std::shared_ptr<AlignmentElementsModel> AlignmentElements;
    std::shared_ptr<SpecialElementsModel> SpecialElements;
    std::shared_ptr<LumoProximityBrickDataRoot> LumoProximityBricks;
    DESCRIBE(ElementsData, ConflictingElements, AlignmentElements, SpecialElements, LumoProximityBricks)
};

} // namespace QudaPlatform
