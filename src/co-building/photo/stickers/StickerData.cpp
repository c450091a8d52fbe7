/*
 * Finds a sticker set among the resources and turns it into the tray's sticker objects, laid out
 * in a grid. Initialize sizes the grid and then loads a set, and a successful load ends in
 * FillTray, which replaces the old stickers and sizes the grid again. The grid reads its column
 * count from the stickers created, not from the set, so it has to be recomputed after each
 * filling.
 */
#include "co-building/photo/stickers/StickerData.h"

#include <algorithm>

#include "co-building/photo/stickers/StickerController.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/text/Format.h"
#include "engine/ui/layout/LayoutGroups.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Gone from the layout and the screen now; the memory goes at the end of the frame.
void Discard(SceneObject* object) {
    object->SetActive(false);
    // Destruction waits until the end of the frame, and FillTray adds the new stickers to the same
    // parent straight away. Without detaching, old and new would be children of the tray together.
    object->GetTransform()->SetParent(nullptr, false);
    object->Destroy();
}

} // namespace

Ref<StickerDataManager> StickerDataManager::LoadFromResources() {
    return Resources::Load<StickerDataManager>(DefaultName);
}

Ref<StickerDataManager> StickerDataManager::LoadFromResources(const std::string& name) {
    return name.empty() ? LoadFromResources() : Resources::Load<StickerDataManager>(name);
}

// The pointer leads into the set's own vector, so it is good only while the set lives.
const StickerData* StickerDataManager::GetStickerById(const std::string& id) const {
    const auto found = std::find_if(_availableStickers.begin(), _availableStickers.end(),
                                    [&](const StickerData& sticker) { return sticker.Id() == id; });
    return found == _availableStickers.end() ? nullptr : &*found;
}

void StickerDataFiller::Initialize(const std::string& stickerDataManagerOverrideName) {
    UpdateStickersGrid();
    LoadStickerData(stickerDataManagerOverrideName);
}

// Four rows that fill the tray's height; the columns follow from the number of stickers, and each sticker is as
// large as both allow: cells of a quarter of the width each, which four columns fill, made a tablet's three columns
// of twelve stickers small and far apart beside the photo.
void StickerDataFiller::UpdateStickersGrid() {
    constexpr int ROWS = 4;
    constexpr float SPACING = 16;
    auto* grid = GetSceneObject()->GetComponent<GridLayoutGroup>();
    if (!grid) return;
    const float width = GetRectTransform()->Width(), height = GetRectTransform()->Height();
    Log::Info(Format("[PhotoEdit] Updating stickers grid layout with height: {0}, width: {1}", height, width));
    // Rounds up: 12 stickers give 15 / 4 = 3 columns, 13 give 4. An empty tray would give 0, so
    // the minimum of 1 keeps the next line from dividing by zero.
    const int columns = Math::Max(1, (static_cast<int>(_stickers.size()) + ROWS - 1) / ROWS);
    // Taking the gap off each share keeps cells and gaps within the tray: 3 columns in 600 by 800
    // give min(200, 200) - 16 = 184, and four rows need 4 * 184 + 3 * 16 = 784.
    const float cell = Math::Min(width / static_cast<float>(columns), height / ROWS) - SPACING;
    grid->SetCellSize({cell, cell});
    grid->SetSpacing({SPACING, SPACING});
    grid->SetConstraint(GridConstraint::FixedRowCount, ROWS);
}

void StickerDataFiller::LoadStickerData(const std::string& stickerDataManagerOverrideName) {
    Log::Info("[PhotoEdit] Loading sticker data from Resources");
    if (!stickerDataManagerOverrideName.empty()) {
        Log::Info("[PhotoEdit] Attempting to load override StickerDataManager: " + stickerDataManagerOverrideName);
        // A failed load overwrites the held set with null, which is what leads to the default
        // below.
        _stickerDataManager = StickerDataManager::LoadFromResources(stickerDataManagerOverrideName);
        if (_stickerDataManager)
            Log::Info("[PhotoEdit] Successfully loaded override StickerDataManager: " + stickerDataManagerOverrideName);
        else
            Log::Warning("[PhotoEdit] Override StickerDataManager '" + stickerDataManagerOverrideName +
                         "' not found, falling back to default");
    }
    if (!_stickerDataManager) _stickerDataManager = StickerDataManager::LoadFromResources();
    if (!_stickerDataManager) {
        Log::Warning("[PhotoEdit] StickerDataManager not found in Resources! Please create one at "
                     "Resources/StickerDataManager.asset");
        // Both early returns leave the stickers already in the tray untouched.
        return;
    }
    if (!_stickerDataManager->HasStickers()) {
        Log::Warning("[PhotoEdit] StickerDataManager has no stickers configured");
        return;
    }
    Log::Info(Format("[PhotoEdit] Found {0} stickers, initializing...", _stickerDataManager->StickerCount()));
    FillTray();
}

void StickerDataFiller::FillTray() {
    if (!_stickerDataManager) {
        Log::Error("[PhotoEdit] Missing required components for sticker initialization");
        return;
    }
    // The member is emptied before the loop runs, and handles whose sticker is already gone are
    // skipped.
    for (const Handle<StickerController>& sticker : std::exchange(_stickers, {}))
        if (sticker) Discard(sticker->GetSceneObject());
    for (const StickerData& data : _stickerDataManager->AvailableStickers()) {
        // An entry without a picture gets no sticker, so the tray can hold fewer than
        // StickerCount.
        if (!data.Sprite()) {
            Log::Warning("[PhotoEdit] Skipping invalid sticker data: " + data.Name());
            continue;
        }
        auto* sticker = _stickerTemplate.Instantiate<StickerController>(GetTransform());
        sticker->Initialize(data);
        _stickers.push_back(sticker);
        Log::Info("[PhotoEdit] Created sticker: " + data.Name());
    }
    Log::Info(Format("[PhotoEdit] Successfully initialized {0} stickers", _stickers.size()));
    UpdateStickersGrid();
}

} // namespace QudaPlatform::CoBuilding
