/*
 * Runs the screen on which the host picks a sub-model: it loads sub-model data when covers are
 * lacking, has covers generated, fills the cards and raises the choice as an event. The control
 * drives the sequence from Show through OnShown and OnShowCompleted to OnCoversReady, while the
 * abstraction holds the sub-model lists, reaches the loader and its image generator, and owns the
 * cover textures. Loading and generation report back through callbacks, so the loader is looked up
 * again at each step and a null one is handled. Cover textures live in one map that is filled on
 * demand and emptied by Dispose.
 */
#include "co-building/launcher/build-selector/BuildSelectorControl.h"

#include "cache/DataDiskCache.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "content/product/SubModelInfo.h"
#include "engine/text/Strings.h"
#include "framework/helpers/TextureExtensions.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Matched as a substring, so a URL such as "covers/placeholder.png" counts as having no real cover
// even when that image is cached.
constexpr auto PLACEHOLDER_COVER = "placeholder.png";

} // namespace

// SubModels decides which cards exist; SupportedSubModels only decides which of them are enabled.
BuildSelectorAbstraction::BuildSelectorAbstraction(const BuildSelectorControlCreateOptions& options)
    : BaseLauncherScreenAbstraction(options),
      SubModels(options.SubModels),
      SupportedSubModels(options.SupportedSubModels) {}

bool BuildSelectorAbstraction::HasValidCoverInCache(const SubModelInfo& subModelInfo) {
    const std::string& url = subModelInfo.CoverUrl;
    return !url.empty() && !Strings::Contains(url, PLACEHOLDER_COVER) && DataDiskCache::Instance().Exists(url);
}

// Without a loader or generator this completes at once, inside the call, so the cards still appear
// with whatever the cache holds. Callers must therefore be ready for onComplete to run before this
// returns.
void BuildSelectorAbstraction::GenerateSubModelImages(Action<> onComplete, Action<> onFailed, Action<> onCanceled) {
    ISkuImageGenerator* generator = SkuLoader() ? SkuLoader()->GetSkuImageGenerator() : nullptr;
    if (!generator) {
        if (onComplete) onComplete();
        return;
    }
    generator->GenerateImagesFromLoadedSubModels(COVER_HEIGHT, ForceCoverGeneration, std::move(onComplete),
                                                 std::move(onFailed), std::move(onCanceled));
}

// Cancels through the loader rather than the generator; without a loader it does nothing.
void BuildSelectorAbstraction::CancelGenerateSubModelImages() {
    if (IVarnelSkuDataLoader* loader = SkuLoader()) loader->CancelLoad();
}

bool BuildSelectorAbstraction::IsGeneratingSubModelImages() const {
    ISkuImageGenerator* generator = SkuLoader() ? SkuLoader()->GetSkuImageGenerator() : nullptr;
    return generator && generator->IsGeneratingSubModelImages();
}

// A cover missing from the cache reads as the cache's shared placeholder, which no holder may change or destroy: the
// map keeps a copy of it instead, so that trimming and disposal only ever touch textures of its own.
Texture* BuildSelectorAbstraction::GetSubModelCover(const SubModelInfo* subModelInfo) {
    // Gathers the listed sub-models first, then those the loader knows, compared by pointer. With
    // A and B listed and B and C loaded, the result is A, B, C, so one call fills the map for all
    // three.
    std::vector<const SubModelInfo*> all;
    for (const std::shared_ptr<SubModelData>& record : SubModels)
        if (record && record->SubModelInfo) all.push_back(record->SubModelInfo);
    if (IVarnelSkuDataLoader* loader = SkuLoader())
        if (const auto loaded = loader->GetAllSubModels())
            for (const Ref<SubModelInfo>& subModel : *loaded)
                if (std::ranges::find(all, subModel.Get()) == all.end()) all.push_back(subModel);
    for (const SubModelInfo* subModel : all) {
        // OnCoversReady asks once per card, so covers already in the map must be skipped;
        // otherwise each call would load them again and replace textures that earlier cards point
        // to.
        if (_subModelImages.contains(subModel)) continue;
        Ref<Texture2D> texture = DataDiskCache::Instance().LoadTexture(subModel->CoverUrl, true);
        if (texture == DataDiskCache::ErrorTexture()) texture = RecreateWithoutMipmaps(texture);
        _subModelImages[subModel] = TrimTransparent(texture, COVER_PADDING);
    }
    // Null for a sub-model that is neither listed nor loaded. The map keeps ownership of a
    // returned texture, and the pointer must not be used after Dispose.
    const auto found = _subModelImages.find(subModelInfo);
    return found == _subModelImages.end() ? nullptr : found->second.Get();
}

void BuildSelectorAbstraction::Dispose() {
    // Sets the flag and tests its old value in one step, so a second call returns before anything
    // is released twice.
    if (std::exchange(_isDisposed, true)) return;
    BaseLauncherScreenAbstraction::Dispose();
    if (IVarnelSkuDataLoader* loader = SkuLoader())
        if (ISkuImageGenerator* generator = loader->GetSkuImageGenerator()) generator->CleanUp();
    for (auto& [subModel, texture] : _subModelImages)
        if (texture && texture != DataDiskCache::ErrorTexture()) texture->Destroy();
    _subModelImages.clear();
}

