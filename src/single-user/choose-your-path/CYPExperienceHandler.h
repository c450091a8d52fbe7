/*
 * Adapts the path chooser screen to the common interface for experience modes. Create is the
 * asynchronous way in: it fetches the cover images, builds the screen through a callback, and
 * fills in the product's sub-models before handing the handler out. After that the handler keeps
 * no state but the screen, and forwards calls to it, adding a performance session that runs from
 * Show to Hide.
 */
#pragma once

#include "single-user/cards/ExperienceUtility.h"
#include "single-user/choose-your-path/IChooseYourPathControl.h"
#include "single-user/vocabulary/IExperienceHandler.h"

namespace QudaPlatform {

/// The mode whose screen is the path chooser.
class CYPExperienceHandler final : public IExperienceHandler {
public:
    /// The screen is created only when its covers are in the cache.
    static Task<Ref<IExperienceHandler>> Create(Callback<Ref<IChooseYourPathControl>()> createScreen,
                                                Ref<SkuAssetAccessor> product, CancellationToken token) {
        co_await ExperienceUtility::DownloadCardCoverAssets(product, {}, token);
        // Checked between the download and createScreen, so that a request cancelled in the
        // meantime does not build a screen that nobody will show.
        token.ThrowIfCancellationRequested();
        const Ref<IExperienceHandler> handler = Make<CYPExperienceHandler>(createScreen());
        handler->SubModelInfos = product->SkuInfo->SubModels;
        co_return handler;
    }

    explicit CYPExperienceHandler(Ref<IChooseYourPathControl> screen) : _screen(std::move(screen)) {}

    IUIPresentationSortOrder* GetUIPresentationSortOrder() const override {
        return _screen->GetUIPresentationSortOrder();
    }
    // The sub-model argument is ignored, since the screen refreshes as a whole.
    void Refresh(SubModelInfo*) override { _screen->Refresh(); }
    void InterruptLoading() override { _screen->SetLastSelectedPathImageEnabled(false); }
    IElementListControl* GetElementListControl() const override { return _screen->GetElementListControl(); }

    void Show(Action<> onComplete) override {
        _screen->Show(std::move(onComplete));
        // The session starts as soon as the screen has been told to show, without waiting for
        // onComplete, so an animated entrance is measured too.
        PerformanceMonitor->StartSession();
    }

    void Hide(Action<> onComplete) override {
        _screen->Hide(std::move(onComplete));
        PerformanceMonitor->StopSession();
    }

    DebugAnswer HandleDebugRequest(const DebugRequest& request) override {
        return _screen->HandleDebugRequest(request);
    }

private:
    Ref<IChooseYourPathControl> _screen;
};

} // namespace QudaPlatform
