#include <gmock/gmock.h>

#include "engine/device/Device.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/text/TextLayout.h"
#include "support/engine/Frames.h"

#include <unicode/unistr.h>

namespace {

using namespace Engine;
using namespace Engine::Ui;
using namespace Testing;

/// A child's place as a layout sees it: from the parent's top left corner, with y down.
Rect PlaceOf(const RectTransform* root, std::string_view path) {
    const RectTransform* child = RectOf(root->Find(path));
    const Rect parent = child->ParentRect()->GetRect();
    const Vector2 corner = child->LocalPosition().XY() + child->GetRect().Min() - parent.Min();
    return {corner.x, parent.height - corner.y - child->Height(), child->Width(), child->Height()};
}

RectTransform* LaidOut(const Node& node) {
    auto* root = node.Build<RectTransform>();
    Canvas::ForceUpdateCanvases();
    return root;
}

TEST(RectTransform, AnchorsOffsetsAndPositionAgreeAndFollowTheParent) {
    auto* parent = Node()
                       .Size(200, 100)
                       .Children({Node("Child").Anchors({0.5f, 0}, {1, 1}, {10, 20, 5, 15})})
                       .Build<RectTransform>();
    RectTransform* child = RectOf(parent->Find("Child"));
    int changes = 0;
    child->RectChanged += [&] { ++changes; };
    EXPECT_EQ(child->Size(), Vector2(70, 80));
    EXPECT_EQ(child->SizeDelta(), Vector2(-30, -20));
    EXPECT_EQ(child->LocalPosition(), Vector3(45, 5, 0));

    parent->SetWidth(400);
    EXPECT_EQ(child->Size(), Vector2(170, 80));
    EXPECT_EQ(child->OffsetMin(), Vector2(10, 15));
    child->SetLocalPosition({100, 0, 0});
    EXPECT_EQ(child->AnchoredPosition(), Vector2::Zero);
    EXPECT_EQ(changes, 1) << "a move is no change of size";

    const auto corners = child->WorldCorners();
    child->SetParent(Node().Size(50).Offset({30, 30}).Build()->GetTransform(), true);
    EXPECT_EQ(child->WorldCorners(), corners);
}

TEST(RectTransform, OverlayWorldSpaceIsPixelsThroughScaleTurnAndMirror) {
    Device::Resize(800, 600);
    auto* canvas = Node()
                       .With<Canvas>()
                       .Set(&CanvasScaler::UseConstantPixelSize, 2)
                       .Children({Node("Bar").At(Align::BottomLeft, {100, 50}).Size(40, 10)})
                       .Build<RectTransform>();
    RectTransform* bar = RectOf(canvas->Find("Bar"));
    EXPECT_EQ(canvas->Size(), Vector2(400, 300));
    EXPECT_EQ(bar->WorldCorners()[2], Vector3(280, 120, 0));

    bar->SetLocalEulerAngles({0, 180, 0});
    EXPECT_TRUE(bar->ContainsScreenPoint({130, 110}));
    EXPECT_FALSE(bar->ContainsScreenPoint({210, 110}));
    bar->SetLocalEulerAngles({0, 0, 90});
    EXPECT_LT(Vector2::Distance(*bar->ScreenToLocalPoint({190, 160}), {30, 5}), 1e-3f);

    canvas->GetComponent<CanvasScaler>()->UseScreenSize({400, 100}, 0);
    Device::Resize(1200, 600);
    RunFrames();
    EXPECT_EQ(canvas->Size(), Vector2(400, 200));
}

TEST(Layout, RowSharesOutItsRoomAndSkipsWhatTakesNoPart) {
    RectTransform* row =
        LaidOut(Node()
                    .Size(300, 60)
                    .Row({.Spacing = 10, .Padding = 5})
                    .Children({Node("Fixed").Size(40, 20), Node("Off").Inactive(), Node("Free").Size(7).IgnoreLayout(),
                               Node("One").GrowWidth(1).GrowHeight(), Node("Two").GrowWidth(4).Height(10)}));
    EXPECT_EQ(PlaceOf(row, "Fixed"), Rect(5, 20, 40, 20));
    EXPECT_EQ(PlaceOf(row, "One"), Rect(55, 5, 46, 50));
    EXPECT_EQ(PlaceOf(row, "Two"), Rect(111, 25, 184, 10));

    row->Find("One")->GetSceneObject()->Destroy();
    RunFrames(2);
    EXPECT_EQ(PlaceOf(row, "Two").width, 240);
    row->Find("Fixed")->SetAsLastSibling();
    Layout::RebuildImmediate(row);
    EXPECT_EQ(PlaceOf(row, "Fixed").x, 255);
}

TEST(Layout, SelfSizingChildrenSettleInOneUpdate) {
    RectTransform* column = LaidOut(
        Node()
            .Column({.ControlWidth = false, .ControlHeight = false})
            .Fit()
            .Children({Node("Inner").Row({.Spacing = 2}).Fit().Children({Node().Size(10, 30), Node().Size(20, 5)}),
                       Node("Last").Size(8)}));
    EXPECT_EQ(column->Size(), Vector2(32, 38));
    EXPECT_EQ(PlaceOf(column, "Last"), Rect(12, 30, 8, 8));
}

TEST(Layout, GridWrapsAndAspectFitterFollowsItsParent) {
    const Node cell("Cell");
    RectTransform* grid =
        LaidOut(Node()
                    .Width(110)
                    .Grid({.CellSize = {30, 20}, .Spacing = {10, 5}})
                    .FitHeight()
                    .Children({cell, cell, cell, Node("Fourth").Children({Node("Square").Aspect(1)})}));
    EXPECT_EQ(grid->Height(), 45);
    EXPECT_EQ(PlaceOf(grid, "Fourth"), Rect(0, 25, 30, 20));
    EXPECT_EQ(PlaceOf(grid, "Fourth/Square"), Rect(5, 0, 20, 20));

    grid->GetComponent<GridLayoutGroup>()->SetConstraint(GridConstraint::FixedRowCount, 1);
    grid->GetComponentInChildren<AspectRatioFitter>()->SetMode(AspectMode::EnvelopeParent);
    RunFrames();
    EXPECT_EQ(PlaceOf(grid, "Fourth").x, 120);
    EXPECT_EQ(PlaceOf(grid, "Fourth/Square").Size(), Vector2(30, 30));
}

TEST(Layout, AGridWithFixedRowsFillsThemInTurnAndGrowsColumns) {
    std::vector<Node> stickers;
    for (int index = 0; index < 6; ++index) stickers.push_back(Node("S" + std::to_string(index)));
    RectTransform* tray = LaidOut(Node()
                                      .Size(800, 400)
                                      .Grid({.CellSize = {184, 84},
                                             .Spacing = {16, 16},
                                             .Padding = {8, 0, 4, 0},
                                             .Constraint = GridConstraint::FixedRowCount,
                                             .ConstraintCount = 4})
                                      .Children(std::move(stickers)));
    const std::vector<std::pair<const char*, Vector2>> corners{
        {"S0", {8, 4}}, {"S1", {208, 4}}, {"S2", {8, 104}}, {"S3", {208, 104}}, {"S4", {8, 204}}, {"S5", {208, 204}}};
    for (const auto& [name, corner] : corners) EXPECT_EQ(PlaceOf(tray, name), Rect(corner, {184, 84})) << name;
}

/// Keeps its rectangle at most 100 wide and half as high as wide, as a fitter of a photo frame does.
struct HalfHighCap final : LayoutController {
    std::string Passes;

