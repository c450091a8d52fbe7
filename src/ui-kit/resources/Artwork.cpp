/*
 * Paints the sprites from vector shapes and named glyphs. Small functions return shapes, which are
 * joined with plus and cut out with minus, and the painters then fill them onto a sheet. The
 * public functions hand a key and a painter to the shared sprite store, so the key has to tell
 * apart all pictures that differ. Coordinates grow to the right and upwards, and angles run
 * counter-clockwise.
 */
#include "ui-kit/resources/Artwork.h"

#include "engine/text/Format.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform::Artwork {
namespace {

// Icons are drawn on a square of 24 units, with one chunky round pen.
constexpr float GRID = 24;
constexpr float RESOLUTION = 6;
constexpr float PEN = 3;
constexpr Vector2 CENTER{12, 12};
constexpr Rect WHOLE{0, 0, GRID, GRID};

SpriteBuilder Sheet() { return {GRID, GRID, RESOLUTION}; }
SpriteBuilder Drawn(const Shape& shape) { return Sheet().Fill(shape); }
SpriteBuilder Glyph(std::string_view name) { return Sheet().Glyph(name, WHOLE); }
Shape Stroke(std::vector<Vector2> points, float width = PEN) { return Shape::Line(std::move(points), width); }

// The erased band is 1.2 units wider than the slash on each side and has to go first; it leaves a
// clear gap between slash and icon, which share one colour.
SpriteBuilder Slashed(SpriteBuilder icon) {
    const Shape slash = Stroke({{3.5f, 20.5f}, {20.5f, 3.5f}}, 2.2f);
    return icon.Erase(slash.Grown(1.2f)).Fill(slash);
}

/// These two point right at 0 degrees.
Shape Arrow(float degrees) {
    // Turning about the sheet's centre makes 90 point up, 180 left and 270 down.
    return (Stroke({{4.5f, 12}, {19, 12}}) + Stroke({{12.5f, 19}, {19.5f, 12}, {12.5f, 5}})).Rotated(degrees, CENTER);
}

Shape Chevron(float degrees) { return Stroke({{9, 19}, {16, 12}, {9, 5}}).Rotated(degrees, CENTER); }

Shape Tick() { return Stroke({{4.5f, 11.5f}, {9.5f, 6.5f}, {19.5f, 17}}); }

Shape QuestionMark() {
    // The stem begins where the arc ends: at -60 degrees and radius 4.3 from (12, 16) that is
    // about (14.15, 12.3).
    return Shape::Arc({12, 16}, 4.3f, -60, 175, PEN) + Stroke({{14.15f, 12.3f}, {12, 10.8f}, {12, 9.3f}}) +
           Shape::Circle({12, 4}, 1.9f);
}

// The bars grow outwards from 9.5 and 14.5, so the gap between them stays 5 units at any width.
Shape Bars(float width) {
    return Shape::Box({9.5f - width, 4, width, 16}, 1.5f) + Shape::Box({14.5f, 4, width, 16}, 1.5f);
}

Shape PlayTriangle() { return Shape::Polygon({{8, 5.5f}, {19, 12}, {8, 18.5f}}).Grown(1.6f); }

/// A counter-clockwise turn with an arrowhead at its end.
Shape Turn(float fromDegrees, float toDegrees) {
    // The head is drawn for 0 degrees, where the arc's radius of 7.5 puts its middle at x = 19.5,
    // and points up, the way a counter-clockwise turn runs there. The rotation then carries it to
    // the arc's end.
    const Shape head = Shape::Polygon({{17, 11.5f}, {22, 11.5f}, {19.5f, 15}}).Grown(0.9f).Rotated(toDegrees, CENTER);
    return Shape::Arc(CENTER, 7.5f, fromDegrees, toDegrees, 2.6f) + head;
}

/// Seen from the side; the studs stand above `body`.
Shape Brick(Rect body, int studs = 2) {
    // Each stud takes 0.56 of its pitch with 0.22 free on either side. It starts 1 unit inside the
    // body so that no seam shows. A body 20 wide at x = 2 has a pitch of 10, with studs 5.6 wide
    // at 4.2 and 14.2 that rise 2.8 above it.
    const float pitch = body.width / studs;
    Shape brick = Shape::Box(body, pitch * 0.16f);
    for (int i = 0; i < studs; ++i)
        brick = brick + Shape::Box({body.x + pitch * (i + 0.22f), body.YMax() - 1, pitch * 0.56f, 1 + pitch * 0.28f},
                                   pitch * 0.1f);
    return brick;
}

// The face is built around the origin and scaled there before it is moved; the other order would
// scale its position as well.
Shape Face(Vector2 center, float scale = 1) {
    const Shape eyes = Shape::Circle({-3.2f, 2}, 1.4f) + Shape::Circle({3.2f, 2}, 1.4f);
    return (eyes + Shape::Arc({0, 1}, 4, 220, 320, 1.6f)).Scaled(scale, {}).Moved(center);
}

Shape House() {
    return Shape::Polygon({{5, 4}, {19, 4}, {19, 12.5f}, {21, 12.5f}, {12, 20.5f}, {3, 12.5f}, {5, 12.5f}}).Grown(1.2f);
}

/// A sealed bag: pinched at the sides, crimped along the top and bottom.
Shape Bag(Rect area) {
    const float crimp = area.height * 0.05f;
    // An area of 16 by 20 has a crimp of 1 and gets 16 / 3.6, rounded to 4 teeth. The area must be
    // wide enough for at least one, as the count is a divisor below.
    const int teeth = Math::RoundToInt(area.width / (crimp * 3.6f));
    std::vector<Vector2> outline;
    // The outline runs clockwise in two halves: side 1 gives the top edge and then the right side,
    // side -1 the same points mirrored through the centre, which are the bottom edge and the left
    // side. Changing the order would make the polygon cross itself.
    for (const float side : {1.0f, -1.0f}) {
        const Vector2 half = area.Size() / 2 * side;
        // Even points lie on the edge and odd ones a crimp further in. The factor 1.0f keeps the
        // division from being done in integers.
        for (int i = 0; i <= 2 * teeth; ++i)
            outline.push_back(area.Center() + Vector2(half.x * (1.0f * i / teeth - 1), half.y - i % 2 * crimp * side));
        for (const float along : {0.66f, -0.66f})
            outline.push_back(area.Center() + Vector2(half.x - crimp * 0.7f * side, half.y * along));
    }
    // Growing takes the bag half a crimp beyond `area`, which callers have to leave room for.
    return Shape::Polygon(std::move(outline)).Grown(crimp * 0.5f);
}

// The back shape loses what lies under the front one and 1.1 units around it, so the two stay
// distinct in a single colour.
Shape InFront(const Shape& front, const Shape& back) { return front + (back - front.Grown(1.1f)); }

Shape StackedBricks(bool joined) {
    // Joined, the lower studs rise to about 12.5, past the upper brick's underside at 11.5; apart,
    // they end near 10.5, below an underside at 14.
    return InFront(Brick({8, joined ? 11.5f : 14, 14, 6.5f}), Brick({2, joined ? 4.0f : 2.0f, 14, 6.5f}));
}

Shape ElementList() {
    const auto row = [](float y) { return Brick({2, y - 2, 6, 4}) + Stroke({{12, y}, {21, y}}, 2.4f); };
    return row(4.5f) + row(11.7f) + row(18.9f);
}

SpriteBuilder PaintIcon(Types::Icon icon) {
    using enum Types::Icon;
    // The bare names `Bag`, `House` and `ElementList` mean enumerators here because of the `using
    // enum`, so the functions of those names need the `Artwork::` prefix.
    switch (icon) {
    case AddBuilder: return Glyph("person_add");
    case ArrowLeft: return Drawn(Arrow(180));
    case ArrowDown: return Drawn(Arrow(270));
    case ArrowUp: return Drawn(Arrow(90));
    case ArrowRight: return Drawn(Arrow(0));
    case Bag: return Drawn(Artwork::Bag({4, 2, 16, 20}) - Brick({8, 8.5f, 8, 5.5f}));
    case Close: return Drawn(Stroke({{5.5f, 5.5f}, {18.5f, 18.5f}}) + Stroke({{5.5f, 18.5f}, {18.5f, 5.5f}}));
    case ElementList: return Drawn(Artwork::ElementList());
    case Gear: return Glyph("settings");
    case HappyBrick: return Drawn(Brick({2, 3.5f, 20, 14}) - Face({12, 10.5f}));
    case Hourglass: return Glyph("hourglass_top");
    // The door's box starts below the house, so the cut is open at the bottom and its lower
    // rounded corners do not show.
    case House: return Drawn(Artwork::House() - Shape::Box({9.7f, -2, 4.6f, 12}, 1.5f));
    case Lock: return Glyph("lock");
    case MediaPause: return Drawn(Bars(3.2f));
    case Checkmark: return Drawn(Tick());
    case ArrowsRotate: return Drawn(Turn(30, 150) + Turn(210, 330));
    case Pen: return Glyph("edit");
    case StartOver: return Drawn(Turn(-150, 140));
    case ChevronArrowLeft: return Drawn(Chevron(180));
    case ChevronArrowRight: return Drawn(Chevron(0));
    case ChevronArrowUp: return Drawn(Chevron(90));
    case ChevronArrowDown: return Drawn(Chevron(270));
    case DeleteLeft: return Glyph("backspace");
    case Away: return Glyph("bedtime");
    case BagFlat: return Drawn(Artwork::Bag({4, 2, 16, 20}));
    case BagsTwo: return Drawn(InFront(Artwork::Bag({2, 2, 13, 16}), Artwork::Bag({9, 6, 13, 16})));
    case BagsWide: return Drawn(InFront(Artwork::Bag({1.5f, 3.5f, 17, 13}), Artwork::Bag({5.5f, 7.5f, 17, 13})));
    case BrickComboSideSolidOff: return Drawn(StackedBricks(false));
    case BrickComboSideSolidOn: return Drawn(StackedBricks(true));
    case VarnelHappy:
        return Drawn(InFront(Shape::Circle({9, 9.5f}, 7.5f), Shape::Circle({16, 15}, 6.5f)) - Face({9, 9.5f}, 0.85f));
    case CheckedWhite: return Drawn(Shape::Circle(CENTER, 10.5f) - Tick().Scaled(0.68f, CENTER));
    case Crown:
        return Drawn(Shape::Polygon({{5, 5.5f}, {19, 5.5f}, {21, 16.5f}, {15.5f, 12}, {12, 19}, {8.5f, 12}, {3, 16.5f}})
                         .Grown(1.2f));
    case HouseHappy: return Drawn(Artwork::House() - Face({12, 9.5f}));
    case LooseBricks:
        return Drawn(Brick({1.5f, 3, 10, 6}).Rotated(-10, {6, 6}) + Brick({14, 3.5f, 8.5f, 5.5f}).Rotated(18, {18, 6}) +
                     Brick({6.5f, 14, 11, 6}).Rotated(8, {12, 17}));
    case MusicNote: return Glyph("music_note");
    case MusicNoteSlash: return Slashed(Glyph("music_note"));
    case Questionmark: return Drawn(QuestionMark());
    case VolumeHigh: return Glyph("volume_up");
    case VolumeSlash: return Glyph("volume_off");
    case ModalMenuHappy: return Drawn(Shape::Box({2.5f, 2.5f, 19, 19}, 5) - Face(CENTER, 1.15f));
    case MediaPauseSolid: return Drawn(Bars(5));
    case MediaPlaySolid: return Drawn(PlayTriangle());
    case Subtitle: return Glyph("subtitles");
    case SubtitleSlash: return Glyph("subtitles_off");
    case Restart: return Drawn(Turn(-150, 140) + PlayTriangle().Scaled(0.4f, CENTER));
    case Wrench: return Glyph("build");
    case Camera: return Glyph("photo_camera");
    case Trash: return Glyph("delete");
    // Scaling about a point above the sheet lifts the arrow's tip from 4.5 to about 7.7, which
    // makes room for the line at 3.
    case ArrowDownLine: return Drawn(Arrow(270).Scaled(0.85f, {12, 26}) + Stroke({{4.5f, 3}, {19.5f, 3}}, 2.6f));
    case ModelExplorer: return Glyph("view_in_ar");
    case Picture: return Glyph("image");
    case MissingBrick: return Drawn(Brick({2, 3.5f, 20, 14}) - QuestionMark().Scaled(0.55f, {12, 8.7f}));
    case BrickDetails:
        // The lens is cut out last, through everything. Cut from the circle before `InFront`, it
        // would let the brick show inside the ring.
        return Drawn(
            InFront(Shape::Circle({15, 9}, 5.5f) + Stroke({{18, 6}, {21.5f, 2.5f}}, 2.6f), Brick({2, 9, 16, 10})) -
            Shape::Circle({15, 9}, 3.3f));
    case IconSkip: return Drawn(PlayTriangle().Moved({-2.5f, 0}) + Stroke({{19, 5.5f}, {19, 18.5f}}));
    case None: break;
    }
    // `Icon` turns `None` away beforehand, so this blank sheet is left for a value that has no
    // case above.
    return Sheet();
}

SpriteBuilder PaintKnob(Types::Knob knob) {
    const Shape outline =
        knob == Types::Knob::Sparkle ? Shape::Star(CENTER, 4, 9.5f, 3.6f).Grown(1) : Shape::Circle(CENTER, 10);
    // The glow sits 0.6 lower than the knob, like a shadow, and is painted first so that the
    // outline covers its middle.
    SpriteBuilder sheet = Sheet().Glow(outline.Moved({0, -0.6f}), 2.4f, Colors::TransparentBlack600).Fill(outline);
    if (knob != Types::Knob::Complete) return sheet.Fill(outline.Scaled(0.66f, CENTER), Colors::Layer::Warning::Strong);
    return sheet.Fill(outline.Grown(-1.6f), Colors::Green600).Fill(Tick().Scaled(0.58f, CENTER));
}

/// `count` bags, one behind the other; the front one is `width` wide.
Ref<Sprite> Bags(float width, int count) {
    return Sprites::Shared(Format("Bags {0} {1}", width, count), [=] {
        constexpr Vector2 STEP{5, 3};
        // The sheet has a margin of 2 on each side, and each further bag adds 5: two bags 46 wide
        // need 55.
        SpriteBuilder sheet(width + 4 + STEP.x * (count - 1), 56);
        // Painting runs from the back to the front, so bag 0 comes last and covers the others.
        for (int i = count - 1; i >= 0; --i) {
            // Bags get lower as their number grows, so that the stack keeps within 52: two are 49
            // high, from 2 to 51 and from 5 to 54.
            const Rect area(Vector2(2, 2) + STEP * i, {width, 52 - STEP.y * (count - 1)});
            const Shape bag = Bag(area.Expanded(-1));
            // The dark shape is 1 unit larger than the bag and the light one 0.4 smaller, which
            // leaves a border of 1.4.
            sheet.Fill(bag.Grown(1), Colors::Slate800).Fill(bag.Grown(-0.4f), i == 0 ? Colors::White : Colors::Gray100);
            for (const float y : {area.y + 8.5f, area.YMax() - 8.5f})
                sheet.Fill(Stroke({{area.x + 6, y}, {area.XMax() - 6, y}}, 1.2f), Colors::Gray300);
        }
        return sheet;
    });
}

} // namespace