namespace {

/// Loads what the covers need, shows the cards once they are there, and reports the host's choice.
class BuildSelectorControl final
    : public BaseLauncherScreenControl<IBuildSelectorPresentation, BuildSelectorAbstraction>,
      public virtual IBuildSelectorControl {
public:
    using BaseLauncherScreenControl::BaseLauncherScreenControl;

    void Notify(EventArgument& event) override {
        // Going back stops a running generation first; the event then continues to the base class
        // as usual.
        if (event.Is<BuildSelectorBackButtonEventArgument>() && Abstraction->IsGeneratingSubModelImages())
            Abstraction->CancelGenerateSubModelImages();
        BaseLauncherScreenControl::Notify(event);
    }

    void Show(Action<> onComplete) override {
        // With a single usable sub-model there is nothing to choose: its id is raised straight
        // away and the screen is not shown. A lone record that is null or has no info falls
        // through to the normal path.
        if (Abstraction->SubModels.size() == 1) {
            if (const auto& only = Abstraction->SubModels.front(); only && only->SubModelInfo)
                return OnChooseSubModel(only->SubModelInfo->VxId);
        }
        ToggleLoading(true);
        BaseLauncherScreenControl::Show(Bind(this, [this, onComplete] { OnShown(onComplete); }));
    }

protected:
    void Construct() override {
        BaseLauncherScreenControl::Construct();
        HideImmediate({});
    }

    std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() override {
        return std::make_unique<BuildSelectorBackButtonEventArgument>();
    }

private:
    void OnShown(Action<> onComplete) {
        // Records without info get no card, so they count as cached and cannot force a load. An
        // empty list also counts as all cached.
        const bool allCached = std::ranges::all_of(Abstraction->SubModels, [](const auto& record) {
            return !record || !record->SubModelInfo ||
                   BuildSelectorAbstraction::HasValidCoverInCache(*record->SubModelInfo);
        });
        IVarnelSkuDataLoader* loader = Abstraction->SkuLoader();
        if (allCached || !loader) return OnShowCompleted(onComplete);
        // Shared by both loading stages: a failure in either raises the error event and still
        // completes the show.
        const auto failed = Bind(this, [this, onComplete](std::exception_ptr) {
            Raise(BuildSelectorErrorEventArgument{});
            if (onComplete) onComplete();
        });
        loader->LoadSkuInfo(Make<SubscribableProgress<float>>(),
                            Bind(this,
                                 [this, onComplete, failed] {
                                     // Fetched anew because the first stage finishes later, when
                                     // the earlier pointer may no longer be current. If the loader
                                     // is gone, the sequence goes on to the covers without the
                                     // second stage.
                                     IVarnelSkuDataLoader* current = Abstraction->SkuLoader();
                                     if (!current) return OnShowCompleted(onComplete);
                                     current->LoadAllSubModelData(
                                         Make<SubscribableProgress<float>>(),
                                         Bind(this, [this, onComplete] { OnShowCompleted(onComplete); }), failed);
                                 }),
                            failed);
    }

    void OnShowCompleted(Action<> onComplete) {
        // The show is reported complete before the covers exist; the loading state covers the wait
        // until OnCoversReady ends it.
        if (onComplete) onComplete();
        ToggleLoading(true);
        Abstraction->GenerateSubModelImages(Bind(this, &BuildSelectorControl::OnCoversReady),
                                            Bind(this, [this] { Raise(BuildSelectorErrorEventArgument{}); }), {});
    }

    void OnCoversReady() {
        Presentation->OnSelectClicked += Bind(this, &BuildSelectorControl::OnChooseSubModel);
        std::vector<SubModelCardData> cards;
        for (const std::shared_ptr<SubModelData>& record : Abstraction->SubModels) {
            if (!record || !record->SubModelInfo) continue;
            const SubModelInfo* info = record->SubModelInfo;
            cards.push_back({.Id = info->VxId,
                             .Image = Abstraction->GetSubModelCover(info),
                             .IsEnabled = IsSupported(info),
                             .RecommendedBuilders = record->SubModelMetadataResponse.RecommendedBuilders});
        }
        Presentation->SetSubModels(cards);
        ToggleLoading(false);
    }

    // Compares identity, not VxId: a separate object with the same id does not count as supported.
    bool IsSupported(const SubModelInfo* info) const {
        const auto& supported = Abstraction->SupportedSubModels;
        return std::ranges::any_of(supported, [info](const Ref<SubModelInfo>& entry) { return entry.Get() == info; });
    }

    // Reached both from a card click and from the single sub-model shortcut in Show, so both raise
    // the same event.
    void OnChooseSubModel(const std::string& subModelId) {
        BuildSelectorChooseSubModelEventArgument choice;
        choice.SubModelId = subModelId;
        Raise(std::move(choice));
    }
};

// Builds the screen from a request: the view is named and themed first, then handed to the control
// together with a new abstraction made from the same options.
const AgentKind<IBuildSelectorControl, BuildSelectorControlCreateOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<BuildSelectorPresentation>(request);
        view->GetSceneObject()->Name = "BuildSelector";
        view->SetFranchiseData(VarnelAgentFactory::Theme(request.Options.FranchiseManager.Get()));
        return Make<BuildSelectorControl>(view, Make<BuildSelectorAbstraction>(request.Options), request.Parent,
                                          factory.AudioManager, request.Options);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
