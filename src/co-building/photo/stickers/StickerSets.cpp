// The sticker sets that ship with the library, and the look of one sticker: its picture, and a puff of stars when it
// is thrown away. Every picture is painted here, once, when a set is first loaded.

#include <cmath>

#include "co-building/photo/stickers/StickerController.h"
#include "co-building/photo/stickers/StickerData.h"
#include "co-building/ui/SpriteSequenceUIEffect.h"
#include "engine/math/Math.h"
#include "engine/storage/Resources.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/sprites/SpriteBuilder.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Pictures are drawn on a square of 128 units with y pointing up: the heart's tip lies below its
// centre and the smiley's eyes above.
constexpr float SIDE = 128;
constexpr Vector2 CENTRE{SIDE / 2, SIDE / 2};
const Color OUTLINE = Color::White;

// Two circles that meet on the middle line form the lobes, and a triangle closes them to a tip. At
// size 96, r is 25.92, the lobes reach 51.84 to each side and the tip lies 52.8 below the centre.
Shape Heart(Vector2 centre, float size) {
    const float r = size * 0.27f;
    return Shape::Circle(centre + Vector2{-r, r * 0.6f}, r) + Shape::Circle(centre + Vector2{r, r * 0.6f}, r) +
           Shape::Polygon({centre + Vector2{-r * 1.95f, r * 0.3f}, centre + Vector2{r * 1.95f, r * 0.3f},
                           centre + Vector2{0, -size * 0.55f}});
}

/// A shape with the thick white edge of a sticker cut from a sheet.
Ref<Sprite> Cut(const Shape& outline, const std::function<void(SpriteBuilder&)>& paint) {
    // The order is the layering: shadow, white outline, then the picture. Paint has to stay inside
    // the outline, since what is left uncovered is the white edge. It runs before this function
    // returns.
    SpriteBuilder sticker(SIDE, SIDE, 2);
    sticker.Glow(outline, 4, Color(0, 0, 0, 0.25f)).Fill(outline, OUTLINE);
    paint(sticker);
    return sticker.Build();
}

// The white edge is the difference between the two stars: 10 units at the points, 7 at the inner
// corners.
Ref<Sprite> Star(Color color) {
    return Cut(Shape::Star(CENTRE, 5, 60, 30),
               [=](SpriteBuilder& s) { s.Fill(Shape::Star(CENTRE, 5, 50, 23), color); });
}

Ref<Sprite> HeartSticker(Color color) {
    return Cut(Heart(CENTRE, 118), [=](SpriteBuilder& s) { s.Fill(Heart(CENTRE, 96), color); });
}

Ref<Sprite> Brick(Color color) {
    const Color dark = Color::Lerp(color, Color::Black, 0.25f);
    return Cut(Shape::Box({8, 22, 112, 84}, 14) + Shape::Box({20, 90, 88, 28}, 10), [=](SpriteBuilder& s) {
        s.Fill(Shape::Box({16, 30, 96, 64}, 8), color);
        // Each stud is drawn dark first and then in the brick's colour 4 units higher, which
        // leaves a dark strip from 88 to 92 at its foot. The strip lies over the body, which ends
        // at 94, so the body has to be filled before.
        for (float x : {30.0f, 78.0f})
            s.Fill(Shape::Box({x, 88, 20, 18}, 5), dark).Fill(Shape::Box({x, 92, 20, 16}, 5), color);
    });
}

Ref<Sprite> Sun() {
    // The disc's radius of 32 stays within the rays' inner radius of 38, so a ring of the ray
    // colour shows around it.
    return Cut(Shape::Star(CENTRE, 12, 62, 44), [](SpriteBuilder& s) {
        s.Fill(Shape::Star(CENTRE, 12, 54, 38), Color::FromHex(0xFFB703))
            .Fill(Shape::Circle(CENTRE, 32), Color::FromHex(0xFFD60A));
    });
}

Ref<Sprite> Smiley(Color color) {
    return Cut(Shape::Circle(CENTRE, 60), [=](SpriteBuilder& s) {
        s.Fill(Shape::Circle(CENTRE, 52), color)
            .Fill(Shape::Circle(CENTRE + Vector2{-18, 14}, 7) + Shape::Circle(CENTRE + Vector2{18, 14}, 7),
                  Color::FromHex(0x3D2C2E))
            .Fill(Shape::Arc(CENTRE + Vector2{0, 2}, 28, 200, 340, 8), Color::FromHex(0x3D2C2E));
    });
}

