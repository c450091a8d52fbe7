#include "single-user/small-parts-warning/SmallPartsWarningPresentation.h"

#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/Selectable.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"

#include <map>

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<SmallPartsWarningPresentation> TEMPLATE{"Presentations/SmallPartsWarning"};

/// The texts' width when there is room, and the least to which they wrap.
constexpr float TEXT_WIDTH = 400;
constexpr float NARROWEST_TEXT = 150;
constexpr float TEXT_WIDTH_STEP = 20;
/// From the edges of the screen and from the buttons, in points.
constexpr float MARGIN = 8;
/// The largest share of the screen that a button covers.
constexpr float LARGEST_BUTTON = 0.3f;

Rect ScreenRectOf(const RectTransform& rect) {
    const Canvas* canvas = rect.GetComponentInParent<Canvas>(true);
    Vector2 low = Vector2::PositiveInfinity;
    Vector2 high = Vector2::NegativeInfinity;
    for (const Vector3 corner : rect.WorldCorners()) {
        const Vector2 seen = RectTransform::WorldToScreenPoint(corner, canvas ? canvas->EventCamera() : nullptr);
        low = Vector2::Min(low, seen);
        high = Vector2::Max(high, seen);
    }
    return Rect::FromMinMax(low, high);
}

/// Whether a tap on the middle of the object would reach it, were the card not there.
bool IsTappableBeneath(const SceneObject& object, const Transform& card) {
    for (const RaycastResult& hit :
         EventSystem::RaycastAll(ScreenRectOf(*object.GetComponent<RectTransform>()).Center())) {
        const Transform* target = hit.Target->GetTransform();
        if (target->IsChildOf(&card)) continue;
        return target->IsChildOf(object.GetTransform());
    }
    return false;
}

/// A control, or anything else that acts on a tap or a drag, as the design system's buttons, the cards and the parts
/// panel's strip do.
bool IsButton(const Component& component) {
    return dynamic_cast<const Selectable*>(&component) || dynamic_cast<const IPointerClickHandler*>(&component) ||
           dynamic_cast<const IDragHandler*>(&component);
}

/// The widest stretch of `span` that none of the rectangles covers, in x; the span itself when none meets it.
std::pair<float, float> WidestGap(std::pair<float, float> span, std::vector<Rect> covers) {
    std::ranges::sort(covers, {}, &Rect::x);
    std::pair<float, float> widest{span.first, span.first};
    float from = span.first;
    for (const Rect& cover : covers) {
        if (cover.x - from > widest.second - widest.first) widest = {from, cover.x};
        from = Math::Max(from, cover.XMax());
    }
    if (span.second - from > widest.second - widest.first) widest = {from, span.second};
    return widest;
}

/// The stretches of each row of the screen that the rectangles cover, one rectangle a stretch: a model's thousands of
/// bricks come to a few rectangles a row, and they cover no less than the bricks.
std::vector<Rect> InRows(const std::vector<Rect>& shapes, const Rect& screen, float rowHeight) {
    std::map<int, std::vector<std::pair<float, float>>> rows;
    for (const Rect& shape : shapes) {
        const Rect seen = Rect::Intersection(shape, screen);
        if (seen.width <= 0 || seen.height <= 0) continue;
        const int last = Math::FloorToInt((seen.YMax() - screen.y) / rowHeight);
        for (int row = Math::FloorToInt((seen.y - screen.y) / rowHeight); row <= last; ++row)
            rows[row].emplace_back(seen.x, seen.XMax());
    }
    std::vector<Rect> stretches;
    for (auto& [row, spans] : rows) {
        std::ranges::sort(spans);
        const float bottom = screen.y + static_cast<float>(row) * rowHeight;
        const auto add = [&](std::pair<float, float> span) {
            stretches.push_back(Rect::FromMinMax(span.first, bottom, span.second, bottom + rowHeight));
        };
        std::pair<float, float> run = spans.front();
        for (const auto& span : spans) {
            if (span.first > run.second) add(std::exchange(run, span));
            run.second = Math::Max(run.second, span.second);
        }
        add(run);
    }
    return stretches;
}

/// The wording goes with the country, and so must not follow the string tables' fallbacks.
struct Wording {
    const char* Heading;
    const char* SmallParts;
    const char* SmallBall;
};

