/*
 * Feeds short JSON and XML texts to the side data readers and checks the objects they build, from
 * defaults and alternative key names to the exceptions for malformed input. The element and misc
 * data tests go through two small helper functions, while the enrichment and rigid system tests
 * call FromJson and FromXml directly. Each test builds its own data, so the order in which they
 * run does not matter. Some expectations separate errors raised while reading from errors that
 * appear later, when a value is asked for.
 */
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/xml/Xml.h"
#include "timeline-data/side-data/ElementsData.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline-data/side-data/RigidSystems.h"

namespace QudaPlatform {
namespace {

using Texts = std::vector<std::string>;

ElementsData ReadElements(std::string_view json) {
    return Json::Deserialize<ElementsData>(json, {.IgnoreNulls = true});
}

// The callback supplies the id under which old-layout data is filed as a building instruction, so
// the tests look for "first".
std::shared_ptr<MiscDataSubmodel> ReadMiscData(std::string_view json) {
    return MiscDataSubmodel::FromJson(json, [] { return "first"; });
}

TEST(ElementsData, AnswersLookAlikesFromTheDefaultConfigurationOnly) {
    const auto data = ReadElements(R"({"conflictingElements": {"Configurations": [
        {"Id": "other", "Conflicts": [{"Id": "1", "Bricks": [{"Id": "9"}]}]},
        {"Id": "default", "Conflicts": [{"Id": "2", "Bricks": [{"Id": "3"}]}, {"Id": "4"}]}]}})");
    // "1" is listed under "other" alone and is ignored, and "4" is in the default configuration
    // but names no bricks, so it gets no entry. That leaves "2" with its one look-alike, "3".
    const auto conflicts = data.ConflictingElements->GetConflictingBricks(Texts{"1", "2", "4"});
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts.at("2")[0].Id, "3");

    // The text reads without complaint even though two configurations share an id. The duplicate
    // is rejected when conflicts are queried, so the read stays outside EXPECT_THROW.
    const auto twice = ReadElements(R"({"ConflictingElements": {"Configurations": [{"Id": "a"}, {"Id": "a"}]}})");
    EXPECT_THROW(twice.ConflictingElements->GetConflictingBricks("1"), ArgumentException);
}

TEST(ElementsData, ComparesAlignmentBricksWithinTheirCategoryAndNeverFindsPanels) {
    const auto alignment = ReadElements(R"({"AlignmentElements": {
        "Axels": [{"DesignId": "1"}, {"DesignId": "2"}, null, {"DesignId": "3"}],
        "Beams": [{"DesignId": "4"}], "Panels": [{"DesignId": "5"}]}})")
                               .AlignmentElements;
    alignment->Init();

    // "5" is a panel and yields nothing. "2" conflicts with the other axels "1" and "3", the null
    // between them being passed over. "4" is the sole beam and still gets an entry, with an empty
    // list, unlike a brick without conflicts in ConflictingElements.
    const auto conflicts = alignment->GetConflictingBricks(Texts{"5", "2", "4"});
    ASSERT_EQ(conflicts.size(), 2u);
    EXPECT_EQ(Map(conflicts.front().second, &AlignmentBrick::DesignId), (Texts{"1", "3"}));
    // The JSON gives no type, so it has to follow from the list in which the brick stood.
    EXPECT_EQ(conflicts.back().first->Type, BrickType::Beam);
    EXPECT_TRUE(conflicts.back().second.empty());
}

TEST(ElementsData, ReadsLengthsWithEitherDecimalSeparator) {
    for (const auto& [text, length] : {std::pair{"1,5", 1.5f}, {"1.5", 1.5f}, {"0,8", 0.8f}, {"24", 24.0f}}) {
        AlignmentBrick brick;
        brick.Text = text;
        EXPECT_EQ(brick.TavoLength(), length);
        // TavoLength also rewrites Text in the normal number format, so "1,5" reads back as the
        // text for 1.5. This check must therefore come after the call above.
        EXPECT_EQ(brick.Text, Numbers::ToString(length));
    }
    // A brick without a text throws instead of counting as length zero.
    EXPECT_THROW(AlignmentBrick().TavoLength(), FormatException);
}

