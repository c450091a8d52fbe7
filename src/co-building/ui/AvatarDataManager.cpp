/*
 * Builds the avatar sets in code, paints their pictures and hands them out by theme. The
 * catalogue, the two sets and the flourish are registered under paths made by one function, so a
 * catalogue entry needs only the last part of a path to reach its set. A lookup goes from an id or
 * a name to an entry, and from the entry to its set, which is loaded on first access and then
 * remembered. InitFromConfigs has to run before a lookup limited to enabled themes can reflect the
 * configuration.
 */
#include "co-building/ui/AvatarDataManager.h"

#include "co-building/manager/VarnelConfiguration.h"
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

// The registrations below and AvatarDataEntry::DataSO both build their paths here, so a set is
// looked for under the path that it was registered with.
std::string PathOf(std::string_view name) {
    return std::string(AvatarDataManager::DefaultAvatarDataResourceFolder) + "/" + std::string(name);
}

// The shipped sets. Their pictures are painted when a set is first loaded.

constexpr float ICON_SIZE = 64;
constexpr Vector2 FULL_SIZE{96, 160};
// Both points lie in the figure's own 96 by 160 space, with y growing upwards from the feet. The
// head spans y 84 to 152, so {66, 150} falls just outside its upper right edge. FEET is half the
// width on the bottom edge; change it together with FULL_SIZE.
constexpr Vector2 SPEECH_BUBBLE{66, 150};
constexpr Vector2 FEET{48, 0};

struct Look {
    const char* Name;
    uint32_t Rgb;
};

// SetOf keeps this order, so the position in the table becomes the id that AvatarsData::GetIcon
// takes: Pip is 0 and Dune is 15. Inserting or reordering looks changes which avatar an existing
// id shows; adding at the end does not.
constexpr Look DEFAULT_LOOKS[] = {
    {"Pip", 0xF25C54},  {"Juno", 0xF7B267}, {"Bodo", 0x4D9DE0}, {"Kiri", 0x7CB518},
    {"Nell", 0xE15A97}, {"Otto", 0x3BB273}, {"Rin", 0x9B5DE5},  {"Tamsin", 0x00BBF9},
    {"Vero", 0xFF7F11}, {"Wim", 0x2EC4B6},  {"Yara", 0xD62246}, {"Zed", 0x6A994E},
    {"Ada", 0xF15BB5},  {"Brio", 0x1982C4}, {"Cato", 0xB5838D}, {"Dune", 0xC9A227},
};

constexpr Look SEASONAL_LOOKS[] = {
    {"Frost", 0x8ECAE6}, {"Ember", 0xE63946}, {"Pine", 0x2A9D8F},   {"Sleet", 0xA8DADC},
    {"Holly", 0x9D0208}, {"Cocoa", 0x7F5539}, {"Aurora", 0x80FFDB}, {"Flurry", 0xCDB4DB},
};

// The coloured disc is filled first, because a later fill lies over the earlier ones and would
// otherwise cover the white eyes and mouth.
Ref<Sprite> PaintIcon(Color color) {
    const Vector2 centre{ICON_SIZE / 2, ICON_SIZE / 2};
    return SpriteBuilder(ICON_SIZE, ICON_SIZE, 2)
        .Fill(Shape::Circle(centre, ICON_SIZE / 2), color)
        .Fill(Shape::Circle(centre + Vector2{-10, 6}, 5), Color::White)
        .Fill(Shape::Circle(centre + Vector2{10, 6}, 5), Color::White)
        .Fill(Shape::Arc(centre + Vector2{0, -2}, 12, 200, 340, 4), Color::White)
        .Build();
}

// Painted from back to front: the darkened feet reach up to y 14 and the body starts at 10, so the
// body overlaps them, and the head starts at 84 and overlaps the body's top edge at 90.
Ref<Sprite> PaintFigure(Color color) {
    return SpriteBuilder(FULL_SIZE.x, FULL_SIZE.y, 2)
        .Fill(Shape::Box({18, 0, 24, 14}, 6) + Shape::Box({54, 0, 24, 14}, 6), Color::Lerp(color, Color::Black, 0.3f))
        .Fill(Shape::Box({14, 10, 68, 80}, 18), color)
        .Fill(Shape::Circle({48, 118}, 34), color)
        .Fill(Shape::Circle({38, 124}, 6) + Shape::Circle({58, 124}, 6), Color::White)
        .Build();
}

