#pragma once

#include <memory>

#include "services/theming/FranchiseData.h"
#include "ui-kit/themes/ThemeData.h"

namespace Engine {
class ObjectTemplate;
}

namespace QudaPlatform::CoBuilding {

class AvatarsData;
class IAvatarsData;

/// The colour roles that a co-building element can take from its theme.
enum class FranchiseColorType {
    PrimaryColor,
    SecondaryColor,
    EopBackgroundColor,
    LoadingBarEmptyColor,
    LoadingBarFullColor,
    AlternativePrimaryColor,
    EopOutlineColor,
    SliderHandleBottomColor,
    SliderHandleTopColor,
    ButtonColorOutline,
    PathCompleteColor,
    LoadingBackgroundColor,
    AssemblyPathBackgroundColor,
    AssemblyPathOutlineColor,
    SideBarColor,
    VarnelBackgroundColor1,
    VarnelBackgroundColor2,
    VarnelBackgroundColor3,
};

DESCRIBE_ENUM(FranchiseColorType, PrimaryColor, SecondaryColor, EopBackgroundColor, LoadingBarEmptyColor,
              LoadingBarFullColor, AlternativePrimaryColor, EopOutlineColor, SliderHandleBottomColor,
              SliderHandleTopColor, ButtonColorOutline, PathCompleteColor, LoadingBackgroundColor,
              AssemblyPathBackgroundColor, AssemblyPathOutlineColor, SideBarColor, VarnelBackgroundColor1,
              VarnelBackgroundColor2, VarnelBackgroundColor3)

using SharedThemeColors = std::shared_ptr<const ThemeColorsData>;

/// A product's theme as the co-building screens read it: the platform's record, with the theme's avatar set and its
/// identity colours. Both are shared and never change.
class VarnelFranchiseData final : public FranchiseData {
public:
    static constexpr const char* defaultThemeName = "Default";

    explicit VarnelFranchiseData(FranchiseDataModel model = {}, Ref<AvatarsData> avatarsData = nullptr,
                                 SharedThemeColors themeColorsData = nullptr);

    static Ref<VarnelFranchiseData> CreateFromBase(const FranchiseData& baseData, Ref<AvatarsData> avatarsData,
                                                   SharedThemeColors themeColorsData);

    /// Those of the theme catalogue; the co-building defaults, with a warning, for a theme that it lacks.
    const ColorSetData& IdentityColors() const;
    Color TextColor() const;
    Color SubduedTextColor() const;
    /// Null for a theme without avatars.
    const IAvatarsData* GetAvatarsData() const;
    const ObjectTemplate* GetAvatarFlourishPrefab() const;
    Color GetFranchiseColorByType(FranchiseColorType type) const;
    const SharedThemeColors& ThemeColorsData() const { return _themeColorsData; }

    Ref<FranchiseData> WithModel(FranchiseDataModel model) const override;

    /// The identity colours of a theme that the catalogue does not colour.
    static const SharedThemeColors& DefaultThemeColors();
    /// The seasonal theme's own identity colours.
    static const SharedThemeColors& SeasonalThemeColors();

private:
    const QudaPlatform::ThemeColorsData& ThemeColors() const;

    Ref<AvatarsData> _avatarsData;
    SharedThemeColors _themeColorsData;
};

} // namespace QudaPlatform::CoBuilding