Wording WordingIn(LanguageWarning language) {
    switch (language) {
    case LanguageWarning::ES_MX:
        return {"ADVERTENCIA: PELIGRO DE ASFIXIA", "Contiene piezas pequeñas. No apto para menores de 3 años.",
                "Contiene piezas pequeñas y una bola pequeña. No apto para menores de 3 años."};
    case LanguageWarning::FR_CA:
        return {"AVERTISSEMENT : RISQUE D’ÉTOUFFEMENT",
                "Petites pièces. Ne convient pas aux enfants de moins de 3 ans.",
                "Petites pièces et petite balle. Ne convient pas aux enfants de moins de 3 ans."};
    default:
        return {"WARNING: CHOKING HAZARD", "Small parts. Not for children under 3 years.",
                "Toy contains small parts and a small ball. Not for children under 3 years."};
    }
}

} // namespace

Ui::Node SmallPartsWarningPresentation::Template() {
    using namespace Kit;
    using Self = SmallPartsWarningPresentation;
    // Compact, so that it fits between the buttons of a phone's top row.
    const LinearLayout row{.Spacing = 10, .Padding = {16, 8}, .Alignment = Align::Center};
    // clang-format off
    return Node().Screen().Children({
        SafeArea().Children({
            Card("Warning").At(Align::Top, {0, -MARGIN}).Row(row).Fit().Inactive().Into(&Self::_panel).Children({
                Picture("Sign", Sprites::Icon("warning"), Colors::Yellow600).Size(36),
                Node("Texts").Width(TEXT_WIDTH).Column({.Spacing = 4, .Alignment = Align::Left}).Into(&Self::_texts)
                    .Children({
                    Label("Heading", Typography::Heading2XS, Colors::Text::Default, Align::Left).Into(&Self::_heading),
                    // Narrowed between a phone's buttons, the sentence left its last word on a line of its own.
                    Label("Body", Typography::BodySM, Colors::Text::Default, Align::Left)
                        .Set(&Text::SetBalancesLines, true).Into(&Self::_body),
                }),
                Node("Close").Size(ByDevice(48, 58)).Children({
                    RoundButton("CloseWarning", Types::Icon::Close, Types::ColorStyle::SecondaryOnWhite).Into(&Self::_close),
                    Picture("CloseSpinner", Sprites::Ring(0.06f), Colors::Blue900).Stretch()
                        .Set(&Image::SetFill, FillMethod::Radial, FillOrigin::Top, true).Into(&Self::_closeSpinner),
                }),
            }),
        }),
    });
    // clang-format on
}

void SmallPartsWarningPresentation::OnCreate() {
    _close->OnClick += Bind(this, [this] { CloseClicked(); });
}

void SmallPartsWarningPresentation::OnUpdate() {
    Presentation::OnUpdate();
    // The device's back key closes the warning before it goes back on the screen beneath.
    ClickOnBackKey(_close->GetSceneObject());
}

void SmallPartsWarningPresentation::ShowSmallPartsWarning(LanguageWarning language) {
    ShowWarning(WordingIn(language).Heading, WordingIn(language).SmallParts);
}

void SmallPartsWarningPresentation::ShowSmallBallWarning(LanguageWarning language) {
    ShowWarning(WordingIn(language).Heading, WordingIn(language).SmallBall);
}

void SmallPartsWarningPresentation::ShowWarning(const char* heading, const char* body) {
    _heading->SetText(heading);
    _body->SetText(body);
    _panel->SetActive(true);
    KeepClearOfButtons();
}

