/*
 * Checks the kit's components, effects and tokens, mostly by building small node trees, letting
 * frames run and reading back pixels, sizes or options. The fixture's Show puts the trees of a
 * test on one shared canvas, so a later tree joins the earlier ones unless the test destroys those
 * first. Offsets given to PixelOf are points from a named place with y pointing up, so -13 lies
 * below a top edge. The Tokens tests need no canvas, as they compare returned values. The
 * catalogue at the end is built as node descriptions, which one test shows on a simulated phone
 * and a simulated tablet.
 */
#include "engine/graphics/Graphics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PlainPart.h"
#include "ui-kit/KitTest.h"
#include "ui-kit/components/BagBadge.h"
#include "ui-kit/components/LayoutHelpers.h"
#include "ui-kit/components/MorvikTextStyle.h"
#include "ui-kit/components/ProgressBar.h"
#include "ui-kit/components/SpeechBubble.h"
#include "ui-kit/effects/GradientBackground.h"
#include "ui-kit/effects/ImageEffects.h"
#include "ui-kit/resources/Artwork.h"
#include "ui-kit/tokens/ColorExtensions.h"

namespace {

using namespace QudaPlatform;
using namespace Kit;
using namespace Testing;
using Types::ColorStyle;
using ComponentTest = KitTest;

TEST_F(ComponentTest, PanelIsAPillWithADarkerBandAndNoShadowWhenTranslucent) {
    auto* panel = Show<StylizedPanel>(Card("Panel", Color::Red, BorderRadius::Round).Size(200, 100));
    panel->SetPadding(Vector4(0, 0, 0, 10));
    RunFrames();
    // With a corner radius of 50, half the height, the top left corner has its centre at (50,
    // -50). The point at 13 is 37 * 1.41 = 52.3 away from it, outside the pill, and shows the
    // black behind. The point at 17 is 46.7 away and lies on the face.
    EXPECT_THAT(PixelOf(panel, Align::TopLeft, {13, -13}), IsColor(Color::Black));
    EXPECT_THAT(PixelOf(panel, Align::TopLeft, {17, -17}), IsColor(Color::Red));
    // Eight points above the bottom edge falls within the band that the bottom padding of 10
    // leaves below the face. The band has the primary colour at 0.8 of its brightness.
    EXPECT_THAT(PixelOf(panel, Align::Bottom, {0, 8}), IsColor({0.8f, 0, 0}));
    EXPECT_NE(panel->GetTransform()->Find("GraphicsRoot/ShadowGraphic"), nullptr);

    // A see-through primary colour takes the shadow graphic away, so the panel's tree is searched
    // again after the frames instead of keeping the earlier result.
    panel->SetPrimaryColor(Color::Red.WithAlpha(0.5f));
    panel->SetRounding(BorderRadius::Md);
    RunFrames();
    EXPECT_EQ(panel->GetTransform()->Find("GraphicsRoot/ShadowGraphic"), nullptr);
    // The padding above came as a plain Vector4, which moved the panel from tokens to plain
    // numbers. A radius token set after that stays at its own 20. One set while tokens still hold
    // comes out as 40 when they are turned into numbers.
    EXPECT_EQ(panel->GetCurrentOptions().Rounding, 20) << "not doubled once plain numbers hold";
}

TEST_F(ComponentTest, APanelsShadowLeavesOutOnlyWhatItWouldNotDraw) {
    // The white backdrop gives the shadow something to darken, as on the black behind the canvas
    // it could not be told apart.
    Show(Box("Backdrop", Color::White).Stretch());
    auto* panel = Show<StylizedPanel>(Card("Panel", Color::Red, BorderRadius::Md).Size(240, 160));
    panel->SetShadowSize(Vector4(12, 12, 12, 12));
    RunFrames();
    auto* shadow = panel->GetTransform()->Find("GraphicsRoot/ShadowGraphic")->GetComponent<PanelShadowGraphic>();
    ASSERT_NE(shadow, nullptr);
    ASSERT_TRUE(shadow->Hole().has_value());
    const Vector2 shadowSize = shadow->GetRectTransform()->Size();
    // The hole is given in fractions of the shadow's own rectangle, so it is multiplied by that
    // rectangle's size to get an area in points. The bound is half the panel's face: 0.5 * 240 *
    // 160 = 19200.
    EXPECT_GT(shadow->Hole()->width * shadow->Hole()->height * shadowSize.x * shadowSize.y, 0.5f * 240 * 160)
        << "most of what lies behind the panel is left out";
    EXPECT_LT(PixelOf(panel, Align::Bottom, {0, -6}).r, 250) << "the shadow shows below the panel";

    // Also while the panel fades, when whatever lies behind it shows through.
    auto* group = panel->GetSceneObject()->AddComponent<CanvasGroup>();
    for (const float alpha : {1.0f, 0.5f}) {
        // The new alpha needs frames to reach the graphics. After that no frame runs between the
        // two captures, so the hole is the one thing that can differ between them.
        group->SetAlpha(alpha);
        RunFrames();
        const Bitmap withHole = Display::Capture();
        const auto hole = shadow->Hole();
        shadow->SetHole(std::nullopt);
        const Bitmap whole = Display::Capture();
        // The hole goes back before the next alpha, or that pass would compare two pictures
        // without one.
        shadow->SetHole(hole);
        EXPECT_EQ(CountDifferences(whole, withHole, 1), 0) << "at alpha " << alpha;
    }
}

TEST_F(ComponentTest, PlainPartsAreDrawnApartAndLookTheSame) {
    auto* glow = Show<RadialGradientBackground>(Node("Glow").Stretch().With<RadialGradientBackground>());
    glow->SetOptions({{Color::Yellow, Color(0.3f, 0.1f, 0.6f), 0.32f}});
    glow->SetCenter({0.5f, 0.3f});
    auto* panel = Show<StylizedPanel>(Card("Panel", Color::Red, BorderRadius::Xl).Size(240, 160));
    panel->SetPadding(Vector4(6, 6, 4, 12));
    RunFrames();
    auto* gradient = glow->GetComponent<PlainPart>();
    auto* face = panel->GetTransform()->Find("GraphicsRoot/BaseGraphic")->GetComponent<PlainPart>();
    // The pointers are tested first in each condition, so a missing component fails the assertion
    // instead of being dereferenced.
    ASSERT_TRUE(gradient && gradient->Area() && gradient->IsAround());
    ASSERT_TRUE(face && face->Area() && !face->IsAround());

    // While the panel fades too, when the gradient shows through it.
    auto* group = panel->GetSceneObject()->AddComponent<CanvasGroup>();
    for (const float alpha : {1.0f, 0.6f}) {
        group->SetAlpha(alpha);
        RunFrames();
        // The draw counter is a running total, so what one capture costs is the difference taken
        // around it.
        const std::int64_t drawsBefore = Graphics::DrawCount();
        const Bitmap apart = Display::Capture();
        const std::int64_t draws = Graphics::DrawCount() - drawsBefore;
        // With both components off, the gradient and the face are drawn whole again. The pictures
        // must match to within one step, while the capture with them on costs two draws more, one
        // for each component.
        gradient->SetEnabled(false);
        face->SetEnabled(false);
        const std::int64_t drawsBeforeWhole = Graphics::DrawCount();
        const Bitmap whole = Display::Capture();
        EXPECT_EQ(draws, Graphics::DrawCount() - drawsBeforeWhole + 2) << "each plain part is a draw of its own";
        // Both are turned on again for the next alpha, whose first capture expects the parts to be
        // drawn apart.
        gradient->SetEnabled(true);
        face->SetEnabled(true);
        EXPECT_EQ(CountDifferences(whole, apart, 1), 0) << "at alpha " << alpha;
    }
}

TEST_F(ComponentTest, EffectsDrawWhatTheyAreGiven) {
    RectTransform* box = Show(Box("Box", Color::Blue)
                                  .With([](FigmaRoundedCorners& corners) { corners.SetRounding(BorderRadius::Xxl); })
                                  .Children({Outline("Outline", Color::Green, 40, 5)}));
    // The first point falls in the corner that the rounding cuts off. At the top edge the outline
    // is 5 thick, so a depth of 3 hits the line and a depth of 7 is past it, on the box itself.
    EXPECT_THAT(PixelOf(box, Align::TopLeft, {9, -9}), IsColor(Color::Black));
    EXPECT_THAT(PixelOf(box, Align::Top, {0, -3}), IsColor(Color::Green));
    EXPECT_THAT(PixelOf(box, Align::Top, {0, -7}), IsColor(Color::Blue));

    RectTransform* linear = Show(Backdrop("Linear", Color::Red, Color::Blue));
    EXPECT_THAT(PixelOf(linear, Align::Top, {0, -1}), IsColor(Color::Red));
    // Halfway down, the two colours are mixed in equal parts, which gives 0.5 of red and 0.5 of
    // blue.
    EXPECT_THAT(PixelOf(linear, Align::Center), IsColor({0.5f, 0, 0.5f}));

    auto* radial = Show<RadialGradientBackground>(Node().With<RadialGradientBackground>());
    radial->SetOptions({{Color::Yellow, Color::Green, 0.5f}});
    // The centre's height counts from the top, against the upward y of the pixel offsets. On a
    // node 100 high, 0.2 is 30 above the middle, where the first colour sits. The point 30 below
    // the middle is then 0.6 away, past the 0.5 at which the second colour is reached. The yellow
    // check has some tolerance because the colour begins to change right beside the centre.
    radial->SetCenter({0.5f, 0.2f});
    EXPECT_THAT(PixelOf(radial, Align::Center, {0, 30}), IsColor(Color::Yellow, 6));
    EXPECT_THAT(PixelOf(radial, Align::Center, {0, -30}), IsColor(Color::Green));

    // A circle of radius 99 covers the whole 4 by 4 sprite, so the picture is solid red and its
    // centre shows nothing but the effect.
    const Ref<Sprite> red = SpriteBuilder(4, 4).Fill(Shape::Circle({}, 99), Color::Red).Build();
    auto* effect =
        Show<HSBEffect>(Picture("Shifted", red, Color::Blue).Size(50).Set(&HSBEffect::SetHSB, 1 / 3.0f, 1, 1));
    // A hue of one third is green on the colour wheel, and neither the red of the sprite nor the
    // blue of the tint is left in it.
    EXPECT_THAT(PixelOf(effect, Align::Center), IsColor(Color::Green));
    effect->SetHSB(1, 1, 1);
    effect->SetColorizeAmount(0);
    effect->SetBlendAmount(0.8f);
    RunFrames();
    // The expected colour splits into 0.8 of pure blue and 0.2 of a grey of 0.2. That grey gives
    // 0.2 * 0.2 = 0.04 in each channel, and blue comes to 0.84.
    EXPECT_THAT(PixelOf(effect, Align::Center), IsColor({0.04f, 0.04f, 0.84f}));
}

TEST_F(ComponentTest, ProgressBarKeepsADiscAndItsKnobOnTheTrack) {
    auto* bar = Show<ProgressBar>(Node().Width(208).With<ProgressBar>());
    // Inactive children are listed too, so the comparison further down also notices parts that are
    // merely hidden.
    const auto parts = bar->GetComponentsInChildren<Transform>(true);
    const RectTransform* fill = Part(bar, "Background/Empty/Fill");
    // Progress is held between 0 and 1. The track is 200 wide, 4 in from each side of the 208, and
    // the fill is that share of it but at least 12, its own height, which keeps it a disc. The
    // knob sits 6 past the end of the fill and no further than 100, the end of the track. At 0 the
    // fill ends at -100 + 12 = -88 and the knob is at -82, at one half they are at 0 and 6.
    for (const auto& [progress, width, knob] :
         {std::tuple{-1.0f, 12, -82}, {0, 12, -82}, {0.5f, 100, 6}, {1.5f, 200, 100}}) {
        bar->SetProgress(progress);
        EXPECT_EQ(fill->Size(), Vector2(width, 12));
        EXPECT_EQ(Part(bar, "Background/Knob")->LocalPosition().x, knob);
    }
    // Applying the same options again must reuse the existing objects. The lists hold pointers, so
    // a part that was destroyed and rebuilt would show up as a difference.
    bar->SetOptions(bar->GetOptions());
    RunFrames();
    EXPECT_EQ(bar->GetComponentsInChildren<Transform>(true), parts);

    bar->SetOptions({.onWhite = true, .knob = Types::Knob::None});
    // The knob is switched off and not removed, which is why it can still be found by its path.
    EXPECT_FALSE(Part(bar, "Background/Knob")->GetSceneObject()->ActiveSelf());
    // The second padding value of the fill is 4 at half progress and drops to 0 when the bar is
    // nearly full.
    for (const auto& [progress, gap] : {std::pair{0.5f, 4}, {0.99f, 0}}) {
        bar->SetProgress(progress);
        EXPECT_EQ(fill->GetComponent<StylizedPanel>()->GetCurrentOptions().Padding.y, gap);
    }
}

TEST_F(ComponentTest, BubbleFollowsItsContentAndIsClickedOnlyWithAnIcon) {
    auto* bubble = Show<SpeechBubble>(Node().Set(&SpeechBubble::SetText, "Robin"));
    const auto parts = bubble->GetComponentsInChildren<Transform>(true);
    const float text = bubble->GetComponentInChildren<Text>()->PreferredWidth();
    int clicks = 0;
    bubble->OnClick += [&] { ++clicks; };
    // Around the text the width is made up of 24 for both sides together, 8 between text and icon,
    // and 18 for the icon. A bubble has its icon unless told otherwise.
    EXPECT_EQ(RectOf(bubble)->Size(), Vector2(text + 24 + 8 + 18, 32));
    Tap(bubble);

    // Without the icon its 18 and the gap of 8 both go, and the bubble stops reporting clicks, so
    // the second tap leaves the count at 1.
    bubble->EnableIcon(false);
    EXPECT_FLOAT_EQ(RectOf(bubble)->Width(), text + 24);
    Tap(bubble);
    EXPECT_EQ(clicks, 1);

    // These options replace the earlier ones as a whole: the text becomes empty and the icon comes
    // back. No gap is kept beside an empty text, so the width is 24 + 18 = 42. Half of that is 21,
    // and the pointer's right edge lies 12 in from there.
    bubble->SetOptions({.onRight = true});
    EXPECT_EQ(RectOf(bubble)->Width(), 24 + 18);
    EXPECT_NEAR(Part(bubble, "Background/Pointer")->BoundsIn(*RectOf(bubble)).XMax(), 21 - 12, 1e-3f);
    EXPECT_EQ(bubble->GetComponentsInChildren<Transform>(true), parts);
}

TEST_F(ComponentTest, SmallHelpersFollowTheTokens) {
    auto* style = Show<MorvikTextStyle>(Node().Set(&MorvikTextStyle::SetType, Typography::TextType::Header));
    style->SetSize(Typography::TextSize::xs);
    EXPECT_EQ(style->GetText()->GetText(), "TEXT");
    // The size is still xs, which body text does not have, so the nearest one it has, sm, is
    // taken.
    style->SetType(Typography::TextType::Body);
    EXPECT_EQ(style->TextStyle().Name, "body/sm");

    Device::Describe(Device::SimulatedTablet());
    auto* column = Show<LayoutElement>(
        Node()
            .Column({.Padding = {0, 0, 10, 12}})
            .With<LayoutElement, LayoutHelper>()
            .Set(&PropagateLayoutElement::ElementToPropagateFrom, PropagateLayoutElement::Element::VerticalLayoutGroup)
            .Children({Node().Height(40), Node().Height(40).Inactive(), Node().Height(20)}));
    // The heights add up to 40 + 40 + 20 = 100, so the inactive child counts as well, and three
    // children give two gaps. Each gap is 12 on the tablet although the column names no spacing.
    // The last 22 is the padding above and below, 10 + 12.
    EXPECT_EQ(column->PreferredHeight(), 100 + 2 * 12 + 22);

    const MorvikResources::SpriteData turned{SpriteBuilder(20, 10).Build(), 90};
    // Turned by 90 degrees, the 20 by 10 sprite stands 10 wide and 20 high. Scaled to a height of
    // 8 it is 4 wide.
    EXPECT_EQ(turned.FitSpriteDataInHeight(8), Vector2(4, 8));
}

/// The top panels lay these buttons over skies, loading screens and story pictures, pale ones among them.
TEST_F(ComponentTest, ATonalButtonOverAPaleBackdropKeepsItsWhiteIconReadable) {
    const ButtonOptions tonal{.appearance = Types::Appearance::Filled,
                              .style = ColorStyle::TonalOnDark,
                              .icon = Types::Icon::Close,
                              .hasPadding = false};
    for (const Color backdrop : {Color::White, Color::FromHex(0xD2F0D5), Color::FromHex(0xE3D9FA)}) {
        const RectTransform* shown =
            Show(Box("Backdrop", backdrop).Size(200).Children({ActionButton("Button", tonal).At(Align::Center)}));
        // Inside the rounded corner, away from the icon.
        const Color face = PixelOf(Part(shown, "Button"), Align::TopLeft, {10, -10}).ToColor();
        // The face is read from the screen, so it is already mixed with what lies behind it. If it
        // equalled the backdrop, the sample would have missed the button or the face would be
        // invisible.
        EXPECT_NE(face, backdrop);
        EXPECT_GE(Color::ContrastRatio(Color::White, face), 3) << backdrop << " gives " << face;
        shown->GetSceneObject()->Destroy();
        // The frames let the destroyed tree go before the next backdrop is shown on the same
        // canvas.
        RunFrames(2);
    }
}

TEST(Tokens, ColorsAreReadAndChosenByStyle) {
    using ColorExtensions::HexToColor;
    // Eight digits carry the alpha last, here 0x80, which is 128 of 255. Digits after the eighth
    // are ignored, so the ten digit text below reads as opaque orange. Too few digits and a
    // character that is not hexadecimal fail with different exceptions.
    EXPECT_EQ(HexToColor("#FF800080"), Color::FromHex(0xFF8000, 128 / 255.0f));
    EXPECT_EQ(HexToColor("FF8000FFAA"), Color::FromHex(0xFF8000));
    EXPECT_THROW(HexToColor("F80"), ArgumentOutOfRangeException);
    EXPECT_THROW(HexToColor("FF8G00"), FormatException);
    // Halving the saturation of pure red keeps its brightness and lifts the other channels to 0.5.
    // The alpha passed in is not carried over.
    EXPECT_EQ(ColorExtensions::AdjustSaturation(Color::Red.WithAlpha(0.5f), 0.5f), Color(1, 0.5f, 0.5f)) << "opaque";

    using enum Types::Appearance;
    using Morvik::Button::GetColorConfiguration;
    EXPECT_EQ(GetColorConfiguration(Elevated, ColorStyle::Primary).Pressed.Background, Colors::Yellow200);
    EXPECT_EQ(GetColorConfiguration(Filled, ColorStyle::ThemedPrimary).Pressed.Background, Colors::Yellow400);
    EXPECT_EQ(GetColorConfiguration(Elevated, ColorStyle::SecondaryOnWhite).Pressed.Background, Colors::Gray100);
    EXPECT_EQ(GetColorConfiguration(Filled, ColorStyle::TonalOnDark).Disabled.RootStateAlpha, 0.4f);
    EXPECT_NEAR(GetColorConfiguration(Filled, ColorStyle::Negative).Enabled.BackgroundProgress().ToHsv().s, 0.6f,
                1e-4f);
    // The button table knows ThemedPrimary, as checked above, but the background table has no
    // entry for it and throws instead of falling back to another style.
    EXPECT_THROW(Morvik::Background::GetColorConfiguration(ColorStyle::ThemedPrimary), ArgumentOutOfRangeException);
}

TEST(Tokens, PanelsAndTypeFollowAppearanceStateAndSize) {
    using enum Types::Appearance;
    using enum Types::ButtonState;
    using enum Types::Size;
    // One row of the table: the first four members are passed to the function, the last three are
    // the numbers it must give.
    struct Case {
        Types::Appearance Appearance;
        Types::ButtonState State;
        Types::Size Size;
        bool Shadow;
        float Rounding, Band, ShadowBelow;
    };
    // The band belongs to the two elevated appearances, 6 at rest and 2 when pressed. The shadow
    // flag does not decide alone: Elevated has a shadow of 5 without it, ElevatedNoShadow has none
    // even with it, and Filled gets one when it is set.
    for (const Case& row : {Case{Round, Enabled, Large, false, 72, 0, 0},
                            {Elevated, Pressed, Medium, false, 32, 2, 5},
                            {ElevatedNoShadow, Enabled, Small, true, 32, 6, 0},
                            {Filled, Disabled, XtraLarge, true, 48, 0, 5}}) {
        const StylizedPanelOptions panel = MorvikResources::GetBackgroundStylizedPanelOptions(
            row.Appearance, ColorStyle::Primary, row.State, row.Size, false, row.Shadow);
        EXPECT_EQ(panel.Rounding, row.Rounding) << static_cast<int>(row.Appearance);
        EXPECT_EQ(panel.Padding, Vector4(0, 0, 0, row.Band)) << static_cast<int>(row.Appearance);
        EXPECT_EQ(panel.ShadowSize, Vector4(0, 0, 0, row.ShadowBelow)) << static_cast<int>(row.Appearance);
        EXPECT_EQ(panel.SecondaryColor, BandColorOf(panel.PrimaryColor, 1));
    }

    // Plain numbers take over from the tokens without losing what the tokens gave.
    ConfigurableStylizedPanelOptions options;
    options.SetOptions(
        {.PrimaryColor = Color::Red, .Rounding = BorderRadius::Md, .Padding = {.bottom = BorderWidth::Chunky}});
    // This overload takes tokens, so the options still follow them and Level5 is resolved to 12
    // when read.
    options.SetShadowSize(ShadowSizeVector4{.bottom = ShadowLevel::Level5});
    EXPECT_FALSE(options.IsOverridingDefaults());
    EXPECT_EQ(options.GetOptions().ShadowSize.w, 12);
    options.SetShadowSize(Vector4(0, 0, 0, 1));
    EXPECT_TRUE(options.IsOverridingDefaults());
    // One plain value switches everything to plain numbers, and the other tokens are converted on
    // the way: the radius Md becomes 40 and the Chunky band 8. The shadow is the plain 1 just
    // given, no longer 12.
    const StylizedPanelOptions raw = options.GetOptions();
    EXPECT_EQ(std::tuple(raw.PrimaryColor, raw.Rounding, raw.Padding.w, raw.ShadowSize.w),
              std::tuple(Color::Red, 40, 8, 1));

    using Typography::TextSize;
    using Typography::TextType;
    // A size that a type lacks moves to the nearest one it has. Body ends at sm and lg, labels go
    // up to xl, and headings do have xs.
    for (const auto& [type, size, name] : {std::tuple{TextType::Body, TextSize::xxs, "body/sm"},
                                           {TextType::Body, TextSize::xxxl, "body/lg"},
                                           {TextType::Label, TextSize::xxxl, "label/xl"},
                                           {TextType::Header, TextSize::xs, "heading/xs"}})
        EXPECT_EQ(Typography::GetTextStyle(type, size).Name, name);
}

TEST_F(ComponentTest, BagBadgeTakesTheBagsThatItsLabelNeeds) {
    auto* badge = Show<BagBadge>(BagBadge::Template());
    const Image* bags = Part(badge, "Icon")->GetComponent<Image>();
    // A label without a range takes the single bag, even with two digits. A short range takes the
    // picture of several bags, a longer one the wide picture, and so does an empty label.
    for (const auto& [label, picture] : {std::pair{"7", Artwork::SingleBag()},
                                         {"12", Artwork::SingleBag()},
                                         {"1-2", Artwork::MultiBag()},
                                         {"", Artwork::MultiBagWide()},
                                         {"10-12", Artwork::MultiBagWide()}}) {
        badge->PrintLabel(label);
        EXPECT_EQ(bags->GetSprite(), picture.Get()) << label;
        EXPECT_EQ(Part(badge, "Icon/Label")->GetComponent<Text>()->GetText(), label);
    }
}

TEST_F(ComponentTest, BagBadgeKeepsThePicturesThatItHasShown) {
    auto* badge = Show<BagBadge>(BagBadge::Template());
    const Image* bags = Part(badge, "Icon")->GetComponent<Image>();
    badge->PrintLabel("1-6");
    // The comparison at the end is by identity, so a picture that was dropped and built again
    // would fail even if it looked the same. The frames run while another label is shown, giving
    // an unused picture the time to go.
    const Handle<Sprite> pair = bags->GetSprite();
    badge->PrintLabel("8");
    RunFrames();
    badge->PrintLabel("1-6");
    EXPECT_EQ(bags->GetSprite(), pair.Get());
}

/// One page of the catalogue: everything side by side, on a coloured backdrop.
Node Sheet(std::vector<Node> rows) {
    // The catalogue test finds the safe area by name and measures its first child alone. The
    // sheets below therefore pass a single row that holds everything, and a second row would go
    // unmeasured.
    return Backdrop("Sheet", Colors::Azure100, Colors::Blue600)
        .Children({SafeArea().Column({.Spacing = 16}).Children(std::move(rows))});
}

// Gives one cell for each colour style, with the button at rest, pressed and disabled side by
// side. New styles join by themselves through EnumValues. Five columns of 152 with gaps of 4 make
// the grid 776 wide.
Node ButtonSheet(Types::Appearance appearance) {
    std::vector<Node> cells;
    for (const ColorStyle style : EnumValues<ColorStyle>()) {
        const ButtonOptions options{.appearance = appearance,
                                    .size = Types::Size::Small,
                                    .style = style,
                                    .icon = Types::Icon::Checkmark,
                                    .hasPadding = false};
        cells.push_back(Node()
                            .Row({.Spacing = 4})
                            .Children({ActionButton("Enabled", options),
                                       ActionButton("Pressed", options).Set(&ConfigurableButton::Pressed),
                                       ActionButton("Disabled", options).Set(&ConfigurableButton::SetEnabled, false)}));
    }
    return Sheet({Node()
                      .Grid({.CellSize = {152, 60},
                             .Spacing = {4, 12},
                             .Constraint = GridConstraint::FixedColumnCount,
                             .ConstraintCount = 5})
                      .Children(cells)});
}

Node IconSheet() {
    std::vector<Node> icons;
    // The loop leaves out the value 0 and counts on the icons having consecutive numbers up to
    // IconSkip. An icon added after that one appears here only when the bound is moved.
    for (int icon = 1; icon <= static_cast<int>(Types::Icon::IconSkip); ++icon)
        icons.push_back(Icon("Icon", static_cast<Types::Icon>(icon)));
    // With five rows fixed, more icons make the card wider but not higher: 5 * 44 + 4 * 12 + 2 *
    // 24 = 316 points.
    return Sheet({Card("Card")
                      .Grid({.CellSize = {44, 44},
                             .Spacing = {20, 12},
                             .Padding = 24,
                             .Constraint = GridConstraint::FixedRowCount,
                             .ConstraintCount = 5})
                      .Children(icons)});
}

Node ComponentSheet() {
    // The options are set before the progress, and both setters run on the node as it is built.
    const auto bar = [](ProgressBarOptions options, float progress) {
        return Node().Width(150).Set(&ProgressBar::SetOptions, options).Set(&ProgressBar::SetProgress, progress);
    };
    const auto bubble = [](SpeechBubbleOptions options) { return Node().Set(&SpeechBubble::SetOptions, options); };
    // The label is printed on the finished object, because PrintLabel needs the badge component
    // that the template creates.
    const auto badge = [](std::string label) {
        return BagBadge::Template().Finally(
            [=](SceneObject& object) { object.GetComponent<BagBadge>()->PrintLabel(label); });
    };
    const auto row = [](std::vector<Node> items) { return Node().Row({.Spacing = 16}).Children(std::move(items)); };
    // A card with mixed content stands on the left, and on the right are rows of buttons, bars,
    // bubbles and badges in different states. All of it is wrapped in one row, so that the whole
    // page is measured.
    return Sheet({row(
        {Card("Card")
             .Width(250)
             .Column({.Spacing = 12, .Padding = 20})
             .Children({Icon("Crown", Types::Icon::Crown, 56, Colors::Yellow400),
                        Label("Title", "You built it!", Typography::HeadingXL),
                        Label("Body", "That was the last bag. Do you want to look at your model? 積み木",
                              Typography::BodyMD, Colors::Text::Subdued),
                        bar({.onWhite = true, .knob = Types::Knob::None}, 0.6f),
                        ActionButton("Go", {.text = "Explore", .icon = Types::Icon::ArrowRight})}),
         Node()
             .Column({.Spacing = 20})
             .Children(
                 {row({RoundButton("Home", Types::Icon::House),
                       RoundButton("Gear", Types::Icon::Gear, ColorStyle::TonalOnDark),
                       ActionButton("Wait", {.style = ColorStyle::Varnel}).Set(&ConfigurableButton::SetWaiting, true),
                       ActionButton("Load", {.style = ColorStyle::Accent, .text = "Loading", .showProgress = true})
                           .Set(&ConfigurableButton::SetProgress, 0.4f)}),
                  row({bar({}, 0.3f), bar({.knob = Types::Knob::Default}, 0), bar({.knob = Types::Knob::Complete}, 1)}),
                  row({bubble({.text = "Robin"}),
                       bubble({.text = "Your turn",
                               .onRight = true,
                               .size = Types::Size::Large,
                               .icon = Types::Icon::None,
                               .ColorStyle = ColorStyle::Secondary}),
                       Panel("Tag", Colors::Purple1100)
                           .Row({.Padding = {16, 8}})
                           .Children({Label("Tag", "New", Typography::HeadingXS, Color::White),
                                      Outline("Edge", Colors::Purple300, 16)})}),
                  row({badge("7"), badge("12"), badge("1-2"), badge("10-12")})})})});
}

TEST_F(ComponentTest, EverySheetOfTheCatalogueFitsBothDevices) {
    using enum Types::Appearance;
    // The sheets are descriptions and not objects, so the same four can be built again for the
    // second device.
    const std::pair<std::string, Node> sheets[] = {{"components", ComponentSheet()},
                                                   {"icons", IconSheet()},
                                                   {"elevated", ButtonSheet(Elevated)},
                                                   {"round", ButtonSheet(Round)}};
    const LogCapture log;
    for (const auto& [device, facts] :
         {std::pair{"phone", Device::SimulatedPhone()}, {"tablet", Device::SimulatedTablet()}}) {
        // The device is described before the sheet is built, so the sheet is made for the right
        // screen from the start.
        Device::Describe(facts);
        for (const auto& [name, sheet] : sheets) {
            RectTransform* shown = Show(sheet);
            RunFor(0.25s);
            SavePicture(Display::Capture(), name + "-" + device);
            const RectTransform* page = RectOf(Part(shown, "SafeArea")->GetChild(0));
            // The union of the two rectangles equals the sheet's own only if the page reaches past
            // none of its edges.
            EXPECT_EQ(Rect::Union(page->BoundsIn(*shown), shown->GetRect()), shown->GetRect())
                << name << " on " << device;
            // Removed at once, as no frame runs before the next sheet is shown on the same canvas.
            shown->GetSceneObject()->DestroyImmediate();
        }
    }
    // Checked once at the end, so an error from either device or from any of the sheets fails the
    // test.
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

} // namespace
