#pragma once

#include "content/launch/LoadArgs.h"

#include <exception>
#include <memory>

namespace QudaPlatform {

using namespace Engine;

class BiLoadManager;
class FranchiseManager;
class IAbTestFramework;
class PlatformAppSettingsController;
struct QudaAppSettings;

/// What a manager hands to its experience. The last three may be null, and are then made anew.
struct ExperienceSetup {
    QudaPlatform::LoadArgs LoadArgs;
    std::shared_ptr<QudaAppSettings> AppSettings;
    Ref<QudaPlatform::BiLoadManager> BiLoadManager;
    Ref<QudaPlatform::PlatformAppSettingsController> PlatformAppSettingsController;
    Ref<IAbTestFramework> AbTestFramework;
    Ref<QudaPlatform::FranchiseManager> FranchiseManager;
    /// What went wrong before the start, which the start then shows to the user in place of loading.
    std::exception_ptr StartFailure;
};

} // namespace QudaPlatform
