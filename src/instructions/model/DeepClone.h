#pragma once

namespace Tavo::MekLib {

class Arena;
struct SubBuild;

namespace ObjectExtensions {

/// Copies a sub-build and everything in it; what was shared or pointed back within the tree does so among the copies.
/// Bricks, parts and bones are never cloned, and references out of the tree (the mounting step) stay as they are.
/// Every other record of the model is a value, so its copy constructor is its deep clone.
SubBuild* DeepClone(const SubBuild* subBuild, Arena& arena);

} // namespace ObjectExtensions

} // namespace Tavo::MekLib