Ref<Sprite> Rainbow() {
    return Cut(Shape::Arc({64, 34}, 40, 0, 180, 64) + Shape::Box({6, 22, 116, 16}, 8), [](SpriteBuilder& s) {
        const uint32_t bands[] = {0xE63946, 0xF4A261, 0xE9C46A, 0x2A9D8F, 0x457B9D};
        // Radii run 54, 46, 38, 30, 22. The step equals the band's thickness of 8, so the bands
        // touch without a gap, the first colour outermost.
        for (int i = 0; i < 5; ++i) s.Fill(Shape::Arc({64, 34}, 54 - i * 8.0f, 0, 180, 8), Color::FromHex(bands[i]));
    });
}

Ref<Sprite> Crown() {
    const Shape crown = Shape::Polygon({{14, 30}, {114, 30}, {120, 100}, {90, 70}, {64, 110}, {38, 70}, {8, 100}});
    return Cut(crown + Shape::Box({10, 18, 108, 22}, 6), [](SpriteBuilder& s) {
        s.Fill(Shape::Polygon({{22, 36}, {106, 36}, {110, 88}, {90, 62}, {64, 98}, {38, 62}, {18, 88}}),
               Color::FromHex(0xFFC300))
            .Fill(Shape::Box({18, 24, 92, 14}, 4), Color::FromHex(0xFFA200))
            .Fill(Shape::Circle({64, 52}, 8), Color::FromHex(0xE63946));
    });
}

Ref<Sprite> Flower(Color petals) {
    // The petal circles of the outline come no closer than 34 - 28 = 6 to the centre, so this
    // circle closes the hole between them.
    Shape outline = Shape::Circle(CENTRE, 30);
    for (int i = 0; i < 6; ++i) {
        const float a = i * 60 * Math::DEG_TO_RAD;
        // Neighbouring centres are 34 apart, so circles of radius 28 overlap into one outline. It
        // reaches 34 + 28 = 62 from the centre, just inside the 64 available.
        outline = outline + Shape::Circle(CENTRE + Vector2{std::cos(a), std::sin(a)} * 34, 28);
    }
    return Cut(outline, [=](SpriteBuilder& s) {
        for (int i = 0; i < 6; ++i) {
            const float a = i * 60 * Math::DEG_TO_RAD;
            s.Fill(Shape::Circle(CENTRE + Vector2{std::cos(a), std::sin(a)} * 34, 22), petals);
        }
        // Drawn last, to cover the inner ends of the petals, which begin 12 from the centre.
        s.Fill(Shape::Circle(CENTRE, 20), Color::FromHex(0xFFD60A));
    });
}

Ref<Sprite> Lightning() {
    const Shape bolt = Shape::Polygon({{76, 124}, {24, 56}, {58, 56}, {44, 4}, {106, 76}, {70, 76}});
    // The edge is grown from the bolt itself, so a change to its points carries over to the
    // outline.
    return Cut(bolt.Grown(8), [=](SpriteBuilder& s) { s.Fill(bolt, Color::FromHex(0xFFD000)); });
}

Ref<Sprite> Glyph(std::string_view name, Color color) {
    // The lambda holds a view of the name, not a copy, which is enough because Cut calls it before
    // returning.
    return Cut(Shape::Circle(CENTRE, 60), [=](SpriteBuilder& s) {
        s.Fill(Shape::Circle(CENTRE, 52), color).Glyph(name, {24, 24, 80, 80}, Color::White);
    });
}

