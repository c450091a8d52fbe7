#pragma once

#include "timeline-data/side-data/MiscData.h"
#include "timeline/TimelineTypes.h"
#include <array>
#include <optional>
#include <string_view>

namespace QudaPlatform {

/// Recognises the bricks and parts of a toy figure by their design ids. A finder gives null when there is none.
namespace TokkelinAnimationUtility {

inline constexpr std::string_view HeadLocatorIdentifier = "Head";
inline constexpr std::string_view NeckLocatorIdentifier = "Neck";
inline constexpr std::string_view LeftHandLocatorIdentifier = "LeftHand";
inline constexpr std::string_view RightHandLocatorIdentifier = "RightHand";
inline constexpr std::string_view LeftFootLocatorIdentifier = "LeftFoot";
inline constexpr std::string_view RightFootLocatorIdentifier = "RightFoot";

inline constexpr std::array AllLocatorIdentifiers{HeadLocatorIdentifier,     NeckLocatorIdentifier,
                                                  LeftHandLocatorIdentifier, RightHandLocatorIdentifier,
                                                  LeftFootLocatorIdentifier, RightFootLocatorIdentifier};
/// Where an accessory may carry further ones, and where not.
inline constexpr std::array AllowedChainLocators{HeadLocatorIdentifier, NeckLocatorIdentifier,
                                                 LeftHandLocatorIdentifier, RightHandLocatorIdentifier};
inline constexpr std::array NotAllowedChainLocators{LeftFootLocatorIdentifier, RightFootLocatorIdentifier};

/// The maker's design numbers of the figure's three body bricks (head brick and head part share theirs) and of their
/// parts. They are settings.
int HipBrickDesignId();
int TorsoBrickDesignId();
int HeadDesignId();
int HipPartDesignId();
int LeftLegPartDesignId();
int RightLegPartDesignId();
int TorsoPartDesignId();
int LeftArmPartDesignId();
int RightArmPartDesignId();
int HandPartDesignId();
/// The locator of what hangs from a part of that design; the hands are told apart by where they are.
OrderedMap<int, std::string_view> LocatorMap();

SceneBrick* GetHipSceneBrick(SceneBrickSpan sceneBricks);
SceneBrick* GetTorsoSceneBrick(SceneBrickSpan sceneBricks);
SceneBrick* GetHeadSceneBrick(SceneBrickSpan sceneBricks);

ScenePart* GetHipScenePart(const SceneBrick* hipSceneBrick);
ScenePart* GetLeftLegScenePart(const SceneBrick* hipSceneBrick);
ScenePart* GetRightLegScenePart(const SceneBrick* hipSceneBrick);
ScenePart* GetTorsoScenePart(const SceneBrick* torsoSceneBrick);
ScenePart* GetLeftArmScenePart(const SceneBrick* torsoSceneBrick);
ScenePart* GetRightArmScenePart(const SceneBrick* torsoSceneBrick);
ScenePart* GetHeadScenePart(const SceneBrick* headSceneBrick);
std::vector<Handle<ScenePart>> GetHandsSceneParts(const SceneBrick* torsoSceneBrick);
/// Whether the hand is strictly nearer to the left arm than to the right.
bool IsLeftHand(const ScenePart& hand, const SceneBrick* torsoSceneBrick);

/// Whether there are a hip, a torso and a head brick. It logs the first that is missing.
bool ValidateBrickSet(SceneBrickSpan activeBricks);
/// The same for those bricks and for every part that the rig stands in for.
bool ValidateFigure(SceneBrickSpan activeBricks);

/// The hips, torsos and heads; and all the others.
SceneBrickList GetCommonBricks(SceneBrickSpan activeBricks);
SceneBrickList RemoveCommonBricks(SceneBrickSpan activeBricks);

/// The locator for what is attached to that part of the figure.
std::optional<std::string_view> TryGetAttachmentPoint(const ScenePart& part, SceneBrickSpan allTokkelinBricks);
bool IsHandPart(int designId);
bool IsTorsoPart(int designId);
/// Those that hang from a hand, directly or through others.
std::vector<Attachment> GetAttachmentsToHands(std::vector<Attachment> attachments);

} // namespace TokkelinAnimationUtility

} // namespace QudaPlatform
