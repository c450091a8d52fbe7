#include "ui-kit/button/ButtonOptions.h"

#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {

Types::Size ButtonOptions::GetSize() const {
    const bool grows = autoSizeWithBreakpoints && size != Types::Size::XtraLarge && DisplayUtility::IsTablet();
    return grows ? static_cast<Types::Size>(static_cast<int>(size) + 1) : size;
}

std::optional<MorvikResources::SpriteData> ButtonOptions::GetIcon(MorvikResources* resources) const {
    return overwriteIconSpriteData.Or(Require(resources).GetIcon(icon));
}

std::optional<MorvikResources::SpriteData> ButtonOptions::GetSpinner(MorvikResources* resources) const {
    return overwriteSpinnerSpriteData.Or(Require(resources).GetSpinner(spinner));
}

} // namespace QudaPlatform
