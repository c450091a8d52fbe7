#pragma once

#include <functional>

#include "engine/core/Handle.h"

namespace QudaPlatform {

using namespace Engine;

class GlobalDataAccessor;
class IPopupManagerControl;
class SkuAssetAccessor;
class TimelineContext;
class SubModelInfo;

/// What the experience hands over when an author saves the misc data of the sub-model that is open.
struct MiscDataSaveRequest {
    SubModelInfo* SubModel = nullptr;
    Ref<QudaPlatform::SkuAssetAccessor> SkuAssetAccessor;
    Handle<IPopupManagerControl> PopupManager;
    /// Of the path last opened.
    Ref<QudaPlatform::TimelineContext> TimelineContext;
    Ref<QudaPlatform::GlobalDataAccessor> GlobalDataAccessor;
};

/// Where the saving comes from. The developer tools register it:
///
///     const MiscDataSaving::Registration SAVER([](MiscDataSaveRequest request) { ... });
namespace MiscDataSaving {

using Saver = std::function<void(MiscDataSaveRequest)>;

struct Registration {
    explicit Registration(Saver saver);
};

/// Starts a save; without a registered saver the request is dropped, as a build without the tools has no editor.
void Save(MiscDataSaveRequest request);

} // namespace MiscDataSaving

} // namespace QudaPlatform