AvatarIconData AvatarOf(const Look& look) {
    const Color color = Color::FromHex(look.Rgb);
    return {.NormalIcon = PaintIcon(color),
            .FullIcon = PaintFigure(color),
            .FullSpeechBubblePosition = SPEECH_BUBBLE,
            .BottomMiddleFeetPosition = FEET,
            .Color = color,
            .Name = look.Name};
}

void BuildFlourish(SceneObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->SetSizeDelta({160, 160});
    root.AddComponent<Image>()->SetSprite(Sprites::Shared("AvatarFlourish", [] {
        return std::move(SpriteBuilder(160, 160, 2).Fill(Shape::Star({80, 80}, 8, 80, 56), Color::White));
    }));
}

// Each set keeps the address of this object, so it needs static storage; a local template would
// leave that pointer dangling.
const RegisteredTemplate FLOURISH{PathOf("Flourish"), BuildFlourish};

// The table is taken by reference so that its length is deduced and the loop needs no separate
// count. The finished list is held by a shared pointer, which GetAvatarsData passes on.
template <std::size_t N>
Ref<AvatarDataSO> SetOf(std::string themeName, std::string themeId, const Look (&looks)[N]) {
    auto set = Make<AvatarDataSO>();
    set->ThemeName = std::move(themeName);
    set->ThemeId = std::move(themeId);
    // AvatarsData::GetIcon falls back to this grey figure for an id outside the list. Its name
    // bubble is switched off, since "Builder" is not the name of a chosen avatar.
    set->PlaceholderIconData = AvatarOf({"Builder", 0xB0B0B8});
    set->PlaceholderIconData.ShowNameBubble = false;
    auto icons = std::make_shared<std::vector<AvatarIconData>>();
    for (const Look& look : looks) icons->push_back(AvatarOf(look));
    set->Icons = std::move(icons);
    set->AvatarFlourishPrefab = &FLOURISH;
    return set;
}

const Resource<AvatarDataSO> DEFAULT_SET(PathOf("Default"), [] { return SetOf("Default", "", DEFAULT_LOOKS); });
const Resource<AvatarDataSO> SEASONAL_SET(PathOf("Seasonal"), [] {
    return SetOf("Winter Party", AvatarDataManager::SeasonalThemeId, SEASONAL_LOOKS);
});

const Resource<AvatarDataManager> CATALOGUE(PathOf("AvatarDataManager"), [] {
    auto catalogue = Make<AvatarDataManager>();
    // The third value of an entry has to equal the name that its set is registered under:
    // "Seasonal" goes through PathOf and finds SEASONAL_SET. Entries hold only texts, so loading
    // the catalogue does not paint any avatar.
    catalogue->AvatarDataEntries = {
        {"", AvatarDataEntry::DEFAULT_THEME_NAME, "Default"},
        {AvatarDataManager::SeasonalThemeId, "Winter Party", "Seasonal"},
    };
    return catalogue;
});

} // namespace

// A null icon list is replaced by an empty one, so GetMaxAvatars and GetIcon can follow _icons
// without a check. Such an object has 0 avatars and answers each id with the placeholder.
AvatarsData::AvatarsData(AvatarIconData placeholder, AvatarIcons icons, Color ownNameBubbleColor,
                         Color othersNameBubbleColor, const ObjectTemplate* flourish)
    : _placeholder(std::move(placeholder)),
      _icons(icons ? std::move(icons) : std::make_shared<std::vector<AvatarIconData>>()),
      _ownNameBubbleColor(ownNameBubbleColor),
      _othersNameBubbleColor(othersNameBubbleColor),
      _flourish(flourish) {}

// With sixteen icons the ids 0 to 15 are valid; -1 or 16 logs a warning and gives the placeholder.
// The reference points into data that this object holds, so do not keep it longer than the object.
const AvatarIconData& AvatarsData::GetIcon(int id) const {
    if (id >= 0 && id < GetMaxAvatars()) return (*_icons)[id];
    Log::Warning(Format("Invalid icon ID: {0}", id));
    return _placeholder;
}

int AvatarsData::GetMaxAvatars() const { return static_cast<int>(_icons->size()); }

