/*
 * Finds the body bricks of a toy figure and their parts by comparing design ids with numbers read
 * from the settings. On these finders rest the checks that a figure is complete, the split into
 * body bricks and accessories, and the choice of the locator from which an attachment hangs. The
 * numbers are not cached here: each lookup asks the settings again.
 */
#include "visualizer/figure/TokkelinAnimationUtility.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {
namespace TokkelinAnimationUtility {
namespace {

/// A design number of the settings; one that is missing matches no design.
int Configured(std::string_view role) {
    // The role completes the key, so hipBrick reads designs.figure.hipBrick. A value that is not a
    // number counts as missing too.
    const JsonValue value = Settings::Get("designs.figure." + std::string(role));
    return value.IsNumber() ? value.AsInt() : -1;
}

SceneBrick* FindBrick(SceneBrickSpan bricks, int designId) {
    for (SceneBrick* brick : bricks)
        if (brick->Brick->Design.Id == designId) return brick;
    return nullptr;
}

std::vector<Handle<ScenePart>> FindParts(const SceneBrick* brick, int designId) {
    // Accepting null lets a brick finder's result go straight into a part finder: without a torso
    // brick, GetLeftArmScenePart simply gives null.
    if (!brick) return {};
    return Filter(brick->Parts, [&](const ScenePart* part) { return part->PartRef->Design.Id == designId; });
}

ScenePart* FindPart(const SceneBrick* brick, int designId) {
    const auto parts = FindParts(brick, designId);
    return parts.empty() ? nullptr : parts.front().Get();
}

bool IsCommonBrick(const SceneBrick* brick) {
    const int designId = brick->Brick->Design.Id;
    // Goes by the design alone, so a second hip, torso or head brick counts as well, whereas the
    // brick finders stop at the first.
    return designId == HipBrickDesignId() || designId == TorsoBrickDesignId() || designId == HeadDesignId();
}

bool Expect(bool isThere, const std::string& what) {
    // The condition is handed back unchanged so that checks can be chained with &&: the first that
    // fails is logged and ends the chain, so one validation reports one missing piece.
    if (!isThere) Log::Error("No " + what + " found in the active bricks.");
    return isThere;
}

} // namespace

int HipBrickDesignId() { return Configured("hipBrick"); }
int TorsoBrickDesignId() { return Configured("torsoBrick"); }
int HeadDesignId() { return Configured("head"); }
int HipPartDesignId() { return Configured("hipPart"); }
int LeftLegPartDesignId() { return Configured("leftLegPart"); }
int RightLegPartDesignId() { return Configured("rightLegPart"); }
int TorsoPartDesignId() { return Configured("torsoPart"); }
int LeftArmPartDesignId() { return Configured("leftArmPart"); }
int RightArmPartDesignId() { return Configured("rightArmPart"); }
int HandPartDesignId() { return Configured("handPart"); }

OrderedMap<int, std::string_view> LocatorMap() {
    // The torso part maps to the neck, so what sits on the torso hangs from the neck locator.
    // Hands have no entry because one design id serves both sides.
    return {{HeadDesignId(), HeadLocatorIdentifier},
            {LeftLegPartDesignId(), LeftFootLocatorIdentifier},
            {RightLegPartDesignId(), RightFootLocatorIdentifier},
            {TorsoPartDesignId(), NeckLocatorIdentifier}};
}

SceneBrick* GetHipSceneBrick(SceneBrickSpan sceneBricks) { return FindBrick(sceneBricks, HipBrickDesignId()); }
SceneBrick* GetTorsoSceneBrick(SceneBrickSpan sceneBricks) { return FindBrick(sceneBricks, TorsoBrickDesignId()); }
SceneBrick* GetHeadSceneBrick(SceneBrickSpan sceneBricks) { return FindBrick(sceneBricks, HeadDesignId()); }

ScenePart* GetHipScenePart(const SceneBrick* hipSceneBrick) { return FindPart(hipSceneBrick, HipPartDesignId()); }
ScenePart* GetLeftLegScenePart(const SceneBrick* hipSceneBrick) {
    return FindPart(hipSceneBrick, LeftLegPartDesignId());
}
ScenePart* GetRightLegScenePart(const SceneBrick* hipSceneBrick) {
    return FindPart(hipSceneBrick, RightLegPartDesignId());
}
ScenePart* GetTorsoScenePart(const SceneBrick* torsoSceneBrick) {
    return FindPart(torsoSceneBrick, TorsoPartDesignId());
}
ScenePart* GetLeftArmScenePart(const SceneBrick* torsoSceneBrick) {
    return FindPart(torsoSceneBrick, LeftArmPartDesignId());
}
ScenePart* GetRightArmScenePart(const SceneBrick* torsoSceneBrick) {
    return FindPart(torsoSceneBrick, RightArmPartDesignId());
}
ScenePart* GetHeadScenePart(const SceneBrick* headSceneBrick) { return FindPart(headSceneBrick, HeadDesignId()); }

std::vector<Handle<ScenePart>> GetHandsSceneParts(const SceneBrick* torsoSceneBrick) {
    return FindParts(torsoSceneBrick, HandPartDesignId());
}

bool IsLeftHand(const ScenePart& hand, const SceneBrick* torsoSceneBrick) {
    // Both arms must exist, as Require is applied to each. A hand at distance 1 from the left arm
    // and 4 from the right is a left hand; at equal distances it counts as right.
    const auto distanceTo = [&](const ScenePart* arm) {
        return Vector3::Distance(hand.GetTransform()->Position(), Require(arm).GetTransform()->Position());
    };
    return distanceTo(GetLeftArmScenePart(torsoSceneBrick)) < distanceTo(GetRightArmScenePart(torsoSceneBrick));
}

bool ValidateBrickSet(SceneBrickSpan activeBricks) {
    return Expect(GetHipSceneBrick(activeBricks), "hip brick") &&
           Expect(GetTorsoSceneBrick(activeBricks), "torso brick") &&
           Expect(GetHeadSceneBrick(activeBricks), "head brick");
}

bool ValidateFigure(SceneBrickSpan activeBricks) {
    // The bricks are checked first, so that the log names a missing brick and not one of its
    // parts.
    if (!ValidateBrickSet(activeBricks)) return false;
    const SceneBrick* hip = GetHipSceneBrick(activeBricks);
    const SceneBrick* torso = GetTorsoSceneBrick(activeBricks);
    return Expect(GetHipScenePart(hip), "hip part") && Expect(GetLeftLegScenePart(hip), "left leg") &&
           Expect(GetRightLegScenePart(hip), "right leg") && Expect(GetTorsoScenePart(torso), "torso part") &&
           Expect(GetLeftArmScenePart(torso), "left arm") && Expect(GetRightArmScenePart(torso), "right arm") &&
           Expect(GetHandsSceneParts(torso).size() >= 2, "pair of hands") &&
           Expect(GetHeadScenePart(GetHeadSceneBrick(activeBricks)), "head part");
}

SceneBrickList GetCommonBricks(SceneBrickSpan activeBricks) { return Filter(activeBricks, IsCommonBrick); }
SceneBrickList RemoveCommonBricks(SceneBrickSpan activeBricks) {
    return Filter(activeBricks, std::not_fn(IsCommonBrick));
}

std::optional<std::string_view> TryGetAttachmentPoint(const ScenePart& part, SceneBrickSpan allTokkelinBricks) {
    const int designId = part.PartRef->Design.Id;
    // A hand is told left from right by the torso's arms, so the bricks must hold a torso with
    // both. Other parts go by their design alone, and one without an entry gives an empty
    // optional.
    if (IsHandPart(designId))
        return IsLeftHand(part, GetTorsoSceneBrick(allTokkelinBricks)) ? LeftHandLocatorIdentifier
                                                                       : RightHandLocatorIdentifier;
    const auto locators = LocatorMap();
    const auto locator = locators.find(designId);
    return locator == locators.end() ? std::nullopt : std::optional(locator->second);
}

bool IsHandPart(int designId) { return designId == HandPartDesignId(); }
bool IsTorsoPart(int designId) { return designId == TorsoPartDesignId(); }

std::vector<Attachment> GetAttachmentsToHands(std::vector<Attachment> attachments) {
    std::vector<Attachment> taken;
    std::vector holders{std::string(LeftHandLocatorIdentifier), std::string(RightHandLocatorIdentifier)};
    for (int index = Count(attachments) - 1; index >= 0; --index) {
        if (!Contains(holders, attachments[index].Location)) continue;
        taken.push_back(attachments[index]);
        holders.push_back(taken.back().PersistentId);
        attachments.erase(attachments.begin() + index);
        // Starts over from the end, since an entry passed earlier may hang from the one just
        // taken; the loop's decrement turns the count into the last index. Given a sword on
        // LeftHand and then a gem on the sword, index 1 skips the gem, index 0 takes the sword and
        // adds its id to the holders, and the restart at index 0 takes the gem. Each restart
        // follows a removal, so the loop ends even when attachments form a circle.
        index = Count(attachments);
    }
    return taken;
}

} // namespace TokkelinAnimationUtility
} // namespace QudaPlatform
