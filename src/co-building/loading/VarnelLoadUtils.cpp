/*
 * Fetches the server's description of a product, matches it with the local sub-models, picks the
 * closing video and decodes query strings. `GetSkuMetaData` turns the client's two callbacks into
 * one awaitable answer and races it against a timer. `ComputeValidSubModelInfos` builds on it and
 * turns a loading failure into an empty list, while a product loader that calls `GetSkuMetaData`
 * itself gets the failure thrown. The video and query helpers keep no state and do not touch the
 * client.
 */
#include "co-building/loading/VarnelLoadUtils.h"

#include "content/loading/PlatformLoadingException.h"
#include "content/product/SubModelInfo.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "instructions/model/BuildingExperience.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline-data/side-data/StoryItemData.h"

#include <charconv>

namespace QudaPlatform::CoBuilding {
namespace {

constexpr const char* DEFAULT_REVISION = "A";
constexpr int DEFAULT_RECOMMENDED_BUILDERS = 3;
constexpr int DEFAULT_MAX_BUILDERS = 6;
constexpr int DEFAULT_MIN_SUB_BUILD_SIZE = 3;

/// The last step of the first sub-build that the first step of the model mounts: where the story's video follows.
const MekLib::Step* FinalStep(SubModelInfo& subModel) {
    const MekLib::BuildingInstruction* instruction = subModel.FirstBuildingInstruction();
    // A missing or empty level anywhere on the way gives null, which `StoryEndVideo` takes as a
    // story without an end video.
    if (!instruction || !instruction->RootSubBuild || instruction->RootSubBuild->Steps.empty()) return nullptr;
    const MekLib::Step* first = instruction->RootSubBuild->Steps.front();
    if (!first || first->SubBuilds.empty() || !first->SubBuilds.front()) return nullptr;
    const std::vector<MekLib::Step*>& steps = first->SubBuilds.front()->Steps;
    return steps.empty() ? nullptr : steps.back();
}

// The story has an end video only if its last item is a video and the item before it is a step
// range that ends at `FinalStep`. For a story of range, range, video, items 1 and 2 are looked at;
// a range that ends at an earlier step gives none.
std::optional<SubModelEndVideo> StoryEndVideo(SubModelInfo& subModel) {
    const std::shared_ptr<EnrichmentDataModel> enrichment = subModel.EnrichmentData();
    if (!enrichment || enrichment->Paths.empty()) return std::nullopt;
    const StoryItems& story = enrichment->Paths.front().Story;
    // This also guards the index below: with one item, `size() - 2` would wrap round to a huge
    // unsigned number.
    if (story.size() < 2) return std::nullopt;
    const auto* range = story[story.size() - 2] ? story[story.size() - 2]->As<StepRangesData>() : nullptr;
    const auto* video = story.back() ? story.back()->As<VideoMediaData>() : nullptr;
    const MekLib::Step* finalStep = FinalStep(subModel);
    if (!range || !video || !finalStep || !finalStep->View) return std::nullopt;
    if (range->EndStepUuid != finalStep->View->PersistentId) return std::nullopt;
    return SubModelEndVideo{video->Cover, video->Url};
}

// Codes stop at 0xFF, so two bytes are enough. 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 |
// 0x29).
void AppendUtf8(std::string& text, unsigned char code) {
    if (code < 0x80) return text.push_back(static_cast<char>(code));
    text.push_back(static_cast<char>(0xC0 | (code >> 6)));
    text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
}

/// Two characters read as one hexadecimal number, with white space around the digits allowed.
std::optional<unsigned char> HexCode(std::string_view pair) {
    const std::string digits = Strings::Trim(pair);
    if (digits.empty()) return std::nullopt;
    unsigned code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
    // The number must use up all the digits: "4G" parses as 4 but stops at the G, so it is no
    // code.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<unsigned char>(code);
}

} // namespace

std::optional<SubModelEndVideo> VarnelLoadUtils::GetSubModelEndVideo(SubModelInfo& subModelInfo) {
    if (!subModelInfo.AssemblyPathVideoUrl.empty())
        return SubModelEndVideo{subModelInfo.AssemblyPathVideoCoverUrl, subModelInfo.AssemblyPathVideoUrl};
    return StoryEndVideo(subModelInfo);
}

Task<std::vector<Ref<SubModelInfo>>>
VarnelLoadUtils::ComputeValidSubModelInfos(std::string skuId, std::vector<Ref<SubModelInfo>> skuInfoSubModels,
                                           CancellationToken cancellationToken) {
    std::optional<SkuMetadataResponse> metadata;
    try {
        metadata = co_await GetSkuMetaData(skuId, cancellationToken, false);
        // The loading logged its error, and without the server's list no sub-model is valid.
        // NOLINTNEXTLINE(bugprone-empty-catch)
    } catch (const PlatformLoadingException&) {
    }
    std::vector<Ref<SubModelInfo>> valid;
    if (!metadata) co_return valid;
    for (const SubModelMetadataResponse& entry : metadata->SubModels) {
        // An empty id would otherwise match a local sub-model whose own id is empty.
        if (entry.Id.empty()) continue;
        const auto local = std::ranges::find_if(skuInfoSubModels, [&](const Ref<SubModelInfo>& subModel) {
            return subModel && Strings::EqualsIgnoreCase(subModel->VxId, entry.Id);
        });
        if (local != skuInfoSubModels.end()) valid.push_back(*local);
    }
    co_return valid;
}

Task<std::optional<SkuMetadataResponse>>
VarnelLoadUtils::GetSkuMetaData(std::string skuId, CancellationToken cancellationToken, bool fromStreamingAssets) {
    // The callbacks hold copies of this source and of the flag's pointer, because a late answer
    // can arrive after the coroutine has ended by timeout or cancellation.
    const TaskCompletionSource<std::optional<SkuMetadataResponse>> answer;
    const auto isUnknown = std::make_shared<bool>(false);
    _apiClient->GetSkuMetadata(
        skuId, [answer](const SkuMetadataResponse& metadata) { answer.TrySetResult(metadata); },
        [answer, isUnknown](const ApiError& error) {
            Log::Error("Error getting SKU metadata: " + error.Message);
            *isUnknown = error.IsNotFound();
            answer.TrySetResult(std::nullopt);
        },
        fromStreamingAssets);

    // Linking the timer to the caller's token lets a cancel end the wait at once instead of after
    // the full `METADATA_TIME`.
    const CancellationTokenSource timer = CancellationTokenSource::Linked({cancellationToken});
    const int first = co_await WhenAny({Task<>(answer.GetTask()), Delay(METADATA_TIME, timer.Token())});
    timer.Cancel();
    // This must come before the test of `first`: a cancel also ends the delay, and would otherwise
    // be reported as a timeout.
    cancellationToken.ThrowIfCancellationRequested();
    // Only the server's own word that it holds no such product, or the app's files', makes it a missing one. A refusal,
    // an answer that cannot be read and one that does not come in time say nothing about the product: the load failed.
    if (first != 0) {
        Log::Warning(Format("The SKU metadata did not come within {0} s", METADATA_TIME.count()));
        throw PlatformLoadingException::SkuLoadFailedException();
    }
    // An empty answer has two meanings here: with the flag set it is returned as a missing
    // product, without it the load failed.
    if (!answer.GetTask().Result() && !*isUnknown) throw PlatformLoadingException::SkuLoadFailedException();
    co_return answer.GetTask().Result();
}

SubModelMetadataResponse
SkuMetadataResponseExtensions::GetSubModelMetadataOrReturnDefault(const SkuMetadataResponse* response,
                                                                  const std::string& subModelVxId) {
    if (response) {
        for (const SubModelMetadataResponse& entry : response->SubModels)
            if (Strings::EqualsIgnoreCase(entry.Id, subModelVxId)) return entry;
    }
    Log::Warning("Submodel metadata not found for " + subModelVxId);
    return {.Id = subModelVxId,
            .Revision = DEFAULT_REVISION,
            .MaxBuilders = DEFAULT_MAX_BUILDERS,
            .MinSubBuildSize = DEFAULT_MIN_SUB_BUILD_SIZE,
            .RecommendedBuilders = DEFAULT_RECOMMENDED_BUILDERS};
}

QueryStringParser::QueryValues QueryStringParser::ParseQueryString(std::string_view query) {
    QueryValues values;
    if (query.empty()) return values;
    // For a query of nothing but "?" the search finds no position, and `min` limits the cut to the
    // whole text.
    query.remove_prefix(std::min(query.find_first_not_of('?'), query.size()));
    for (const std::string& segment : Strings::Split(query, '&')) {
        const std::vector<std::string> pieces = Strings::Split(segment, '=');
        // Decoding comes after splitting, so an escaped "&" or "=" (%26, %3D) stays part of its
        // name or value. "?a=1&b&a=2" gives a the values 1 and 2, and b one empty value.
        const std::string name = UrlDecode(pieces.empty() ? "" : pieces[0]);
        values[name].push_back(pieces.size() > 1 ? UrlDecode(pieces[1]) : "");
    }
    return values;
}

std::string QueryStringParser::UrlDecode(std::string_view value) {
    std::string decoded;
    decoded.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char character = value[at];
        // Two characters must follow the "%", so a "%4" at the end of the text is copied as it
        // stands.
        const bool isEscape = character == '%' && at + 2 < value.size();
        if (const std::optional<unsigned char> code = isEscape ? HexCode(value.substr(at + 1, 2)) : std::nullopt) {
            AppendUtf8(decoded, *code);
            // Together with the loop's own step this passes all three characters of the escape.
            at += 2;
        } else {
            decoded.push_back(character == '+' ? ' ' : character);
        }
    }
    return decoded;
}

} // namespace QudaPlatform::CoBuilding
