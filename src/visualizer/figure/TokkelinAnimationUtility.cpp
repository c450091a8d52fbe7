#include "visualizer/figure/TokkelinAnimationUtility.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {
namespace TokkelinAnimationUtility {
namespace {

/// Whether the design is the figure's brick or part of that name.
bool Is(int designId, const std::string& role) {
    return Settings::Get("designs.figure." + role).ToString() == std::to_string(designId);
}

SceneBrick* FindBrick(const SceneBrickList& bricks, const std::string& role) {
    for (SceneBrick* brick : bricks)
        if (Is(brick->Brick->Design.Id, role)) return brick;
    return nullptr;
}

std::vector<Handle<ScenePart>> FindParts(const SceneBrick* brick, const std::string& role) {
    if (!brick) return {};
    return Filter(brick->Parts, [&](const ScenePart* part) { return Is(part->PartRef->Design.Id, role); });
}

ScenePart* FindPart(const SceneBrick* brick, const std::string& role) {
    const auto parts = FindParts(brick, role);
    return parts.empty() ? nullptr : parts.front().Get();
}

bool IsCommonBrick(const SceneBrick* brick) {
    const int designId = brick->Brick->Design.Id;
    return Is(designId, "hipBrick") || Is(designId, "torsoBrick") || Is(designId, "head");
}

bool Expect(bool isThere, const std::string& what) {
    if (!isThere) Log::Error("No " + what + " found in the active bricks.");
    return isThere;
}

} // namespace

SceneBrick* GetHipSceneBrick(const SceneBrickList& sceneBricks) { return FindBrick(sceneBricks, "hipBrick"); }
SceneBrick* GetTorsoSceneBrick(const SceneBrickList& sceneBricks) { return FindBrick(sceneBricks, "torsoBrick"); }
SceneBrick* GetHeadSceneBrick(const SceneBrickList& sceneBricks) { return FindBrick(sceneBricks, "head"); }

ScenePart* GetHipScenePart(const SceneBrick* hipSceneBrick) { return FindPart(hipSceneBrick, "hipPart"); }
ScenePart* GetLeftLegScenePart(const SceneBrick* hipSceneBrick) { return FindPart(hipSceneBrick, "leftLegPart"); }
ScenePart* GetRightLegScenePart(const SceneBrick* hipSceneBrick) { return FindPart(hipSceneBrick, "rightLegPart"); }
ScenePart* GetTorsoScenePart(const SceneBrick* torsoSceneBrick) { return FindPart(torsoSceneBrick, "torsoPart"); }
ScenePart* GetLeftArmScenePart(const SceneBrick* torsoSceneBrick) { return FindPart(torsoSceneBrick, "leftArmPart"); }
ScenePart* GetRightArmScenePart(const SceneBrick* torsoSceneBrick) { return FindPart(torsoSceneBrick, "rightArmPart"); }
ScenePart* GetHeadScenePart(const SceneBrick* headSceneBrick) { return FindPart(headSceneBrick, "head"); }

std::vector<Handle<ScenePart>> GetHandsSceneParts(const SceneBrick* torsoSceneBrick) {
    return FindParts(torsoSceneBrick, "handPart");
}

bool IsLeftHand(const ScenePart& hand, const SceneBrick* torsoSceneBrick) {
    const auto distanceTo = [&](const ScenePart* arm) {
        return Vector3::Distance(hand.GetTransform()->Position(), Require(arm).GetTransform()->Position());
    };
    return distanceTo(GetLeftArmScenePart(torsoSceneBrick)) < distanceTo(GetRightArmScenePart(torsoSceneBrick));
}

bool ValidateBrickSet(const SceneBrickList& activeBricks) {
    return Expect(GetHipSceneBrick(activeBricks), "hip brick") &&
           Expect(GetTorsoSceneBrick(activeBricks), "torso brick") &&
           Expect(GetHeadSceneBrick(activeBricks), "head brick");
}

bool ValidateFigure(const SceneBrickList& activeBricks) {
    if (!ValidateBrickSet(activeBricks)) return false;
    const SceneBrick* hip = GetHipSceneBrick(activeBricks);
    const SceneBrick* torso = GetTorsoSceneBrick(activeBricks);
    return Expect(GetHipScenePart(hip), "hip part") && Expect(GetLeftLegScenePart(hip), "left leg") &&
           Expect(GetRightLegScenePart(hip), "right leg") && Expect(GetTorsoScenePart(torso), "torso part") &&
           Expect(GetLeftArmScenePart(torso), "left arm") && Expect(GetRightArmScenePart(torso), "right arm") &&
           Expect(GetHandsSceneParts(torso).size() >= 2, "pair of hands") &&
           Expect(GetHeadScenePart(GetHeadSceneBrick(activeBricks)), "head part");
}

SceneBrickList GetCommonBricks(const SceneBrickList& activeBricks) { return Filter(activeBricks, IsCommonBrick); }
SceneBrickList RemoveCommonBricks(const SceneBrickList& activeBricks) {
    return Filter(activeBricks, std::not_fn(IsCommonBrick));
}

std::optional<std::string_view> TryGetAttachmentPoint(const ScenePart& part, const SceneBrickList& allTokkelinBricks) {
    const int designId = part.PartRef->Design.Id;
    if (IsHandPart(designId))
        return IsLeftHand(part, GetTorsoSceneBrick(allTokkelinBricks)) ? LeftHandLocatorIdentifier
                                                                       : RightHandLocatorIdentifier;
    if (Is(designId, "head")) return HeadLocatorIdentifier;
    if (Is(designId, "leftLegPart")) return LeftFootLocatorIdentifier;
    if (Is(designId, "rightLegPart")) return RightFootLocatorIdentifier;
    if (IsTorsoPart(designId)) return NeckLocatorIdentifier;
    return std::nullopt;
}

bool IsHandPart(int designId) { return Is(designId, "handPart"); }
bool IsTorsoPart(int designId) { return Is(designId, "torsoPart"); }

std::vector<Attachment> GetAttachmentsToHands(std::vector<Attachment> attachments) {
    std::vector<Attachment> taken;
    std::vector holders{std::string(LeftHandLocatorIdentifier), std::string(RightHandLocatorIdentifier)};
    for (int index = Count(attachments) - 1; index >= 0; --index) {
        if (!Contains(holders, attachments[index].Location)) continue;
        taken.push_back(attachments[index]);
        holders.push_back(taken.back().PersistentId);
        attachments.erase(attachments.begin() + index);
        index = Count(attachments);
    }
    return taken;
}

} // namespace TokkelinAnimationUtility
} // namespace QudaPlatform
