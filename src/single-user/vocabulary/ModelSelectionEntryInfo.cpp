/*
 * Derives the colors of the model selection from a franchise's palette and scatters random points
 * over a rectangle or its four corners.
 */
#include "single-user/vocabulary/ModelSelectionEntryInfo.h"

#include "engine/core/Collections.h"
#include "engine/math/Random.h"
#include "services/theming/FranchiseData.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform {

ModelSelectionColors ToModelSelectionColors(const FranchiseData& franchiseData) {
    const Color dark = franchiseData.BxDark();
    // Blends a tone over the dark color by the tone's alpha and makes the result opaque. Dark 0.2
    // and tone 1.0 with alpha 0.25 give 0.4.
    const auto overDark = [dark](Color tone) { return Color::Lerp(dark, tone, tone.a).WithAlpha(1); };
    return {.BackgroundColor = dark,
            .EntryBackgroundColor = overDark(Colors::Action::Tonal::Dark::Enabled),
            .EntrySelectedColor = franchiseData.BxLight(),
            .EntryPressedColor = overDark(Colors::Action::Tonal::Dark::Pressed)};
}

namespace ModelMenuLayoutUtil {

std::vector<Vector2> GeneratePointsInRect(Rect area, int count) {
    constexpr float SPACING = 50;
    constexpr int PATIENCE = 20;
    std::vector<Vector2> points;
    for (int failures = 0; Count(points) < count && failures < PATIENCE; ++failures) {
        const Vector2 point = area.Position() + area.Size() * Vector2(Random::Value(), Random::Value());
        // A distance of exactly 50 still counts as too close.
        if (std::ranges::any_of(points, [point](Vector2 other) { return (point - other).Magnitude() <= SPACING; }))
            continue;
        points.push_back(point);
        // The loop's increment brings this back to 0, so only 20 misses in a row end the search.
        failures = -1;
    }
    return points;
}

std::vector<Vector2> GeneratePointsInQuadrants(int pointsPerQuadrant, Rect rect, float fromCenterNormalized) {
    const Vector2 corner = rect.Size() * fromCenterNormalized;
    // For a width from 0 to 100 and a share of 0.3, corners are 30 wide and `far` starts at 70.
    const Vector2 far = rect.Position() + rect.Size() - corner;
    std::vector<Vector2> points;
    // Spacing is checked within each corner, not between corners.
    for (const Vector2 origin : {rect.Position(), Vector2(far.x, rect.y), Vector2(rect.x, far.y), far})
        for (const Vector2 point : GeneratePointsInRect(Rect(origin, corner), pointsPerQuadrant))
            points.push_back(point);
    return points;
}

} // namespace ModelMenuLayoutUtil

} // namespace QudaPlatform
