/*
 * Paints the pictures for printed parts and stickers out of simple shapes, and computes one normal
 * map. Shapes are placed in shares of the picture's height from its bottom left corner, so y runs
 * from 0 to 1 and x from 0 to width over height, which is 1.625 for 208 by 128. PictureOf picks a
 * painting function by the value of its Print, runs it on the first request and keeps the result;
 * RibNormals computes its map anew at each call.
 */
#include "samples/art/Prints.h"

#include "samples/art/Painter.h"
#include "samples/parts/Meshes.h"

#include <map>
#include <mutex>

namespace QudaPlatform::Samples {
namespace {

using Meshes::Arc;

constexpr Color INK = Color::FromHex(0x1E2230);
constexpr Color PAPER = Color::FromHex(0xFFFFFF);
constexpr Color RED = Color::FromHex(0xE0301E);
constexpr Color YELLOW = Color::FromHex(0xFFD21F);
constexpr Color BLUE = Color::FromHex(0x1A4E9C);
constexpr Color SILVER = Color::FromHex(0xC9CED4);

/// Transparent, but of the colour that lies at the edge of the picture, so that filtering leaves no dark fringe.
Painter Film(Vector2Int size, Color edge) { return Painter(size, edge.WithAlpha(0)); }

// The highlight sits up and to the left and scales with the eye: a radius of 0.27 puts a spot of
// radius 0.086 at an offset of (-0.081, 0.095).
void PaintEye(Painter& painter, Vector2 centre, float radius) {
    painter.Disc(centre, radius, INK).Disc(centre + Vector2(-0.3f, 0.35f) * radius, 0.32f * radius, PAPER);
}

Painter Eye() {
    Painter painter = Film({100, 120}, PAPER);
    painter.Disc(painter.Centre(), 0.38f, PAPER);
    PaintEye(painter, painter.Centre(), 0.27f);
    return painter;
}

Painter Face() {
    Painter painter = Film({192, 192}, INK);
    for (const float side : {-1, 1}) {
        PaintEye(painter, {0.5f + side * 0.18f, 0.56f}, 0.075f);
        painter.Disc({0.5f + side * 0.33f, 0.38f}, 0.07f, RED.WithAlpha(0.3f));
    }
    // Angles run counterclockwise from the right, so 215 to 325 is the bottom of the circle,
    // around 270: a smile.
    return painter.Stroke(Arc({0.5f, 0.44f}, 0.2f, 215, 325, 8), 0.04f, INK);
}

Painter Grille() {
    Painter painter = Film({208, 128}, SILVER);
    painter.Box({0.1f, 0.14f}, {1.525f, 0.86f}, SILVER, 0.16f);
    for (const float y : {0.32f, 0.5f, 0.68f}) painter.Stroke({{0.28f, y}, {1.345f, y}}, 0.1f, INK);
    return painter;
}

Painter RacingStar() {
    Painter painter = Film({328, 96}, PAPER);
    const Vector2 centre = painter.Centre();
    // The two stripes leave a gap of 0.08 around the middle line, which the disc then covers at
    // the centre.
    painter.Box({0, 0.3f}, {painter.Width(), 0.46f}, PAPER).Box({0, 0.54f}, {painter.Width(), 0.7f}, PAPER);
    return painter.Disc(centre, 0.46f, PAPER).Star(centre, 0.4f, BLUE);
}

Painter Lifebuoy() {
    Painter painter = Film({128, 128}, PAPER);
    painter.Stroke(Arc(Vector2::Half, 0.33f, 0, 360, 24), 0.22f, PAPER);
    for (const float middle : {45, 135, 225, 315}) {
        // The white ring is 0.22 wide around a radius of 0.33, so it reaches from 0.22 to 0.44,
        // the radii of these patches. The inner arc runs backwards, from `to` to `from`, or the
        // joined outline would cross itself.
        const float from = middle - 22, to = middle + 22;
        painter.Polygon(
            Meshes::Joined({Arc(Vector2::Half, 0.44f, from, to, 4), Arc(Vector2::Half, 0.22f, to, from, 4)}), RED);
    }
    return painter;
}

Painter Anchor() {
    Painter painter({208, 112}, BLUE);
    const float x = painter.Centre().x;
    painter.Waves(0.14f, 0.04f, 0.37f, Color::FromHex(0x58C1EE));
    painter.Stroke({{x, 0.2f}, {x, 0.7f}}, 0.08f, PAPER).Stroke({{x - 0.16f, 0.6f}, {x + 0.16f, 0.6f}}, 0.07f, PAPER);
    painter.Stroke(Arc({x, 0.52f}, 0.32f, 200, 340, 8), 0.08f, PAPER)
        .Stroke(Arc({x, 0.79f}, 0.08f, 0, 360, 12), 0.06f, PAPER);
    // The second star mirrors the first about the centre line: with x at 0.929 it stands at 1.557.
    return painter.Star({0.3f, 0.62f}, 0.16f, YELLOW).Star({2 * x - 0.3f, 0.62f}, 0.16f, YELLOW);
}

Painter Pennant() {
    Painter painter({160, 100}, YELLOW);
    return painter.Polygon({{0, 0}, {1.6f, 0.5f}, {0, 1}}, RED).Star({0.45f, 0.48f}, 0.27f, PAPER);
}

Painter Spark() {
    Painter painter = Film({128, 128}, BLUE);
    painter.Disc(Vector2::Half, 0.45f, BLUE);
    return painter.Polygon(
        {{0.58f, 0.86f}, {0.28f, 0.44f}, {0.47f, 0.44f}, {0.42f, 0.14f}, {0.72f, 0.57f}, {0.53f, 0.57f}}, YELLOW);
}

Painter Gauge() {
    Painter painter = Film({208, 128}, INK);
    for (const float x : {0.45f, 1.17f}) {
        const Vector2 centre{x, 0.5f};
        painter.Disc(centre, 0.34f, INK).Disc(centre, 0.29f, PAPER).Stroke(Arc(centre, 0.21f, -10, 60, 4), 0.07f, RED);
        // The needle leans outwards on both dials, as x - 0.8 is -0.35 for the left one and 0.37
        // for the right.
        painter.Stroke({centre, centre + Vector2(x - 0.8f, 0.45f) * 0.4f}, 0.05f, INK);
    }
    return painter;
}

Painter Masonry() {
    constexpr Color MORTAR = Color::FromHex(0x4A4F57, 0.7f);
    Painter painter = Film({128, 128}, MORTAR);
    // The upright joints end at 0.45 and start at 0.55, clear of the level joint's edges at 0.465
    // and 0.535, so the half-transparent mortar is not laid twice where they meet.
    painter.Stroke({{0, 0.5f}, {1, 0.5f}}, 0.07f, MORTAR).Stroke({{0.5f, 0.55f}, {0.5f, 1}}, 0.04f, MORTAR);
    return painter.Stroke({{0.25f, 0}, {0.25f, 0.45f}}, 0.04f, MORTAR)
        .Stroke({{0.75f, 0}, {0.75f, 0.45f}}, 0.04f, MORTAR);
}

Painter Hazard() {
    Painter painter = Film({128, 128}, INK);
    // Five stripes, from -0.25 to 0.75, each leaning right by 0.25 over the height. The first
    // starts outside the picture and fills the top left corner; the last leaves at the right, so
    // the pattern repeats across.
    for (float x = -0.25f; x < 1; x += 0.25f)
        painter.Polygon({{x, 0}, {x + 0.125f, 0}, {x + 0.375f, 1}, {x + 0.25f, 1}}, INK);
    return painter;
}

Painter Sign() {
    Painter painter({384, 96}, Color::FromHex(0x12806F));
    painter.Star({2, 0.5f}, 0.46f, YELLOW, 10).Disc({2, 0.5f}, 0.33f, YELLOW).Disc({2, 0.5f}, 0.14f, INK);
    painter.Stroke({{0.4f, 0.5f}, {1.2f, 0.5f}}, 0.14f, PAPER).Box({1.05f, 0.2f}, {1.3f, 0.8f}, SILVER, 0.05f);
    return painter.Stroke({{2.95f, 0.5f}, {3.6f, 0.5f}}, 0.14f, PAPER)
        .Stroke(Arc({2.8f, 0.5f}, 0.17f, -125, 125, 8), 0.13f, SILVER);
}

Painter Shield() {
    Painter painter = Film({208, 128}, YELLOW);
    const float x = painter.Centre().x;
    // The arc goes from the left side through the bottom to the right side, and closing the
    // outline leads back to the top right corner.
    const auto outline =
        Meshes::Joined({{{x + 0.36f, 0.92f}, {x - 0.36f, 0.92f}}, Arc({x, 0.44f}, 0.36f, 180, 360, 8)});
    return painter.Polygon(outline, YELLOW).Star({x, 0.54f}, 0.28f, RED);
}

} // namespace

const Bitmap& PictureOf(Print print) {
    // Indexed by the value of Print, so the order here must be that of the enum. A value past the
    // end makes `at` throw.
    static constexpr std::array PAINTERS{Eye,   Face,  Grille,  RacingStar, Lifebuoy, Anchor, Pennant,
                                         Spark, Gauge, Masonry, Hazard,     Sign,     Shield};
    static std::mutex mutex;
    static std::map<Print, Bitmap> pictures;
    // Held while painting too, so two threads cannot paint the same picture. The reference
    // outlives the lock because a map's entries stay where they are and a painted one is not
    // changed again.
    const std::scoped_lock lock(mutex);
    Bitmap& picture = pictures[print];
    if (picture.Pixels.empty()) picture = PAINTERS.at(std::size_t(print))().Picture();
    return picture;
}

Bitmap RibNormals() {
    constexpr int SIZE = 64;
    constexpr int RIBS = 4;
    Bitmap normals{SIZE, SIZE};
    for (int y = 0; y < SIZE; ++y) {
        // The slope follows a sine with 16 rows to a rib. Row 4 is steepest: (0, 0.707, 0.707) is
        // stored as (0.5, 0.854, 0.854), since components from -1 to 1 are mapped to 0 to 1. Whole
        // ribs fit, so the map tiles.
        const Vector3 normal = Vector3(0, std::sin(2 * Math::PI * RIBS * y / SIZE), 1).Normalized();
        normals.Pixels.insert(normals.Pixels.end(), SIZE, Color32(Color(Vector4((normal + Vector3::One) / 2, 1))));
    }
    return normals;
}

} // namespace QudaPlatform::Samples
