#pragma once

#include <vector>

#include "content/product/SubModelInfo.h"
#include "engine/math/Rect.h"
#include "framework/agents/DebugRequest.h"
#include "services/tracking/PerformanceMonitor.h"

namespace QudaPlatform {

class IElementListControl;
class IUIPresentationSortOrder;

/// All that the experience knows of the running mode: the hub, the path chooser or explore.
class IExperienceHandler : public Object, public virtual IDebugRequestHandler {
public:
    const Ref<QudaPlatform::PerformanceMonitor> PerformanceMonitor = Make<QudaPlatform::PerformanceMonitor>();
    /// The sub-models that the mode offers.
    std::vector<Ref<SubModelInfo>> SubModelInfos;

    /// What a step view is placed above; with none it goes to the bottom.
    virtual IUIPresentationSortOrder* GetUIPresentationSortOrder() const { return nullptr; }
    /// The selected sub-model, or its progress, has changed behind the mode.
    virtual void Refresh(SubModelInfo*) {}
    virtual void RebuildContext() {}
    /// The user has left the loading screen by its back button.
    virtual void InterruptLoading() {}
    /// Null while no parts list is open.
    virtual IElementListControl* GetElementListControl() const { return nullptr; }

    virtual void Show(Action<> onComplete = {}) = 0;
    virtual void Hide(Action<> onComplete = {}) = 0;

    DebugAnswer HandleDebugRequest(const DebugRequest&) override { return nullptr; }
};

} // namespace QudaPlatform
