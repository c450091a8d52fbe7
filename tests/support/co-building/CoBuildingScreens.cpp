/*
 * Helps tests of the co-building screens in two ways. The first functions prepare a host, its
 * themes and the launcher's sheet before anything is drawn. The others read colours back from a
 * captured picture, within the screen rectangle of a given object.
 */
#include "support/co-building/CoBuildingScreens.h"

#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui-kit/display/DisplayUtility.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace Testing {

// The sounds must be set first, because the new factory is built from the host's present one. With
// null, the factory keeps the audio manager it has.
void UseCoBuildingScreens(ServicesHost& host, IAudioManager* sounds) {
    const auto localization = Make<VexelLocalizationService>();
    localization->AddSource("Varnel");
    host.UseLocalization(localization);
    if (sounds) host.Factory->AudioManager = sounds;
    host.Factory = Make<CoBuilding::VarnelAgentFactory>(*host.Factory);
}

void PlaceSheetAsTheLauncherDoes(CoBuilding::LauncherSheetContent& sheet) {
    // On a tablet the sheet fills the left half at full height. On a phone it spans the bottom
    // edge at its preferred height, with the pivot at the bottom so that it reaches upwards. Where
    // the anchors stretch, a size delta of 0 means exactly as large as the area between them.
    if (DisplayUtility::IsTablet()) {
        sheet.Rect()->SetAnchors({0, 0}, {0.5f, 1});
        sheet.Rect()->SetSizeDelta({0, 0});
    } else {
        sheet.Rect()->SetAnchors({0, 0}, {1, 0});
        sheet.Rect()->SetPivot({0.5f, 0});
        sheet.Rect()->SetSizeDelta({0, sheet.PreferredHeight()});
    }
    sheet.Rect()->SetAnchoredPosition({0, 0});
    sheet.GetSceneObject()->SetActive(true);
    sheet.GetCanvasGroup()->SetAlpha(1);
}

// With the shipped avatar sets, so that the screens show their builders' avatars.
Ref<FranchiseManager> CoBuildingThemes() {
    return Make<FranchiseManager>(
        Make<CoBuilding::VarnelFranchiseFactory>(CoBuilding::AvatarDataManager::LoadFromResources()));
}

Ref<CoBuilding::VarnelFranchiseData> ColouredCoBuildingTheme() {
    return Make<CoBuilding::VarnelFranchiseData>(FranchiseDataModel{}, nullptr,
                                                 CoBuilding::VarnelFranchiseData::SeasonalThemeColors());
}

namespace {

/// Calls `visit` with every pixel of the picture that an object's rectangle covers.
template <class Visit>
void ForPixelsOf(const Engine::Bitmap& picture, const Engine::SceneNode* node, Visit visit) {
    // The node must have a `RectTransform`, as the result is used without a check.
    const auto* rect = node->GetComponent<Engine::RectTransform>();
    // Starts the wrong way round, so that the first corner replaces both values.
    Engine::Vector2 low(1e9f, 1e9f), high(-1e9f, -1e9f);
    for (const Engine::Vector3& corner : rect->WorldCorners()) {
        const Engine::Vector2 point = Engine::RectTransform::WorldToScreenPoint(corner, nullptr);
        low = Engine::Vector2::Min(low, point);
        high = Engine::Vector2::Max(high, point);
    }
    // Edges are cut to whole numbers and the upper one is left out: 10.6 to 20.4 covers 10 to 19.
    // The limits keep `At` inside the picture, and an object wholly outside it gets no visit.
    for (int y = std::max(0, static_cast<int>(low.y)); y < std::min(picture.Height, static_cast<int>(high.y)); ++y)
        for (int x = std::max(0, static_cast<int>(low.x)); x < std::min(picture.Width, static_cast<int>(high.x)); ++x)
            visit(picture.At(x, y));
}

} // namespace

float StrongestContrastIn(const Engine::Bitmap& picture, const Engine::SceneNode* node, Engine::Color background) {
    // 1 is the contrast of a colour with itself, so it is also the answer when no pixel is
    // covered.
    float strongest = 1;
    ForPixelsOf(picture, node, [&](Engine::Color32 pixel) {
        strongest = std::max(strongest, Engine::Color::ContrastRatio(Engine::Color(pixel), background));
    });
    return strongest;
}

Engine::Color MostCommonColorIn(const Engine::Bitmap& picture, const Engine::SceneNode* node) {
    std::map<std::tuple<int, int, int>, int> counts;
    // Alpha is left out of the key, so pixels that differ only in alpha count as one colour.
    ForPixelsOf(picture, node, [&](Engine::Color32 pixel) { ++counts[{pixel.r, pixel.g, pixel.b}]; });
    // Without any pixel there is no largest entry to read. In a tie, the colour that comes first
    // in the map wins, which is the one with the least red, then green, then blue.
    if (counts.empty()) return Engine::Color::Clear;
    const auto& [rgb, count] = *std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; });
    const auto [r, g, b] = rgb;
    return Engine::Color(
        Engine::Color32(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255));
}

} // namespace Testing
