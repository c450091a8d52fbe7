#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/widgets/Selectable.h"

namespace QudaPlatform {

using namespace Engine;

class StylizedPanel;

enum class HotspotStyle { enabled, inProgress, completed, locked, assembly };

/// The round button that stands on a path's bricks, and shows how far the path has come.
class Hotspot final : public Component {
public:
    /// So that a path that has only just begun shows it.
    static constexpr float MINIMUM_PROGRESS_FILL = 0.035f;

    /// Its place is that of its centre, from the lower left corner of its parent.
    static Ui::Node Template(std::string name);
    static float Diameter();

    /// That of the present style.
    Handle<Engine::Button> Button;

    void SetStyle(HotspotStyle style, float progressFill);
    /// All but the assembly style.
    void DisableAllStyles();

private:
    void Use(Engine::Button* style, Color panelColor);

    Handle<Engine::Button> _enabledStyle, _completedStyle, _inProgressStyle, _lockedStyle, _assemblyStyle;
    Handle<Image> _progressRadial;
    Handle<StylizedPanel> _stylizedPanel;
};

} // namespace QudaPlatform
