/*
 * Supplies the avatar sets of the co-building themes and finds them by theme id or name. The
 * catalogue holds only ids, names and resource paths; the first access to an entry loads its set,
 * and that is when the pictures are painted. Look-ups hand out plain pointers to assets that the
 * entry keeps alive, so they should not be held across a cache clear. Screens read a snapshot
 * instead, which shares the icon list and so outlives the asset. Configuration has to be applied
 * before look-ups limited to enabled themes mean anything, since entries start out enabled.
 */
#include "co-building/themes/AvatarDataManager.h"

#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/themes/AvatarArt.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/storage/Resources.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "ui-kit/tokens/ColorConfigurations.h"

#include <algorithm>

namespace QudaPlatform::CoBuilding {
namespace {

// Registration and loading both build their paths here, so they agree: "Default" becomes
// "AvatarData/Default" on either side.
std::string PathOf(std::string_view name) {
    return std::string(AvatarDataManager::DefaultAvatarDataResourceFolder) + "/" + std::string(name);
}

// The shipped sets. Their pictures are painted when a set is first loaded.

using AvatarArt::Character;
using enum AvatarArt::Headwear;

// An avatar's id is its position in this table, so inserting or reordering rows changes which
// avatar an id shows. The numbers after the colour are the skin and hair indexes.
constexpr Character DEFAULT_LOOKS[] = {
    {"Pip", 0xF25C54, 0, 1, Bun},       {"Juno", 0xF7B267, 2, 0, ShortHair}, {"Bodo", 0x4D9DE0, 1, 3, Cap},
    {"Kiri", 0x7CB518, 4, 2, CatEars},  {"Nell", 0xE15A97, 3, 3, Pigtails},  {"Otto", 0x3BB273, 0, 4, Spikes},
    {"Rin", 0x9B5DE5, 1, 3, Antenna},   {"Tamsin", 0x00BBF9, 2, 2, Beanie},  {"Vero", 0xFF7F11, 3, 0, Bald},
    {"Wim", 0x2EC4B6, 4, 1, ShortHair}, {"Yara", 0xD62246, 1, 0, Bun},       {"Zed", 0x6A994E, 0, 3, Cap},
    {"Ada", 0xF15BB5, 2, 4, Pigtails},  {"Brio", 0x1982C4, 3, 2, Spikes},    {"Cato", 0xB5838D, 0, 0, CatEars},
    {"Dune", 0xC9A227, 4, 3, Antenna},
};

// Ids count from 0 here as well, so the same id means another avatar in each set: 4 is Nell in the
// default set and Holly in this one.
constexpr Character SEASONAL_LOOKS[] = {
    {"Frost", 0x8ECAE6, 4, 2, Beanie},   {"Ember", 0xE63946, 1, 4, ShortHair}, {"Pine", 0x2A9D8F, 2, 0, Cap},
    {"Sleet", 0xA8DADC, 0, 3, Antenna},  {"Holly", 0x9D0208, 3, 0, Pigtails},  {"Cocoa", 0x7F5539, 2, 1, Bun},
    {"Aurora", 0x80FFDB, 0, 2, CatEars}, {"Flurry", 0xCDB4DB, 4, 4, Spikes},   {"Tinsel", 0xFFB703, 1, 3, Beanie},
    {"Clove", 0x6D597A, 3, 1, Bald},     {"Glimmer", 0x48CAE4, 0, 4, Bun},     {"Nutmeg", 0xBC6C25, 2, 3, Cap},
    {"Sprig", 0x52B788, 4, 0, Pigtails}, {"Cinder", 0x6C757D, 1, 2, Spikes},   {"Berry", 0xB5179E, 3, 4, CatEars},
    {"Yule", 0xF4A261, 0, 1, Antenna},
};

// Both pictures are painted straight away, so loading a set of sixteen looks paints 32 sprites,
// besides the two of the placeholder.
AvatarIconData AvatarOf(const Character& look) {
    return {.NormalIcon = AvatarArt::PaintIcon(look),
            .FullIcon = AvatarArt::PaintFigure(look),
            .FullSpeechBubblePosition = AvatarArt::SPEECH_BUBBLE_POINT,
            .BottomMiddleFeetPosition = AvatarArt::FEET_POINT,
            .Color = Color::FromHex(look.Rgb),
            .Name = look.Name};
}

// The placeholder pictures use the same canvas sizes as the real ones, which is why the same
// anchor points serve. Its name bubble is switched off.
AvatarIconData Placeholder() {
    return {.NormalIcon = AvatarArt::PaintPlaceholderIcon(),
            .FullIcon = AvatarArt::PaintPlaceholderFigure(),
            .FullSpeechBubblePosition = AvatarArt::SPEECH_BUBBLE_POINT,
            .BottomMiddleFeetPosition = AvatarArt::FEET_POINT,
            .Color = Color::FromHex(0xB0B0B8),
            .Name = "Builder",
            .ShowNameBubble = false};
}

// The array's length is deduced, so a look added to a table joins its set without a count to
// update.
template <std::size_t N>
Ref<AvatarDataSO> SetOf(std::string themeName, std::string themeId, const Character (&looks)[N]) {
    auto set = Make<AvatarDataSO>();
    set->ThemeName = std::move(themeName);
    set->ThemeId = std::move(themeId);
    set->PlaceholderIconData = Placeholder();
    auto icons = std::make_shared<std::vector<AvatarIconData>>();
    for (const Character& look : looks) icons->push_back(AvatarOf(look));
    // The list is filled while still mutable and then stored as a pointer to const. Snapshots
    // share it, so it must not change from here on.
    set->Icons = std::move(icons);
    // Made with the reveal effects, among the avatars.
    set->AvatarFlourishPrefab = ObjectTemplate::Find(PathOf("Flourish"));
    return set;
}

// Nothing here refers to these objects by name: a set is reached through its path, which must
// match the last column of the catalogue below. Painting waits inside the lambda until the set is
// loaded.
const Resource<AvatarDataSO> DEFAULT_SET(PathOf("Default"), [] { return SetOf("Default", "", DEFAULT_LOOKS); });
const Resource<AvatarDataSO> SEASONAL_SET(PathOf("Seasonal"), [] {
    return SetOf("Winter Party", AvatarDataManager::SeasonalThemeId, SEASONAL_LOOKS);
});

const Resource<AvatarDataManager> CATALOGUE(PathOf("AvatarDataManager"), [] {
    auto catalogue = Make<AvatarDataManager>();
    catalogue->AvatarDataEntries = {
        {"", AvatarDataEntry::DEFAULT_THEME_NAME, "Default"},
        {AvatarDataManager::SeasonalThemeId, "Winter Party", "Seasonal"},
    };
    return catalogue;
});

} // namespace

// A null icon list becomes an empty one, so the methods below can dereference `_icons` unchecked.
AvatarsData::AvatarsData(AvatarIconData placeholder, AvatarIcons icons, Color ownNameBubbleColor,
                         Color othersNameBubbleColor, const ObjectTemplate* flourish)
    : _placeholder(std::move(placeholder)),
      _icons(icons ? std::move(icons) : std::make_shared<std::vector<AvatarIconData>>()),
      _ownNameBubbleColor(ownNameBubbleColor),
      _othersNameBubbleColor(othersNameBubbleColor),
      _flourish(flourish) {}

const AvatarIconData& AvatarsData::GetIcon(int id) const {
    // With sixteen icons, 0 to 15 are valid, while -1 and 16 give the placeholder. Either way the
    // reference stays valid as long as this snapshot lives.
    if (id >= 0 && id < GetMaxAvatars()) return (*_icons)[id];
    Log::Warning(Format("Invalid icon ID: {0}", id));
    return _placeholder;
}

int AvatarsData::GetMaxAvatars() const { return static_cast<int>(_icons->size()); }

Ref<AvatarsData> AvatarDataSO::GetAvatarsData() const {
    // Each call makes a new snapshot with its own copy of the placeholder, but the icon vector is
    // shared, not copied. The flourish is passed as a plain pointer and is not kept alive by the
    // snapshot.
    return Make<AvatarsData>(PlaceholderIconData, Icons, OwnNameBubbleColor, OthersNameBubbleColor,
                             AvatarFlourishPrefab);
}

// Read while an asset is being constructed, as the initial value of its field; an asset that
// already exists keeps the colour it got.
Color AvatarDataSO::DefaultOwnNameBubbleColor() {
    return Morvik::Background::GetColorConfiguration(Types::ColorStyle::Emphasis).Background;
}

Color AvatarDataSO::DefaultOthersNameBubbleColor() {
    return Morvik::Background::GetColorConfiguration(Types::ColorStyle::Accent).Background;
}

AvatarDataSO* AvatarDataEntry::DataSO() {
    // A failed load is not remembered, so that the next access tries again.
    if (!_dataSO && !ThemeResourcesPath.empty()) _dataSO = Resources::Load<AvatarDataSO>(PathOf(ThemeResourcesPath));
    return _dataSO;
}

Ref<AvatarDataManager> AvatarDataManager::LoadFromResources() {
    if (Ref<AvatarDataManager> catalogue = CATALOGUE.Load()) return catalogue;
    Log::Warning("[AvatarDataManager] Could not load from Resources, creating new instance.");
    // With no entries, every look-up on this instance returns null, so callers have to handle
    // that.
    return Make<AvatarDataManager>();
}

void AvatarDataManager::InitFromConfigs(const VarnelConfiguration& configuration) {
    const std::vector<std::string> enabled = configuration.GetEnabledAvatarTheme();
    // Every entry is set anew, so a second call also disables themes that the newer configuration
    // no longer lists.
    for (AvatarDataEntry& entry : AvatarDataEntries)
        entry.Enabled = entry.IsDefault() || std::ranges::find(enabled, entry.ThemeId) != enabled.end();
}

// The member pointer picks the field to compare, so one search serves both ids and names. The
// result points into the vector, so adding or removing entries can invalidate it.
AvatarDataEntry* AvatarDataManager::Find(std::string AvatarDataEntry::* key, const std::string& value,
                                         bool onlyEnabled) {
    const auto match = std::ranges::find_if(AvatarDataEntries, [&](const AvatarDataEntry& entry) {
        return entry.*key == value && (!onlyEnabled || entry.Enabled);
    });
    return match == AvatarDataEntries.end() ? nullptr : &*match;
}

AvatarDataSO* AvatarDataManager::GetDefaultFranchiseData() {
    // The Enabled flag is ignored, so the fallback stays reachable whatever the configuration
    // says.
    AvatarDataEntry* entry = Find(&AvatarDataEntry::ThemeName, AvatarDataEntry::DEFAULT_THEME_NAME, false);
    return entry ? entry->DataSO() : nullptr;
}

AvatarDataSO* AvatarDataManager::GetAvatarDataByThemeId(const std::string& id, bool onlyEnabledFranchises) {
    // A disabled theme gives null just as an unknown id does, and its asset is not loaded.
    AvatarDataEntry* entry = Find(&AvatarDataEntry::ThemeId, id, onlyEnabledFranchises);
    return entry ? entry->DataSO() : nullptr;
}

AvatarDataSO* AvatarDataManager::GetAvatarDataByThemeName(const std::string& themeName, bool onlyEnabledFranchises) {
    AvatarDataEntry* entry = Find(&AvatarDataEntry::ThemeName, themeName, onlyEnabledFranchises);
    return entry ? entry->DataSO() : nullptr;
}

// Drops the entries' references only; the next look-up loads again. Snapshots already handed out
// keep their icons.
void AvatarDataManager::ClearAllCachedData() {
    for (AvatarDataEntry& entry : AvatarDataEntries) entry.ClearCachedData();
}

void AvatarDataManager::ClearCachedDataById(const std::string& id) {
    // The search includes disabled entries, so a theme switched off after loading can still be
    // released. An unknown id does nothing.
    if (AvatarDataEntry* entry = Find(&AvatarDataEntry::ThemeId, id, false)) entry->ClearCachedData();
}

void AvatarDataManager::ClearCachedDataByName(const std::string& name) {
    if (AvatarDataEntry* entry = Find(&AvatarDataEntry::ThemeName, name, false)) entry->ClearCachedData();
}

} // namespace QudaPlatform::CoBuilding
