#pragma once

#include <memory>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace QudaPlatform {

using namespace Engine;

class GlobalDataAccessor;
class IPopupManagerControl;
class JsonAsset;
class SkuAssetAccessor;
class SubModelInfo;
class TimelineContext;
struct MiscDataSubmodel;
struct MiscDataSaveRequest;

/// Writes the fly-in animations that an author edited into the sub-model's misc data, and uploads the whole record
/// to the content service once the author confirms. It is made for one save and lives through its callbacks.
class MiscDataSaver final : public Object {
public:
    MiscDataSaver(SubModelInfo* lastLoadedSubModel, Ref<SkuAssetAccessor> skuAssetAccessor,
                  Handle<IPopupManagerControl> popupManager, Ref<TimelineContext> timelineContext,
                  Ref<GlobalDataAccessor> globalDataAccessor);
    ~MiscDataSaver() override;

    static constexpr std::string_view DUPLICATED_STEP_NAMES = "Duplicated step names";

    /// Asks for confirmation, and saves on it. Does nothing without a sub-model with misc data or a product number.
    void SaveMiscData();
    /// Copies the edited animations into the record and starts the upload.
    void SaveMiscDataConfirmed();
    /// Only on the protected back end; `onResult` hears whether the service took it.
    void UploadMiscData(const std::string& productNumber, const std::string& modelId, const std::string& revision,
                        const MiscDataSubmodel& miscData, GlobalDataAccessor* globalDataAccessor,
                        Action<bool> onResult);
    /// Kept for the authoring tools' menu; the flag is not the saver's to change.
    void ToggleAnimateBricksFlag() {}

private:
    /// Throws `InvalidOperationException` when an entry's id names several steps and is no step's identifier.
    void CopyEditedAnimations(MiscDataSubmodel& miscData) const;
    void ShowResult(bool saved) const;

    Handle<SubModelInfo> _lastLoadedSubModel;
    Ref<SkuAssetAccessor> _skuAssetAccessor;
    Handle<IPopupManagerControl> _popupManager;
    Ref<TimelineContext> _timelineContext;
    Ref<GlobalDataAccessor> _globalDataAccessor;
    Ref<JsonAsset> _upload;
};

} // namespace QudaPlatform
