/*
 * Turns contexts into JSON and works out the figures that some records carry. Device and
 * performance data is read from its source at the moment of the call, so the same context can give
 * different values with each event. Contexts made of texts go through a helper that drops the
 * empty ones, while those two write all their keys every time.
 */
#include "engine/device/Device.h"
#include "instructions/model/Brick.h"
#include "services/tracking/PerformanceMonitor.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEvents.h"

namespace QudaPlatform {
namespace {

// The pairs hold references, so the texts must outlive the call, as members of a record do.
JsonValue NonEmptyTexts(std::initializer_list<std::pair<const char*, const std::string&>> texts) {
    JsonValue data = JsonValue::Object();
    for (const auto& [key, text] : texts)
        if (!text.empty()) data.Set(key, text);
    return data;
}

} // namespace

// Names a colour only when all surfaces of all parts agree. Colours 5 and 5 give 5; 5 and 7 stop
// the search and leave ColorId at its default; a brick without surfaces gives -1.
BrickTrackingContext BrickTrackingContext::CreateFromBrick(const Tavo::MekLib::Brick& brick) {
    std::optional<int> color;
    for (const Tavo::MekLib::Part* part : brick.Parts) {
        for (const Tavo::MekLib::SurfaceDescription& surface : part->Surfaces) {
            if (color && color != surface.ColorId) return {.ElementId = brick.Design.Id};
            color = surface.ColorId;
        }
    }
    return {brick.Design.Id, color.value_or(-1)};
}

JsonValue DeviceContext::TrackingData() const {
    const DeviceFacts& device = Device::Facts();
    return JsonValue::Object({{"graphics_tier", GraphicsTier ? GraphicsTier() : "None"},
                              {"graphics_memory_size", device.Graphics.MemoryMegabytes},
                              {"graphics_device_name", device.Graphics.Name},
                              {"graphics_device_version", device.Graphics.Version},
                              {"graphics_device_type", ToString(device.Graphics.Type)},
                              {"system_memory", device.MemoryMegabytes}});
}

JsonValue HelpFeatureTrackingContext::TrackingData() const { return NonEmptyTexts({{"name", Name}}); }

JsonValue AbGroupTrackingContext::TrackingData() const {
    return NonEmptyTexts({{"segment", Segment}, {"type", Type}, {"name", Name}, {"variant", Variant}});
}

// Monitor is used without a check, so it must be set before an event is read.
JsonValue PerformanceTrackingContext::TrackingData() const {
    return JsonValue::Object({{"min_fps", Monitor->GetMinFps()},
                              {"max_fps", Monitor->GetMaxFps()},
                              {"average_fps", Monitor->GetAverageFps()},
                              {"one_percent_low_fps", Monitor->Get1PercentLowFPS()},
                              {"max_memory_usage", Monitor->GetMaxMemoryUsageMB()}});
}

JsonValue StepTrackingContext::TrackingData() {
    // Must come first, so that the data is taken from refreshed fields.
    Update(*this);
    return TrackingUtility::GetTrackingData(*this);
}

// From a start of 4, the values 6, 3 and 5 give 2 positive visits, 1 negative visit and an end of
// 5.
void DragState::UpdateDragState(int value) {
    PositiveVisits = std::max(PositiveVisits, value - StartIndex);
    NegativeVisits = std::max(NegativeVisits, StartIndex - value);
    EndIndex = value;
}

} // namespace QudaPlatform
