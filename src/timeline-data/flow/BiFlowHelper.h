#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "timeline-data/flow/Archetypes.h"

namespace QudaPlatform {

/// Says whether an experience has an instruction graph, whether it is sound, and what shape it has.
class BiFlowHelper {
public:
    /// The experience may be null. Throws a `NotImplementedException` for a graph with several choice groups.
    explicit BiFlowHelper(std::shared_ptr<MekLib::BuildingExperience> buildingExperience);

    /// A root that holds just one instruction counts as no graph.
    bool HasBIGraph = false;
    std::vector<BaseGraphValidity> BaseGraphValidityList{BaseGraphValidity::noGraph};
    /// Null unless the base rules pass.
    std::shared_ptr<IBiFlowArchetype> Archetype;
    std::vector<DerivedGraphValidity> DerivedGraphValidityList{DerivedGraphValidity::invalid};

    bool IsBaseGraphValid() const;
    bool IsDerivedGraphValid() const;

    /// The archetype if it is a `T`, else null.
    template <class T>
    T* ArchetypeAs() const {
        return dynamic_cast<T*>(Archetype.get());
    }

    /// Costly on first use, which builds a timeline for every instruction.
    const std::vector<AdditionalFinding>& AdditionalValidityListWithExtraInfo() const;
    std::vector<AdditionalValidity> AdditionalValidityList() const;

    static bool CheckHasBIGraph(const MekLib::BuildingExperience* buildingExperience);
    /// Choices of add-on modules count too.
    static bool CheckHasAnyChoiceNodes(const MekLib::BuildingExperience* buildingExperience);
    static std::vector<BaseGraphValidity> CheckBaseGraphValidity(const MekLib::BuildingExperience* buildingExperience);
    static std::shared_ptr<IBiFlowArchetype> CreateBiFlowArchetype(MekLib::GraphNode* graph);

    static std::vector<AdditionalFinding>
    CheckAdditionalValidity(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience);
    /// Whether two instructions that the root's edges do not relate use the same brick.
    static bool HasParallelReuseOfBricks(const MekLib::BuildingExperience& buildingExperience);
    /// Whether a step below an instruction's root takes bricks from an earlier instruction.
    static bool HasNestedAssemblySteps(const MekLib::BuildingExperience& buildingExperience);
    /// The first node whose assembly tag disagrees with the rules, or `valid`.
    static AdditionalFinding
    HasInvalidAssemblyNodes(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience);

private:
    std::shared_ptr<MekLib::BuildingExperience> _buildingExperience;
    mutable std::optional<std::vector<AdditionalFinding>> _additionalFindings;
};

} // namespace QudaPlatform
