/*
 * Carries three independent groups: configurations with their brick conflicts, alignment aids, and
 * special elements with video and cover addresses. The conflicts nest from a configuration through
 * its conflicts down to the ids of the bricks. The alignment records carry their offsets and sizes
 * as text, so a consumer has to parse them before doing arithmetic. Types are declared from the
 * innermost outwards, because the optional members of the last one need complete types.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"

namespace QudaApiClient::Models {

struct ConflictingBrick {
    std::string Id;

    DESCRIBE(ConflictingBrick, Id)
};

struct BrickConflict {
    std::string Id;
    std::vector<Models::ConflictingBrick> Bricks;

    DESCRIBE(BrickConflict, Id, Bricks)
};

struct ConflictingElementConfiguration {
    std::string Id;
    std::vector<Models::BrickConflict> Conflicts;

    DESCRIBE(ConflictingElementConfiguration, Id, Conflicts)
};

struct ConflictingElements {
    std::vector<Models::ConflictingElementConfiguration> Configurations;

    DESCRIBE(ConflictingElements, Configurations)
};

struct OneToOne {
    std::string MaterialId;

    DESCRIBE(OneToOne, MaterialId)
};

struct Axels {
    // The `Models::` prefix is needed: the member has the name of its type, and a plain `OneToOne`
    // would change its meaning within the class.
    std::vector<Models::OneToOne> OneToOne;
    std::string DesignId;
    std::string Type;
    std::string Text;
    std::string XOffset;
    std::string YOffset;
    std::string XSize;
    std::string YSize;
    std::string Style;
    std::string TextStyle;

    DESCRIBE(Axels, OneToOne, DesignId, Type, Text, XOffset, YOffset, XSize, YSize, Style, TextStyle)
};

// Same fields as `Axels` but an unrelated type, so a change to one does not reach the other.
struct Beams {
    std::vector<Models::OneToOne> OneToOne;
    std::string DesignId;
    std::string Type;
    std::string Text;
    std::string XOffset;
    std::string YOffset;
    std::string XSize;
    std::string YSize;
    std::string Style;
    std::string TextStyle;

    DESCRIBE(Beams, OneToOne, DesignId, Type, Text, XOffset, YOffset, XSize, YSize, Style, TextStyle)
};

struct Panels {
    // Panels carry stroke fields in place of the `OneToOne` list, so code shared by the three
    // alignment types can rely on neither.
    std::string StrokeXOffset;
    std::string StrokeYOffset;
    std::string StrokeLength;
    std::string DesignId;
    std::string Type;
    std::string Text;
    std::string XOffset;
    std::string YOffset;
    std::string XSize;
    std::string YSize;
    std::string Style;
    std::string TextStyle;

    DESCRIBE(Panels, StrokeXOffset, StrokeYOffset, StrokeLength, DesignId, Type, Text, XOffset, YOffset, XSize, YSize,
             Style, TextStyle)
};

struct AlignmentElements {
    std::vector<Models::Axels> Axels;
    std::vector<Models::Beams> Beams;
    std::vector<Models::Panels> Panels;

    DESCRIBE(AlignmentElements, Axels, Beams, Panels)
};

struct SpecialElement {
    std::string DesignId;
    std::string VideoUrl;
    std::string CoverUrl;
    std::vector<std::string> PartsIds;

    DESCRIBE(SpecialElement, DesignId, VideoUrl, CoverUrl, PartsIds)
};

struct SpecialElements {
    std::vector<Models::SpecialElement> SpecialElementsList;

    DESCRIBE(SpecialElements, SpecialElementsList)
};

/// The bricks that are easily confused, the alignment aids and the special elements.
struct ConflictingElementsResponse {
    // None means that the group is absent; a present group may still hold an empty list, so both
    // cases need a check.
    std::optional<Models::ConflictingElements> ConflictingElements;
    std::optional<Models::AlignmentElements> AlignmentElements;
    std::optional<Models::SpecialElements> SpecialElements;

    DESCRIBE(ConflictingElementsResponse, ConflictingElements, AlignmentElements, SpecialElements)
};

} // namespace QudaApiClient::Models
