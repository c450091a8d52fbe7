#pragma once

#include <string>

#include "engine/core/Object.h"

namespace QudaPlatform {

using namespace Engine;

class BadgeMappingManager;
class IAbTestFramework;
class ITrackingService;
class PlatformAppSettingsController;
class SkuInfo;

/// The A/B tests that the single-user experience sets up when it starts.
namespace VanillaExperiments {

inline constexpr auto FULL_SCREEN_OFF_13_PLUS_AB = "fullscreen_brick_preview_experiment_age13";
inline constexpr auto ANIMATED_BUILDING_AB_TEST_NAME = "animated_building_abtest";
inline constexpr auto BUILDING_TECHNIQUES_AB_TEST_NAME = "building_techniques_abtest";

/// The products are the setting "animatedBuildingProducts".
bool IsAnimatedBuildingABSku(const std::string& skuId);
/// Takes the brick animations away from group B, so it must come before the timelines are built.
void HandleAnimatedBuildingABTest(const SkuInfo& sku, IAbTestFramework& tests);
/// Puts the builder's groups on all later analytics events, and gives the badges that this run hands out.
Ref<BadgeMappingManager> SetupVanillaAbTests(const SkuInfo& sku, IAbTestFramework& tests, ITrackingService& tracking,
                                             PlatformAppSettingsController& userSettings);

} // namespace VanillaExperiments

} // namespace QudaPlatform
