#pragma once

#include "engine/graphics/ImageCodec.h"
#include "engine/math/Rect.h"
#include "engine/text/Bytes.h"
#include "samples/model/Model.h"

// The pictures, music and films around the models.

namespace QudaPlatform::Samples {

/// The colours of a product line.
struct Palette {
    Color Dark;
    Color Light;
    Color Accent;
};

/// A sky that is the same all along each row, as the ground around a finished model needs it.
Bitmap Sky(const Palette& palette);
/// Sun, clouds and rolling ground.
Bitmap Landscape(const Palette& palette, Vector2Int size);
/// The landscape with open sky along its top, where a screen lays its buttons over it.
Bitmap Backdrop(const Palette& palette, Vector2Int size);
/// The size of a story picture: the player fills the screen with it, so a phone shows its whole width and a tablet its
/// whole height, each at the device's own pixels.
inline constexpr Vector2Int STORY_PICTURE_SIZE{1708, 960};

/// Where a postcard stands its bricks, in shares of its width and height from its bottom left corner: in the middle
/// that a phone and a tablet both show, below a story's headline and above the step screen's slider and buttons.
Rect PostcardSubject();
/// Bricks of a model standing in the landscape, in its `PostcardSubject`.
Bitmap Postcard(const Palette& palette, const Model& model, const BrickList& bricks,
                Vector2Int size = STORY_PICTURE_SIZE);
/// A round badge with a star, or a grey tick once it has been used.
Bitmap Badge(const Palette& palette, bool isTicked = false);
/// A card that asks for the user's opinion, in two lines of words under a star.
Bitmap SurveyInvitation(const Palette& palette, std::u32string_view firstLine, std::u32string_view secondLine);

/// A few bars that loop, as MP3.
Bytes Tune();
/// What a film says in its two halves, in English and in German.
struct Captions {
    std::pair<std::string, std::string> English{"Brick by brick...", "...and it is done!"};
    std::pair<std::string, std::string> German{"Stein auf Stein...", "...und fertig!"};
};

/// Three seconds in which the bricks come together, as MP4 with sound and subtitles in English and German.
Bytes Film(const Palette& palette, const Model& model, const BrickList& bricks, const Captions& captions = {});

} // namespace QudaPlatform::Samples
