/*
 * Combines two sets of margins side by side and prints one as text.
 */
#include "ui-kit/display/DisplayMargins.h"

#include <algorithm>

#include "engine/text/Format.h"

namespace QudaPlatform {

// Tops of 10 and 4 with bottoms of 5 and 20 give a top of 10 and a bottom of 20.
DisplayMargins DisplayMargins::Max(DisplayMargins a, DisplayMargins b) {
    return {std::max(a.Top, b.Top), std::max(a.Left, b.Left), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

std::string DisplayMargins::ToString() const {
    return Format("(top:{0}, left:{1}, right:{2}, bottom:{3})", Top, Left, Right, Bottom);
}

} // namespace QudaPlatform
