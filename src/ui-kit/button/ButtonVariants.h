#pragma once

#include "ui-kit/button/ButtonOptions.h"

/// The buttons that top panels have in common.
namespace QudaPlatform::ButtonVariants {

inline ButtonOptions WithIcon(Types::Icon icon) {
    return {.appearance = Types::Appearance::Filled,
            .style = Types::ColorStyle::TonalOnDark,
            .icon = icon,
            .iconOnLeft = true,
            .hasPadding = false,
            .autoSizeWithBreakpoints = true};
}

inline ButtonOptions CloseButton() { return WithIcon(Types::Icon::Close); }
inline ButtonOptions BackButton() { return WithIcon(Types::Icon::ArrowLeft); }
inline ButtonOptions SettingsButton() { return WithIcon(Types::Icon::Gear); }

} // namespace QudaPlatform::ButtonVariants