TEST(ElementsData, ReadsProximityBricksByKindNameOrNumber) {
    const auto root = ReadElements(R"({"lumoProximityBricks": {
        "Bricks": [{"Id": "owl", "Type": "Tokkelin", "Trigger": "TokkelinResponse", "Tags": [7, "night", {"a": 1}],
                    "FlashAfterTagOn": true},
                   {"Id": "lamp", "Type": 2}],
        "Behaviours": [{"Id": 4, "Type": "PlayBakedAnimation", "Chance": 0.25, "StartColor": "#FF0000"}]}})")
                          .LumoProximityBricks;
    ASSERT_EQ(root->Bricks.size(), 2u);
    const auto& owl = root->Bricks[0];
    EXPECT_EQ(owl.Type, LumoProximityBrickType::Tokkelin);
    EXPECT_EQ(owl.Trigger, LumoProximityBehaviourTrigger::TokkelinResponse);
    // Tags of mixed kinds, here a number, a string and an object, are kept side by side.
    EXPECT_EQ(owl.Tags.size(), 3u);
    EXPECT_TRUE(owl.FlashAfterTagOn);
    EXPECT_EQ(root->Bricks[1].Type, LumoProximityBrickType::LumoBrick);
    // A brick without a trigger falls back to IdentityOn.
    EXPECT_EQ(root->Bricks[1].Trigger, LumoProximityBehaviourTrigger::IdentityOn);

    const auto& flash = root->Behaviours.at(0);
    EXPECT_EQ(flash.Type, LumoProximityBrickBehaviourType::PlayBakedAnimation);
    EXPECT_EQ(flash.Chance, 0.25f);
    EXPECT_EQ(flash.StartColor, "#FF0000");
    EXPECT_TRUE(flash.LightAnimationKeys.empty());

    // An unknown kind name is an error here, whereas unknown story and augmentation kinds in the
    // enrichment data become null entries.
    EXPECT_THROW(ReadElements(R"({"LumoProximityBricks": {"Bricks": [{"Type": "Lantern"}]}})"), JsonException);
}

TEST(MiscData, ChoosesTheLayoutByANonEmptyVersion) {
    // A missing, empty or null version selects the old layout. So does "Version" with a capital
    // letter, because this key is matched by its exact case. The old content is then found under
    // the id from the callback.
    for (const auto* old : {R"({"paths": []})", R"({"version": ""})", R"({"version": null})", R"({"Version": "2"})"}) {
        EXPECT_TRUE(ReadMiscData(old)->GetMiscDataForBuildingInstruction("first")) << old;
    }
    // With a version set, the top-level paths are not wrapped into an instruction, so
    // buildingInstructions stays unset.
    EXPECT_FALSE(ReadMiscData(R"({"version": "2", "paths": []})")->buildingInstructions);
    for (const auto* broken : {"{", "[]", "null", R"({"paths": 3})"}) EXPECT_THROW(ReadMiscData(broken), JsonException);
}

TEST(MiscData, FillsDefaultsAndSavesWithoutWhatIsAbsent) {
    const auto data = ReadMiscData(R"({"shouldAnimateBricks": true, "id": null, "paths": [{"steps": [{"id": "s",
        "brickAnimationData": [{"AnimationDirection": "Left", "BrickId": "a"}, {"Distance": 0}],
        "tokkelAnimationData": [{"AttachmentData": {}}]}]}]})");

    // Both sides are parsed, so spacing cannot make them differ. Data read from the old layout is
    // saved in the new one, with the null id replaced by "first". A missing Distance becomes 1.8
    // but an explicit 0 stays 0, a missing direction becomes "None", and a missing BrickId is left
    // out.
    EXPECT_EQ(JsonValue::Parse(data->ToString()), JsonValue::Parse(R"({"version": "2", "shouldAnimateBricks": true,
        "buildingInstructions": [{"id": "first", "paths": [{"steps": [{"id": "s", "shouldIgnoreStep": false,
        "brickAnimationData": [{"AnimationDirection": "Left", "BrickId": "a", "Distance": 1.8},
                               {"AnimationDirection": "None", "Distance": 0}],
        "tokkelAnimationData": [{"AttachmentData": {}}]}]}]}]})"));
}

