#pragma once

#include "co-building/avatars/AvatarLayoutManager.h"

namespace QudaPlatform::CoBuilding::GroupPhotoLayouts {

/// Where the builders stand on the group photo and in its intro: in a row along the bottom, every other one a step
/// further back, for one to eight builders.
Ref<AvatarLayoutConfiguration> Polaroid();
/// The same for the smaller photo card of the model menu.
Ref<AvatarLayoutConfiguration> Card();

} // namespace QudaPlatform::CoBuilding::GroupPhotoLayouts
