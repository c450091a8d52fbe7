#pragma once

#include <map>

#include "co-building/launcher/build-selector/BuildSelectorPresentation.h"
#include "co-building/launcher/build-selector/IBuildSelectorControl.h"

namespace QudaPlatform::CoBuilding {

/// The sub-models to choose from and their covers. Covers come from the data disk cache; those that are missing there
/// are rendered by the loader's image generator first.
class BuildSelectorAbstraction final : public BaseLauncherScreenAbstraction {
public:
    /// The height of rendered covers, in pixels.
    static constexpr int COVER_HEIGHT = 512;

    explicit BuildSelectorAbstraction(const BuildSelectorControlCreateOptions& options);

    const std::vector<std::shared_ptr<SubModelData>> SubModels;
    const std::vector<Ref<SubModelInfo>> SupportedSubModels;
    /// Renders covers again even where one is cached; nothing sets it.
    bool ForceCoverGeneration = false;

    /// Without a generator the covers stay as they are, and it completes at once.
    void GenerateSubModelImages(Action<> onComplete, Action<> onFailed, Action<> onCanceled);
    void CancelGenerateSubModelImages();
    bool IsGeneratingSubModelImages() const;
    /// The cover of every sub-model is read once from the cache, trimmed of its transparent border; null for none.
    Texture* GetSubModelCover(const SubModelInfo* subModelInfo);
    /// Whether a sub-model has a cover of its own stored in the data disk cache.
    static bool HasValidCoverInCache(const SubModelInfo& subModelInfo);

    void Dispose() override;

private:
    static constexpr int COVER_PADDING = 24;

    std::map<const SubModelInfo*, Ref<Texture2D>> _subModelImages;
    bool _isDisposed = false;
};

using IBuildSelectorAbstraction = BuildSelectorAbstraction;

} // namespace QudaPlatform::CoBuilding
