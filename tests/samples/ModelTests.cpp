/*
 * Checks the sample models before they are ever served: that steps can be seen, that the view
 * turns calmly, that impossible builds are reported, that cameras frame what is built and that
 * part meshes are closed. Small models are made from plans run on a builder, while the product
 * tests go through the whole catalogue. Where views matter, the instructions are written out and
 * read back, so writer and reader are tested together. Visibility is worked out from boxes around
 * the bricks, not from rendered pictures.
 */
#include "engine/core/Collections.h"
#include "engine/text/Strings.h"
#include "instructions/BuildingExperienceFactory.h"
#include "instructions/model/BuildingExperience.h"
#include "samples/model/BuildCheck.h"
#include "samples/model/Builder.h"
#include "samples/model/Framing.h"
#include "samples/model/InstructionsWriter.h"
#include "samples/products/Catalogue.h"

using namespace QudaPlatform::Samples;
namespace MekLib = Tavo::MekLib;

namespace {

Model ModelOf(const Plan& plan) {
    Model model("Model", 1);
    AddPath(model, "Path", plan);
    return model;
}

/// Where the view's camera, framing just the two corners of its fitting, shows a point: inside from -1 to 1.
Vector2 InFitting(const MekLib::View& view, Vector3 point) {
    // The point is brought into the camera's space, where the camera looks along negative z, hence
    // the division by -z for the perspective.
    const Quaternion toCamera = view.Camera->Transformation.Rotation.Value.Inverse();
    const Vector3 eye = view.Camera->Transformation.Position.Value;
    const auto project = [&](Vector3 world) {
        const Vector3 seen = toCamera * (world - eye);
        return seen.XY() / -seen.z;
    };
    const Vector2 min = project(view.PreferredFitting.Min.Value);
    const Vector2 max = project(view.PreferredFitting.Max.Value);
    // Sends the fitting's lower corner to -1 and its upper one to 1: between 0.2 and 0.6, a point
    // at 0.4 gives 0 and one at 0.6 gives 1. The point is turned with the model, but the fitting's
    // corners are not, as they are taken to be in the turned frame already.
    return (project(view.ModelTransformation.Rotation.Value * point) * 2 - min - max) / (max - min);
}

/// The steps of an assembly and of the sub-builds in it whose bricks are all out of sight behind what stands already,
/// from each side from which the step may be seen.
void FindHiddenSteps(const Model& model, const Assembly& assembly, std::vector<std::string>& hidden) {
    // Starts empty for each assembly, so a mounted sub-build is judged by itself and not hidden
    // behind the model it will join.
    std::vector<Bounds> standing;
    for (int index = 0; index < Count(assembly.Steps); ++index) {
        const BuildStep& step = assembly.Steps[index];
        for (const Assembly& mounted : step.Mounted) FindHiddenSteps(model, mounted, hidden);
        const std::vector<Bounds> added = Map(step.Bricks, [&](int brick) { return model.Bricks[brick].Extent(); });
        // Parts pulled apart are seen anyway.
        if (!added.empty() && step.Main.Explosions.empty()) {
            // A step with a yaw of its own is checked from that side alone; any other may be seen
            // from one of four sides.
            const std::vector<float> sides =
                step.Main.Yaw ? std::vector{*step.Main.Yaw} : std::vector{0.f, 180.f, -90.f, 90.f};
            // One added brick in sight from one side is enough for the step to pass.
            const bool isSeen = std::ranges::any_of(sides, [&](float yaw) {
                return Viewpoint(yaw - assembly.Yaw, false).CountHidden(added, standing) < Count(added);
            });
            if (!isSeen) hidden.push_back(fmt::format("{} {}", assembly.Name, index + 1));
        }
        // Added only after the check, so a step's bricks are never counted as standing in front of
        // themselves.
        for (const int brick : step.AllBricks()) standing.push_back(model.Bricks[brick].Extent());
    }
}

/// The sides from which each sub-build's steps are seen, one list of yaws for each sub-build, in building order.
void CollectSides(const MekLib::SubBuild& subBuild, std::vector<std::vector<float>>& sides) {
    // An index and not a reference, because the recursive calls grow the outer list and may move
    // its elements. Each sub-build keeps its own list, so a turn inside a mounted one does not
    // count as a turn of its parent.
    const std::size_t own = sides.size();
    sides.emplace_back();
    for (const MekLib::Step* step : subBuild.Steps) {
        sides[own].push_back(step->Orientation().Rotation.y);
        for (const MekLib::SubBuild* mounted : step->SubBuilds) CollectSides(*mounted, sides);
    }
}

} // namespace