Ref<AvatarsData> AvatarDataSO::GetAvatarsData() const {
    return Make<AvatarsData>(PlaceholderIconData, Icons, OwnNameBubbleColor, OthersNameBubbleColor,
                             AvatarFlourishPrefab);
}

Color AvatarDataSO::DefaultOwnNameBubbleColor() {
    return Morvik::Background::GetColorConfiguration(Types::ColorStyle::Emphasis).Background;
}

Color AvatarDataSO::DefaultOthersNameBubbleColor() {
    return Morvik::Background::GetColorConfiguration(Types::ColorStyle::Accent).Background;
}

// Null when the entry has no path or the load fails, so callers have to check.
AvatarDataSO* AvatarDataEntry::DataSO() {
    // A failed load is not remembered, so that the next access tries again.
    if (!_dataSO && !ThemeResourcesPath.empty()) _dataSO = Resources::Load<AvatarDataSO>(PathOf(ThemeResourcesPath));
    return _dataSO;
}

// The fallback is a plain new manager that lacks the two entries added by CATALOGUE's builder, so
// a caller gets an object but may find no themes in it.
Ref<AvatarDataManager> AvatarDataManager::LoadFromResources() {
    if (Ref<AvatarDataManager> catalogue = CATALOGUE.Load()) return catalogue;
    Log::Warning("[AvatarDataManager] Could not load from Resources, creating new instance.");
    return Make<AvatarDataManager>();
}

// Recomputes the flag of each entry, so a second run also switches off themes that are no longer
// listed. The default theme stays on whatever the configuration says.
void AvatarDataManager::InitFromConfigs(const VarnelConfiguration& configuration) {
    const std::vector<std::string> enabled = configuration.GetEnabledAvatarTheme();
    for (AvatarDataEntry& entry : AvatarDataEntries)
        entry.Enabled = entry.IsDefault() || std::ranges::find(enabled, entry.ThemeId) != enabled.end();
}

// The member pointer chooses the field to compare, so one search serves both ids and names. The
// first match wins. The result points into AvatarDataEntries and becomes invalid when that list is
// resized or replaced.
AvatarDataEntry* AvatarDataManager::Find(std::string AvatarDataEntry::* key, const std::string& value,
                                         bool onlyEnabled) {
    const auto match = std::ranges::find_if(AvatarDataEntries, [&](const AvatarDataEntry& entry) {
        return entry.*key == value && (!onlyEnabled || entry.Enabled);
    });
    return match == AvatarDataEntries.end() ? nullptr : &*match;
}

AvatarDataSO* AvatarDataManager::GetDefaultFranchiseData() {
    AvatarDataEntry* entry = Find(&AvatarDataEntry::ThemeName, AvatarDataEntry::DEFAULT_THEME_NAME, false);
    return entry ? entry->DataSO() : nullptr;
}

// Null has three possible causes: no entry has this id, the entry is disabled while only enabled
// ones were asked for, or its set could not be loaded.
AvatarDataSO* AvatarDataManager::GetAvatarDataByThemeId(const std::string& id, bool onlyEnabledFranchises) {
    AvatarDataEntry* entry = Find(&AvatarDataEntry::ThemeId, id, onlyEnabledFranchises);
    return entry ? entry->DataSO() : nullptr;
}

AvatarDataSO* AvatarDataManager::GetAvatarDataByThemeName(const std::string& themeName, bool onlyEnabledFranchises) {
    AvatarDataEntry* entry = Find(&AvatarDataEntry::ThemeName, themeName, onlyEnabledFranchises);
    return entry ? entry->DataSO() : nullptr;
}

void AvatarDataManager::ClearAllCachedData() {
    for (AvatarDataEntry& entry : AvatarDataEntries) entry.ClearCachedData();
}

void AvatarDataManager::ClearCachedDataById(const std::string& id) {
    // Disabled entries are searched too, so a theme that was switched off after loading can still
    // be cleared. An unknown id does nothing.
    if (AvatarDataEntry* entry = Find(&AvatarDataEntry::ThemeId, id, false)) entry->ClearCachedData();
}

void AvatarDataManager::ClearCachedDataByName(const std::string& name) {
    if (AvatarDataEntry* entry = Find(&AvatarDataEntry::ThemeName, name, false)) entry->ClearCachedData();
}

} // namespace QudaPlatform::CoBuilding
