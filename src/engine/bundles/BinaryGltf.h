#pragma once

#include "engine/bundles/BundleContents.h"

/// One object tree as a self-contained .glb file: a single root, and one indexed list of triangles to a mesh.
namespace Engine::BinaryGltf {

/// Throws `BundleException` unless every index and range of the file is in bounds. Opens no other file.
BundleNode Decode(ByteView file);
Bytes Encode(BundleNode tree);

} // namespace Engine::BinaryGltf
