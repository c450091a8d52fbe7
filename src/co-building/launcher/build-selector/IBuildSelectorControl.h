#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform {
class SubModelInfo;
}

namespace QudaPlatform::CoBuilding {

struct BuildSelectorControlCreateOptions : BaseLauncherControlCreateOptions {
    std::vector<Ref<SubModelInfo>> SubModels;
    std::vector<Ref<SubModelInfo>> SupportedSubModels;
};

struct BuildSelectorChooseSubModelEventArgument : EventArgument {
    std::string SubModelId;
};

struct BuildSelectorErrorEventArgument : EventArgument {};

struct BuildSelectorBackButtonEventArgument : EventArgument {};

/// The host chooses which sub-model the party builds.
class IBuildSelectorControl : public virtual IBaseLauncherScreenControl {};

} // namespace QudaPlatform::CoBuilding
