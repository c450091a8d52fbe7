/*
 * Checks two lookups over a small tree of build nodes: which node follows a given one, and which
 * instruction stands for each branch of a choice. The fixture wires parents, children and
 * dependencies by hand, and the tests vary the edges to reach the odd cases.
 */
#include "agents/while-building-browser/WhileBuildingBrowserData.h"

#include <gmock/gmock.h>

namespace QudaPlatform {
namespace {

using namespace Tavo::MekLib;

/// root: a graph of "base", a choice between "red" and a graph of "blue", and "roof".
struct Configurations : testing::Test {
    Configurations() {
        // The list type is spelled out because the addresses have different types, from which no
        // common one is deduced.
        for (BaseNode* node : std::initializer_list<BaseNode*>{&base, &choice, &roof}) Hang(node, root);
        Hang(&red, choice);
        Hang(&blue, choice);
        Hang(&blueStart, blue);
        Hang(&blueEnd, blue);
        blue.Dependencies = {{&blueStart, &blueEnd}};
        root.Dependencies = {{&base, &choice}, {&choice, &roof}};
    }

    static void Hang(BaseNode* node, GraphNode& parent) {
        node->Parent = &parent;
        parent.Children.push_back(node);
    }
    static void Hang(BaseNode* node, ChoiceNode& parent) {
        node->Parent = &parent;
        parent.Children.push_back(node);
    }

    GraphNode root, blue;
    ChoiceNode choice;
    BINode base, red, blueStart, blueEnd, roof;
};

TEST_F(Configurations, AnOptionIsFollowedByWhatFollowsItsNearestAncestorThatAnythingFollows) {
    using WhileBuildingBrowserDataFactory::GetFirstSuccessor;
    const DependencyList all{root.Dependencies.front(), blue.Dependencies.front(), root.Dependencies.back()};
    EXPECT_EQ(GetFirstSuccessor(&base, all), &choice);
    EXPECT_EQ(GetFirstSuccessor(&blueStart, all), &blueEnd);
    // Neither blueEnd nor blue has an edge, so the climb goes on to choice, whose edge leads to
    // roof. From roof it finds none up to root, which gives null.
    EXPECT_EQ(GetFirstSuccessor(&blueEnd, all), &roof);
    EXPECT_EQ(GetFirstSuccessor(&red, all), &roof);
    EXPECT_EQ(GetFirstSuccessor(&roof, all), nullptr);
    EXPECT_EQ(GetFirstSuccessor(nullptr, all), nullptr);

    // An edge that the file left open at its far end leads nowhere, so the search climbs on.
    const DependencyList open{{&red, nullptr}, {&choice, &roof}};
    EXPECT_EQ(GetFirstSuccessor(&red, open), &roof);
}

TEST_F(Configurations, EachBranchIsRepresentedByTheInstructionThatStartsIt) {
    EXPECT_THAT(WhileBuildingBrowserDataFactory::GetCustomizeOptionsBiNodes(&choice),
                testing::ElementsAre(&red, &blueStart));
    // Without edges nothing marks where blue starts, although both its children still hang there;
    // its place in the result is kept as null.
    blue.Dependencies.clear();
    EXPECT_THAT(WhileBuildingBrowserDataFactory::GetCustomizeOptionsBiNodes(&choice),
                testing::ElementsAre(&red, nullptr));
}

} // namespace
} // namespace QudaPlatform
