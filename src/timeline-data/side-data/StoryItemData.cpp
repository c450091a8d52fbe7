/*
 * Builds the tracking ids of images and step ranges, and resolves the ends of a step range to step
 * ids.
 */
#include "timeline-data/side-data/StoryItemData.h"

#include <algorithm>

#include "engine/core/Collections.h"
#include "engine/json/Json.h"
#include "engine/text/Uri.h"

namespace QudaPlatform {

using namespace Engine;

std::string StoryItemData::ToString() const { return Json::Serialize(*this); }

std::string ImageMediaData::GetTrackingId() const {
    if (!TrackingName.empty()) return "Image-" + TrackingName;
    if (_trackingId) return *_trackingId;

    const auto address = Uri::TryParse(Cover);
    if (!address) return {};
    constexpr int FIRST_SEGMENT = 2;
    constexpr int SEGMENT_COUNT = 3;
    const auto segments = address->Segments();
    // With six segments this joins segments 2, 3 and 4; with three, only segment 2; with two or
    // fewer the id that is kept is empty.
    const int end = std::min(FIRST_SEGMENT + SEGMENT_COUNT, Count(segments));
    auto& id = _trackingId.emplace();
    for (int index = FIRST_SEGMENT; index < end; ++index) id += segments[index];
    return id;
}

std::string StepRangesData::GetTrackingId() const {
    return std::string(TrackingPrefix) + "-" + StartStepUuid + "-" + EndStepUuid;
}

std::optional<std::string> StepRangesData::Resolve(const std::string& uuid, int position) const {
    if (!uuid.empty()) return uuid;
    // Position 1 gives Steps[0]; 0, the default of -1 and anything past the last step give no id.
    if (position < 1 || position > Count(Steps)) return std::nullopt;
    return Steps[position - 1].Uuid;
}

} // namespace QudaPlatform
