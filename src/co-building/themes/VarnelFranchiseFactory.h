#pragma once

#include <optional>

#include "co-building/themes/VarnelFranchiseData.h"
#include "services/theming/FranchiseManager.h"

namespace QudaPlatform {
class ThemeDataManager;
}

namespace QudaPlatform::CoBuilding {

class AvatarDataManager;
class AvatarsData;

/// Makes the co-building themes. It also stands in for the platform's factory, so that the theme holder of a
/// co-building experience only ever holds co-building records.
class VarnelFranchiseFactory final : public FranchiseFactory {
public:
    /// Either may be null: the records then have no avatars, or only the built-in identity colours.
    explicit VarnelFranchiseFactory(Ref<AvatarDataManager> avatarDataManager = nullptr,
                                    Ref<QudaPlatform::ThemeDataManager> themeDataManager = nullptr);

    /// An empty document gives the default theme. `overrideVnThemeId` takes the place of the document's theme id.
    Ref<VarnelFranchiseData> FromJson(std::string_view json, const std::optional<std::string>& overrideVnThemeId) const;
    Ref<VarnelFranchiseData> DefaultVarnel() const;
    /// The built-in theme of that name, or the default one when the app has none.
    Ref<VarnelFranchiseData> FromResourcesVarnel(const std::string& franchise) const;

    Ref<FranchiseData> FromJson(std::string_view json) const override { return FromJson(json, std::nullopt); }
    Ref<FranchiseData> Default() const override { return DefaultVarnel(); }
    Ref<FranchiseData> FromResources(const std::string& franchise) const override {
        return FromResourcesVarnel(franchise);
    }

private:
    Ref<FranchiseData> PlatformDefault() const { return FranchiseFactory::FromResources(defaultThemeName); }
    Ref<AvatarsData> AvatarsFor(const std::string& themeId, const std::string& themeName) const;
    Ref<AvatarsData> AvatarsFor(const std::string& themeName) const;
    SharedThemeColors ColorsFor(const std::string& themeId) const;

    static constexpr const char* defaultThemeName = VarnelFranchiseData::defaultThemeName;

    Ref<AvatarDataManager> _avatarDataManager;
    Ref<QudaPlatform::ThemeDataManager> _themeDataManager;
};

using IVarnelFranchiseFactory = VarnelFranchiseFactory;

} // namespace QudaPlatform::CoBuilding
