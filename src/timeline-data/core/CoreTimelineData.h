#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "timeline-data/core/CoreSubBuildInfo.h"

namespace QudaPlatform {

struct LumoProximityBrickDataRoot;

/// The sub-build copies and steps of one load. It keeps them, and the model, alive.
class CoreTimelineData {
public:
    /// As a copy index in a look-up: matches every copy. Any other negative index matches none.
    static constexpr int ANY_COPY = -1;

    std::shared_ptr<TimelineArena> Records;
    std::shared_ptr<MekLib::BuildingExperience> BuildingExperience;
    /// The numbered bags; none when bags are disabled.
    std::vector<const MekLib::Bag*> Bags;
    std::vector<CoreSubBuildInfo*> RootSubBuilds;
    /// Every step of every root, in building order.
    std::vector<CoreBiStep*> Steps;
    bool IsFourPlus = false;
    bool DisableBags = false;
    std::shared_ptr<QudaPlatform::LumoProximityBrickDataRoot> LumoProximityBrickDataRoot;

    // Ids and names carry their copy suffix; the empty text finds a sub-build that has none. A miss is null.
    CoreSubBuildInfo* GetSubBuildByIdFromRoot(std::string_view subBuildId, int multiBuildIndex) const;
    static CoreSubBuildInfo* GetSubBuildById(CoreSubBuildInfo* rootSubBuild, std::string_view subBuildId,
                                             int multiBuildIndex);
    /// Depth first.
    CoreSubBuildInfo* GetSubBuildByNameFromRootDF(std::string_view subBuildName, int multiBuildIndex) const;
    static CoreSubBuildInfo* GetSubBuildByNameDF(CoreSubBuildInfo* rootSubBuild, std::string_view subBuildName,
                                                 int multiBuildIndex);
    /// Tries all the children of a sub-build before it looks below any of them.
    CoreSubBuildInfo* GetSubBuildByNameFromRootBF(std::string_view subBuildName, int multiBuildIndex) const;
    static CoreSubBuildInfo* GetSubBuildByNameFromRootBF(CoreSubBuildInfo* rootSubBuild, std::string_view subBuildName,
                                                         int multiBuildIndex);

    std::vector<CoreSubBuildInfo*> GetAllSubBuilds(bool includeRootSubBuilds) const;
};

namespace CoreTimelineDataUtils {

/// In building order: the steps of every mounted copy come before the step that mounts it.
std::vector<CoreBiStep*> GetAllSteps(const CoreSubBuildInfo& parentSubBuildInfo);
/// Every copy below the given one, each before those mounted in it.
std::vector<CoreSubBuildInfo*> GetAllSubBuilds(const CoreSubBuildInfo& subBuildInfo);

} // namespace CoreTimelineDataUtils

} // namespace QudaPlatform
