#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Engine {
class ObjectTemplate;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class VarnelConfiguration;

/// One avatar of a set: how it is drawn, where its speech bubble and feet are, and what it is called.
struct AvatarIconData {
    Ref<Sprite> NormalIcon;
    Ref<Sprite> FullIcon;
    /// Both in the full picture's units, from its bottom left corner.
    Vector2 FullSpeechBubblePosition;
    Vector2 BottomMiddleFeetPosition;
    Engine::Color Color;
    /// The avatar's name, or a localisation key for it.
    std::string Name;
    bool ShowNameBubble = true;
};

using AvatarIcons = std::shared_ptr<const std::vector<AvatarIconData>>;

/// A theme's avatar set, as the screens read it.
class IAvatarsData {
public:
    virtual ~IAvatarsData() = default;

    virtual const AvatarIconData& GetPlaceholderIcon() const = 0;
    /// The placeholder, with a warning, for an index outside the set.
    virtual const AvatarIconData& GetIcon(int id) const = 0;
    virtual int GetMaxAvatars() const = 0;
    virtual Color GetOwnNameBubbleColor() const = 0;
    virtual Color GetOthersNameBubbleColor() const = 0;
    /// Null when the set has no flourish.
    virtual const ObjectTemplate* GetAvatarFlourishPrefab() const = 0;
};

/// A snapshot of one theme's avatar asset; it shares the asset's icons and never changes.
class AvatarsData final : public Object, public virtual IAvatarsData {
public:
    AvatarsData(AvatarIconData placeholder, AvatarIcons icons, Color ownNameBubbleColor, Color othersNameBubbleColor,
                const ObjectTemplate* flourish);

    const AvatarIconData& GetPlaceholderIcon() const override { return _placeholder; }
    const AvatarIconData& GetIcon(int id) const override;
    int GetMaxAvatars() const override;
    Color GetOwnNameBubbleColor() const override { return _ownNameBubbleColor; }
    Color GetOthersNameBubbleColor() const override { return _othersNameBubbleColor; }
    const ObjectTemplate* GetAvatarFlourishPrefab() const override { return _flourish; }

private:
    const AvatarIconData _placeholder;
    const AvatarIcons _icons;
    const Color _ownNameBubbleColor;
    const Color _othersNameBubbleColor;
    const ObjectTemplate* const _flourish;
};

/// The avatar configuration of one theme, as it ships among the resources.
class AvatarDataSO final : public Object {
public:
    /// Identify the theme to whoever edits the asset; nothing reads them.
    std::string ThemeName, ThemeId, ThemePath;
    AvatarIconData PlaceholderIconData;
    AvatarIcons Icons = std::make_shared<std::vector<AvatarIconData>>();
    const ObjectTemplate* AvatarFlourishPrefab = nullptr;
    Color OwnNameBubbleColor = DefaultOwnNameBubbleColor();
    Color OthersNameBubbleColor = DefaultOthersNameBubbleColor();

    Ref<AvatarsData> GetAvatarsData() const;

    static Color DefaultOwnNameBubbleColor();
    static Color DefaultOthersNameBubbleColor();
};

/// One theme of the catalogue. Its asset is loaded on first use and kept until it is dropped.
struct AvatarDataEntry {
    AvatarDataEntry(std::string themeId, std::string themeName, std::string themeResourcesPath)
        : ThemeId(std::move(themeId)),
          ThemeName(std::move(themeName)),
          ThemeResourcesPath(std::move(themeResourcesPath)) {}

    std::string ThemeId;
    /// The entry named "Default" is the one that every theme falls back to.
    std::string ThemeName;
    /// Below the catalogue's folder.
    std::string ThemeResourcesPath;
    bool Enabled = true;

    /// Null for an entry without a path, or whose asset is not among the resources.
    AvatarDataSO* DataSO();
    bool IsDefault() const { return ThemeName == DEFAULT_THEME_NAME; }
    void ClearCachedData() { _dataSO = nullptr; }

    static constexpr const char* DEFAULT_THEME_NAME = "Default";

private:
    Ref<AvatarDataSO> _dataSO;
};

/// The catalogue of avatar sets, one entry a theme. Look-ups go in list order, match exactly and take the first.
class AvatarDataManager final : public Object {
public:
    static constexpr const char* DefaultAvatarDataResourceFolder = "AvatarData";
    /// The theme that brings its own colours, whatever the theme catalogue says.
    static constexpr const char* SeasonalThemeId = "27d4279f-9c31-4be7-a4e7-de30a01d3ea8";

    std::vector<AvatarDataEntry> AvatarDataEntries;

    /// The shipped catalogue; an empty one, with a warning, when there is none.
    static Ref<AvatarDataManager> LoadFromResources();

    /// Enables the default entry and the themes that the configuration lists, and disables the others.
    void InitFromConfigs(const VarnelConfiguration& configuration);

    AvatarDataSO* GetDefaultFranchiseData();
    AvatarDataSO* GetAvatarDataByThemeId(const std::string& id, bool onlyEnabledFranchises);
    AvatarDataSO* GetAvatarDataByThemeName(const std::string& themeName, bool onlyEnabledFranchises);

    void ClearAllCachedData();
    void ClearCachedDataById(const std::string& id);
    void ClearCachedDataByName(const std::string& name);

private:
    AvatarDataEntry* Find(std::string AvatarDataEntry::* key, const std::string& value, bool onlyEnabled);
};

} // namespace QudaPlatform::CoBuilding
