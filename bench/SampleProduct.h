/*
 * Loads a sample product through the library's own loaders, from a content service in the same
 * process and with a temporary folder as storage. The constructor fetches the product and the
 * global data; LoadBricks may then be called repeatedly. Every load goes through Run, which turns
 * the frame loop on the calling thread until the task is done and notes the longest frame.
 */
#pragma once

#include <chrono>
#include <thread>

#include "cache/DataDiskCache.h"
#include "content/assets/AssetCache.h"
#include "content/loading/BiLoadManager.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/loading/SkuLoader.h"
#include "content/loading/SubBuildLoader.h"
#include "engine/async/FrameLoop.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Guid.h"
#include "samples/products/Catalogue.h"
#include "samples/publishing/GeneratedContent.h"
#include "samples/service/ContentService.h"
#include "services/theming/FranchiseManager.h"

namespace Bench {

using namespace QudaPlatform;

/// A product, loaded up to its bricks from a sample service, in frames that come 60 times a second.
class SampleProduct {
public:
    explicit SampleProduct(const std::string& number) {
        // The storage root and the service's origin are set before the manager exists, so that its
        // loads find both in place.
        Folders::SetRoot(_folder);
        _service.BecomeLibraryOrigin();
        _manager = Make<BiLoadManager>(BiLoadManagerOptions(), nullptr);
        const auto loader = Run(_manager->GetSkuLoader({}, number, Make<FranchiseFactory>()));
        Product = Run(loader->Load());
        GlobalData = Run(_manager->GetGlobalDataAccessor({}));
    }

    ~SampleProduct() {
        // The disk cache goes before the folder, so that it is not still at work there when the
        // files are deleted.
        DataDiskCache::DestroyInstance();
        Files::DeleteDirectory(_folder);
    }

    /// Nothing is taken from memory: the bundles come from the disk cache or the service.
    std::vector<Ref<SubBuildAssetsAccessor>> LoadBricks() {
        std::vector<Ref<SubBuildAssetsAccessor>> accessors;
        Run(AssetCache::ClearCache(true));
        for (const Ref<SubModelInfo>& subModel : Product->SkuInfo->SubModels) {
            const Ref<SubBuildLoader> loader = Product->GetSubBuildLoader(subModel->VxId);
            // One sub-build at a time: each load ends before the next begins, and the accessors
            // come in the order of the sub-models and their instructions.
            for (const auto* instruction : subModel->BuildingExperience()->BuildingInstructions)
                accessors.push_back(Run(loader->LoadSubBuild(instruction->RootSubBuild, {})));
        }
        return accessors;
    }

    int RequestCount() const { return Count(_service.Requests("")); }

    Ref<SkuAssetAccessor> Product;
    Ref<GlobalDataAccessor> GlobalData;
    // Covers the constructor's loads too and is never reset here; to measure LoadBricks alone, set
    // it to zero first. The sleep between frames is not included.
    std::chrono::duration<double, std::milli> LongestFrame{};

private:
    using Clock = std::chrono::steady_clock;

    // A task that is already complete gives its result without a frame.
    template <class T>
    T Run(const Task<T>& task) {
        while (!task.IsCompleted()) {
            const Clock::time_point start = Clock::now();
            FrameLoop::RunFrame();
            LongestFrame = std::max<decltype(LongestFrame)>(LongestFrame, Clock::now() - start);
            // Counted from the frame's start: after a frame of 5 ms it sleeps about 11.7 ms, after
            // one of 20 ms not at all, and lost time is not made up.
            std::this_thread::sleep_until(start + 16667us);
        }
        return task.Result();
    }

    const std::filesystem::path _folder =
        std::filesystem::temp_directory_path() / ("quda-bench-" + Guid::NewGuid().ToString());
    Samples::ContentService _service{std::make_shared<Samples::GeneratedContent>(Samples::Catalogue())};
    // Declared after the service, so this reference is released before the service is destroyed.
    Ref<BiLoadManager> _manager;
};

} // namespace Bench