void SmallPartsWarningPresentation::KeepClearOfButtons() {
    auto* card = _panel->GetComponent<RectTransform>();
    const RectTransform& area = Require(card->ParentRect());
    const Rect safeArea = ScreenRectOf(area);
    const float pixelsPerPoint = safeArea.width / Math::Max(area.Width(), 1.0f);
    const float margin = MARGIN * pixelsPerPoint;
    // The top row's buttons stand in the design's margins, so the card may too; only the device's own insets are out.
    const DisplayMargins insets = DisplayUtility::GetSafeAreasAsPoints();
    const Rect screen = Rect::FromMinMax(insets.Left * pixelsPerPoint, insets.Bottom * pixelsPerPoint,
                                         static_cast<float>(Screen::Width()) - insets.Right * pixelsPerPoint,
                                         static_cast<float>(Screen::Height()) - insets.Top * pixelsPerPoint);

    // The buttons of the screen below, as they stand now, and what else it shows that must stay in sight.
    std::vector<Rect> buttons;
    OrderedSet<const SceneObject*> seen;
    for (const Component* component : FindComponents<Component>()) {
        const SceneObject* object = component->GetSceneObject();
        const auto* rect = object->GetComponent<RectTransform>();
        if (!rect || rect->IsChildOf(card) || !IsButton(*component) || !seen.insert(object).second) continue;
        // What takes touches all over, such as the 3D view's gestures, is the screen and not a button on it.
        const Rect onScreen = ScreenRectOf(*rect);
        if (onScreen.width * onScreen.height > LARGEST_BUTTON * screen.width * screen.height) continue;
        if (IsTappableBeneath(*object, *card)) buttons.push_back(onScreen.Expanded(margin / 2));
    }
    for (const Rect& shown : InRows(ShownBeneath(), screen, margin)) buttons.push_back(shown.Expanded(margin / 2));

    // The card's size at each width of its texts, from the widest down.
    struct Size {
        float TextWidth;
        Vector2 Pixels;
    };
    std::vector<Size> sizes;
    for (float textWidth = TEXT_WIDTH;; textWidth = Math::Max(NARROWEST_TEXT, textWidth - TEXT_WIDTH_STEP)) {
        _texts->SetFixedSize(Axis::Horizontal, textWidth);
        _texts->GetComponent<RectTransform>()->SetWidth(textWidth);
        Layout::RebuildImmediate(card);
        sizes.push_back({textWidth, Vector2{card->Width(), card->Height()} * pixelsPerPoint});
        if (textWidth <= NARROWEST_TEXT) break;
    }

    // The highest place where it covers none of them: at the top of the screen, or just below one of them where the top
    // row leaves no gap wide enough, as a phone's does once it offers the two resets.
    struct Place {
        Size Size;
        float Top;
        std::pair<float, float> Gap;
    };
    const float highestTop = screen.YMax() - margin;
    const auto highestPlace = [&](const std::vector<Rect>& covers) -> std::optional<Place> {
        std::vector<float> tops{highestTop};
        for (const Rect& cover : covers)
            if (cover.y - margin < highestTop) tops.push_back(cover.y - margin);
        std::ranges::sort(tops, std::greater{});
        for (const float top : tops) {
            for (const Size& size : sizes) {
                if (top - size.Pixels.y < screen.y + margin) continue;
                const auto inBand = [&](const Rect& cover) {
                    return cover.YMax() > top - size.Pixels.y && cover.y < top;
                };
                const auto gap = WidestGap({screen.x + margin, screen.XMax() - margin}, Filter(covers, inBand));
                if (gap.second - gap.first >= size.Pixels.x) return Place{size, top, gap};
            }
        }
        return std::nullopt;
    };
    std::optional<Place> place = highestPlace(buttons);
    // Where nothing is clear, at the top in the widest gap between the buttons, at its narrowest.
    if (!place) {
        const Size& narrowest = sizes.back();
        const auto inBand = [&](const Rect& cover) {
            return cover.YMax() > highestTop - narrowest.Pixels.y && cover.y < highestTop;
        };
        place = Place{narrowest, highestTop,
                      WidestGap({screen.x + margin, screen.XMax() - margin}, Filter(buttons, inBand))};
    }
    _texts->SetFixedSize(Axis::Horizontal, place->Size.TextWidth);
    _texts->GetComponent<RectTransform>()->SetWidth(place->Size.TextWidth);
    Layout::RebuildImmediate(card);

    // In the middle of the screen where the gap allows, else in the middle of the gap.
    const float halfWidth = card->Width() * pixelsPerPoint / 2;
    const float lowest = place->Gap.first + halfWidth;
    const float highest = Math::Max(lowest, place->Gap.second - halfWidth);
    // Never off the screen, even where no gap is wide enough.
    const float middle = Math::Clamp(Math::Clamp(screen.Center().x, lowest, highest), screen.x + halfWidth,
                                     Math::Max(screen.x + halfWidth, screen.XMax() - halfWidth));
    card->SetAnchoredPosition(
        {(middle - safeArea.Center().x) / pixelsPerPoint, (place->Top - safeArea.YMax()) / pixelsPerPoint});
}

} // namespace QudaPlatform