    void ApplyLayout(Axis axis) override {
        Passes += (axis == Axis::Horizontal ? "w" : "h") + std::string(Layout::IsRebuilding() ? "" : "?");
        RectTransform* rect = GetRectTransform();
        if (axis == Axis::Horizontal) {
            rect->SetSizeDelta({Math::Min(rect->SizeDelta().x, 100.0f), rect->SizeDelta().y});
            Drive(rect, DrivenProperties::SizeDeltaX);
        } else {
            rect->SetSizeDelta({rect->SizeDelta().x, rect->SizeDelta().x / 2});
            Drive(rect, DrivenProperties::SizeDeltaY);
        }
    }

protected:
    void OnRectChanged() override { OnSettingChanged(); }
};

TEST(Layout, ASelfControllerSizesInAWidthThenAHeightPassAndDrivesWhatItSets) {
    RectTransform* frame = LaidOut(Node("Frame").Size(240, 10).With<HalfHighCap>());
    auto* cap = frame->GetComponent<HalfHighCap>();
    EXPECT_EQ(frame->Size(), Vector2(100, 50));
    EXPECT_EQ(cap->Passes.substr(0, 2), "wh");
    EXPECT_EQ(frame->Driven(), DrivenProperties::SizeDelta);
    EXPECT_FALSE(Layout::IsRebuilding());

    cap->Passes.clear();
    frame->SetSizeDelta({400, 400});
    Layout::RebuildImmediate(frame);
    EXPECT_EQ(frame->Size(), Vector2(100, 50));
    EXPECT_THAT(cap->Passes, testing::StartsWith("wh"));
    EXPECT_THAT(cap->Passes, testing::Not(testing::HasSubstr("?")));

    cap->SetEnabled(false);
    EXPECT_EQ(frame->Driven(), DrivenProperties::None);
}

TEST(Layout, ATweenedLayoutElementWidensItsRow) {
    RectTransform* row = LaidOut(Node().Row({.Spacing = 10}).Fit().Children({Node("Icon").Size(40), Node("Bubble")}));
    auto* bubble = row->Find("Bubble")->GetSceneObject()->AddComponent<LayoutElement>();
    bubble->SetPreferredHeight(40);
    Tweens::PreferredWidth(bubble, 120, 0.6f).SetEase(Ease::Linear);
    RunFor(0.3s);
    EXPECT_NEAR(row->Width(), 40 + 10 + 60, 3);
    RunFor(0.4s);
    EXPECT_EQ(row->Width(), 170);
    EXPECT_EQ(PlaceOf(row, "Bubble"), Rect(50, 0, 120, 40));
}

TEST(Text, IsMeasuredWrappedShrunkAndCutAtOnce) {
    auto* text = PlainText("Text", "Find the red brick", {.FontSize = 20}).Build<Text>();
    const Vector2 line = text->PreferredSize();
    text->GetRectTransform()->SetSize(line);
    EXPECT_EQ(text->LineCount(), 1);
    text->GetRectTransform()->SetWidth(line.x - 1);
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 2 * line.y);

