#pragma once

#include "directing/contracts/IElementOverviewControl.h"

namespace QudaPlatform::BrickGroupExtractor {

/// What a step needs: its loose bricks and stickers, then its sub-builds, its multi-builds and its mini-build.
/// With counts, bricks that look the same share an entry.
ElementOverviewGroupEntries ExtractBrickGroups(BiStep* biStep, bool canShowBrickCount);

} // namespace QudaPlatform::BrickGroupExtractor
