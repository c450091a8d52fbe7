#include "support/engine/FreshStart.h"

#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/resources/MorvikResources.h"

namespace Testing {
namespace {

using namespace QudaPlatform;

// The design system's shared sprites and fonts stay until an exit lets go of them, and so does the handler that
// turns the screen.
[[maybe_unused]] const bool REGISTERED = (OnFreshStart([] {
                                              MorvikResources::Dispose();
                                              DisplayUtility::SetOrientationHandler(nullptr);
                                          }),
                                          true);

} // namespace
} // namespace Testing