    text->SetOverflow(TextOverflow::Ellipsis);
    EXPECT_EQ(text->LineCount(), 1);
    text->GetRectTransform()->SetSize({line.x / 2, 12});
    text->SetAutoSizeRange(6, 20);
    EXPECT_NEAR(text->RenderedFontSize(), 10, 0.3f);
    text->SetWeight(FontWeight::Bold);
    EXPECT_GT(text->PreferredWidth(), line.x);
}

TEST(Text, BalancedLinesAreAsManyAsAndNoneHoldsALoneWord) {
    const Font& font = Font::Default();
    const auto words = [](const TextLayout::Line& line) {
        return 1 + std::ranges::count(line.Glyphs, true, &TextLayout::Glyph::IsSpace);
    };
    for (const std::string content : {"Your building party is still going on.", "No steps are free right now",
                                      "Die anderen können ohne dich weiterbauen."}) {
        // Just wide enough for all but the last word, which greedy breaking leaves on a line of its own.
        const float width = TextLayout(content.substr(0, content.rfind(' ')), font, FontWeight::Regular, false)
                                .Break(Math::INFINITE)
                                .Width +
                            0.01f;
        const TextLayout layout(content, font, FontWeight::Regular, false);
        const TextLayout::Lines greedy = layout.Break(width);
        ASSERT_EQ(greedy.Items.size(), 2u) << content;
        ASSERT_EQ(words(greedy.Items.back()), 1) << content;

        const TextLayout::Lines even = layout.BreakEvenly(width);
        ASSERT_EQ(even.Items.size(), 2u) << content;
        EXPECT_GT(words(even.Items.back()), 1) << content;
        EXPECT_LT(even.Width, greedy.Width) << content;

        auto* text = PlainText("Text", content, {.FontSize = 20, .BalancesLines = true}).Build<Text>();
        text->GetRectTransform()->SetWidth(width * 20);
        EXPECT_EQ(text->LineCount(), 2) << content;
        EXPECT_NEAR(text->PreferredSize(width * 20).x, even.Width * 20, 0.5f) << content;
    }
    // A line that fits, and a word too long for any line, are broken as ever.
    const TextLayout oneLine("Join again", font, FontWeight::Regular, false);
    EXPECT_EQ(oneLine.BreakEvenly(100).Items.size(), 1u);
    const TextLayout cut("Bau-Party-Fortschritt", font, FontWeight::Regular, false);
    EXPECT_EQ(cut.BreakEvenly(2).Items.size(), cut.Break(2).Items.size());
}

