/*
 * Chooses the dressing for a group photo from a catalogue of entries and supplies the one that
 * ships with the program. LoadFromResources gets the catalogue, InitFromConfigs switches its
 * entries on or off by configuration and time, and GetOverlayData returns the data of the first
 * entry that fits the product number and theme. Lookups work on runtime copies, so the catalogue's
 * own entries stay unchanged. The dressing behind an entry is loaded on first use and kept by the
 * copy until its cache is cleared.
 */
#include "co-building/photo/PhotoMomentOverlayData.h"

#include <algorithm>

#include "co-building/configuration/VarnelConfiguration.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/text/Strings.h"
#include "engine/ui/sprites/SpriteBuilder.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Used for registering as well as for loading, so that both sides arrive at the same path.
std::string PathOf(std::string_view name) {
    return std::string(PhotoMomentOverlayDataManager::DefaultResourceFolder) + "/" + std::string(name);
}

// The wildcard counts on the entry's side only, in `wanted`; other values are compared without
// regard to case.
bool Fits(const std::string& wanted, const std::string& value) {
    return wanted == PhotoMomentOverlayEntry::Wildcard || Strings::EqualsIgnoreCase(wanted, value);
}

// The shipped dressing: hearts around the edge on a pink and red gradient, with the heart stickers.

Shape Heart(Vector2 centre, float size) {
    // Two circles side by side form the lobes and a triangle the point. For size 44, r is 11.88:
    // the lobes reach 2 * r = 23.76 to each side, and the tip lies 0.55 * 44 = 24.2 below the
    // centre.
    const float r = size * 0.27f;
    return Shape::Circle(centre + Vector2{-r, r * 0.6f}, r) + Shape::Circle(centre + Vector2{r, r * 0.6f}, r) +
           Shape::Polygon({centre + Vector2{-r * 1.95f, r * 0.3f}, centre + Vector2{r * 1.95f, r * 0.3f},
                           centre + Vector2{0, -size * 0.55f}});
}

Ref<Sprite> PaintHeartsFrame() {
    constexpr float SIDE = 512;
    SpriteBuilder frame(SIDE, SIDE, 2);
    const Color colors[] = {Color::FromHex(0xFF4D6D), Color::FromHex(0xFF8FAB), Color::White};
    int n = 0;
    // Runs from 24 to 472 in eight steps, with one heart on each of the four edges per step. Sizes
    // alternate between 44 and 30 and three colours take turns, so the pattern repeats after six
    // steps. At the first step two of the positions coincide in the corner (24, 24), with the same
    // size and colour.
    for (float along = 24; along < SIDE; along += 64, ++n) {
        const float size = n % 2 ? 30.0f : 44.0f;
        const Color color = colors[n % 3];
        for (const Vector2 at :
             {Vector2{along, 24}, Vector2{along, SIDE - 24}, Vector2{24, along}, Vector2{SIDE - 24, along}})
            frame.Fill(Heart(at, size), color);
    }
    return frame.Build();
}

// The name must match the OverlayResourcePath of the entry in CATALOGUE, or the entry finds no
// dressing.
const Resource<PhotoMomentOverlayDataSO> HEARTS(PathOf("Valentines26"), [] {
    auto dressing = Make<PhotoMomentOverlayDataSO>();
    dressing->Overlay = PaintHeartsFrame();
    // Neither colour is white, which the composition controller would take as no gradient.
    dressing->BgColorTop = Color::FromHex(0xC9184A);
    dressing->BgColorBottom = Color::FromHex(0xFFB3C6);
    dressing->StickerDataManagerOverrideName = "Valentines26StickerDataManager";
    return dressing;
});

const Resource<PhotoMomentOverlayDataManager> CATALOGUE(PathOf("PhotoMomentOverlayDataManager"), [] {
    auto catalogue = Make<PhotoMomentOverlayDataManager>();
    // The Id is what a configuration refers to. Sku and ThemeId are not given, so they keep the
    // defaults of the entry type.
    catalogue->OverlayEntries.push_back({.Id = "valentines26", .OverlayResourcePath = "Valentines26"});
    return catalogue;
});

} // namespace

// Loads on the first call and remembers the result. A load that yields nothing is not remembered,
// so the next call tries again; an empty path loads nothing.
PhotoMomentOverlayDataSO* PhotoMomentOverlayEntry::DataSO() {
    if (!_dataSO && !OverlayResourcePath.empty())
        _dataSO = Resources::Load<PhotoMomentOverlayDataSO>(PathOf(OverlayResourcePath));
    return _dataSO;
}

bool PhotoMomentOverlayEntry::IsOverlayDataEnabled(const std::string& sku, const std::string& themeId) const {
    return Enabled && Fits(Sku, sku) && Fits(ThemeId, themeId);
}

Ref<PhotoMomentOverlayDataManager> PhotoMomentOverlayDataManager::LoadFromResources() {
    if (auto catalogue = Resources::Load<PhotoMomentOverlayDataManager>(PathOf("PhotoMomentOverlayDataManager")))
        return catalogue;
    Log::Warning("[PhotoMomentOverlayDataManager] Could not load from Resources, creating new instance.");
    // An empty catalogue instead of null: callers can use it as usual, and their lookups find no
    // entry.
    return Make<PhotoMomentOverlayDataManager>();
}

