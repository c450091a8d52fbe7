#pragma once

#include <optional>

#include "engine/ui/UiComponent.h"

namespace Engine {

/// Where the graphic on its object gives every pixel one colour: inside an area, or all around it. The canvas draws
/// that part with the shader's PLAIN_PART variant, which works the colour out once where a software rasteriser would
/// work it out again at every pixel. Only a graphic whose mesh is one quad over its rectangle is divided.
class PlainPart final : public CanvasElement {
public:
    /// From 0 to 1 across the graphic's rectangle; none while there is no such part.
    std::optional<Rect> Area() const { return _settings.Area; }
    void SetArea(std::optional<Rect> area) { Change(_settings.Area, area); }
    /// Whether the plain part lies around the area rather than inside it.
    bool IsAround() const { return _settings.IsAround; }
    void SetAround(bool isAround) { Change(_settings.IsAround, isAround); }

protected:
    void CopyFrom(const Component& original, const CopyMap&) override {
        _settings = static_cast<const PlainPart&>(original)._settings;
    }

private:
    struct Settings {
        std::optional<Rect> Area;
        bool IsAround = false;
    };
    Settings _settings;
};

} // namespace Engine
