/*
 * Builds small instruction models from pieces such as steps, views and graphs, runs the validators
 * on them and compares the resulting messages word for word. The helper functions turn validator
 * results into plain text lists, so one comparison covers the wording, the number and the order of
 * the findings. The authoring checks run on a whole experience, while the submodel checks cover
 * what the home view and the path chooser need.
 */
#include <gtest/gtest.h>

#include "engine/text/Format.h"
#include "support/timeline-data/GraphShapes.h"
#include "timeline-data/validation/SubModelValidation.h"
#include "timeline-data/validation/ZemoraValidator.h"

namespace QudaPlatform {
namespace {

using namespace Sketch;
using Texts = std::vector<std::string>;

// The text names step s, so it fits models whose first step has that name.
const std::string MISSING_VIEW = "We could not find an End-On-A-High view on step s in Submodel: Kite. We need it for "
                                 "setting up Home-of-your-model.";

// Joins type, text and details into one line, so a wrong severity or a wrong culprit fails the
// comparison too.
Texts Findings(const MekLib::BuildingExperience* experience) {
    return Map(ZemoraValidator::Validate(experience), [](const auto& message) {
        return Format("{0} {1} [{2}]", message->Type, message->Text, message->Details);
    });
}

// Both submodel helpers return through here, so each of their results must also be flagged valid
// exactly when it has no messages.
Texts MessagesOf(const ValidationResult& result) {
    EXPECT_EQ(result.IsValid, result.Messages.empty());
    return result.Messages;
}

Texts ForHome(const Pieces& file) { return MessagesOf(SubModelValidation::IsValidForHoYM("Kite", Read(file))); }

/// Takes each instruction as one path.
Texts ForChooser(const Pieces& file, ImageMode mode = ImageMode::Static, bool hasMultipleSubModels = false) {
    const auto experience = Read(file);
    InstructionPaths paths;
    // The keys are pointers into the experience, which therefore has to stay alive until the
    // validation below has returned.
    for (auto* instruction : experience->BuildingInstructions) paths[instruction] = {instruction->RootSubBuild};
    return MessagesOf(SubModelValidation::IsValidForCYP("Kite", experience, paths, mode, hasMultipleSubModels));
}

TEST(ZemoraValidator, ReportsEachAuthoringFaultInOrder) {
    const auto range = Range("Out", "s1", "", "a");
    // The brick "unlisted" is put in at s1 and at s2 and so is reported twice. Step s1 both adds
    // bricks and mounts a subbuild. In s2 the two explosions without arrows give a single finding
    // for the step, and the guided one gives none. The design "31;1.2" is reported as id 31 with
    // revision 1.2.
    const auto faulty = Read(
        {Brick("draft", {Attribute("designID", "31;1.2")}), Brick("unlisted", {Attribute("itemNos", "")}),
         Instruction("i", {Step("s1", {In("a unlisted"), SubBuild("m", {Step("m1", {In("draft"), Element("In")})})}),
                           Step("s2", {In("unlisted"), Explode("guided", "a", {Arrow("a")}),
                                       ExtraView("x", {Explode("e1", "a"), Explode("e2", "a")})}),
                           range}),
         Instruction("other", {range, range})});

    EXPECT_EQ(Findings(faulty.get()), (Texts{
                                          "0 No End On a High views detected at all. []",
                                          "1 Visibility ranges detected with duplicate names. [a]",
                                          "1 Assets found in non-final revisions. [Id: 31 Revision: 1.2]",
                                          "1 In Bricks found in a subbuild mounting step. [s1]",
                                          "1 An element Design without a SAP number found. [Id: 1000 Revision: A]",
                                          "1 An element Design without a SAP number found. [Id: 1000 Revision: A]",
                                          "1 Explosions without arrows found in a step. [s2]",
                                      }));
    // One view in the first step satisfies the check for the whole model, and a range name used
    // once is no duplicate.
    EXPECT_EQ(Findings(Read({Instruction("i", {Step("s1", {In("a"), EndOnHigh()}), Step("s2"), range})}).get()),
              Texts{});
    EXPECT_EQ(Findings(nullptr), Texts{"0 BuildingExperience is null. Cannot validate. []"});
}

TEST(SubModelValidation, ChecksWhatTheHomeOfYourModelNeeds) {
    for (const auto& file : {GraphShapes::Linear(), GraphShapes::ChoiceAfterBase(), GraphShapes::UpfrontChoice(),
                             Pieces{Instruction("i", {Step("s", {EndOnHigh()}), Step("later")})}}) {
        EXPECT_EQ(ForHome(file), Texts{});
    }
    // The view must be on the first step: the last model above passes with it there, while the
    // same view on a later step does not count.
    EXPECT_EQ(ForHome({Instruction("i", {Step("s"), Step("later", {EndOnHigh()})})}), Texts{MISSING_VIEW});
    EXPECT_EQ(ForHome({Instruction("empty", {})}).size(), 1u);
    // Two instructions need a graph that relates them. The next case has a graph, but no edge
    // joins its two nodes.
    EXPECT_EQ(ForHome({FinishedInstructions("a b")}),
              Texts{"Submodel [Kite] : Non BiFlow SubModel with multiple instructions is not supported."});
    EXPECT_EQ(ForHome({Graph({Nodes("a b")})}),
              (Texts{"SubModel : [Kite] : Missing EOAH view", "SubModel : [Kite] : Disconnected nodes"}));
}

TEST(SubModelValidation, ChecksWhatThePathChooserNeeds) {
    EXPECT_EQ(ForChooser(GraphShapes::NonLinear()), Texts{});
    // The chain a>b>c offers no choice, so its linear archetype is refused in addition to the
    // missing view.
    EXPECT_EQ(
        ForChooser({FinishedInstructions("a"), Graph({Nodes("a b c"), Edges("a>b b>c")})}),
        (Texts{"SubModel : [Kite] : We could not find an End-On-A-High view in your very last BI Node of your BI Flow",
               "Submodel [Kite] : Archetype [LinearProgressionArchetype] is not supported for CYP"}));

    const auto bare = Instruction("bare", {Step("s")});
    const auto pictured = Instruction("pictured", {Step("p"), StartImage("start")});
    const std::string missingImage = "Submodel [Kite] : Instruction [bare] is missing StartImageViews";
    // Static mode asks for no start images. Dynamic mode does, but with several submodels a single
    // instruction is checked for its view instead, and two instructions are checked for both, the
    // view first.
    EXPECT_EQ(ForChooser({bare, pictured}), Texts{});
    EXPECT_EQ(ForChooser({bare}, ImageMode::Dynamic), Texts{missingImage});
    EXPECT_EQ(ForChooser({bare}, ImageMode::Dynamic, true), Texts{MISSING_VIEW});
    EXPECT_EQ(ForChooser({bare, pictured}, ImageMode::Dynamic, true), (Texts{MISSING_VIEW, missingImage}));
}

} // namespace
} // namespace QudaPlatform
