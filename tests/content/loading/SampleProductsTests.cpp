#include <gmock/gmock.h>

#include "support/content/LoadedProduct.h"
#include "support/content/VerboseLog.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using testing::IsEmpty;

class SampleProducts : public testing::TestWithParam<const char*> {};

TEST_P(SampleProducts, LoadWholeWithACleanLog) {
    const VerboseLog log;
    // As a content service keeps them: the castle's instructions take a busy machine longer to write than an asset
    // waits for its answer, and the retry would be logged.
    LoadedProduct product;
    ASSERT_GT(product.Service.Content().MakeInstructionsOf(GetParam()), 0);
    product.Load(GetParam());
    product.LoadMedia();

    ASSERT_THAT(product.Accessor->SkuInfo->SubModels, testing::Not(IsEmpty()));
    for (const Ref<SubModelInfo>& subModel : product.Accessor->SkuInfo->SubModels) {
        product.LoadLooseBricks(subModel->Index);
        const auto instructions = product.LoadAllBricks(subModel->Index);
        EXPECT_THAT(instructions.at(0)->SubBuildDraft->BricksMap, testing::Not(IsEmpty()));
        EXPECT_THAT(subModel->PathsForBIs, testing::Not(IsEmpty()));
    }
    EXPECT_THAT(log.Errors(), IsEmpty());
    EXPECT_THAT(log.Warnings(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Showing, SampleProducts, testing::Values("900101", "900102", "900103", "900104", "900105"));
INSTANTIATE_TEST_SUITE_P(Others, SampleProducts, testing::Values("900106", "900910", "900911", "900913"));

} // namespace