TEST(SampleProducts, EveryStepAddsSomethingThatCanBeSeen) {
    for (const CatalogueEntry& entry : Catalogue()) {
        const Product product = entry.Make();
        std::vector<std::string> hidden;
        for (const SubModel& subModel : product.SubModels)
            for (const Assembly& instruction : subModel.Plan->Instructions)
                FindHiddenSteps(*subModel.Plan, instruction, hidden);
        EXPECT_THAT(hidden, testing::IsEmpty()) << entry.Number;
    }
}

TEST(SampleProducts, TheModelTurnsCalmly) {
    // A child who sees the model turn round and back on the next tap loses their place: once it has turned, it stays
    // off the side it came from for at least two more steps.
    for (const CatalogueEntry& entry : Catalogue()) {
        const Product product = entry.Make();
        for (const SubModel& subModel : product.SubModels) {
            const auto experience = MekLib::BuildingExperienceFactory::Create(WriteInstructions(*subModel.Plan));
            for (const MekLib::BuildingInstruction* instruction : experience->BuildingInstructions) {
                std::vector<std::vector<float>> sides;
                CollectSides(*instruction->RootSubBuild, sides);
                for (const std::vector<float>& yaws : sides) {
                    for (int step = 1; step < Count(yaws); ++step) {
                        if (yaws[step] == yaws[step - 1]) continue;
                        // Looks at up to two steps after the turn, fewer at the end of the list.
                        // Yaws of 0, 180, 180, 0 fail, because the fourth equals the side left at
                        // the second; 0, 180, 180, 180, 0 pass.
                        for (int later = step + 1; later < std::min(step + 3, Count(yaws)); ++later)
                            EXPECT_NE(yaws[later], yaws[step - 1]) << entry.Number << " step " << later + 1;
                    }
                }
            }
        }
    }
}

TEST(BuildCheck, FindsWhatCannotBeBuilt) {
    // Returns a plan that runs later, so the element and the spot are captured by copy. The second
    // number of a spot is the level: a plate is one level high and a brick three, so the red brick
    // on the plate fills levels 1 to 3.
    const auto onPlate = [](Element element, Spot spot) -> Plan {
        return [=](Builder& b) {
            b.Step().Put(Red, Plate(4, 4), {0, 0, 0}).Put(Red, Brick(2, 2), {0, 1, 0}).Put(Blue, element, spot);
        };
    };
    // In order: resting on the red brick's top at level 4; starting at level 3, inside that brick;
    // at level 2 beside it, one level above the plate; on the ground next to the plate, joined to
    // nothing; on a tile, which has no studs to hold it; and pushed in at levels 1 to 3 between
    // two plates already in place.
    const std::pair<Plan, const char*> cases[] = {
        {onPlate(Brick(2, 2), {1, 4, 1}), ""},
        {onPlate(Brick(2, 2), {1, 3, 1}), "intersects Brick 2x2 at (0, 1, 0)"},
        {onPlate(Brick(2, 2), {2, 2, 2}), "floats"},
        {onPlate(Brick(2, 2), {4, 0, 0}), "does not hang together"},
        {[](Builder& b) { b.Step().Put(Red, Tile(2, 2), {0, 0, 0}).Put(Red, Brick(2, 2), {0, 1, 0}); }, "floats"},
        {[&](Builder& b) {
             onPlate(Plate(4, 4), {0, 4, 0})(b);
             b.Put(Red, Brick(2, 2), {2, 1, 2});
         },
         "slide in"},
    };
    for (const auto& [plan, fault] : cases) {
        const std::string found = Strings::Join(FindBuildingFaults(ModelOf(plan)), "\n");
        // Faults must be found exactly when one is expected. The search for the text alone would
        // not do, since an empty text is contained in any report.
        EXPECT_TRUE(found.empty() == (*fault == 0) && Strings::Contains(found, fault)) << fault << ": " << found;
    }
    // The floating model from the third case must also be refused when its files are written.
    EXPECT_THROW(FilesOf(ProductOf("1", "Floating", {ModelOf(cases[2].first)})), ModelException);
}

