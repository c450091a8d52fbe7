/*
 * Makes the stock tutorials; each call returns a new animation, which has to be registered before
 * it can play by name.
 */
#pragma once

#include "visualizer/tutorials/TutorialAnimation.h"

namespace QudaPlatform {

std::shared_ptr<TutorialAnimation> CreateRotateTutorialAnimation();
std::shared_ptr<TutorialAnimation> CreateZoomTutorialAnimation();
std::shared_ptr<TutorialAnimation> CreateEopCloseTutorialAnimation();
std::shared_ptr<TutorialAnimation> CreateEopOpenTutorialAnimation();

} // namespace QudaPlatform
