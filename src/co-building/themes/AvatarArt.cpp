#include "co-building/themes/AvatarArt.h"

#include <array>

#include "engine/ui/sprites/SpriteBuilder.h"

namespace QudaPlatform::CoBuilding::AvatarArt {
namespace {

// Sharp at the largest bubble of a dense tablet, and the chooser's large picture.
constexpr float ICON_RESOLUTION = 1.5f;
constexpr float FULL_RESOLUTION = 2.5f;

// Characters refer to both palettes by index, so reordering a palette recolours existing figures.
// Indexes wrap at the point of use: 7 reads entry 2.
constexpr std::array<uint32_t, 5> SKINS{0xF9D3B4, 0xE8B48F, 0xC68863, 0x8D5A3B, 0xFFE3C8};
constexpr std::array<uint32_t, 5> HAIRS{0x3B2A20, 0x7A4A26, 0xE8C07D, 0x26262B, 0xC0512E};

constexpr Color INK = Color::FromHex(0x2B2233);
constexpr Color CHEEK{1, 0.45f, 0.5f, 0.35f};

// The second argument is the share of black or white mixed in: 0 keeps the colour, and 0.25 moves
// it a quarter of the way.
Color Shade(Color color, float towardsBlack) { return Color::Lerp(color, Color::Black, towardsBlack); }
Color Tint(Color color, float towardsWhite) { return Color::Lerp(color, Color::White, towardsWhite); }

/// Paints a head in the icon's measures, moved to `centre` and scaled by `k` (1: a head of radius 60).
struct Head {
    SpriteBuilder& Builder;
    Vector2 Centre;
    float K;

    // Positions go through P and lengths through L, because a length must be scaled but not moved.
    // For the full figure, with centre {90, 214} and scale 5/6, the crown P(0, 60) lands at {90,
    // 264} and L(60) is 50.
    Vector2 P(float x, float y) const { return Centre + Vector2{x, y} * K; }
    float L(float length) const { return length * K; }

    Shape Circle(float x, float y, float r) const { return Shape::Circle(P(x, y), L(r)); }
    Shape Ellipse(float x, float y, float rx, float ry) const { return Shape::Ellipse(P(x, y), {L(rx), L(ry)}); }
    /// The part of a circle above a height, for hair and hats.
    Shape Dome(float r, float above) const {
        // The circle sits 8 above the head's centre, so a radius of 64 peaks at 72, clear of the
        // head's 60. The box cuts it flat at `above`; being 160 wide, it trims nothing from the
        // sides while the radius stays within 80.
        return Shape::Circle(P(0, 8), L(r)) & Shape::Box({P(-80, above), {L(160), L(120)}});
    }
    Shape Triangle(Vector2 a, Vector2 b, Vector2 c) const {
        return Shape::Polygon({P(a.x, a.y), P(b.x, b.y), P(c.x, c.y)});
    }

    void Paint(const Character& character, Color clothes) {
        const Color skin = Color::FromHex(SKINS[character.Skin % SKINS.size()]);
        const Color hair = Color::FromHex(HAIRS[character.Hair % HAIRS.size()]);
        // This goes first so that the skull hides the roots of buns, ears and the antenna. The
        // face comes last, so hair and hats never cover it.
        BehindHead(character.Headwear, hair, clothes);
        Builder.Fill(Circle(-60, 0, 12) + Circle(60, 0, 12), Shade(skin, 0.08f));
        Builder.Fill(Circle(0, 0, 60), skin);
        OverHead(character.Headwear, hair, clothes);
        Face();
    }

