#include <chrono>
#include <thread>

#include "Bench.h"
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
#include "scene/SceneBrickFactory.h"
#include "services/theming/FranchiseManager.h"

namespace QudaPlatform {

namespace {

using Clock = std::chrono::steady_clock;

/// A product, loaded up to its bricks from a sample service, in frames that come 60 times a second.
class Product {
public:
    explicit Product(const std::string& number = Samples::Sku::LIGHTHOUSE) {
        Folders::SetRoot(_folder);
        _service.BecomeLibraryOrigin();
        _manager = Make<BiLoadManager>(BiLoadManagerOptions(), nullptr);
        const auto loader = Run(_manager->GetSkuLoader({}, number, Make<FranchiseFactory>()));
        _product = Run(loader->Load());
    }

    ~Product() {
        DataDiskCache::DestroyInstance();
        Files::DeleteDirectory(_folder);
    }

    /// Nothing is taken from memory: the bundles come from the disk cache or the service.
    void LoadBricks() {
        Drafts.clear();
        Run(AssetCache::ClearCache(true));
        for (const Ref<SubModelInfo>& subModel : _product->SkuInfo->SubModels) {
            const Ref<SubBuildLoader> loader = _product->GetSubBuildLoader(subModel->VxId);
            for (const auto* instruction : subModel->BuildingExperience()->BuildingInstructions)
                Drafts.push_back(Run(loader->LoadSubBuild(instruction->RootSubBuild, {}))->SubBuildDraft);
        }
    }

    int RequestCount() const { return Count(_service.Requests("")); }

    std::chrono::duration<double, std::milli> LongestFrame{};
    std::vector<Ref<SubBuildDraft>> Drafts;

private:
    template <class T>
    T Run(const Task<T>& task) {
        while (!task.IsCompleted()) {
            const Clock::time_point start = Clock::now();
            FrameLoop::RunFrame();
            LongestFrame = std::max<decltype(LongestFrame)>(LongestFrame, Clock::now() - start);
            std::this_thread::sleep_until(start + 16667us);
        }
        return task.Result();
    }

    const std::filesystem::path _folder =
        std::filesystem::temp_directory_path() / ("quda-bench-" + Guid::NewGuid().ToString());
    Samples::ContentService _service{std::make_shared<Samples::GeneratedContent>(Samples::Catalogue())};
    Ref<BiLoadManager> _manager;
    Ref<SkuAssetAccessor> _product;
};

double WarmLoadMs() {
    Product lighthouse;
    return Bench::MedianMs([&] { lighthouse.LoadBricks(); }, 5);
}

double WarmRequests() {
    Product lighthouse;
    lighthouse.LoadBricks();
    const int coldRequests = lighthouse.RequestCount();
    lighthouse.LoadBricks();
    return lighthouse.RequestCount() - coldRequests;
}

double LongestFrameMs() {
    Product lighthouse;
    lighthouse.LongestFrame = {};
    lighthouse.LoadBricks();
    lighthouse.LoadBricks();
    return lighthouse.LongestFrame.count();
}

double CreateSceneBricksMs() {
    Product castle(Samples::Sku::CASTLE);
    castle.LoadBricks();
    const auto create = [&] {
        Transform* root = SceneObject::Create("Bricks")->GetTransform();
        for (const auto& [brick, draft] : castle.Drafts.front()->BricksMap)
            SceneBrickFactory::CreateBrick(draft, brick, root, "Brick");
    };
    return Bench::MedianMs(create, 3);
}

const Bench::Figure CREATE_BRICKS{"create 5,000 scene bricks, ms", Bench::Goal::AtMost, 1000, CreateSceneBricksMs};
const Bench::Figure WARM_LOAD{"load the lighthouse's bricks with a warm cache, ms", Bench::Goal::AtMost, 1000,
                              WarmLoadMs};
const Bench::Figure WARM_REQUESTS{"bundles fetched with a warm cache", Bench::Goal::AtMost, 0, WarmRequests};
const Bench::Figure LONGEST_FRAME{"longest frame while bricks load, ms", Bench::Goal::AtMost, 50, LongestFrameMs};

} // namespace

} // namespace QudaPlatform
