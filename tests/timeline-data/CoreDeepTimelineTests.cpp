/*
 * Checks how the deep timeline builder lays out a path: its sub-build steps, the media of a story,
 * the steps that misc data hides, and the closing step. Most tests sketch a small file, build its
 * timeline data, run the builder and compare the ids of the entries as one string. In these
 * strings "-" is an entry without an id, which here is the closing step.
 */
#include <gtest/gtest.h>

#include "support/timeline-data/Sketch.h"
#include "support/timeline-data/TimelineTexts.h"
#include "timeline-data/core/CoreDeepTimelineBuilder.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline-data/side-data/MiscData.h"

namespace QudaPlatform {
namespace {

using namespace Sketch;

// Plays as s1, o_M0, o_M1, s2, s3, because the steps of the two oar copies come before the step
// that holds them. In s3 the arrow sits one level down, in "inner", while "plain" has none.
std::shared_ptr<MekLib::BuildingExperience> Boat() {
    return Read({Instruction(
        "boat", {Step("s1", {In("a")}), Step("s2", {SubBuild("oar", {Step("o", {In("b")})}), Repeat("oar", "b>c")}),
                 Step("s3", {In("d"), Explode("guided", "d", {Explode("inner", "a", {Arrow("a")})}),
                             Explode("plain", "b")})})});
}

// Plays the first root with the given stories as the only side data; several stories are joined by
// commas.
std::string Played(const CoreTimelineData& data, const std::string& stories) {
    const auto enrichment = EnrichmentDataModel::FromJson(R"({"Paths": [)" + stories + "]}");
    return Ids(CoreDeepTimelineBuilder({}, data.RootSubBuilds[0], &data, enrichment.get(), false).Timeline->Timeline);
}

TEST(CoreDeepTimeline, CombinesInstructionsStoryAndMiscDataOfEitherLayout) {
    // Both outer lists hold types that have no place there: the bag opening, the hologram and the
    // step range must drop out, leaving hello and map in front and bye at the end.
    const auto enrichment = EnrichmentDataModel::FromJson(R"({
        "PrependStoryItems": [{"Type": "Video", "TrackingName": "hello"}, {"Type": "BagOpening"}, {"Type": "Hologram"},
                              {"Type": "Image", "TrackingName": "map"}],
        "AppendStoryItems": [{"Type": "StepRange"}, {"Type": "Video", "TrackingName": "bye"}],
        "Paths": [{"Uuid": "boat", "Story": [
            {"Type": "BagOpening", "BagNumber": "1"},
            {"Type": "StepRange", "StartStepUuid": "s1", "EndStepUuid": "o"},
            {"Type": "Hologram"},
            {"Type": "Image", "TrackingName": "lake"},
            {"Type": "StepRange", "StartStepUuid": "s2", "EndStepUuid": "s3"}]}]})");
    // Only the first copy of step o is ignored. The entry for s2 lacks the flag, so s2 must stay.
    const std::string paths = R"("paths": [{"steps": [{"id": "o_M0", "shouldIgnoreStep": true}, {"id": "s2"}]}])";

    // The same paths are given once at the top level and once under an instruction id with a
    // version, and both must lead to the same timeline.
    for (const auto& json :
         {"{" + paths + "}", R"({"version": "2", "buildingInstructions": [{"id": "boat", )" + paths + "}]}"}) {
        const auto misc = MiscDataSubmodel::FromJson(json, [] { return "boat"; });
        auto data =
            BuildTimelineData(Boat(), {.MiscDataBuildingInstruction = misc->GetMiscDataForBuildingInstruction("boat")});
        const auto build = [&](bool skipMedia) {
            return CoreDeepTimelineBuilder({}, data->RootSubBuilds[0], data.get(), enrichment.get(), skipMedia,
                                           enrichment->PrependStoryItems, enrichment->AppendStoryItems)
                .Timeline;
        };
        // Skipping media also drops the prepended and appended items, but the ignored copy stays
        // out and the closing step stays in.
        EXPECT_EQ(Ids(build(true)->Timeline), "s1 o_M1 s2 s3 -");

        const auto timeline = build(false);
        // The entries are read after the test has let go of the timeline data, so the timeline
        // must keep alive whatever it needs.
        data.reset();
        const auto& entries = timeline->Timeline;
        // The range that ends at "o" takes in its copies, of which o_M1 is left. The closing step
        // follows s3 directly and comes before the appended video.
        EXPECT_EQ(Ids(entries), "Video-hello Image-map BagOpening-1 s1 o_M1 Image-lake s2 s3 - Video-bye");
        for (int index = 0; index < Count(entries); ++index) {
            // Media and the closing step are counted too, so the index is the position in the
            // whole list.
            EXPECT_EQ(entries[index]->IndexInCurrentTimeline, index);
            EXPECT_EQ(entries[index]->IsLastInCurrentTimeline, entries[index] == entries.back());
        }
    }
}

TEST(CoreDeepTimeline, ClosesAPathWithItsLastViewWithoutArrows) {
    const auto data = BuildTimelineData(Boat());
    const auto timeline = std::make_shared<CoreInstructionsTimeline>();
    // The builder fills the timeline passed in, and here it gets no sub-build to start from.
    CoreDeepTimelineBuilder(timeline, nullptr, data.get(), nullptr, true);

    const auto* closing = timeline->Timeline.back()->As<CoreCustomBiStep>();
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->SourceBiStep, data->Steps.back());
    // "guided" goes as well, although its arrow belongs to the nested "inner".
    EXPECT_EQ(Ids(closing->MainView->Explosions), "plain");
    EXPECT_EQ(Ids(closing->MainView->ActiveBricks), "a b c d");
    EXPECT_EQ(closing->MainView->CameraInfo, closing->SourceView->CameraInfo);
}

