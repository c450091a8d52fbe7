#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/math/Vector.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/UiComponent.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class StickerController;

/// One sticker that the builders can put on the group photo.
class StickerData {
public:
    StickerData(std::string id, std::string name, Ref<Engine::Sprite> sprite, Vector2 defaultSize = {1, 1})
        : _id(std::move(id)), _name(std::move(name)), _sprite(std::move(sprite)), _defaultSize(defaultSize) {}

    /// Reported with every sticker action.
    const std::string& Id() const { return _id; }
    const std::string& Name() const { return _name; }
    const Ref<Engine::Sprite>& Sprite() const { return _sprite; }
    Vector2 DefaultSize() const { return _defaultSize; }

private:
    std::string _id;
    std::string _name;
    Ref<Engine::Sprite> _sprite;
    Vector2 _defaultSize;
};

/// A set of stickers as it ships among the resources: the default set, and the sets that dated dressings name.
class StickerDataManager final : public Object {
public:
    static constexpr const char* DefaultName = "StickerDataManager";

    explicit StickerDataManager(std::vector<StickerData> availableStickers = {})
        : _availableStickers(std::move(availableStickers)) {}

    /// The default set, or null.
    static Ref<StickerDataManager> LoadFromResources();
    /// The set of that name; the default one for an empty name. Null when there is none.
    static Ref<StickerDataManager> LoadFromResources(const std::string& name);

    const std::vector<StickerData>& AvailableStickers() const { return _availableStickers; }
    int StickerCount() const { return static_cast<int>(_availableStickers.size()); }
    bool HasStickers() const { return !_availableStickers.empty(); }
    /// The first with that id, or null.
    const StickerData* GetStickerById(const std::string& id) const;

private:
    std::vector<StickerData> _availableStickers;
};

/// A sticker as it lies on the photo, relative to the photo area, so that it lands in the same place on a picture of
/// any size.
struct StickerSnapshotData {
    Ref<Sprite> StickerSprite;
    /// The centre's offset from the area's centre, as fractions of its width and height.
    Vector2 PercentPosition;
    /// Degrees counter-clockwise, in [0, 360).
    float Rotation = 0;
    /// The shown width and height as fractions of the area's.
    Vector2 PercentSize;
};

/// Fills the sticker tray with one sticker of the set for each entry, in a grid of four rows.
class StickerDataFiller final : public UiComponent {
public:
    /// The set shown; a template may give one.
    Ref<StickerDataManager> _stickerDataManager;
    /// One tray sticker.
    ObjectTemplate _stickerTemplate;

    void Initialize(const std::string& stickerDataManagerOverrideName);
    void UpdateStickersGrid();
    /// Loads the named set, or keeps the one held, or the default one, and fills the tray from it.
    void LoadStickerData(const std::string& stickerDataManagerOverrideName);

    const std::vector<Handle<StickerController>>& Stickers() const { return _stickers; }

protected:
    void OnRectChanged() override { UpdateStickersGrid(); }
    // A tray that was sized while hidden hears of no change.
    void OnEnable() override { UpdateStickersGrid(); }

private:
    void FillTray();

    std::vector<Handle<StickerController>> _stickers;
};

} // namespace QudaPlatform::CoBuilding