TEST(Enrichment, ReadsUnknownAndEmptyKindsAsNullEntries) {
    testing::internal::CaptureStdout();
    const auto data = EnrichmentDataModel::FromJson(R"({"Paths": [{"Story": [
        {"Type": "Video", "url": "v.mp4", "Windowed": false, "Augmentations": [
            {"Type": "Headline"}, {"Type": "Headline", "Text": {"Text": ""}}, {"Type": "Fireworks"},
            {"Type": "Popups", "Name": "tips", "LeftTriggerButton": {"Headline": {"Text": "Look"}}}]},
        {"type": "Video"},
        {"Type": "Image", "LinkType": null}]}]})");
    // The exact match also proves that nothing else was printed. The one message belongs to the
    // story item whose "type" key is in lower case; the unknown augmentation "Fireworks" turns
    // into null silently.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Story item type not recognized\n");

    const auto& story = data->Paths[0].Story;
    ASSERT_EQ(story.size(), 3u);
    const auto& video = *story[0]->As<VideoMediaData>();
    EXPECT_EQ(video.Url, "v.mp4");
    // A missing LinkType reads as "Undefined", while the explicit null of the image below reads as
    // no value. Likewise Windowed set to false differs from AspectFill, which was not given.
    EXPECT_EQ(video.LinkType, "Undefined");
    EXPECT_EQ(video.Windowed, false);
    EXPECT_EQ(video.AspectFill, std::nullopt);
    // Rejected entries keep their position as null, so indexes still match the input. A headline
    // without a Text object is rejected, but one whose text is empty is kept.
    EXPECT_EQ(Map(video.Augmentations, [](const auto& entry) { return entry ? entry->Type : "null"; }),
              (Texts{"null", "Headline", "null", "Popups"}));
    EXPECT_EQ(story[1], nullptr);
    EXPECT_EQ(story[2]->As<ImageMediaData>()->LinkType, std::nullopt);

    const auto written = JsonValue::Parse(video.ToString());
    EXPECT_EQ(written["Type"], "Video");
    // Index 3 holds only if the null entries are written out as well.
    EXPECT_EQ(written["Augmentations"][3]["LeftTriggerButton"]["Headline"]["Text"], "Look");
}

TEST(Enrichment, ReadsChoicesThemesAndCameras) {
    const auto data = EnrichmentDataModel::FromJson(R"({"Updated": "2024-03-05T10:00:00Z", "Configuration": {},
        "FranchiseData": {"PrimaryColor": "#112233", "SecondaryColorHex": "#445566"},
        "Paths": [{"AdvancedCameraControls": {"CustomCameras": [{"CameraPosition": {"X": 1, "Y": 2, "Z": 3}}]}}],
        "StoryChoices": {"Choices": [{"BiNodeUuid": "node", "subModelName": "Car", "subModelImageUrl": "car.png"},
                                     {"subModelName": "Boat", "imageUrl": "a.png", "subModelImageUrl": "b.png"}]}})");

    // A single object is accepted in place of a list and becomes a list of one; the array form is
    // checked further down.
    ASSERT_EQ(data->StoryChoices.size(), 1u);
    // BiNodeUuid takes precedence over subModelName as identifier, and imageUrl over
    // subModelImageUrl as image. The second name of each pair is used when the first is absent.
    EXPECT_EQ(
        Map(data->StoryChoices[0].Choices, [](auto& choice) { return choice.Identifier + " " + choice.ImageUrl; }),
        (Texts{"node car.png", "Boat a.png"}));
    // The two keys are spelled differently on purpose of the check: PrimaryColor fills
    // PrimaryColorHex, but a key that already ends in Hex is not picked up.
    EXPECT_EQ(data->FranchiseData->PrimaryColorHex, "#112233");
    EXPECT_EQ(data->FranchiseData->SecondaryColorHex, std::nullopt);
    EXPECT_EQ(data->Configuration->OverrideNPSCompletion, 100);
    EXPECT_EQ(data->Paths[0].AdvancedCameraControls->CustomCameras[0].CameraPosition, Vector3(1, 2, 3));
    EXPECT_EQ(EnrichmentDataModel::FromJson(R"({"StoryChoices": [{}, {}]})")->StoryChoices.size(), 2u);

    for (const auto* broken : {"{", R"({"DisableBags": null})", R"({"Paths": [{"Story": [7]}]})"}) {
        EXPECT_THROW(EnrichmentDataModel::FromJson(broken), JsonException) << broken;
    }
}

