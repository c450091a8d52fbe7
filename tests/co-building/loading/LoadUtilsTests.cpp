/*
 * Checks the helpers that prepare a product for loading: fetching its metadata, choosing the valid
 * sub models, finding the video for the end, and parsing query strings. The metadata tests run
 * over an API client that holds each request in `Descriptions` until the test calls its
 * `OnSuccess` or `OnError`, so a test decides when and how the answer comes. A request therefore
 * has to be made before it can be answered, and the task is awaited after that. The remaining
 * tests call static helpers on data built here.
 */
#include "co-building/loading/VarnelLoadUtils.h"
#include "content/assets/TextAsset.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/product/SubModelInfo.h"
#include "support/co-building/HeldApiClient.h"
#include "support/engine/Frames.h"
#include "support/timeline-data/Sketch.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;

// Each record gets revision "B", unlike the "A" of a default record, so a test can tell a record
// that was found from a fallback.
SkuMetadataResponse Metadata(std::vector<std::string> ids) {
    SkuMetadataResponse metadata{.ProductNumber = "900101", .Supported = true};
    for (std::string& id : ids) metadata.SubModels.push_back({.Id = std::move(id), .Revision = "B"});
    return metadata;
}

// Name and id are the same text, so tests can build a model from one word.
Ref<SubModelInfo> SubModel(std::string vxId) {
    auto subModel = Make<SubModelInfo>();
    subModel->VxId = subModel->Name = std::move(vxId);
    return subModel;
}

// A new client and a new helper over it for each test, so no request is left over from another.
struct LoadUtils : testing::Test {
    Ref<HeldApiClient> Server = Make<HeldApiClient>();
    Ref<VarnelLoadUtils> Utils = Make<VarnelLoadUtils>(Server);
};

/// The loading failure that the wait ended in, or empty when it gave an answer or none.
std::string FailureOf(const Task<std::optional<SkuMetadataResponse>>& metadata) {
    try {
        // Awaiting throws what the task failed with. Only a loading failure is turned into text;
        // another exception, such as a cancellation, goes on to the test.
        Await(metadata);
    } catch (const PlatformLoadingException& failure) {
        return failure.PopUpId;
    }
    return "";
}

// An answer that comes too late says nothing about the product: the load fails, and is not told as a missing set.
TEST_F(LoadUtils, TheMetadataCountsWhenItComesWithinTenSecondsAndNotAfter) {
    struct Case {
        Seconds AnswerAfter;
        std::string Failure;
    };
    for (const auto& [after, failure] : {Case{2s, ""}, Case{12s, "SkuFailedPopup"}}) {
        // Emptied so that index 0 is the request of this pass.
        Server->Descriptions.clear();
        const auto metadata = Utils->GetSkuMetaData("900101", {}, true);
        ASSERT_EQ(Server->Descriptions.size(), 1u);
        // Follows from the `true` passed above; the sub model test below, which goes without it,
        // expects the opposite.
        EXPECT_TRUE(Server->Descriptions[0].FromStreamingAssets);
        // The answer is the same in both passes and only its time differs: 2 seconds falls within
        // the limit of ten, 12 seconds beyond it.
        RunFor(after);
        Server->Descriptions[0].OnSuccess(Metadata({"900101-1"}));
        EXPECT_EQ(FailureOf(metadata), failure) << after.count();
        // A task that has ended can be awaited again, so the answer is read after `FailureOf` has
        // already waited on it.
        if (failure.empty()) EXPECT_TRUE(Await(metadata).has_value());
    }
}

