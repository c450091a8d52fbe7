/*
 * Builds a co-building theme record in two moves: it picks a platform record as the base, then
 * adds the avatars and colours found for that theme. When the asked-for source yields no base, the
 * platform default takes its place, so CreateFromBase has a record to work from. Avatars come from
 * the theme id where the caller passes one, then from the theme name, then from the default set.
 * Colours are looked up by id alone and may stay null.
 */
#include "co-building/themes/VarnelFranchiseFactory.h"

#include "co-building/themes/AvatarDataManager.h"
#include "engine/core/Log.h"

namespace QudaPlatform::CoBuilding {
namespace {

Ref<AvatarsData> SetOf(AvatarDataSO* asset) { return asset ? asset->GetAvatarsData() : nullptr; }

} // namespace

VarnelFranchiseFactory::VarnelFranchiseFactory(Ref<AvatarDataManager> avatarDataManager,
                                               Ref<QudaPlatform::ThemeDataManager> themeDataManager)
    : _avatarDataManager(std::move(avatarDataManager)), _themeDataManager(std::move(themeDataManager)) {}

Ref<VarnelFranchiseData> VarnelFranchiseFactory::FromJson(std::string_view json,
                                                          const std::optional<std::string>& overrideVnThemeId) const {
    Ref<FranchiseData> base = json.empty() ? nullptr : FranchiseFactory::FromJson(json);
    if (!base) base = PlatformDefault();
    // An override that is set but empty counts as none. The chosen id steers both look-ups, while
    // the name that the avatars fall back on still comes from the base.
    const std::string themeId = overrideVnThemeId && !overrideVnThemeId->empty() ? *overrideVnThemeId : base->ThemeId();
    return VarnelFranchiseData::CreateFromBase(*base, AvatarsFor(themeId, base->ThemeName()), ColorsFor(themeId));
}

Ref<VarnelFranchiseData> VarnelFranchiseFactory::DefaultVarnel() const {
    const Ref<AvatarsData> avatars =
        _avatarDataManager ? SetOf(_avatarDataManager->GetDefaultFranchiseData()) : nullptr;
    return VarnelFranchiseData::CreateFromBase(*PlatformDefault(), avatars, nullptr);
}

Ref<VarnelFranchiseData> VarnelFranchiseFactory::FromResourcesVarnel(const std::string& franchise) const {
    Ref<FranchiseData> base;
    // Only a missing key leads to the default theme; any other exception reaches the caller.
    try {
        base = FranchiseFactory::FromResources(franchise);
    } catch (const KeyNotFoundException& missing) {
        Log::Warning(std::string(missing.what()) + "; the default theme is used.");
        base = PlatformDefault();
    }
    return VarnelFranchiseData::CreateFromBase(*base, AvatarsFor(base->ThemeName()), ColorsFor(base->ThemeId()));
}

Ref<AvatarsData> VarnelFranchiseFactory::AvatarsFor(const std::string& themeId, const std::string& themeName) const {
    if (!_avatarDataManager) return nullptr;
    // An asset found by id settles the matter: if it holds no avatar set, the result is null and
    // the name is not tried.
    if (AvatarDataSO* byId = _avatarDataManager->GetAvatarDataByThemeId(themeId, true)) return SetOf(byId);
    return AvatarsFor(themeName);
}

Ref<AvatarsData> VarnelFranchiseFactory::AvatarsFor(const std::string& themeName) const {
    if (!_avatarDataManager) return nullptr;
    if (AvatarDataSO* byName = _avatarDataManager->GetAvatarDataByThemeName(themeName, true)) return SetOf(byName);
    return SetOf(_avatarDataManager->GetDefaultFranchiseData());
}

SharedThemeColors VarnelFranchiseFactory::ColorsFor(const std::string& themeId) const {
    // Comes before the null check below, so the seasonal colours are given even without a theme
    // catalogue.
    if (themeId == AvatarDataManager::SeasonalThemeId) {
        Log::Warning("The seasonal theme " + themeId + " brings its own colours, whatever the theme catalogue says.");
        return VarnelFranchiseData::SeasonalThemeColors();
    }
    if (!_themeDataManager) return nullptr;
    // The result points at the colours inside this entry but counts as an owner of the whole
    // entry, so they stay valid for as long as a record holds them.
    const std::shared_ptr<IThemeData> theme = _themeDataManager->GetThemeById(themeId);
    if (!theme || !theme->Enrichment || !theme->Enrichment->ThemeColors) return nullptr;
    // Shares the catalogue entry, which holds the colours.
    return SharedThemeColors(theme, &*theme->Enrichment->ThemeColors);
}

} // namespace QudaPlatform::CoBuilding