// Copies the describing fields but not loaded data, so each copy starts without a cache. Clearing
// the vector invalidates entry pointers handed out earlier.
void PhotoMomentOverlayDataManager::CreateRuntimeCopies() {
    _runtimeEntries.clear();
    for (const PhotoMomentOverlayEntry& entry : OverlayEntries)
        _runtimeEntries.push_back({.Id = entry.Id,
                                   .Sku = entry.Sku,
                                   .ThemeId = entry.ThemeId,
                                   .OverlayResourcePath = entry.OverlayResourcePath,
                                   .Enabled = entry.Enabled});
}

std::vector<PhotoMomentOverlayEntry>& PhotoMomentOverlayDataManager::RuntimeEntries() {
    // Without a preceding InitFromConfigs the copies carry the catalogue's own Enabled values,
    // with no check of configuration or time.
    if (_runtimeEntries.empty()) CreateRuntimeCopies();
    return _runtimeEntries;
}

void PhotoMomentOverlayDataManager::InitFromConfigs(const VarnelConfiguration& configuration) {
    CreateRuntimeCopies();
    const std::vector<PhotoMomentOverlayConfig> configs = configuration.GetPhotoMomentOverlayConfigs();
    // Taken once, so that all entries are judged by the same moment, in UTC.
    const DateTime now = DateTime::UtcNow();
    for (PhotoMomentOverlayEntry& entry : _runtimeEntries) {
        // Off unless a configuration says otherwise: an entry without one is never used.
        entry.Enabled = false;
        // The first configuration with the Id decides. If it is disabled, a second one with the
        // same Id that is enabled does not count.
        const auto config = std::find_if(configs.begin(), configs.end(), [&](const PhotoMomentOverlayConfig& item) {
            return Strings::EqualsIgnoreCase(item.Id, entry.Id);
        });
        if (config != configs.end() && config->Enabled)
            entry.Enabled = IsWithinTimeRange(config->StartTimestamp, config->EndTimestamp, now);
    }
}

// Catalogue order is the priority: where two entries fit, the earlier one wins. The pointer leads
// into the runtime copies and lasts until they are rebuilt or cleared.
PhotoMomentOverlayEntry* PhotoMomentOverlayDataManager::GetOverlayEntry(const std::string& sku,
                                                                        const std::string& themeId) {
    for (PhotoMomentOverlayEntry& entry : RuntimeEntries())
        if (entry.IsOverlayDataEnabled(sku, themeId)) return &entry;
    return nullptr;
}

PhotoMomentOverlayDataSO* PhotoMomentOverlayDataManager::GetOverlayDataSO(const std::string& sku,
                                                                          const std::string& themeId) {
    PhotoMomentOverlayEntry* entry = GetOverlayEntry(sku, themeId);
    // Null can mean that no entry fits or that the fitting entry has no dressing; callers cannot
    // tell the two apart.
    return entry ? entry->DataSO() : nullptr;
}

// The first entry that fits decides, even when its dressing is missing.
std::shared_ptr<const IPhotoMomentOverlayData>
PhotoMomentOverlayDataManager::GetOverlayData(const std::string& sku, const std::string& themeId) {
    PhotoMomentOverlayDataSO* data = GetOverlayDataSO(sku, themeId);
    return data ? std::make_shared<PhotoMomentOverlayData>(*data) : nullptr;
}

std::vector<PhotoMomentOverlayEntry*> PhotoMomentOverlayDataManager::GetAllMatchingEntries(const std::string& sku,
                                                                                           const std::string& themeId) {
    std::vector<PhotoMomentOverlayEntry*> matching;
    for (PhotoMomentOverlayEntry& entry : RuntimeEntries())
        if (entry.IsOverlayDataEnabled(sku, themeId)) matching.push_back(&entry);
    return matching;
}

void PhotoMomentOverlayDataManager::ClearCachedData(const std::string& sku, const std::string& themeId) {
    // Matching includes Enabled, so entries that are switched off keep their cache here;
    // ClearAllCachedData reaches them too.
    for (PhotoMomentOverlayEntry* entry : GetAllMatchingEntries(sku, themeId)) entry->ClearCachedData();
}

void PhotoMomentOverlayDataManager::ClearAllCachedData() {
    // Uses the vector directly, because RuntimeEntries would make copies of an empty list just to
    // clear them again.
    for (PhotoMomentOverlayEntry& entry : _runtimeEntries) entry.ClearCachedData();
    // The next lookup makes new copies with the catalogue's Enabled values, so InitFromConfigs has
    // to run again for the configuration to apply.
    _runtimeEntries.clear();
}

// Both ends belong to the range: with an end of 12:00:00 that moment is still inside. An end that
// is empty or cannot be parsed sets no limit on its side, so a mistyped end leaves the entry on
// from its start onwards.
bool PhotoMomentOverlayDataManager::IsWithinTimeRange(const std::string& start, const std::string& end, DateTime now) {
    if (!start.empty()) {
        if (const std::optional<DateTime> from = DateTime::TryParse(start)) {
            if (now < *from) return false;
        } else {
            Log::Warning("Failed to parse start timestamp: " + start);
        }
    }
    if (end.empty()) return true;
    const std::optional<DateTime> until = DateTime::TryParse(end);
    if (!until) {
        Log::Warning("Failed to parse end timestamp: " + end);
        return true;
    }
    return now <= *until;
}

} // namespace QudaPlatform::CoBuilding
