/*
 * Checks that an item's copies are counted and turned separately, that a collapsed flag outlives
 * the object that saved it, and that a scaler makes a wide node smaller without ever magnifying a
 * narrow one.
 */
#include "agents/parts-panel/legacy/EopComponents.h"
#include "agents/parts-panel/legacy/EopItem.h"
#include "engine/ui/ViewBuilder.h"
#include "support/rendering/BrickStage.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using LegacyPartsPanel = BrickStage;

TEST_F(LegacyPartsPanel, CopiesAreCountedAndTurnedOneByOne) {
    const auto item = Make<EopItem>();
    const SceneBrickList bricks{_shop.Block(Plastic::RED, {})};
    item->SetBricks(bricks, 3, false);
    EXPECT_EQ(std::pair(Count(item->subItems), item->Counter), std::pair(1, 3));
    item->SetBricks(bricks, 3, true);
    EXPECT_EQ(item->GetGroupDimensions(), (Vector2Int{2, 2}));
    EXPECT_EQ(item->worldGroupSize, item->worldItemSize() * 2);

    // Index 7 lies past the three copies, and the turn lands on the last one. Wrapping round, 7 %
    // 3 = 1, would have turned the middle one.
    item->UpdateRotation(7, Quaternion::Euler(0, 40, 0));
    EXPECT_THAT(Map(item->subItems, &EopSubItem::isRotated), testing::ElementsAre(false, false, true));
    item->StartReverting(2);
    item->RevertRotation(2, 0, true);
    EXPECT_EQ(item->GetRotation(2), item->GetRotation(-1));
}

TEST_F(LegacyPartsPanel, TheSettingSurvivesAndTheScalerOnlyShrinks) {
    EOPSetting setting;
    EXPECT_FALSE(setting.Load());
    EOPSetting{.collapsed = true}.Save();
    EXPECT_TRUE(setting.Load() && setting.IsCollapsed());

    auto* scaler = Ui::Node().Size(200, 50).With<EopRectScaler>().Build<EopRectScaler>(Ui::Node().Build<Transform>());
    scaler->UpdateScale();
    EXPECT_EQ(scaler->GetTransform()->LocalScale(), Vector3::One / 2);
    // The scale is worked out afresh on each call: the half left by the wide node goes back up,
    // but stops at one.
    scaler->GetRectTransform()->SetWidth(20);
    scaler->UpdateScale();
    EXPECT_EQ(scaler->GetTransform()->LocalScale(), Vector3::One);
}

} // namespace
} // namespace QudaPlatform