TEST(InstructionsWriter, FramesAllThatIsBuiltAndTurnsTheModelOnlyForHiddenBricks) {
    // One brick for each step, so brick and step share an index. Steps 1 to 12 raise a wall at z =
    // 4; step 13 puts a brick on one side of it and step 14 on the other.
    const Model model = ModelOf([](Builder& b) {
        b.Step().Put(Green, Plate(12, 8), {0, 0, 0});
        for (int level = 0; level < 12; ++level) b.Step().Put(Red, Brick(12, 1), {0, 1 + 3 * level, 4});
        b.Step().Put(Blue, Brick(2, 2), {6, 1, 1});
        b.Step().Put(Blue, Brick(2, 2), {6, 1, 6});
    });
    const auto experience = MekLib::BuildingExperienceFactory::Create(WriteInstructions(model));
    const auto& steps = experience->BuildingInstructions.at(0)->ChronologicalSteps;
    for (int step = 0; step < Count(model.Bricks); ++step) {
        const MekLib::View& view = *steps.at(step)->View;
        // Only the brick of step 13 is hidden behind the wall from the usual side. The view has to
        // turn for it and turn back for the next one.
        EXPECT_EQ(view.Orientation.Rotation.y != 0, step == 13) << step;
        // The farthest that a corner of the bricks built so far reaches in the frame. Well above 1
        // something is cut off, well below 1 the model is shown too small.
        float reach = 0;
        for (int brick = 0; brick <= step; ++brick) {
            for (const Vector3 corner : model.Bricks[brick].Extent().Corners()) {
                const Vector2 place = InFitting(view, corner);
                reach = std::max({reach, std::abs(place.x), std::abs(place.y)});
            }
        }
        EXPECT_NEAR(reach, 1, 0.12) << step;
    }
}

TEST(PartLibrary, ShellsAreClosedAndFaceOutwards) {
    for (const Element& element :
         {Brick(2, 4), Tile(1, 1), Slope(2, 3), Overhang(2), Bow(2), Arch(6), RoundWall(), Dome(4), Cone(1), Window(),
          Wheel(), HoleBrick(), Axle(4), Gear(), Chest(), FigureTorso()}) {
        for (const DesignPart& part : element.Type->Parts) {
            const BundleMesh& mesh = part.Shape->Shell;
            float volume = 0;
            Vector3 openings;
            for (std::size_t i = 0; i < mesh.Indices.size(); i += 3) {
                const auto corner = [&](int k) { return mesh.Vertices[mesh.Indices[i + k]]; };
                // Its length is twice the triangle's area, and its direction depends on the order
                // of the corners.
                const Vector3 front = Vector3::Cross(corner(1) - corner(0), corner(2) - corner(0));
                // Adds the signed volume of the tetrahedron between the triangle and the origin.
                // Over a closed shell the sum is the enclosed volume, and it turns negative if the
                // triangles face inwards.
                volume += Vector3::Dot(corner(0), front) / 6;
                // Sums the area vectors: a unit cube without its top would leave a vector of
                // length 1.
                openings += front / 2;
            }
            EXPECT_GT(volume, 0) << part.Shape->Name;
            // The sides of a closed surface cancel out; a hub and its tyre are open where they meet.
            if (element.Type != Wheel().Type) EXPECT_LT(openings.Magnitude(), 0.01f) << part.Shape->Name;
        }
    }
}