TEST(CoreDeepTimeline, ClosesOnlyPathsWhoseLastStepDoesSomething) {
    // The last steps differ on purpose: p holds a sub-build and q an arrow, and both paths get a
    // closing step. d only adds a brick and s2 only has an explosion without an arrow, so neither
    // is followed by one. A sub-build without steps gives an empty timeline.
    const auto data = BuildTimelineData(
        Read({Instruction("i", {Step("s1", {SubBuild("path", {Step("p", {SubBuild("deep", {Step("d", {In("a")})})})}),
                                            SubBuild("pointing", {Step("q", {Explode("e1", "a", {Arrow("a")})})}),
                                            SubBuild("empty", {})}),
                                Step("s2", {Explode("e2", "a")})})}));

    for (const auto& [id, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"i", "d p q s1 s2"}, {"path", "d p -"}, {"pointing", "q -"}, {"deep", "d"}, {"empty", ""}}) {
        const CoreDeepTimelineBuilder builder({}, data->GetSubBuildByIdFromRoot(id, 0), nullptr, nullptr, false);
        EXPECT_EQ(Ids(builder.Timeline->Timeline), expected);
    }
}

TEST(CoreDeepTimeline, LaysOutSoundRangesAndSkipsBrokenOnes) {
    const auto data = BuildTimelineData(Boat());
    // Numbers count from 1 in the story's own `Steps` list, so 2 to 3 means o to s2, with both
    // copies of o. An id with a suffix starts at that copy. The other ranges lack an end, run past
    // the four entries, hit the entry without an id, go backwards or name an unknown step; they
    // yield no steps, yet the video after them still plays.
    const std::pair<std::string, const char*> cases[] = {
        {R"("StartStep": 2, "EndStep": 3)", "o_M0 o_M1 s2 Video-"},
        {R"("StartStepUuid": "o_M1", "EndStepUuid": "s3")", "o_M1 s2 s3 - Video-"},
        {R"("StartStepUuid": "s1")", "Video-"},
        {R"("StartStep": 1, "EndStep": 5)", "Video-"},
        {R"("StartStep": 1, "EndStep": 4)", "Video-"},
        {R"("StartStepUuid": "s3", "EndStepUuid": "s1")", "Video-"},
        {R"("StartStepUuid": "gone", "EndStepUuid": "s3")", "Video-"},
    };
    for (const auto& [range, expected] : cases) {
        EXPECT_EQ(Played(*data, R"({"Uuid": "boat", "Story": [{"Type": "StepRange", )" + range +
                                    R"(, "Steps": [{"Uuid": "s1"}, {"Uuid": "o"}, {"Uuid": "s2"}, {}]},
                                    {"Type": "Video"}]})"),
                  expected)
            << range;
    }
}

TEST(CoreDeepTimeline, FindsTheStoryByIdThenByNameAndIgnoresOneWithoutRanges) {
    const auto data = BuildTimelineData(Boat());
    const auto story = [](const std::string& key, const std::string& step) {
        return R"({")" + key + R"(": "boat", "Story": [{"Type": "StepRange", "StartStepUuid": ")" + step +
               R"(", "EndStepUuid": ")" + step + R"("}]})";
    };

    // The match by id wins even though the match by name is listed first.
    EXPECT_EQ(Played(*data, story("Name", "s1") + "," + story("Uuid", "s2")), "s2");
    // A path with neither key is passed over.
    EXPECT_EQ(Played(*data, "{}," + story("Name", "s1")), "s1");
    // Without a step range the whole story is dropped, its video included, and the full path plays
    // with its closing step.
    EXPECT_EQ(Played(*data, R"({"Uuid": "boat", "Story": [{"Type": "Video"}]})"), "s1 o_M0 o_M1 s2 s3 -");
}

} // namespace
} // namespace QudaPlatform
