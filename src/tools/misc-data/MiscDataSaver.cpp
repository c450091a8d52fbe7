/*
 * Writes the brick animations edited in the timeline into a submodel's misc data and uploads the
 * result. A registered handler makes a `MiscDataSaver` for each request, which first asks for
 * confirmation in a popup. Confirming copies the animations, starts the upload and leads to a
 * second popup once the request has ended. No owner holds the saver: the callbacks of the popup
 * and of the request capture a reference and keep it alive between these stages.
 */
#include "tools/misc-data/MiscDataSaver.h"

#include "agents/popups/IPopupManagerControl.h"
#include "content/assets/TextAsset.h"
#include "content/entities/RequestOperator.h"
#include "content/loading/GlobalDataLoader.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "scene/SceneBrick.h"
#include "single-user/experience/MiscDataSaving.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/TimelineData.h"

namespace QudaPlatform {
namespace {

constexpr int UPLOAD_PRIORITY = 1;

// The saver made here is a temporary. When `SaveMiscData` returns early, nothing has captured it
// and it goes away with this call.
const MiscDataSaving::Registration SAVER([](MiscDataSaveRequest request) {
    Make<MiscDataSaver>(request.SubModel, std::move(request.SkuAssetAccessor), request.PopupManager,
                        std::move(request.TimelineContext), std::move(request.GlobalDataAccessor))
        ->SaveMiscData();
});

/// The step of the open path that a misc-data entry belongs to: by identifier, else by a name that only one step has.
ZemoraStep* StepOf(const MiscDataStep& entry, const ZemoraSteps& steps) {
    // An entry without an identifier belongs to no step and keeps the animations it has.
    if (!entry.id) return nullptr;
    // All identifiers are tried before any name, so a step whose name happens to equal another
    // step's identifier cannot win. Steps without misc data are passed over in both rounds.
    for (const Ref<ZemoraStep>& step : steps)
        if (step->MiscData() && step->Id() == *entry.id) return step;

    ZemoraStep* named = nullptr;
    for (const Ref<ZemoraStep>& step : steps) {
        if (!step->MiscData() || step->Name() != *entry.id) continue;
        // Two steps called `Roof` matter only when an entry asks for `Roof` and no identifier
        // matched. The exception then ends the whole save before the upload.
        if (named) throw InvalidOperationException(std::string(MiscDataSaver::DUPLICATED_STEP_NAMES));
        named = step;
    }
    return named;
}

// Gives one record per animation, in the same order. An animation without a brick still gets its
// record, only with no brick identifier.
std::vector<BrickAnimationData> RecordsOf(const std::vector<SceneBrickAnimationData>& animations) {
    std::vector<BrickAnimationData> records;
    for (const SceneBrickAnimationData& animation : animations) {
        const MekLib::Brick* brick = animation.Brick ? animation.Brick->Brick : nullptr;
        records.push_back({.AnimationDirection = animation.AnimationDirection,
                           .BrickId = brick ? brick->PersistentId : std::nullopt,
                           .Distance = animation.Distance});
    }
    return records;
}

} // namespace

MiscDataSaver::MiscDataSaver(SubModelInfo* lastLoadedSubModel, Ref<SkuAssetAccessor> skuAssetAccessor,
                             Handle<IPopupManagerControl> popupManager, Ref<TimelineContext> timelineContext,
                             Ref<GlobalDataAccessor> globalDataAccessor)
    : _lastLoadedSubModel(lastLoadedSubModel),
      _skuAssetAccessor(std::move(skuAssetAccessor)),
      _popupManager(std::move(popupManager)),
      _timelineContext(std::move(timelineContext)),
      _globalDataAccessor(std::move(globalDataAccessor)) {}

MiscDataSaver::~MiscDataSaver() = default;

void MiscDataSaver::SaveMiscData() {
    // Without misc data, a product identifier or a popup manager the request ends silently, before
    // the author is asked anything.
    if (!_lastLoadedSubModel || !_lastLoadedSubModel->MiscData()) return;
    if (!_skuAssetAccessor || !_skuAssetAccessor->SkuInfo || _skuAssetAccessor->SkuInfo->Id.empty()) return;
    if (!_popupManager) return;

    // The popup's buttons are all that keep the saver until the author answers.
    const Ref<MiscDataSaver> self = this;
    PopupArguments popup{.PopupName = "CustomPopupDualButton",
                         .OnPrimaryButtonClicked = [self] { self->SaveMiscDataConfirmed(); },
                         .CustomPopupData = CustomPopupData{.Title = "Save animations",
                                                            .Description = "Are you sure?",
                                                            .PrimaryText = "Confirm",
                                                            .SecondaryText = "Go back"}};
    _popupManager->ShowPopup(std::move(popup));
}

void MiscDataSaver::SaveMiscDataConfirmed() {
    if (!_lastLoadedSubModel) return;
    // Read again here, because time passes between the popup and the click. The local pointer
    // keeps the data alive while it is edited and handed to the upload.
    const std::shared_ptr<MiscDataSubmodel> miscData = _lastLoadedSubModel->MiscData();
    if (!miscData) return;
    try {
        // This edits the submodel's own misc data in place, so the new animations stay in memory
        // whatever becomes of the upload.
        CopyEditedAnimations(*miscData);
    } catch (const InvalidOperationException& error) {
        // The message goes to the log alone; no result popup follows.
        return Log::Error(error.what());
    }

    const Ref<MiscDataSaver> self = this;
    UploadMiscData(_skuAssetAccessor->SkuInfo->Id, _lastLoadedSubModel->VxId, _lastLoadedSubModel->Revision, *miscData,
                   _globalDataAccessor, [self](bool saved) { self->ShowResult(saved); });
}

void MiscDataSaver::CopyEditedAnimations(MiscDataSubmodel& miscData) const {
    // Stands in for the steps when no timeline is open: nothing matches then, and the entries stay
    // as they were. It is static so that the reference `steps` does not depend on a temporary.
    static const ZemoraSteps NO_STEPS;
    const TimelineData* timeline = _timelineContext ? _timelineContext->TimelineData.Get() : nullptr;
    const ZemoraSteps& steps = timeline ? timeline->Steps : NO_STEPS;
    // Instructions, paths, steps and the lists that hold them may all be null; a missing one is
    // skipped and its neighbours are still handled.
    if (!miscData.buildingInstructions) return;
    for (const auto& instruction : *miscData.buildingInstructions) {
        if (!instruction || !instruction->paths) continue;
        for (const auto& path : *instruction->paths) {
            if (!path || !path->steps) continue;
            for (const std::shared_ptr<MiscDataStep>& entry : *path->steps) {
                if (!entry) continue;
                const ZemoraStep* step = StepOf(*entry, steps);
                // Animation data that is present but empty replaces the entry's records with an
                // empty list, which is how removed animations get saved. Absent data changes
                // nothing.
                if (step && step->SceneBrickAnimationData)
                    entry->brickAnimationData = RecordsOf(*step->SceneBrickAnimationData);
            }
        }
    }
}

void MiscDataSaver::UploadMiscData(const std::string& productNumber, const std::string& modelId,
                                   const std::string& revision, const MiscDataSubmodel& miscData,
                                   GlobalDataAccessor* globalDataAccessor, Action<bool> onResult) {
    // A missing accessor or provider is treated like a non-protected environment: the error is
    // logged, no request starts and `onResult` is not called.
    const QudaAssetProvider* provider = globalDataAccessor ? globalDataAccessor->QudaAssetProvider.Get() : nullptr;
    if (!provider || !provider->IsOnProtectedEnvironment())
        return Log::Error("Cannot upload misc data on non-protected environment!");

    // The member holds the request while it runs; the callback below lets go of it before
    // reporting.
    _upload = provider->MiscPostDataAsset(productNumber, modelId, revision, miscData);
    const Ref<MiscDataSaver> self = this;
    RequestOperator::Instance().ScheduleSingle(
        _upload,
        [self, onResult = std::move(onResult)](EntityStatus status, Entity*) {
            self->_upload = nullptr;
            if (status != EntityStatus::Complete)
                Log::Error(Format("Failed to upload misc data! {0}", EnumName(status)));
            // Any status other than `Complete` counts as a failure, and its name has already been
            // logged.
            onResult(status == EntityStatus::Complete);
        },
        UPLOAD_PRIORITY);
}

void MiscDataSaver::ShowResult(bool saved) const {
    // The popup manager may be gone by the time the request ends; the result is then not shown,
    // though a failed upload is still in the log.
    if (!_popupManager) return;
    _popupManager->ShowDebugPopup(saved ? "Animations saved successfully" : "Failed to save animations", "OK",
                                  std::nullopt, {}, {}, {});
}

} // namespace QudaPlatform