Ref<Sprite> Icon(Types::Icon icon) {
    // The range check relies on `IconSkip` being the last enumerator; an icon added after it would
    // come back null until this bound is moved.
    if (icon <= Types::Icon::None || icon > Types::Icon::IconSkip) return nullptr;
    return Sprites::Shared(Format("MorvikIcon {0}", icon), [=] { return PaintIcon(icon); });
}

Ref<Sprite> Knob(Types::Knob knob) {
    if (knob <= Types::Knob::None || knob > Types::Knob::Complete) return nullptr;
    return Sprites::Shared(Format("MorvikKnob {0}", knob), [=] { return PaintKnob(knob); });
}

Ref<Sprite> Spinner() {
    return Sprites::Shared("MorvikSpinner", [] {
        // The faint full ring goes first, and the arc of 110 degrees lies on the same radius over
        // it.
        return Sheet()
            .Fill(Shape::Circle(CENTER, 9).Outline(PEN), Color::White.WithAlpha(0.25f))
            .Fill(Shape::Arc(CENTER, 9, 0, 110, PEN));
    });
}

Ref<Sprite> SpeechBubblePointer() {
    return Sprites::Shared("MorvikSpeechBubblePointer", [] {
        // The polygon reaches y = 12 on a sheet only 10 high, so the sheet cuts its top off
        // straight and the pointer can sit flush against a bubble.
        return SpriteBuilder(16, 10, RESOLUTION).Fill(Shape::Polygon({{1, 1}, {15, 9}, {15, 12}, {4, 12}}).Grown(0.8f));
    });
}

Ref<Sprite> SingleBag() { return Bags(42, 1); }
Ref<Sprite> MultiBag() { return Bags(46, 2); }
Ref<Sprite> MultiBagWide() { return Bags(64, 2); }

} // namespace QudaPlatform::Artwork
