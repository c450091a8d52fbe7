/*
 * Builds a whole car from its loaded product and checks that the connection fields of its parts
 * agree with the finished model. A first pass creates the bricks and hands each part the fields
 * read from its bundle's xml; a second queries and connects them; a third counts the joined
 * bricks. The passes can't be merged, because a query finds a partner only once that partner's
 * fields exist.
 */
#include <gmock/gmock.h>

#include "content/assets/BrickGeometryAsset.h"
#include "scene/SceneBrickFactory.h"
#include "scene/building/BrickBuildingUtility.h"
#include "scene/connectivity/PlanarField.h"
#include "support/content/LoadedProduct.h"
#include "support/content/VerboseLog.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;

/// Every brick of the car, each part with the fields and volumes that its bundle describes.
TEST(SampleConnectivity, TheBricksOfTheCarStandOnEachOthersStuds) {
    LoadedProduct car(Sku::CAR);
    const auto bricks = car.LoadBricks();
    const VerboseLog log;
    SceneBrickSet built;
    int fields = 0;
    for (const auto& [brick, draft] : bricks->SubBuildDraft->BricksMap) {
        SceneBrick* sceneBrick =
            SceneBrickFactory::CreateBrick(draft, brick, nullptr, "Brick", nullptr, true, false, true);
        ASSERT_TRUE(sceneBrick);
        for (ScenePart* part : sceneBrick->Parts) {
            auto* asset = dynamic_cast<BrickGeometryAsset*>(draft->GetBundleAssetWithID(part->ObjectName()));
            ASSERT_TRUE(asset && !asset->MetaXml().empty()) << part->ObjectName();
            EXPECT_TRUE(part->Colliders) << part->ObjectName();
            Connectivity* connectivity = ScenePartGeometry::CreateConnectivityFields(
                part->ObjectName(), *part->StandardGeometry->GetTransform(), asset->MetaXml());
            // Null means that the xml gave no fields. Such a part stays without connectivity, so
            // the later loops test for it.
            if (!connectivity) continue;
            connectivity->Part = part;
            part->SetConnectivity(connectivity);
            fields += Count(connectivity->Fields());
        }
        built.insert(sceneBrick);
    }
    // Without this bound, a reader that yields no fields would leave the loops below nothing to
    // reject.
    EXPECT_GT(fields, Count(built));

    // No pair of the finished model rejects, and every brick with fields joins another.
    for (SceneBrick* brick : built)
        for (ScenePart* part : brick->Parts) {
            if (!part->Connectivity()) continue;
            bool reject = false;
            BrickBuildingUtility::Connect(part->Connectivity()->QueryConnections(reject, nullptr), false);
            EXPECT_FALSE(reject) << brick->Id();
        }
    // The conditional yields a temporary list, empty for a part without connectivity, which the
    // range loop keeps alive until it ends. Only planar fields count as joined here.
    const auto isJoined = [](const SceneBrick* brick) {
        for (const ScenePart* part : brick->Parts)
            for (const PlanarField* field :
                 part->Connectivity() ? part->Connectivity()->PlanarFields : std::vector<Handle<PlanarField>>{})
                if (!field->Connected.empty()) return true;
        return false;
    };
    const int joined = Count(Filter(built, isJoined));
    const auto hasFields = [](const SceneBrick* brick) {
        return std::ranges::any_of(brick->Parts, [](const ScenePart* part) {
            return part->Connectivity() && !part->Connectivity()->Fields().empty();
        });
    };
    EXPECT_EQ(joined, Count(Filter(built, hasFields))) << "the wheels have pegs, which the samples give no fields";
    // Rules out an equality of zero with zero: of 10 bricks, at least 6 must be joined.
    EXPECT_GT(joined, Count(built) / 2);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

} // namespace