TEST(Enrichment, NamesAnUnnamedImageAfterItsCover) {
    // The id is made of the third to fifth path segments, counting the leading slash as the first
    // and dropping the query. For /a/b/c/d/e.png these are "b/", "c/" and "d/". A path that is too
    // short, a relative address or an empty cover gives an empty id.
    for (const auto& [cover, id] : {std::pair{"https://cdn.test/images/set/42/cover.png?v=1", "set/42/cover.png"},
                                    {"https://cdn.test/a/b/c/d/e.png", "b/c/d/"},
                                    {"https://cdn.test/cover.png", ""},
                                    {"images/set/42/cover.png", ""},
                                    {"", ""}}) {
        ImageMediaData image;
        image.Cover = cover;
        EXPECT_EQ(image.GetTrackingId(), id);
    }
}

TEST(RigidSystems, ReadsBodiesAndJointsAndParsesTransformationsOnDemand) {
    const auto document = XmlDocument::Parse(R"(<Systems>
        <RigidSystem>
          <Rigid uuid="wheel" transformation="1,0,0, 0,1,0, 0,0,1, 5,6,7"><Bone boneRef="b"/></Rigid>
        </RigidSystem>
        <RigidSystem>
          <Rigid transformation="1,0,0,0,1,0,0,0,1,5,6"/><Rigid transformation="1,0,0,0,1,0,0,0,1,5,6,x"/>
          <Joint type="hinge"><RigidRef side="1" rigidRef="wheel" a="0,1,0"/>
            <PhysicsAttribute><Anchor side="1" t="1,2,3"/><Gear GearRatio="0.5"/></PhysicsAttribute></Joint>
        </RigidSystem></Systems>)");
    // Reading must succeed although one transformation holds an "x", since the numbers are not
    // parsed until Transformation is called.
    const auto systems = RigidSystems::FromXml(document.Root());

    const auto rigids = systems.EnumerateAllRigids();
    ASSERT_EQ(rigids.size(), 3u);
    // Nine rotation numbers come first, then the position 5, 6, 7. The second rigid has eleven
    // numbers instead of twelve and gets the default transformation; the third has twelve, but the
    // last is no number, so it throws.
    EXPECT_EQ(rigids[0]->Transformation(), MekLib::Transformation({5, 6, 7}, Quaternion::Identity));
    EXPECT_EQ(rigids[1]->Transformation(), MekLib::Transformation());
    EXPECT_THROW(rigids[2]->Transformation(), FormatException);

    // The joint stands in the second system yet refers by uuid to a rigid in the first.
    const auto& joint = *systems.EnumerateAllJoints().at(0);
    EXPECT_EQ(joint.RigidRefs[0].RigidUuid, "wheel");
    EXPECT_EQ(joint.PhysicsAttribute->Anchors[0].T, "1,2,3");
    EXPECT_EQ(joint.PhysicsAttribute->Gear->GearRatio, 0.5f);
}

} // namespace
} // namespace QudaPlatform
