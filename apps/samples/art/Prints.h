#pragma once

#include "engine/graphics/ImageCodec.h"

namespace QudaPlatform::Samples {

/// The pictures on printed parts and stickers.
enum class Print {
    Eye,
    Face,
    Grille,
    RacingStar,
    Lifebuoy,
    Anchor,
    Pennant,
    Spark,
    Gauge,
    Masonry,
    Hazard,
    Sign,
    Shield
};

/// Painted once, and kept as long as the process.
const Engine::Bitmap& PictureOf(Print print);

/// The normal map of a ribbed part.
Engine::Bitmap RibNormals();

} // namespace QudaPlatform::Samples
