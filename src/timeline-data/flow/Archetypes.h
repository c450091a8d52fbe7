#pragma once

#include <memory>
#include <vector>

#include "engine/core/Exception.h"
#include "timeline-data/flow/BiFlowValidity.h"
#include "timeline-data/flow/GraphNodeExtensions.h"

namespace QudaPlatform {

/// The graph has a shape for which there are no rules.
struct NotImplementedException : NotSupportedException {
    using NotSupportedException::NotSupportedException;
};

/// The shape family of an instruction graph, with the further rules of that shape. It points into the model.
class IBiFlowArchetype {
public:
    virtual ~IBiFlowArchetype() = default;

    /// The broken rules in the order in which they are checked, or just `valid`.
    virtual std::vector<DerivedGraphValidity> CheckDerivedGraphValidity() const = 0;
};

/// A graph without a choice of paths, which leads to one finished model.
class StandardProgressionArchetype : public virtual IBiFlowArchetype {
public:
    explicit StandardProgressionArchetype(MekLib::GraphNode* graph);

    /// Null unless the graph ends in an instruction that ends on a high.
    MekLib::BINode* EoahNode;

    std::vector<DerivedGraphValidity> CheckDerivedGraphValidity() const override;

private:
    MekLib::GraphNode* _graph;
};

/// One chain of instructions, perhaps with add-on modules.
class LinearProgressionArchetype final : public StandardProgressionArchetype {
public:
    using StandardProgressionArchetype::StandardProgressionArchetype;
};

/// Instructions in any order that all lead to the last one; a single edge is such a graph too.
class NonLinearProgressionArchetype final : public StandardProgressionArchetype {
public:
    using StandardProgressionArchetype::StandardProgressionArchetype;
};

/// Any other graph without a choice of paths.
class MixedProgressionWithoutChoiceGroupArchetype final : public StandardProgressionArchetype {
public:
    using StandardProgressionArchetype::StandardProgressionArchetype;
};

/// A common base model, then a choice between finished models.
class MixedProgressionWithSingleChoiceGroupArchetype final : public virtual IBiFlowArchetype {
public:
    explicit MixedProgressionWithSingleChoiceGroupArchetype(MekLib::GraphNode* graph);

    MekLib::ChoiceNode* ChoiceNode;
    /// The instruction just before the choice, if it ends on a high.
    MekLib::BINode* BaseModelEoahNode;
    EoahNodeMap EoahForChoices;

    std::vector<DerivedGraphValidity> CheckDerivedGraphValidity() const override;
    static MekLib::BINode* GetBaseModelEOAHView(const MekLib::GraphNode* rootGraph,
                                                const MekLib::ChoiceNode* choiceNode);

private:
    MekLib::GraphNode* _graph;
};

/// A choice between finished models before anything is built.
class UpfrontChoiceArchetype final : public virtual IBiFlowArchetype {
public:
    explicit UpfrontChoiceArchetype(MekLib::GraphNode* graph);

    MekLib::ChoiceNode* ChoiceNode;
    EoahNodeMap EoahForChoices;

    std::vector<DerivedGraphValidity> CheckDerivedGraphValidity() const override;

private:
    MekLib::GraphNode* _graph;
};

/// Several choices of paths, which no screen can present.
class MixedProgressionWithMultipleChoiceGroupArchetype final : public virtual IBiFlowArchetype {
public:
    /// Always throws a `NotImplementedException`.
    std::vector<DerivedGraphValidity> CheckDerivedGraphValidity() const override;
};

/// Tells the three shapes without a choice of paths apart, by the root's own children and edges.
class StandardProgressionArchetypeFactory {
public:
    explicit StandardProgressionArchetypeFactory(MekLib::GraphNode* graph) : _graph(graph) {}

    std::shared_ptr<StandardProgressionArchetype> Create() const;
    bool CheckIfGraphIsNonLinear() const;
    bool CheckIfGraphIsLinear() const;

private:
    MekLib::GraphNode* _graph;
};

} // namespace QudaPlatform
