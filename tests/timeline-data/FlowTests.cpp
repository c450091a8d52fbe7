/*
 * Checks the reading of the graph that links building instructions: which archetype its shape has,
 * which rules it breaks, in what order and on what level its nodes are built, and which steps
 * assemble the work of earlier nodes. Tests sketch a graph, Read it and pass the experience to
 * BiFlowHelper, BiDependencyHelper or the node queries. The helpers here turn results into short
 * texts, so a case is a graph and a string. The finer queries on predecessors, groups and choices
 * have their own tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Type.h"
#include "engine/text/Format.h"
#include "support/timeline-data/GraphShapes.h"
#include "support/timeline-data/TimelineTexts.h"
#include "timeline-data/flow/AssemblyNodeClassificationUtils.h"
#include "timeline-data/flow/BiDependencyHelper.h"
#include "timeline-data/flow/BiFlowErrorTranslator.h"
#include "timeline-data/flow/BiFlowHelper.h"

namespace QudaPlatform {
namespace {

using namespace Sketch;
using namespace AssemblyNodeClassificationUtils;

// The id must be in the graph, because the iterator found is dereferenced at once.
MekLib::BaseNode* NodeOf(const MekLib::BuildingExperience& experience, const std::string& id) {
    const auto nodes = GetAllNodes<MekLib::BaseNode>(experience.Graph);
    return *std::ranges::find(nodes, id, &MekLib::BaseNode::PersistentId);
}

/// The archetype and its findings or, without one, the findings of the base rules.
std::string Verdict(const Pieces& file) {
    const BiFlowHelper flow(Read(file));
    // Without an archetype the derived rules have nothing to work on, so the base findings are the
    // whole verdict. The first word of the text thus tells which of the two lists a case is about.
    if (!flow.Archetype) return JoinText(flow.BaseGraphValidityList, " ");
    return TypeOf(*flow.Archetype).Name() + " " + JoinText(flow.DerivedGraphValidityList, " ");
}

// An entry is the node's id with its level stuck on, so "a0 b1" has a on level 0 and b on level 1.
std::string Order(const Pieces& file) {
    const auto experience = Read(file);
    const auto order = BiDependencyHelper::GetBuildingInstructionByDependencyInOrder(*experience);
    return JoinText(Map(order, [](auto& entry) { return entry.Current->PersistentId + ToText(entry.Level); }), " ");
}

std::string Describe(const AssemblyNodeClassificationResult& result) {
    std::string text = result.IsAssemblyNode ? "assembly" : "ordinary";
    // The steps are printed whatever the flag says, since an ordinary node can also have steps
    // that take bricks from earlier nodes.
    for (const auto& [step, bricks] : result.AssemblySteps) text += ", " + step->Id + ": " + Ids(bricks);
    return text;
}

// The extra view is what sets this one-step instruction apart; for id "hat" the step is hat1 and
// the view hat1.view.
Piece Module(const std::string& id) { return Instruction(id, {Step(id + "1", {ExtraView(id + ".view")})}); }

TEST(BiFlow, RecognisesEachShapeAndItsBuildingOrder) {
    // Alternatives of a choice don't appear in the building order: a choice after a base leaves
    // only base0, and a choice up front leaves nothing. In the last case the group's a and b share
    // level 0, and c, which depends on the group, follows on level 1.
    const std::tuple<Pieces, std::string, const char*> cases[] = {
        {GraphShapes::Linear(), "LinearProgression", "a0 b1 c2"},
        {GraphShapes::NonLinear(), "NonLinearProgression", "a0 b0 join2"},
        {GraphShapes::MixedWithoutChoice(), "MixedProgressionWithoutChoiceGroup", "a0 b1 c1 d3"},
        {GraphShapes::ChoiceAfterBase(), "MixedProgressionWithSingleChoiceGroup", "base0"},
        {GraphShapes::UpfrontChoice(), "UpfrontChoice", ""},
        {{FinishedInstructions("b"), Graph({Nodes("a b"), Edges("a>b")})}, "NonLinearProgression", "a0 b1"},
        {{FinishedInstructions("d"), Graph({Group("g", {Nodes("a b")}), Nodes("c d"), Edges("g>c c>d")})},
         "MixedProgressionWithoutChoiceGroup",
         "a0 b0 c1 d2"},
    };
    for (const auto& [file, archetype, order] : cases) {
        EXPECT_EQ(Verdict(file), archetype + "Archetype valid");
        EXPECT_EQ(Order(file), order);
        EXPECT_EQ(BiFlowHelper(Read(file)).AdditionalValidityList(), std::vector{AdditionalValidity::valid});
    }
    // Two choices have no archetype, and that is reported by throwing from the constructor, not as
    // a finding.
    EXPECT_THROW(BiFlowHelper{Read(GraphShapes::TwoChoices())}, NotImplementedException);
}

TEST(BiFlow, PublishesTheFinishedModelsOfAChoice) {
    const BiFlowHelper flow(Read(GraphShapes::ChoiceAfterBase()));
    const auto& archetype = *flow.ArchetypeAs<MixedProgressionWithSingleChoiceGroupArchetype>();

    EXPECT_EQ(GetEOAHView(archetype.BaseModelEoahNode)->PersistentId, "base.done");
    // The finished models come in the order of the alternatives.
    EXPECT_EQ(Ids(Map(archetype.EoahForChoices, [](auto& entry) { return entry.second; })), "car boat");
    // Going from the choice node to the graph around it and asking for its root choice must lead
    // back to the same node.
    EXPECT_EQ(GetRootChoiceNode(GetParentGraphNode(archetype.ChoiceNode)), archetype.ChoiceNode);
}

TEST(BiFlow, ListsTheBrokenRulesInOrder) {
    const std::string single = "MixedProgressionWithSingleChoiceGroupArchetype ";
    const std::string missingEnding = "missingEoahViewInFinalNodeForSpecificArchetypes";
    const auto choice = Choice("choice", {Nodes("x y")});
    // x, y and z have finished instructions, a and b don't, and the cases play these against each
    // other. A graph of one node counts as no graph; an empty group beside it is enough to get
    // past that rule. A choice between the modules hat and cap leaves the shape linear. After a
    // base node a missing ending is reported for each alternative, so a and b give it twice, while
    // an upfront choice reports it once.
    const std::pair<Pieces, std::string> cases[] = {
        {{Node("x")}, "noGraph"},
        {{Node("x"), Group("g", {})}, "notEnoughBiNodes disconnected"},
        {{Nodes("a b")}, "missingEOAHView disconnected"},
        {{Nodes("x y a"), Edges("x>a y>a")}, "NonLinearProgressionArchetype missingEoahViewInFinalNode"},
        {{Nodes("a x"), Choice("addOn", {Nodes("hat cap")}), Edges("a>x x>addOn")},
         "LinearProgressionArchetype finalNodeIsNotBiNode missingEoahViewInFinalNode"},
        {{Nodes("z a"), choice, Edges("z>choice choice>a")}, single + "choiceNodeHasSuccessors"},
        {{Group("g", {Node("a")}), Node("z"), choice, Edges("g>choice z>choice")},
         single + "choiceNodeHasMultiplePredecessors choiceNodeHasPredecessorNotBiNode "
                  "choiceNodePredecessorMissingEOAHView"},
        {{Node("z"), Choice("choice", {Nodes("a x b")}), Edges("z>choice")},
         single + missingEnding + " " + missingEnding},
        {{Choice("choice", {Nodes("a x b")})}, "UpfrontChoiceArchetype " + missingEnding},
        {{Choice("choice", {Node("x")}), Node("z"), Edges("choice>z")},
         "UpfrontChoiceArchetype tooManyNodesInRoot choiceNodeDoesntHaveEnoughNodes"},
    };
    for (const auto& [graph, verdict] : cases) {
        // The same instructions go into each file, so that the graph alone decides the verdict.
        EXPECT_EQ(Verdict({FinishedInstructions("x y z"), Module("hat"), Module("cap"), Graph(graph)}), verdict);
    }
    // A null experience is accepted and simply has no graph.
    EXPECT_FALSE(BiFlowHelper(nullptr).HasBIGraph);
    // A value for which the translator has no text must still give a readable word.
    EXPECT_EQ(BiFlowErrorTranslator::Translate(DerivedGraphValidity(11)), "Unknown");
}

TEST(BiFlow, EndsOnCyclicAndIncompleteGraphs) {
    // In the first case b and x form a loop and are each listed once. In the second no node is
    // free of predecessors, so there is nowhere to start and the order is empty. Edges that lack
    // one or both ends are skipped. The hollow node refers to no instruction, so it isn't listed
    // itself, but it still passes the dependency on and puts x on level 1. A choice in front
    // doesn't raise the level of x.
    const std::pair<Pieces, const char*> cases[] = {
        {{Nodes("a b x"), Edges("a>b b>x x>b")}, "a0 b1 x2"},
        {{Nodes("a x"), Edges("a>x x>a x>x")}, ""},
        {{Node("a"), Group("g", {Nodes("b x")}), Edges("a>g x>g g>root")}, "x1 b2 a3"},
        {{Nodes("a x"), Edges("a> >x > a>x")}, "a0 x1"},
        {{Nodes("a x"), Element("BINode", {Attribute("uuid", "hollow")}), Edges("a>hollow hollow>x")}, "a0 x1"},
        {{Choice("choice", {Nodes("a b")}), Node("x"), Edges("choice>x")}, "x0"},
    };
    for (const auto& [graph, order] : cases) {
        const Pieces file{FinishedInstructions("x"), Graph(graph)};
        const auto experience = Read(file);
        const BiFlowHelper flow(experience);
        EXPECT_TRUE(flow.IsBaseGraphValid());
        EXPECT_EQ(flow.AdditionalValidityList(), std::vector{AdditionalValidity::valid});
        // Loops and hollow nodes must neither drop a timeline nor add one: there is one for each
        // instruction.
        EXPECT_EQ(BuildNodeToTimelineData(experience).size(), experience->BuildingInstructions.size());
        EXPECT_EQ(Order(file), order);
    }
}

TEST(GraphQueries, ListNodesInDocumentOrderAndInGroupOrder) {
    const auto experience = Read(
        {Instruction("b6", {Step("only")}), Graph({Node("b1"), Choice("c", {Node("b2"), Group("g2", {Node("b3")})}),
                                                   Group("g1", {Nodes("b4 b5")}), Node("b6")})});

    // This walk follows the document. The next one goes by kind: first the members of groups, g1
    // before the nested g2, then the choice's own node b2, and last the loose nodes b1 and b6.
    // Code that takes the first entry depends on which walk it uses.
    EXPECT_EQ(Ids(GetAllNodes<MekLib::BINode>(experience->Graph)), "b1 b2 b3 b4 b5 b6");
    EXPECT_EQ(Ids(GetAllBINodes(experience->Graph)), "b4 b5 b3 b2 b1 b6");
    // b6 has an instruction, but its single step is empty, and it is left out.
    EXPECT_EQ(Ids(GetAllBINodesWithSteps(experience->Graph)), "b4 b5 b3 b2 b1");
}

TEST(GraphQueries, FollowEdgesThroughGroupsAndKeepRepeats) {
    const auto experience = Read({Graph({Nodes("a b z"), Group("g", {Nodes("g1 g2")}), Choice("c", {Nodes("c1 c2")}),
                                         Node("after"), Edges("a>g a>b g>z b>z z>c c>after")})});
    const auto edges = GetAllDependencies(experience->Graph);
    const auto node = [&](const char* id) { return NodeOf(*experience, id); };

    // The edge from g gives its members, then g itself, then what g depends on. The edge from b
    // adds b and again a, which is reached on two paths and kept twice.
    EXPECT_EQ(Ids(GetAllPredecessorNodes(node("z"), edges)), "g1 g2 g a b a");
    // g1 has no edge of its own and takes those of its group. The choice is opened the same way,
    // alternatives first.
    EXPECT_EQ(Ids(GetAllSuccessorNodes(node("g1"), edges)), "z c1 c2 c after");
    // Predecessors come first, then successors, and the node itself isn't included.
    EXPECT_EQ(Ids(GetAllConnectedNodes(node("g1"), edges)), "a z c1 c2 c after");
    // For direct predecessors a group stands for its members, and a node inside a choice takes the
    // edges of the choice. A choice isn't opened in this way, so "after" has none.
    EXPECT_EQ(Ids(GetDirectPredecessorBINodes(node("z"), edges)), "g1 g2 b");
    EXPECT_EQ(Ids(GetDirectPredecessorBINodes(node("c1"), edges)), "z");
    EXPECT_EQ(Ids(GetDirectPredecessorBINodes(node("after"), edges)), "");
}

TEST(GraphQueries, CountAChoiceAsModulesOnlyWhenEveryAlternativeStartsWithOne) {
    const auto isModulize = [](const Pieces& alternatives) {
        const auto experience = Read({Module("hat"), Module("cap"), Graph({Choice("c", alternatives)})});
        return IsModulizeChoiceNode(GetRootChoiceNode(experience->Graph));
    };
    // A group is judged by the node it starts with, so cap followed by long counts.
    EXPECT_TRUE(isModulize({Node("hat"), Group("g", {Nodes("cap long"), Edges("cap>long")})}));
    EXPECT_FALSE(isModulize({Nodes("hat long")}));
    // Here hat and cap both lead to long. Both are modules, but the group has no single first
    // node, and the choice doesn't count.
    EXPECT_FALSE(isModulize({Group("g", {Nodes("hat cap long"), Edges("hat>long cap>long")})}));
}

TEST(AssemblySteps, DependOnTheSubBuildTakenOrOnAllOfTheOneAroundIt) {
    const auto dependencies = [](const char* taken) {
        const auto experience =
            Read({Instruction("a", {Step("a1", {In("frame"), SubBuild("wing", {Step("w", {In("left right")})})})}),
                  Instruction("b", {Step("b1", {In("new"), Element("In")}), Step("b2", {In(taken)})}),
                  Instruction("c", {Step("c1", {In("left")})}), Graph({Nodes("a b c"), Edges("a>b b>c")})});
        const auto order = BiDependencyHelper::GetBuildingInstructionByDependencyInOrder(*experience);
        std::string text;
        // Prints the taking step, the sub-build it needs and the ids in it: "b2<wing(left right) "
        // says that b2 builds on the wing.
        for (const auto& [step, needs] : BiDependencyHelper::CalculateSubBuildDependenciesAcrossBiNodes(order)) {
            for (const auto& [source, ids] : needs) {
                text += Format("{0}<{1}({2}) ", step->Name, source.SubBuild->Name, JoinText(ids, " "));
            }
        }
        return text;
    };
    // Both bricks lie in wing, so the smaller sub-build is enough. c1 takes left, which a and b
    // have both used by then; it depends on b, the later one, and on all of b's bricks rather than
    // on left alone.
    EXPECT_EQ(dependencies("left right"), "b2<wing(left right) c1<b(new left right) ");
    // frame is outside wing, so the dependency widens to the whole of a.
    EXPECT_EQ(dependencies("left right frame"), "b2<a(frame left right) c1<b(new left right frame) ");
}

TEST(AssemblySteps, MakeAnAssemblyNodeByTagOrByRule) {
    const auto classify = [](const Pieces& graph, int otherSteps, bool useFallback) {
        // own comes from no other node and never shows in the results. The bricks are given as bb
        // before aa to show that the results follow the predecessor nodes instead.
        Pieces steps{Step("j", {In("bb own aa")})};
        for (int index = 0; index < otherSteps; ++index) steps.push_back(Step("more" + ToText(index)));
        const auto experience = Read({Instruction("join", steps), Graph(graph)});
        return Describe(
            ClassifyNodeAndStepsAssembly(experience, BuildNodeToTimelineData(experience), "join", useFallback));
    };
    const auto fanIn = Edges("a>join b>join");
    const auto tag = Behavior("Assembly");

    // By the fallback rule a node qualifies when several nodes lead straight into it and it has at
    // most five steps: four others and j pass, five others and j don't.
    EXPECT_EQ(classify({Nodes("a b join"), fanIn}, 4, true), "assembly, j: aa bb");
    EXPECT_EQ(classify({Nodes("a b join"), fanIn}, 5, true), "ordinary, j: aa bb");
    EXPECT_EQ(classify({Nodes("a b join"), fanIn}, 0, false), "ordinary, j: aa bb");
    // A chain has only one direct predecessor. The bricks come nearest node first, so bb is ahead
    // of aa.
    EXPECT_EQ(classify({Nodes("a b join"), Edges("a>b b>join")}, 0, true), "ordinary, j: bb aa");
    // A tag anywhere in the graph switches the fallback off, even when it is on another node.
    EXPECT_EQ(classify({Node("a", {tag}), Nodes("b join"), fanIn}, 0, true), "ordinary, j: aa bb");
    // A tag on the node itself needs neither the fallback nor the limit on steps.
    EXPECT_EQ(classify({Nodes("a b"), Node("join", {tag}), fanIn}, 5, false), "assembly, j: aa bb");
    // With nothing before it there is nothing to assemble, so the tag alone doesn't suffice.
    EXPECT_EQ(classify({Node("join", {tag})}, 0, true), "ordinary");
}

TEST(AssemblySteps, AreFoundForAllNodesOfAMergedTimeline) {
    const auto experience = Read(GraphShapes::NonLinear());
    const auto roots = Map(experience->BuildingInstructions, &MekLib::BuildingInstruction::RootSubBuild);
    // One timeline over the roots of all instructions is filed under a single node, the first in
    // group order. The classification then has to tell from the graph which of its steps belong to
    // which node.
    const NodeTimelineMap merged{
        {GetAllBINodes(experience->Graph)[0], BuildTimelineData(experience, {.SubBuilds = roots})}};

    EXPECT_EQ(Describe(ClassifyAllNodesFromMergedTimeline(experience, merged)), "assembly, join1: aa ab ba bb");
    // An empty map gives the default result rather than an error.
    EXPECT_EQ(Describe(ClassifyAllNodesFromMergedTimeline(experience, {})), "ordinary");
}

TEST(BiFlow, ReportsWhatHindersCoBuilding) {
    using enum AdditionalValidity;
    // Three problems in one file: b takes aa, which belongs to the parallel node a; the step that
    // takes ab is nested inside a sub-build of join; and join gathers two nodes without a tag.
    const BiFlowHelper faulty(
        Read({Instruction("b", {Step("b1", {In("aa")})}),
              Instruction("join", {Step("j", {SubBuild("inner", {Step("nested", {In("ab")})}), EndOnHigh()})}),
              Graph({Nodes("a b join"), Edges("a>join b>join")})}));
    const auto& findings = faulty.AdditionalValidityListWithExtraInfo();
    EXPECT_EQ(findings,
              (std::vector<AdditionalFinding>{
                  {parallelBricksWithoutChoice, ""}, {nestedAssemblySteps, ""}, {assemblyNodeIsMissingTag, "join"}}));
    // The second field of a finding, here the node's id, is worked into the message.
    EXPECT_TRUE(
        BiFlowErrorTranslator::Translate(findings.back()).starts_with("Node join isn’t tagged as an assembly node"));

    // b carries the tag, but only one node leads into it, so the automatic rule wouldn't choose
    // it. The tag counts in lower case too.
    const BiFlowHelper mistagged(Read({Graph({Node("a"), Node("b", {Behavior("assembly")}), Edges("a>b")})}));
    EXPECT_EQ(mistagged.AdditionalValidityList(), std::vector{assemblyNodeIsNotFollowingAutomaticLogic});
}

} // namespace
} // namespace QudaPlatform