std::string Utf8(const std::u32string& text) {
    std::string utf8;
    icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()), static_cast<std::int32_t>(text.size()))
        .toUTF8String(utf8);
    return utf8;
}

/// The pieces of a text between the places where a line may break, by the characters that their glyphs came from.
std::vector<std::u32string> UnbreakablePieces(const std::u32string& text) {
    const TextLayout layout(Utf8(text), Font::Default(), FontWeight::Regular, false);
    std::vector<std::u32string> pieces;
    std::size_t start = 0;
    for (const TextLayout::Line& line : layout.Break(Math::INFINITE).Items) {
        for (std::size_t i = 0; i < line.Glyphs.size(); ++i) {
            if (!line.Glyphs[i].MayBreakAfter || i + 1 == line.Glyphs.size()) continue;
            const std::size_t end = line.Glyphs[i + 1].Cluster;
            pieces.push_back(text.substr(start, end - start));
            start = end;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Lines break where today's rules of line breaking allow, not where those of years ago did: never inside an emoji
// sequence of joined or modified pictures or a flag, never before a small kana or a closing mark, and after a soft
// hyphen, which then shows as a hyphen.
TEST(Text, LinesBreakOnlyBetweenWholeEmojiAndJapaneseSyllablesAndAtSoftHyphens) {
    const std::u32string family = U"\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    const std::u32string thumb = U"\U0001F44D\U0001F3FD";
    const std::pair<std::u32string, std::vector<std::u32string>> cases[] = {
        {family + family, {family, family}},
        {U"a " + thumb + thumb, {U"a ", thumb, thumb}},
        {U"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", {U"\U0001F1E9\U0001F1EA", U"\U0001F1EB\U0001F1F7"}},
        {U"ちょっとまってね。ブロックをさがそう。",
         {U"ちょっ", U"と", U"まっ", U"て", U"ね。", U"ブ", U"ロッ", U"ク", U"を", U"さ", U"が", U"そ", U"う。"}},
        {U"Bau\u00ADstein\u00ADkiste", {U"Bau\u00AD", U"stein\u00AD", U"kiste"}},
    };
    for (const auto& [text, pieces] : cases) {
        const std::vector<std::u32string> found = UnbreakablePieces(text);
        EXPECT_EQ(found, pieces) << Utf8(text);
    }

    // Broken at its first soft hyphen, the word shows a hyphen there; unbroken, none.
    const Font& font = Font::Default();
    const TextLayout word("Bau\u00ADstein\u00ADkiste", font, FontWeight::Regular, false);
    const FaceGlyph hyphen = font.Face().Shape(U"-", 0, 1, false).front();
    const float whole = word.Break(Math::INFINITE).Width;
    EXPECT_NEAR(TextLayout("Bausteinkiste", font, FontWeight::Regular, false).Break(Math::INFINITE).Width, whole,
                1e-3f);
    const auto widthOf = [&](const char* text) {
        return TextLayout(text, font, FontWeight::Regular, false).Break(Math::INFINITE).Width;
    };
    const float widest = std::max(widthOf("Bau"), widthOf("stein")) + hyphen.Advance;
    const TextLayout::Lines lines = word.Break(widest + 0.01f);
    ASSERT_EQ(lines.Items.size(), 3u);
    EXPECT_FALSE(lines.CutsAWord);
    for (int line = 0; line < 2; ++line) EXPECT_EQ(lines.Items[line].Glyphs.back().Index, hyphen.Index) << line;
    EXPECT_NEAR(lines.Items[0].Width, widthOf("Bau") + hyphen.Advance, 1e-3f);
    EXPECT_NE(lines.Items[2].Glyphs.back().Index, hyphen.Index);
    // Where the hyphen would not fit, the soft hyphen is no place to break.
    EXPECT_TRUE(word.Break(widthOf("Bau") + hyphen.Advance / 2).CutsAWord);
}

// A soft hyphen breaks its line with a hyphen of its own span's face, bold in a bold span, and leaves room for that
// one.
TEST(Text, ASoftHyphenBreaksWithAHyphenOfItsOwnWeight) {
    const Font& font = Font::Default();
    const auto widthOf = [&](const char* text) {
        return TextLayout(text, font, FontWeight::Regular, true).Break(Math::INFINITE).Width;
    };
    const FontFace* faces[] = {&font.Face(FontWeight::Bold), &font.Face(FontWeight::Regular)};
    const FaceGlyph hyphens[] = {faces[0]->Shape(U"-", 0, 1, false).front(),
                                 faces[1]->Shape(U"-", 0, 1, false).front()};
    const float firstLine = widthOf("<b>Bau</b>") + hyphens[0].Advance;
    const TextLayout word("<b>Bau\u00AD</b>stein\u00ADkiste", font, FontWeight::Regular, true);
    const TextLayout::Lines lines = word.Break(std::max(firstLine, widthOf("stein") + hyphens[1].Advance) + 1e-3f);
    ASSERT_EQ(lines.Items.size(), 3u);
    EXPECT_FALSE(lines.CutsAWord);
    for (int line = 0; line < 2; ++line) {
        const TextLayout::Glyph& shown = lines.Items[line].Glyphs.back();
        EXPECT_EQ(shown.Face, faces[line]) << line;
        EXPECT_EQ(shown.Index, hyphens[line].Index) << line;
    }
    EXPECT_NEAR(lines.Items[0].Width, firstLine, 1e-3f);
}

// A cut line ends with a "…" that continues the span that it cuts: bold in a bold span, and in that span's colour,
// measured by that face too.
TEST(Text, AnEllipsisTakesTheWeightAndColourOfTheSpanThatItCuts) {
    const Font& font = Font::Default();
    const FontFace* bold = &font.Face(FontWeight::Bold);
    const FontFace* regular = &font.Face(FontWeight::Regular);
    const TextLayout text("Find <b><color=#FF0000>the red</color></b> brick", font, FontWeight::Regular, true);
    const TextLayout::Line whole = text.Break(Math::INFINITE).Items.front();
    const auto widthOf = [&](std::size_t glyphs) {
        float width = 0;
        for (std::size_t i = 0; i < glyphs; ++i) width += whole.Glyphs[i].Advance;
        return width;
    };
    const struct {
        std::size_t Kept;
        const FontFace* Face;
        std::optional<std::uint32_t> Tint;
    } cases[] = {{std::string_view("Find the r").size(), bold, 0xFF0000FF}, {3, regular, std::nullopt}};
    for (const auto& [kept, face, tint] : cases) {
        const FaceGlyph ellipsis = face->Shape(U"…", 0, 1, false).front();
        const float room = widthOf(kept) + ellipsis.Advance + 1e-3f;
        TextLayout::Line line = whole;
        text.EndWithEllipsis(line, room);
        ASSERT_EQ(line.Glyphs.size(), kept + 1) << kept;
        const TextLayout::Glyph& shown = line.Glyphs.back();
        EXPECT_EQ(shown.Face, face) << kept;
        EXPECT_EQ(shown.Index, ellipsis.Index) << kept;
        EXPECT_EQ(shown.Tint, tint) << kept;
        EXPECT_NEAR(line.Width, widthOf(kept) + ellipsis.Advance, 1e-4f) << kept;
        EXPECT_LE(line.Width, room) << kept;
    }
}

TEST(Text, CopesWithAnyScriptAndWithBrokenInput) {
    auto* text = PlainText("Text", "", {.FontSize = 10}).Size(31).Build<Text>();
    const std::pair<std::string, int> cases[] = {{"", 0},      {"a\n\nb", 3},   {"積み木を探そう", 3},
                                                 {"WWWWW", 2}, {"\xFF\xC3", 1}, {"שלום", 1}};
    for (const auto& [content, lines] : cases) {
        text->SetText(content);
        EXPECT_EQ(text->LineCount(), lines) << content;
    }
    text->SetText("<b>x</b><color=#FF0000>");
    const float literal = text->PreferredWidth();
    text->SetRichText(true);
    EXPECT_LT(text->PreferredWidth(), literal / 10);
}

class Badge final : public Component {
public:
    static Node Template() {
        return Node()
            .Group()
            .Into(&Badge::Fader)
            .Set(&Badge::Delay, 2.0f)
            .Children({Node("Row")
                           .Dock(Align::Top, 30, 4)
                           .Into(&Badge::Bar)
                           .Children({Box("A", Color::Red).Into(&Badge::Dots),
                                      Box("B", Color::Red).Inactive().Into(&Badge::Dots)})});
    }

    Handle<CanvasGroup> Fader;
    Handle<RectTransform> Bar;
    std::vector<Handle<Image>> Dots;
    float Delay = 0;
    bool WasWiredInTime = false;

private:
    void OnCreate() override { WasWiredInTime = Fader && Dots.size() == 2; }
};

TEST(ViewBuilder, WiresFieldsBeforeComponentsWakeAndNamesWhatIsMissing) {
    const ViewTemplate<Badge> registered("Tests/Badge");
    const Badge* badge = ObjectTemplate::Get("Tests/Badge").Instantiate<Badge>();
    EXPECT_TRUE(badge->WasWiredInTime);
    EXPECT_EQ(badge->Delay, 2);
    EXPECT_EQ(PlaceOf(RectOf(badge), "Row"), Rect(4, 4, 92, 30));

    Tweens::Fade(badge->Fader, 0, 0.5f);
    Tweens::AnchoredPositionX(badge->Bar, 9, 0.5f);
    RunFor(1s);
    EXPECT_EQ(badge->Fader->Alpha(), 0);
    EXPECT_EQ(badge->Bar->AnchoredPosition(), Vector2(9, -4));

    EXPECT_THAT([] { Node("Root").With<Badge>().Children({Node("Bare").Into(&Badge::Dots)}).Build(); },
                testing::ThrowsMessage<InvalidOperationException>(testing::HasSubstr("Image at Root/Bare")));
}

} // namespace