// Only the server's word that it holds no such product, or the app's own files', gives none; a refusal, no answer and
// an answer that cannot be read fail the load. Each error is logged.
TEST_F(LoadUtils, OnlyTheServersWordThatTheProductIsUnknownGivesNone) {
    LogCapture log;
    struct Case {
        ApiError Error;
        std::string Failure;
    };
    // An empty failure means that the task ends without throwing and gives no metadata.
    const Case cases[] = {
        {{.Message = "404 Not Found", .Status = 404}, ""},
        {{.Message = "410 Gone", .Status = 410}, ""},
        {{.Message = "The app ships no description of it", .IsNotShipped = true}, ""},
        {{.Message = "503 Service Unavailable", .Status = 503}, "SkuFailedPopup"},
        {{.Message = "Connection refused", .IsUnanswered = true}, "SkuFailedPopup"},
        {{.Message = "The answer is larger than 16 MiB.", .IsDamaged = true}, "SkuFailedPopup"},
    };
    for (const auto& [error, failure] : cases) {
        const auto metadata = Utils->GetSkuMetaData("900101", {});
        // The requests of earlier cases are still in the list, so the newest is the one to answer.
        Server->Descriptions.back().OnError(error);
        EXPECT_EQ(FailureOf(metadata), failure) << error.Message;
        if (failure.empty()) EXPECT_EQ(Await(metadata), std::nullopt) << error.Message;
        EXPECT_TRUE(log.Has("Error getting SKU metadata: " + error.Message));
    }
}

TEST_F(LoadUtils, ACancellationEndsTheWait) {
    const CancellationTokenSource cancel;
    const auto cancelled = Utils->GetSkuMetaData("900101", cancel.Token());
    // Far short of the ten seconds, so it is the cancellation that ends the wait and not the time
    // limit.
    RunFor(1s);
    cancel.Cancel();
    EXPECT_THROW(Await(cancelled), OperationCanceledException);
}

TEST_F(LoadUtils, ValidSubModelsAreThoseTheServerListsInItsOrderIgnoringCase) {
    const std::vector<Ref<SubModelInfo>> local = {SubModel("ALPHA"), SubModel("BETA"), SubModel("GAMMA")};
    const auto valid = Utils->ComputeValidSubModelInfos("900101", local, {});
    EXPECT_FALSE(Server->Descriptions.back().FromStreamingAssets);
    // "gamma" and "Alpha" match in spite of their case and come in the server's order, so the
    // result is GAMMA, then ALPHA. The empty id and "delta" match no local model, and BETA is left
    // out because the server does not list it.
    Server->Descriptions.back().OnSuccess(Metadata({"gamma", "", "delta", "Alpha"}));
    EXPECT_THAT(Await(valid), ElementsAre(local[2], local[0]));

    // Without an answer in time this gives an empty list, where `GetSkuMetaData` fails the load.
    const auto unanswered = Utils->ComputeValidSubModelInfos("900101", local, {});
    RunFor(11s);
    EXPECT_TRUE(Await(unanswered).empty());
}

TEST(SubModelMetadata, IsTheServersRecordIgnoringCaseOrADefaultOneWithAWarning) {
    const SkuMetadataResponse metadata = Metadata({"ALPHA"});
    EXPECT_EQ(SkuMetadataResponseExtensions::GetSubModelMetadataOrReturnDefault(&metadata, "alpha").Revision, "B");

    LogCapture log;
    const SubModelMetadataResponse fallback =
        SkuMetadataResponseExtensions::GetSubModelMetadataOrReturnDefault(&metadata, "BETA");
    // The default record takes the id that was asked for; its other values are fixed.
    EXPECT_EQ(fallback.Id, "BETA");
    EXPECT_EQ(fallback.Revision, "A");
    EXPECT_EQ(fallback.RecommendedBuilders, 3);
    EXPECT_EQ(fallback.MaxBuilders, 6);
    EXPECT_EQ(fallback.MinSubBuildSize, 3);
    EXPECT_TRUE(log.Has("Submodel metadata not found for BETA"));
    // The default is handed back without being added to the server's records.
    EXPECT_EQ(metadata.SubModels.size(), 1u);
    // Null metadata is accepted and leads to the default as well.
    EXPECT_EQ(SkuMetadataResponseExtensions::GetSubModelMetadataOrReturnDefault(nullptr, "BETA").Revision, "A");
}

/// A model whose first step mounts "wheel", which ends at "w2", with a story about it.
Ref<SubModelInfo> StoryModel(std::string_view story) {
    using namespace Sketch;
    const Ref<SubModelInfo> subModel = SubModel("CART");
    subModel->ZemoraAsset = Make<XmlAsset>(
        AssetArgs{},
        Write({Instruction("cart", {Step("s1", {SubBuild("wheel", {Step("w1", {In("rim")}), Step("w2", {In("hub")})}),
                                                In("deck")})})}));
    // `story` is the inside of a JSON array: its elements parted by commas, without the brackets.
    subModel->SetEnrichmentData(
        EnrichmentDataModel::FromJson(R"({"Paths": [{"Story": [)" + std::string(story) + "]}]}"));
    return subModel;
}

