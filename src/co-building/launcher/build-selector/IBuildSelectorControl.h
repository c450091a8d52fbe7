#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform {
class SubModelInfo;
}

namespace QudaPlatform::CoBuilding {

struct SubModelData;

struct BuildSelectorControlCreateOptions : BaseLauncherControlCreateOptions {
    /// Every sub-model of the product, in the product's order.
    std::vector<std::shared_ptr<SubModelData>> SubModels;
    /// Those that the co-building service offers.
    std::vector<Ref<SubModelInfo>> SupportedSubModels;
};

struct BuildSelectorChooseSubModelEventArgument : EventArgument {
    std::string SubModelId;
};

/// The product's data or the covers could not be loaded.
struct BuildSelectorErrorEventArgument : EventArgument {};

struct BuildSelectorBackButtonEventArgument : EventArgument {};

/// The host chooses which sub-model the party builds.
class IBuildSelectorControl : public virtual IBaseLauncherScreenControl {};

} // namespace QudaPlatform::CoBuilding
