/*
 * Answers colour and avatar questions for one product's theme, adding co-building fallbacks to the
 * platform's record. Colour data and avatars are optional: missing colour data leads to the
 * built-in defaults, and missing avatars to null. Instances share both by reference, so deriving
 * one with another model copies neither.
 */
#include "co-building/themes/VarnelFranchiseData.h"

#include "co-building/themes/AvatarDataManager.h"
#include "engine/core/Log.h"
#include "ui-kit/tokens/Colors.h"

#include <mutex>
#include <set>

namespace QudaPlatform::CoBuilding {
namespace {

// Layer comes before content here, although the struct names them the other way round. Both have
// the same type, so swapped arguments would still compile.
SharedThemeColors IdentityOnly(ColorPairData layer, ColorPairData content) {
    return std::make_shared<const ThemeColorsData>(
        ThemeColorsData{.Identity = ColorSetData{.Content = std::move(content), .Layer = std::move(layer)}});
}

/// The design system's tokens as the catalogue writes colours: RRGGBBAA, upper case, without "#".
ColorPairData PairOf(Color light, Color dark) { return {.Dark = dark.ToHtmlRgba(), .Light = light.ToHtmlRgba()}; }

} // namespace

VarnelFranchiseData::VarnelFranchiseData(FranchiseDataModel model, Ref<AvatarsData> avatarsData,
                                         SharedThemeColors themeColorsData)
    : FranchiseData(std::move(model)),
      _avatarsData(std::move(avatarsData)),
      _themeColorsData(std::move(themeColorsData)) {}

Ref<VarnelFranchiseData> VarnelFranchiseData::CreateFromBase(const FranchiseData& baseData,
                                                             Ref<AvatarsData> avatarsData,
                                                             SharedThemeColors themeColorsData) {
    // The model is copied, so the platform's record stays as it was.
    return Make<VarnelFranchiseData>(baseData.Model, std::move(avatarsData), std::move(themeColorsData));
}

// Carries the avatars and colours over to the new instance, so a changed model keeps its
// co-building additions.
Ref<FranchiseData> VarnelFranchiseData::WithModel(FranchiseDataModel model) const {
    return Make<VarnelFranchiseData>(std::move(model), _avatarsData, _themeColorsData);
}

const SharedThemeColors& VarnelFranchiseData::DefaultThemeColors() {
    // Built once, on the first call, and kept until the program ends, so the references that the
    // colour getters return into it stay valid.
    static const SharedThemeColors colors =
        IdentityOnly(PairOf(Colors::Layer::Varnel::Strong, Colors::Layer::Varnel::Strong),
                     PairOf(Colors::Purple1000, Colors::Purple1200));
    return colors;
}

const SharedThemeColors& VarnelFranchiseData::SeasonalThemeColors() {
    static const SharedThemeColors colors =
        IdentityOnly({.Dark = "E1BD7EFF", .Light = "F9EBC1FF"}, {.Dark = "740418FF", .Light = "F97E74FF"});
    return colors;
}

const ThemeColorsData& VarnelFranchiseData::ThemeColors() const {
    // Themes with colours leave here without touching the lock.
    if (_themeColorsData) return *_themeColorsData;
    // Every screen reads the colours many times a frame; the missing colours of a theme are worth one line.
    static std::mutex lock;
    static std::set<std::string> warned;
    // The set of warned ids is shared by all instances, so concurrent readers must take turns.
    // `insert` reports true only for a new id, so a second read of the same theme logs nothing.
    const std::lock_guard guard(lock);
    if (warned.insert(ThemeId()).second)
        Log::Warning("Theme colors data not found for theme " + ThemeId() + ", returning default colors.");
    return *DefaultThemeColors();
}

const ColorSetData& VarnelFranchiseData::IdentityColors() const {
    // The type is qualified because, inside this class, the bare name means the accessor
    // ThemeColorsData().
    const QudaPlatform::ThemeColorsData& colors = ThemeColors();
    // A catalogue entry may colour its products without naming identity colours.
    return colors.Identity ? *colors.Identity : *DefaultThemeColors()->Identity;
}

Color VarnelFranchiseData::TextColor() const {
    // This tests the pointer rather than calling ThemeColors(), so asking for a text colour never
    // logs the warning.
    return _themeColorsData ? Colors::Text::Default : Colors::Text::Varnel::Default;
}

Color VarnelFranchiseData::SubduedTextColor() const {
    // A theme with its own colours gets the ordinary text colour here, the same as TextColor();
    // only the co-building default has a subdued shade.
    return _themeColorsData ? Colors::Text::Default : Colors::Text::Varnel::Subdued;
}

const IAvatarsData* VarnelFranchiseData::GetAvatarsData() const { return _avatarsData.Get(); }

const ObjectTemplate* VarnelFranchiseData::GetAvatarFlourishPrefab() const {
    return _avatarsData ? _avatarsData->GetAvatarFlourishPrefab() : nullptr;
}

Color VarnelFranchiseData::GetFranchiseColorByType(FranchiseColorType type) const {
    using enum FranchiseColorType;
    // The enumerators brought in above hide the inherited methods of the same name, hence the
    // FranchiseData:: prefix. ProgressBarColor and ButtonOutlineColor match no enumerator and need
    // none.
    switch (type) {
    case PrimaryColor: return FranchiseData::PrimaryColor();
    case SecondaryColor: return FranchiseData::SecondaryColor();
    case EopBackgroundColor: return FranchiseData::EopBackgroundColor();
    case LoadingBarEmptyColor: return FranchiseData::LoadingBarEmptyColor();
    case LoadingBarFullColor: return FranchiseData::LoadingBarFullColor();
    case AlternativePrimaryColor: return ProgressBarColor();
    case EopOutlineColor: return FranchiseData::EopOutlineColor();
    case SliderHandleBottomColor: return FranchiseData::SliderHandleBottomColor();
    case SliderHandleTopColor: return FranchiseData::SliderHandleTopColor();
    case ButtonColorOutline: return ButtonOutlineColor();
    case PathCompleteColor: return FranchiseData::PathCompleteColor();
    case LoadingBackgroundColor: return FranchiseData::LoadingBackgroundColor();
    case AssemblyPathBackgroundColor: return FranchiseData::AssemblyPathBackgroundColor();
    case AssemblyPathOutlineColor: return FranchiseData::AssemblyPathOutlineColor();
    case SideBarColor: return FranchiseData::SideBarColor();
    // The three background roles are fixed and ignore the theme.
    case VarnelBackgroundColor1: return Colors::Purple1000;
    case VarnelBackgroundColor2: return Colors::Purple1200;
    case VarnelBackgroundColor3: return Colors::Purple1300;
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new role is not handled.
    return Colors::Purple1000;
}

} // namespace QudaPlatform::CoBuilding
