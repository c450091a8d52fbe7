/*
 * Picks one of four fixed margin sets: tablet or phone first, then portrait or not; an orientation
 * other than Portrait counts as landscape.
 */
#include "ui-kit/tokens/Margin.h"

#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::Margin {

DisplayMargins GetDisplayMargins(ScreenOrientation orientation) {
    const bool portrait = orientation == ScreenOrientation::Portrait;
    if (DisplayUtility::IsTablet()) return portrait ? TabletPortrait : TabletLandscape;
    return portrait ? PhonePortrait : PhoneLandscape;
}

} // namespace QudaPlatform::Margin