    void BehindHead(Headwear headwear, Color hair, Color clothes) {
        switch (headwear) {
        // Cap, Beanie, Antenna and Bald use no hair colour here or in OverHead, so the Hair index
        // makes no visible difference to them.
        case Headwear::Bun: Builder.Fill(Circle(0, 82, 26), hair); break;
        case Headwear::Pigtails: Builder.Fill(Circle(-64, 20, 24) + Circle(64, 20, 24), hair); break;
        case Headwear::CatEars:
            // The lower corners lie within the skull or the hair dome painted later, so the ears
            // seem to grow out of the hair. The pink triangles are inset and filled second, which
            // leaves a rim of hair colour.
            Builder.Fill(Triangle({-56, 34}, {-52, 104}, {-10, 56}) + Triangle({56, 34}, {52, 104}, {10, 56}), hair);
            Builder.Fill(Triangle({-48, 44}, {-46, 88}, {-20, 58}) + Triangle({48, 44}, {46, 88}, {20, 58}),
                         Color::FromHex(0xF6A5B8));
            break;
        case Headwear::Antenna:
            Builder.Fill(Shape::Line({P(0, 54), P(0, 100)}, L(6)), Shade(clothes, 0.2f));
            Builder.Fill(Circle(0, 106, 12), Color::FromHex(0xFFD502));
            break;
        // The pompom's lowest point is 72 and the beanie's dome peaks at 74, so the two overlap
        // and leave no gap.
        case Headwear::Beanie: Builder.Fill(Circle(0, 88, 16), Tint(clothes, 0.6f)); break;
        default: break;
        }
    }

    void OverHead(Headwear headwear, Color hair, Color clothes) {
        switch (headwear) {
        case Headwear::ShortHair:
        case Headwear::Bun:
        case Headwear::Pigtails:
        case Headwear::CatEars:
            Builder.Fill(Dome(64, 18), hair);
            Builder.Fill(Ellipse(-18, 44, 32, 14), hair);
            break;
        case Headwear::Spikes: {
            std::vector<Vector2> crown{P(-62, 14)};
            // Seven points from x = -54 to 54 alternate between heights 92 and 62, giving four
            // spikes with three notches. The dome joined to them fills the middle notch up to 72.
            for (int tip = 0; tip < 7; ++tip) {
                const float x = -54 + tip * 18;
                crown.push_back(P(x, tip % 2 == 0 ? 92.0f : 62.0f));
            }
            crown.push_back(P(62, 14));
            Builder.Fill(Shape::Polygon(crown) + Dome(64, 22), hair);
            break;
        }
        case Headwear::Cap:
            Builder.Fill(Dome(64, 22), clothes);
            // The brim is centred at x = 28, so it juts out to the right, and it covers the flat
            // lower edge of the dome.
            Builder.Fill(Ellipse(28, 24, 60, 10), Shade(clothes, 0.25f));
            Builder.Fill(Circle(0, 70, 6), Tint(clothes, 0.5f));
            break;
        case Headwear::Beanie:
            Builder.Fill(Dome(66, 20), Tint(clothes, 0.25f));
            Builder.Fill(Shape::Box({P(-64, 14), {L(128), L(18)}}, L(9)), Tint(clothes, 0.6f));
            break;
        case Headwear::Antenna:
            Builder.Fill(Shape::Box({P(-44, 40), {L(88), L(8)}}, L(4)), Color{1, 1, 1, 0.35f});
            break;
        case Headwear::Bald: Builder.Fill(Ellipse(-22, 38, 14, 8), Color{1, 1, 1, 0.4f}); break;
        }
    }

