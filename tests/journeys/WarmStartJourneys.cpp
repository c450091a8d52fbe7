#include "support/host/Journey.h"

#include "engine/async/FrameLoop.h"

#include <algorithm>

namespace Testing {
namespace {

using testing::Contains, testing::HasSubstr, testing::IsSupersetOf, testing::Not;

struct WarmStart : Journey {
    /// What a start of the product asks of the service, once it has asked for each of the awaited files and every
    /// answer has come and been kept.
    std::vector<std::string> TargetsOfAStart(const std::string& product, const std::vector<std::string>& awaited) {
        Service.ClearRequests();
        Start(product);
        Host().WaitUntil(
            [&] {
                const auto isAsked = [&](const std::string& target) { return Service.CountOf(target) > 0; };
                return std::ranges::all_of(awaited, isAsked) && Service.OpenRequests() == 0 &&
                       !Engine::FrameLoop::HasBackgroundWork();
            },
            "the awaited files");
        Host().Wait(2);
        Host().Exit();
        return Service.Targets();
    }
};

TEST_F(WarmStart, AsksAgainForTheProductsDocumentsAndForNothingThatTheCachesHold) {
    const std::vector<std::string> cachedKinds{"/go/313",      "sticker_rotations", "/bricks/",    "/stickersheets/",
                                               "ThemeSky.png", "Assembly.png",      "PowerOn.png", "Music.mp3"};
    TargetsOfAStart(Sku::WORKSHOP, cachedKinds);

    // The product's own documents carry no save mark, so each start reads the revision that the service has now.
    const std::string model = "60243100-00C0-4A00-9B00-000000000000&Revision=1";
    const std::vector<std::string> documents{"/api/v1/buildinginstructions?ProductNumber=900103",
                                             "/files/Skus/900103/900103_Workshop.xml",
                                             "/api/v1/Misc?ProductNumber=900103&ModelId=" + model,
                                             "/api/v1/buildinginstructions/fullenrichment?ProductNumber=900103"
                                             "&BuildingInstructionId=" +
                                                 model,
                                             "/api/v1/assetbundles/specificmanifest?ProductNumber=900103"
                                             "&BuildingInstructionId=" +
                                                 model + "&Platform=android",
                                             "/api/v1/styledtheme?ProductNumber=900103",
                                             "/files/Skus/900103/PowerTheme.json",
                                             "/files/Text/hoym_compatibility.json"};
    // The card-stack list is asked for once the product is in; the downloads ahead of the screens follow it.
    const std::vector<std::string> warm = TargetsOfAStart(Sku::WORKSHOP, {documents.back()});
    EXPECT_THAT(warm, IsSupersetOf(documents));
    // Configuration and global data stay in memory, bundles in the bundle cache, pictures and music on disk.
    for (const std::string& kind : cachedKinds) EXPECT_THAT(warm, Not(Contains(HasSubstr(kind))));
}

} // namespace
} // namespace Testing