// The order here is the order in the tray, and twelve entries fill three columns of four. Ids
// should be unique within a set, as GetStickerById stops at the first match.
const Resource<StickerDataManager> DEFAULT_SET(StickerDataManager::DefaultName, [] {
    return Make<StickerDataManager>(std::vector<StickerData>{
        {"star-gold", "Gold star", Star(Color::FromHex(0xFFC300))},
        {"heart-red", "Red heart", HeartSticker(Color::FromHex(0xE63946))},
        {"brick-blue", "Blue brick", Brick(Color::FromHex(0x1E88E5))},
        {"sun", "Sun", Sun()},
        {"smiley", "Smiley", Smiley(Color::FromHex(0xFFD60A))},
        {"rainbow", "Rainbow", Rainbow()},
        {"crown", "Crown", Crown()},
        {"flower-pink", "Pink flower", Flower(Color::FromHex(0xFF70A6))},
        {"lightning", "Lightning", Lightning()},
        {"brick-green", "Green brick", Brick(Color::FromHex(0x43A047))},
        {"music", "Music", Glyph("music_note", Color::FromHex(0x8E44AD))},
        {"thumbs-up", "Thumbs up", Glyph("thumb_up", Color::FromHex(0x00A6ED))},
    });
});

// This set is reached only through its name string, passed as the override to LoadStickerData. Its
// ids carry their own prefix, so its red heart stays distinct from the default set's, which has
// the same display name. Six entries give two columns.
const Resource<StickerDataManager> HEARTS_SET("Valentines26StickerDataManager", [] {
    return Make<StickerDataManager>(std::vector<StickerData>{
        {"v26-heart-red", "Red heart", HeartSticker(Color::FromHex(0xE63946))},
        {"v26-heart-pink", "Pink heart", HeartSticker(Color::FromHex(0xFF70A6))},
        {"v26-heart-purple", "Purple heart", HeartSticker(Color::FromHex(0x9B5DE5))},
        {"v26-rose", "Rose", Flower(Color::FromHex(0xD00000))},
        {"v26-smiley", "Happy face", Smiley(Color::FromHex(0xFFB3C6))},
        {"v26-love", "Love", Glyph("favorite", Color::FromHex(0xC9184A))},
    });
});

/// The puff that a thrown-away sticker leaves: a ring of stars that flies apart and fades.
std::vector<Ref<Sprite>> PaintPuff() {
    constexpr int FRAMES = 6;
    std::vector<Ref<Sprite>> frames;
    for (int frame = 0; frame < FRAMES; ++frame) {
        // Runs from 1/6 to 1 and never 0, so the first frame is already spread out. Over the six
        // frames the opacity falls from about 0.87 to 0.2.
        const float t = (frame + 1.0f) / FRAMES;
        SpriteBuilder puff(SIDE, SIDE, 2);
        const Color color(1, 1, 1, 1 - t * 0.8f);
        for (int i = 0; i < 8; ++i) {
            // Eight stars 45 degrees apart; the ring turns 8 degrees with each frame, 40 by the
            // last.
            const float a = (i * 45 + frame * 8) * Math::DEG_TO_RAD;
            // In the last frame a star of radius 6 sits 58 from the centre, so it reaches at most
            // 64, the edge of the picture.
            puff.Fill(Shape::Star(CENTRE + Vector2{std::cos(a), std::sin(a)} * (14 + 44 * t), 4, 12 - 6 * t, 4), color);
        }
        frames.push_back(puff.Build());
    }
    return frames;
}

} // namespace

// Builds the node tree and binds its parts to the handles of the controller. The effect comes
// after the icon and covers it, so it lets touches pass while the icon catches them.
Ui::Node StickerController::Template() {
    using namespace Ui;
    using Self = StickerController;
    // Painted for each sticker, so that the frames go with the photo rather than outlive the experience.
    std::vector<Ref<Sprite>> puff = PaintPuff();
    return Node("Sticker")
        .With<Self>()
        .Group()
        .Into(&Self::_alphaGroup)
        .Children({
            Picture("Icon").Stretch().CatchTouches().Into(&Self::_stickerIcon),
            Picture("DestroyEffect")
                .Stretch(-24)
                .PassTouches()
                .Into(&Self::_destroyEffect)
                .With([puff = std::move(puff)](SpriteSequenceUIEffect& effect) {
                    effect.sprites = puff;
                    // Six frames at this rate last a quarter of a second.
                    effect.frameRate = 24;
                    // Keeps the puff from playing as soon as the sticker appears; it has to be
                    // started explicitly.
                    effect.playOnAwake = false;
                }),
        });
}

} // namespace QudaPlatform::CoBuilding