    void Face() {
        Builder.Fill(Ellipse(-22, 2, 11, 13) + Ellipse(22, 2, 11, 13), Color::White);
        // Both pupils sit 2 to the right of the centres of their whites, which turns the gaze
        // sideways. Move them and the glints below together.
        Builder.Fill(Circle(-20, 0, 6.5f) + Circle(24, 0, 6.5f), INK);
        Builder.Fill(Circle(-18, 3, 2) + Circle(26, 3, 2), Color::White);
        Builder.Fill(Circle(-38, -20, 9) + Circle(38, -20, 9), CHEEK);
        Builder.Fill(Shape::Arc(P(0, -14), L(20), 200, 340, L(6)), INK);
    }
};

Color Clothes(const Character& character) { return Color::FromHex(character.Rgb); }

} // namespace

Ref<Sprite> PaintIcon(const Character& character) {
    SpriteBuilder builder(ICON_WIDTH, ICON_HEIGHT, ICON_RESOLUTION);
    // The shirt is darker than the circle behind it, so that the shoulders read against it.
    const Color shirt = Shade(Clothes(character), 0.32f);
    builder.Fill(Shape::Box({28, 0, 160, 64}, 32), shirt);
    builder.Fill(Shape::Polygon({{86, 64}, {130, 64}, {108, 30}}), Tint(shirt, 0.75f));
    // The neck spans 50 to 80 and covers the upper part of the collar. The head, whose lowest
    // point is 68, then hides the top of the neck.
    builder.Fill(Shape::Box({94, 50, 28, 30}, 10), Shade(Color::FromHex(SKINS[character.Skin % SKINS.size()]), 0.12f));
    // The tallest headwear, the antenna, ends 118 above the centre, at 246 of the canvas's 252.
    // Anything taller needs a higher canvas.
    Head{builder, {108, 128}, 1}.Paint(character, Shade(Clothes(character), 0.1f));
    return builder.Build();
}

Ref<Sprite> PaintFigure(const Character& character) {
    SpriteBuilder builder(FULL_WIDTH, FULL_HEIGHT, FULL_RESOLUTION);
    const Color clothes = Clothes(character);
    const Color skin = Color::FromHex(SKINS[character.Skin % SKINS.size()]);
    const Color trousers = Shade(clothes, 0.55f);
    // Shoes and torso are filled later and hide both ends of the legs, just as the torso hides the
    // inner edges of the arms.
    builder.Fill(Shape::Box({56, 10, 30, 72}, 12) + Shape::Box({94, 10, 30, 72}, 12), trousers);
    builder.Fill(Shape::Box({48, 0, 40, 20}, 10) + Shape::Box({92, 0, 40, 20}, 10), INK);
    builder.Fill(Shape::Box({20, 84, 28, 74}, 14) + Shape::Box({132, 84, 28, 74}, 14), clothes);
    builder.Fill(Shape::Circle({34, 86}, 13) + Shape::Circle({146, 86}, 13), skin);
    builder.Fill(Shape::Box({40, 68, 100, 100}, 32), clothes);
    builder.Fill(Shape::Box({40, 68, 100, 16}, 8), Shade(clothes, 0.3f));
    builder.Fill(Shape::Circle({90, 128}, 12), Tint(clothes, 0.7f));
    builder.Fill(Shape::Box({78, 156, 24, 22}, 8), Shade(skin, 0.12f));
    // The scale makes the head's radius 50, the size that the placeholder figure uses too. The
    // antenna then ends near 312 of 330.
    Head{builder, {90, 214}, 50.0f / 60}.Paint(character, Shade(clothes, 0.1f));
    return builder.Build();
}

Ref<Sprite> PaintPlaceholderIcon() {
    SpriteBuilder builder(ICON_WIDTH, ICON_HEIGHT, ICON_RESOLUTION);
    const Color grey = Color::FromHex(0xE6E6EC);
    builder.Fill(Shape::Box({28, 0, 160, 64}, 32), grey);
    builder.Fill(Shape::Circle({108, 128}, 58), grey);
    return builder.Build();
}

// It keeps the canvas, torso and head position of the painted figure, so the same anchor points
// fit both. The legs reach down to 0 because no shoes are drawn.
Ref<Sprite> PaintPlaceholderFigure() {
    SpriteBuilder builder(FULL_WIDTH, FULL_HEIGHT, FULL_RESOLUTION);
    const Color grey = Color::FromHex(0xC9C9D2);
    builder.Fill(Shape::Box({56, 0, 30, 82}, 12) + Shape::Box({94, 0, 30, 82}, 12), grey);
    builder.Fill(Shape::Box({20, 84, 28, 74}, 14) + Shape::Box({132, 84, 28, 74}, 14), grey);
    builder.Fill(Shape::Box({40, 68, 100, 100}, 32), grey);
    builder.Fill(Shape::Circle({90, 214}, 50), grey);
    return builder.Build();
}

} // namespace QudaPlatform::CoBuilding::AvatarArt
