#pragma once

#include <string>
#include <vector>

#include "content/drafts/ModelDraft.h"
#include "engine/async/Routine.h"
#include "engine/scene/SceneObject.h"

// Components for those who author models and bundles. No experience uses them.

namespace Engine {
class Text;
class Texture2D;
} // namespace Engine

namespace QudaPlatform {

class BrickGeometryAsset;
class StickerSheetAsset;

/// Logs the scene pose of a transformation as brick-model files write it.
class ZEMORAToVexel final : public Component {
public:
    /// Twelve numbers with commas between them.
    std::string Damatrix;

private:
    void OnFirstFrame() override;
};

/// Logs a scene pose as brick-model files write it.
class VexelToZEMORA final : public Component {
public:
    /// Its own transform when none is set.
    Handle<Transform> Target;

private:
    void OnEnable() override;
};

/// What an export keeps between models.
namespace ModelExporter {

inline OrderedMap<Handle<Transform>, Handle<Transform>> DisabledObjects;
inline OrderedMap<std::string, Handle<Transform>> Rigs;

} // namespace ModelExporter

/// The state of an export that runs in a scene.
class RuntimeModelExporter final : public Component {
public:
    Handle<Text> Display;
    std::string ExportOutput;
    Routine ProgressRoutine;
    double RealTime = 0;
    std::vector<std::string> Batch;
    Ref<ModelDraft> LastDraft;
    bool SplitByGroup = false;
};

/// Shows what is inside a bundle file.
class AssetBundleTest final : public Component {
public:
    enum class Kind { None, BrickGeometry, DecorationBrief, StickerSheet };

    /// A file in "OfflineFiles/TestAssetBundles" of the data folder.
    std::string AssetBundleName;
    std::string AssetBundleID;
    Kind BundleType = Kind::None;
    Handle<SceneObject> DecoQuad;

    /// Fetches the test brick that the settings name, and shows it.
    void DownloadWebBrick();

private:
    void OnFirstFrame() override;
    void ShowBrick(const BrickGeometryAsset& brick) const;
    static void ShowStickers(const StickerSheetAsset& sheet);

    /// Keeps the meshes and pictures that are shown.
    Ref<Asset> _asset;
};

} // namespace QudaPlatform
