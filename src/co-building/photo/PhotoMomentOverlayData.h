#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/math/Color.h"
#include "engine/text/DateTime.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class VarnelConfiguration;

/// The dressing of the group photo for a season or an event.
class IPhotoMomentOverlayData {
public:
    virtual ~IPhotoMomentOverlayData() = default;

    virtual Ref<Sprite> GetOverlay() const = 0;
    virtual Ref<Sprite> GetStepImageOverride() const = 0;
    virtual Color GetBgColorTop() const = 0;
    virtual Color GetBgColorBottom() const = 0;
    virtual bool HasOverlay() const = 0;
    virtual bool HasStepImageOverride() const = 0;
    virtual const std::string& GetStickerDataManagerOverrideName() const = 0;
    virtual bool HasStickerDataManagerOverride() const = 0;
};

/// A dressing as it ships among the resources.
class PhotoMomentOverlayDataSO final : public Object {
public:
    /// Laid over the whole photo.
    Ref<Sprite> Overlay;
    /// Shown in place of the picture of the model.
    Ref<Sprite> StepImageOverride;
    /// White in either leaves the theme's colours.
    Color BgColorTop = Color::White;
    Color BgColorBottom = Color::White;
    /// The sticker set that the editor offers instead of the default one.
    std::string StickerDataManagerOverrideName = "Valentines26StickerDataManager";
};

/// The values of one dressing, fixed when it is chosen.
class PhotoMomentOverlayData final : public IPhotoMomentOverlayData {
public:
    explicit PhotoMomentOverlayData(const PhotoMomentOverlayDataSO& data)
        : _overlay(data.Overlay),
          _stepImageOverride(data.StepImageOverride),
          _bgColorTop(data.BgColorTop),
          _bgColorBottom(data.BgColorBottom),
          _stickerDataManagerOverrideName(data.StickerDataManagerOverrideName) {}

    Ref<Sprite> GetOverlay() const override { return _overlay; }
    Ref<Sprite> GetStepImageOverride() const override { return _stepImageOverride; }
    Color GetBgColorTop() const override { return _bgColorTop; }
    Color GetBgColorBottom() const override { return _bgColorBottom; }
    bool HasOverlay() const override { return _overlay != nullptr; }
    bool HasStepImageOverride() const override { return _stepImageOverride != nullptr; }
    const std::string& GetStickerDataManagerOverrideName() const override { return _stickerDataManagerOverrideName; }
    bool HasStickerDataManagerOverride() const override { return !_stickerDataManagerOverrideName.empty(); }

private:
    const Ref<Sprite> _overlay;
    const Ref<Sprite> _stepImageOverride;
    const Color _bgColorTop;
    const Color _bgColorBottom;
    const std::string _stickerDataManagerOverrideName;
};

/// One entry of the catalogue: which products and themes it fits, and where its dressing lies.
struct PhotoMomentOverlayEntry {
    static constexpr const char* Wildcard = "*";

    std::string Id;
    std::string Sku = Wildcard;
    std::string ThemeId = Wildcard;
    /// Below the catalogue's folder.
    std::string OverlayResourcePath;
    bool Enabled = true;

    /// Loaded on first use and kept; null for an entry without a path or whose dressing is not there.
    PhotoMomentOverlayDataSO* DataSO();
    void ClearCachedData() { _dataSO = nullptr; }
    /// Enabled, and fitting the product and theme; ids are compared ignoring case, and only "*" is a wildcard.
    bool IsOverlayDataEnabled(const std::string& sku, const std::string& themeId) const;

    /// The loaded dressing; copies of an entry start without one.
    Ref<PhotoMomentOverlayDataSO> _dataSO;
};

/// The catalogue of dated dressings. The configuration switches entries on by id and gives each a window in time;
/// the first entry that is on and fits wins.
class PhotoMomentOverlayDataManager final : public Object {
public:
    static constexpr const char* DefaultResourceFolder = "PhotoMomentOverlayData";

    /// As authored; never changed. The choice works on copies of these.
    std::vector<PhotoMomentOverlayEntry> OverlayEntries;

    /// The shipped catalogue, or a new empty one with a warning.
    static Ref<PhotoMomentOverlayDataManager> LoadFromResources();

    /// Enables exactly the entries that the configuration names, enables, and whose window holds the current time.
    void InitFromConfigs(const VarnelConfiguration& configuration);

    std::shared_ptr<const IPhotoMomentOverlayData> GetOverlayData(const std::string& sku, const std::string& themeId);
    PhotoMomentOverlayEntry* GetOverlayEntry(const std::string& sku, const std::string& themeId);
    PhotoMomentOverlayDataSO* GetOverlayDataSO(const std::string& sku, const std::string& themeId);
    std::vector<PhotoMomentOverlayEntry*> GetAllMatchingEntries(const std::string& sku, const std::string& themeId);
    bool HasOverlayData(const std::string& sku, const std::string& themeId) { return GetOverlayEntry(sku, themeId); }
    void ClearCachedData(const std::string& sku, const std::string& themeId);
    /// Forgets every loaded dressing and the working copies; the next use starts from the authored entries.
    void ClearAllCachedData();

    /// Made from the authored entries when there are none.
    std::vector<PhotoMomentOverlayEntry>& RuntimeEntries();

    /// Both bounds are inclusive; an empty bound, or one that does not read as an ISO 8601 date, is no bound.
    /// A bound with a zone offset is taken at its instant; one without a zone is UTC.
    static bool IsWithinTimeRange(const std::string& start, const std::string& end, DateTime now);

private:
    void CreateRuntimeCopies();

    std::vector<PhotoMomentOverlayEntry> _runtimeEntries;
};

} // namespace QudaPlatform::CoBuilding