TEST(EndVideo, ComesFromTheAssemblyVideoElseFromAStoryThatEndsTheFinalStepWithAVideo) {
    constexpr auto RANGE_TO_W2 = R"({"Type": "StepRange", "EndStepUuid": "w2"})";
    constexpr auto VIDEO = R"({"Type": "Video", "Url": "end.mp4", "Cover": "end.png"})";
    const std::string story = std::string(RANGE_TO_W2) + ", " + VIDEO;

    const Ref<SubModelInfo> withStory = StoryModel(story);
    // The cover comes first in `SubModelEndVideo`, then the video's address.
    EXPECT_EQ(VarnelLoadUtils::GetSubModelEndVideo(*withStory), (SubModelEndVideo{"end.png", "end.mp4"}));

    // The story is still in place, so this shows that the assembly video goes before it.
    withStory->AssemblyPathVideoUrl = "assembly.mp4";
    withStory->AssemblyPathVideoCoverUrl = "assembly.png";
    EXPECT_EQ(VarnelLoadUtils::GetSubModelEndVideo(*withStory), (SubModelEndVideo{"assembly.png", "assembly.mp4"}));

    // Three stories that give no video: one with no step range, one whose range ends at "w1" and
    // not at the last step "w2", and one where the video stands before the range.
    for (const std::string& other :
         {std::string(VIDEO), std::string(R"({"Type": "StepRange", "EndStepUuid": "w1"}, )") + VIDEO,
          std::string(VIDEO) + ", " + RANGE_TO_W2})
        EXPECT_EQ(VarnelLoadUtils::GetSubModelEndVideo(*StoryModel(other)), std::nullopt) << other;
    // A model with neither instructions nor a story gives no video rather than an error.
    EXPECT_EQ(VarnelLoadUtils::GetSubModelEndVideo(*SubModel("BARE")), std::nullopt);
}

TEST(QueryStrings, SplitIntoNamesWithTheirValuesInOrder) {
    using Values = std::vector<std::string>;
    // Both leading question marks are dropped. A repeated name gathers its values where it first
    // stood, so `a` holds "1" and "b"; of `a=b=c` only the part between the equals signs is kept.
    // `c` without an equals sign has an empty value, and the gap in `&&` counts as an empty name.
    const auto parsed = QueryStringParser::ParseQueryString("??a=1&b=&c&a=b=c&&x=1&x=2");
    std::vector<std::pair<std::string, Values>> pairs(parsed.begin(), parsed.end());
    EXPECT_THAT(pairs,
                ElementsAre(std::pair("a", Values{"1", "b"}), std::pair("b", Values{""}), std::pair("c", Values{""}),
                            std::pair("", Values{""}), std::pair("x", Values{"1", "2"})));
    // An empty string gives no pairs at all, unlike the empty piece inside a longer one.
    EXPECT_TRUE(QueryStringParser::ParseQueryString("").empty());
}

TEST(QueryStrings, DecodeEachEscapeAsOneCharacter) {
    struct Case {
        const char* Encoded;
        std::string Decoded;
    };
    // `+` becomes a space, while `%2B` becomes a plus that stays one. Escapes that are not
    // hexadecimal or are cut short are left as written. `%C3%A9` gives two characters, U+00C3 and
    // U+00A9, each written as two bytes of UTF-8, and not the single letter that the bytes would
    // form together. In `% 9` the space is passed over and the 9 read, which is a tab.
    for (const auto& [encoded, decoded] : {
             Case{"a+b%2Bc", "a b+c"},
             Case{"%zz", "%zz"},
             Case{"ends%4", "ends%4"},
             Case{"%C3%A9", "\xC3\x83\xC2\xA9"},
             Case{"% 9x", "\tx"},
             Case{"", ""},
         })
        EXPECT_EQ(QueryStringParser::UrlDecode(encoded), decoded) << encoded;
}

} // namespace
} // namespace QudaPlatform::CoBuilding
