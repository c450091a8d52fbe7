/*
 * Gives the accessors in Step one checked way to the view, so a missing view throws instead of
 * dereferencing null.
 */
#include "instructions/model/Step.h"

#include "engine/core/Exception.h"

namespace Tavo::MekLib {

View& Step::MainView() const {
    if (!View) throw Engine::InvalidOperationException("The step has no view");
    return *View;
}

} // namespace Tavo::MekLib
