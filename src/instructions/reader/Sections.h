#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "instructions/reader/ReadContext.h"

/// The readers of the file's sections, each for all versions.
namespace Tavo::MekLib::Internal::Loader {

// BrickSections.cpp
void ReadCameras(const ReadContext& context, XmlElement root);
void ReadBricks(const ReadContext& context, XmlElement root);
/// Fills the context's brick map with the instruction's own copies.
void ReadOverrides(const ReadContext& context, XmlElement biNode, const BuildingInstruction& instruction);

// GroupSections.cpp
void ReadConfigurations(const ReadContext& context, XmlElement root);
void ReadBags(const ReadContext& context, XmlElement root);
void ReadGroupSystems(const ReadContext& context, XmlElement root);

// InstructionSections.cpp
std::vector<BuildingInstruction*> ReadBuildingInstructions(const ReadContext& context, XmlElement root);

// ViewSections.cpp
View* ReadView(const ReadContext& context, XmlElement viewNode, Step* step, View::Owner parent);
std::vector<ExtraView*> ReadExtraViews(const ReadContext& context, XmlElement parentNode, Step& parent);
/// Each seen from the front, whatever camera the file names.
std::vector<RealSizeView*> ReadRealSizeViews(const ReadContext& context, XmlElement parentNode, Step& parent);
std::vector<EndOnHighView*> ReadEndOnHighViews(const ReadContext& context, XmlElement parentNode, Step& parent);
/// Each shows the sub-build's last step; a sub-build without steps has none.
std::vector<StartImageView*> ReadStartImageViews(const ReadContext& context, XmlElement parentNode, SubBuild& parent);

/// What a view or a sub-build reads of its element to place its camera and its model, in every version, found in one
/// walk over the element.
namespace PlacementAttribute {
enum : std::size_t {
    UUID,
    CAMERA_REF,
    CAMERA_TYPE,
    CAMERA_FOCUS_POINT,
    CAMERA_DISTANCE,
    CAMERA_SCALE_FACTOR,
    IN_BRICKS_FITTING,
    VISIBLE_FITTING,
    SUB_BUILD_FITTING,
    RANGE_FITTING,
    ORIGIN_REF,
    PIVOT,
    ROTATION,
    POSITION,
};
inline constexpr std::array<std::string_view, 14> NAMES{"uuid",
                                                        "cameraRef",
                                                        "cameraType",
                                                        "cameraFocusPoint",
                                                        "cameraDistance",
                                                        "cameraScaleFactor",
                                                        "inBricksFitting",
                                                        "visibleFitting",
                                                        "subBuildFitting",
                                                        "rangeFitting",
                                                        "originRef",
                                                        "pivot",
                                                        "rotation",
                                                        "position"};
} // namespace PlacementAttribute
using Placement = GenericParser::KnownAttributes<PlacementAttribute::NAMES>;

BICamera ReadBICamera(const ReadContext& context, const Placement& attributes, BICamera::Type defaultCameraType);
BIOrientationReference ReadBIOrientationReference(const ReadContext& context, const Placement& attributes, bool isStep);
std::optional<BIOrientation> ReadBIOrientation(const Placement& attributes, bool isStep);

// ExplosionSections.cpp
std::vector<Explode*> ReadExplosions(const ReadContext& context, XmlElement parentNode, Explode* parent);
Arrow::VisualDesign ReadArrowDesign(const ReadContext& context, XmlElement node, std::string_view colorAttributeName,
                                    std::string_view styleAttributeName);

// GraphSections.cpp
/// Null for a file without a graph.
GraphNode* ReadGraph(const ReadContext& context, XmlElement root);

} // namespace Tavo::MekLib::Internal::Loader
