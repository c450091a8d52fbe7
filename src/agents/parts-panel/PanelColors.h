#pragma once

#include "services/theming/FranchiseData.h"

namespace QudaPlatform {

/// The two opaque colours that the step screen's panels take from a theme.
struct PanelColors {
    Color Light;
    Color Dark;

    /// Older themes leave the newer colours transparent.
    static PanelColors Of(const FranchiseData& theme) {
        return {(theme.BxLight() == Color::Clear ? theme.EopBackgroundColor() : theme.BxLight()).WithAlpha(1),
                (theme.BxDark() == Color::Clear ? theme.EopOutlineColor() : theme.BxDark()).WithAlpha(1)};
    }
};

} // namespace QudaPlatform
