/*
 * Builds one large product. Each path has a function that places its bricks through a Builder, and
 * smaller plans for furniture, roof, shafts and limbs are mounted inside them. WorkshopProduct
 * adds the paths and finales to a Model, gives it the flow and wraps it in a Product, and then
 * Stories and ChoicePictures read that model to fill the enrichment. Names tie the parts together:
 * a path is added, ordered and told about under the same string. Heights count a plate as 1 and a
 * brick as 3.
 */
#include "samples/model/Builder.h"
#include "samples/products/Catalogue.h"
#include "samples/publishing/Stories.h"

// The workshop, its machine and the inventor are built side by side and then put together. What the inventor makes
// next, a rocket or a robot, is the builder's choice; it stands to the right of the workshop.

namespace QudaPlatform::Samples {
namespace {

// These strings are keys, used when a path is added, brought into another, placed in the flow and
// given its story.
constexpr const char* WORKSHOP = "Workshop";
constexpr const char* MACHINE = "Machine";
constexpr const char* INVENTOR = "Inventor";
constexpr const char* MOVING_IN = "Moving in";
constexpr const char* ROCKET = "Rocket";
constexpr const char* ROBOT = "Robot";
constexpr const char* READY = "Ready";
constexpr const char* CHOICE = "What next";

using Motion = MotionArrow::Shape;

void Shelf(Builder& b) {
    b.Step().Put(Brown, Brick(1, 1), {{0, 0, 0}, {3, 0, 0}}).Put(Caramel, Plate(4, 1), {0, 3, 0});
    b.Step().Put(ClearGreen, RoundBrick(1), {1, 4, 0}).Put(GlitterPurple, Cone(1), {2, 4, 0});
}

void Workbench(Builder& b) {
    b.Step().Put(Brown, RoundBrick(1), {{0, 0, 0}, {3, 0, 0}, {0, 0, 1}, {3, 0, 1}});
    b.Step().Put(Caramel, Plate(4, 2), {0, 3, 0});
    b.Step()
        .Put(Sand, Tile(2, 2), {0, 4, 0})
        .Put(Steel, Wedge(1), {2, 4, 1})
        .Put(Steel, Wedge(1).Facing(Back), {2, 4, 0});
    b.Step().Put(Black, RoundBrick(1), {3, 4, 0}).Put(ClearYellow, Cone(1), {3, 7, 0});
}

void PottedPlant(Builder& b) {
    b.Step().Put(Caramel, RoundBrick(1), {0, 0, 0}).Put(Green, Flower(), {0, 3, 0});
    b.Step().Put(Lime, RoundPlate(1), {0, 4, 0}).Put(Pink, Flower(), {0, 5, 0});
}

/// Covers the back of the room, so that the rest stays in view.
void Roof(Builder& b) {
    b.Step().Put(White, Plate(20, 4), {0, 0, 0});
    // Slopes face back at z = 0 and front at z = 2. Both rows skip x = 8 to 11, which the next
    // step fills with a slope behind and the clear skylight in front.
    for (const Side side : {Back, Front}) {
        const int z = side == Back ? 0 : 2;
        b.Step().Put(Orange, Slope(4).Facing(side), {{0, 1, z}, {4, 1, z}, {12, 1, z}, {16, 1, z}});
    }
    b.Step().Put(Orange, Slope(4).Facing(Back), {8, 1, 0}).Put(ClearBlue, Brick(4, 2), {8, 1, 2}).As("skylight");
    b.Step().Stick(Print::Sign, "skylight");
    b.Step().Put(DarkRed, Ridge(4), {{0, 4, 1}, {4, 4, 1}, {8, 4, 1}, {12, 4, 1}}).Put(White, Tile(4, 1), {8, 4, 3});
    b.Step()
        .Put(DarkRed, Ridge(2), {18, 4, 1})
        .Put(Steel, RoundBrick(2), {{16, 4, 1}, {16, 7, 1}})
        .Put(DarkGrey, Dome(2), {16, 10, 1});
}

void WorkshopWalls(Builder& b) {
    // The back wall and the two side walls, the left one short; a gap in a row is for a window.
    const auto course = [&](int level, char colour, bool hasWindows) {
        std::vector<std::string> rows(10, std::string(20, '.'));
        rows[0] = std::string(20, colour);
        for (int z = 1; z < 10; ++z) rows[z][19] = colour;
        for (int z = 1; z < 4; ++z) rows[z][0] = colour;
        // The gaps match the windows set below: two studs from x = 3, 9 and 15 in the back wall,
        // and z = 5 to 6 in the right one. Moving a window means moving its gap.
        if (hasWindows) {
            for (const int x : {3, 4, 9, 10, 15, 16}) rows[0][x] = '.';
            for (const int z : {5, 6}) rows[z][19] = '.';
        }
        // The floor ends at y = 1 and a course is 3 high, so level 3 lies at 10 and level 6 at 19.
        // The letter is the colour, and T also picks Bricks over SmallBricks.
        b.Lay(colour == 'T' ? Course::Bricks : Course::SmallBricks, {0, 1 + 3 * level, 0}, rows);
    };
    course(0, 'D', false);
    course(1, 'T', false);
    course(2, 'T', false);
    // The windows stand at y = 10, the height of level 3, and fill the gaps of levels 3 and 4.
    // They are placed before the courses that close around them.
    b.NextBag()
        .Step()
        .Put(White, Window(), {{3, 10, 0}, {9, 10, 0}, {15, 10, 0}})
        .Put(White, Window().Facing(Left), {19, 10, 5});
    course(3, 'S', true);
    course(4, 'S', true);
    course(5, 'S', false);
    course(6, 'T', false);
    // The roof covers only z = 0 to 3, so this tile caps the six studs where the right wall runs
    // on to z = 9.
    b.Step().Put(White, Tile(1, 6), {19, 22, 4});
}

void Workshop(Builder& b) {
    b.Step().Put(LightGrey, Plate(20, 14).Loose(), {0, 0, 0});
    b.Lay(Course::Tiles, {0, 1, 12}, {"YYKKYYKKYYKKYYKKYYKK"});
    b.Step().Put(DarkGrey, Grille(), {{2, 1, 13}, {9, 1, 13}, {16, 1, 13}});
    b.Step().Mount("Shelf", Shelf, {{{14, 1, 1}}, {{18, 1, 7}, Right}});
    b.Step().Mount("Workbench", Workbench, {{{14, 1, 3}}}).Explode();
    WorkshopWalls(b);
    b.Step().Mount("Potted plant", PottedPlant, {{{0, 1, 5}}, {{0, 1, 7}}, {{0, 1, 13}}, {{19, 1, 13}}});
    b.NextBag()
        .Step()
        .Put(Yellow, Brick(2, 2).Showing(Print::Hazard), {1, 1, 9})
        .Put(Blue, TwoToneBrick(2, 2).With({White}), {1, 4, 9});
    b.With("basicCustomization").AlsoShow({3, 0, 0});
    b.Step().Put(Brown, Chest(), {16, 1, 9}).Explode().With("callout");
    b.Step().Put(Glow, RoundBrick(1), {19, 1, 10}).Put(Glow, Cone(1), {19, 4, 10});
    // Seven courses of 3 on a floor of 1 end at y = 22, where the roof rests. One more course
    // would mean lifting the roof, and the tile on the right wall, by 3.
    b.Step().Mount("Roof", Roof, {{{0, 22, 0}}}).Explode();
}

/// A bearing with its axle, which is measured against the screen.
Plan Shaft(int length, Colour gear) {
    return [length, gear](Builder& b) {
        // Each piece is attached to the one named before it: the axle to the bearing, then the
        // gear to the axle. Changing the order would leave a name used before it is given.
        b.Step().Put(Red, HoleBrick(), {0, 0, 0}).As("bearing");
        b.Step().Attach(Black, Axle(length), "bearing").As("axle").AlsoRealSize(90);
        b.Step().Attach(gear, Gear(), "axle").Explode().With("click");
    };
}

/// Eight by five, in the left of the room.
void Machine(Builder& b) {
    // The machine is built where it will stand in the room, on the floor at y = 1. MovingIn brings
    // it in without an offset, so these coordinates must already fit the workshop.
    constexpr Spot AT{4, 1, 3};
    b.Step().Put(DarkGrey, Plate(8, 5), AT);
    b.Step()
        .Put(Blue, Brick(4, 1), AT + Spot{0, 1, 3})
        .Put(Blue, Brick(4, 2), {AT + Spot{0, 1, 0}, AT + Spot{4, 1, 0}});
    b.Step().Put(Blue, Brick(3, 1), AT + Spot{4, 1, 3}).With("rightVsWrong").AlsoShow().AlsoShow({0, 0, 1});
    b.Step().Put(Red, HoleBrick().Facing(Left), AT + Spot{7, 1, 3}).As("socket").With("skipCameraTransition");
    b.Step().Put(Blue, Plate(8, 4), AT + Spot{0, 4, 0});
    b.Step().Mount("Short shaft", Shaft(3, Yellow), {{AT + Spot{1, 5, 3}}}).Explode();
    b.Step().Mount("Long shaft", Shaft(4, Orange), {{AT + Spot{4, 5, 3}}}).Explode();
    b.NextBag()
        .Step()
        .Put(White, Brick(4, 1), AT + Spot{1, 5, 0})
        .Put(White, Brick(1, 2), {AT + Spot{0, 5, 0}, AT + Spot{5, 5, 0}});
    b.Step().Put(White, Plate(6, 2), AT + Spot{0, 8, 0}).Put(Red, HoleBrick(), AT + Spot{0, 9, 1}).As("switch");
    b.Step().Attach(Yellow, ClickPin(), "switch").As("pin").Explode().With("click");
    b.Step()
        .Put(White, PrintedBrick(2, 1, Print::Gauge), AT + Spot{4, 9, 1})
        .As("gauges")
        .Put(Blue, Brick(2, 1), AT + Spot{2, 9, 1})
        .Put(Blue, Brick(6, 1), AT + Spot{0, 9, 0});
    // The lights play only in the step that adds the light brick, so its tag must be there by then.
    b.Step()
        .Put(Clear, LightBrick(), AT + Spot{0, 12, 0})
        .Put(White, LightTag(), AT + Spot{1, 16, 0})
        .As("tag")
        .Orthographic();
    b.Step()
        .Put(OpalBlue, RoundBrick(2), {AT + Spot{6, 5, 0}, AT + Spot{6, 8, 0}})
        .Put(Steel, RoundPlate(2), AT + Spot{6, 11, 0})
        .Ghost("gauges");
    b.Step().Connect(Lime, AT + Spot{4, 12, 1}, AT + Spot{7, 12, 1}).Explode();
    b.Step().Put(Red, Wedge(2), AT + Spot{1, 8, 3}).As("left cap");
    b.Step().Put(Red, Wedge(2), AT + Spot{4, 8, 3});
    // No new step starts here, so the motions belong to the step that adds the second wedge. The
    // pin, the left cap and the tag were named in earlier steps, and the names must agree.
    b.With("TryOutFunction")
        .ShowMotion(Motion::Barrel, "pin")
        .ShowMotion(Motion::Straight, "left cap")
        .ShowMotion(Motion::Arc, "tag");
}

// The figure holds together by names, from legs to torso, head and cap, and from torso to torch
// and cone. Its plate starts at x = 12, just past the machine, which covers x = 4 to 11.
void Inventor(Builder& b) {
    constexpr Spot AT{12, 1, 7};
    b.Step().Put(Purple, RoundPlate(4), AT);
    b.Step().Put(Navy, FigureLegs(), AT + Spot{1, 1, 1}).As("legs");
    b.Step().Attach(Orange, FigureTorso(), "legs").As("torso").Explode();
    b.Step().Attach(Peach, FigureHead(), "torso").As("head").Attach(Teal, FigureCap(), "head").Explode();
    b.Step().Attach(Black, Torch(), "torso", 1).As("torch").Attach(ClearOrange, Cone(1), "torch").CompleteFigure();
}

void MovingIn(Builder& b) {
    b.Step().Bring(WORKSHOP);
    b.Step().Bring(MACHINE).Explode();
    b.Step().Bring(INVENTOR).Explode();
}

void Booster(Builder& b) {
    b.Step().Put(ClearOrange, RoundPlate(2), {0, 0, 0}).Put(DarkGrey, RoundBrick(2), {0, 1, 0});
    b.Step().Put(White, RoundBrick(2), {{0, 4, 0}, {0, 7, 0}});
    b.Step().Put(Red, Cone(2), {0, 10, 0});
}

void Rocket(Builder& b) {
    // The workshop is 20 studs wide, so x = 22 leaves a gap of two. Robot uses the same spot,
    // which works because the flow offers the two as options of one choice.
    constexpr Spot AT{22, 0, 4};
    b.Step().Put(DarkGrey, Plate(8, 8), AT);
    b.Step().Put(ClearOrange, RoundBrick(2), AT + Spot{3, 1, 3}).Put(DarkGrey, RoundPlate(4), AT + Spot{2, 4, 2});
    int y = 5;
    // Each section is a brick and a plate, 4 in height, so the six start at y = 5, 9, 13, 17, 21
    // and 25, and the nose lands at 29. A white section gets a white plate; the red and the clear
    // blue one get a red plate.
    for (const Colour colour : {White, White, Red, White, ClearBlue, White}) {
        b.Step()
            .Put(colour, RoundBrick(4), AT + Spot{2, y, 2})
            .Put(colour == White ? White : Red, RoundPlate(4), AT + Spot{2, y + 3, 2});
        y += 4;
    }
    b.Step()
        .Put(Red, Cone(4), AT + Spot{2, y, 2})
        .As("nose")
        .Attach(Gold, Cone(1), "nose")
        .Explode()
        .With("dontShootInTheEye");
    // The body covers 2 to 5 in both x and z, so these four spots set a booster against the middle
    // of each side.
    b.Step()
        .Mount("Booster", Booster,
               {{AT + Spot{3, 1, 0}}, {AT + Spot{0, 1, 3}}, {AT + Spot{6, 1, 3}}, {AT + Spot{3, 1, 6}}})
        .Explode();
}

// The leg is three bricks high, so mounted at y = 1 it ends at 10, where Robot lays the plate of
// the body.
void RobotLeg(Builder& b) {
    b.Step().Put(Red, Slope(2, 3), {0, 0, 0});
    b.Step().Put(Steel, RoundBrick(1), {{0, 3, 0}, {1, 3, 0}, {0, 6, 0}, {1, 6, 0}});
}

void RobotArm(Builder& b) {
    b.Step().Put(Red, Dome(2), {0, 0, 0}).As("hand");
    b.Step().Attach(Steel, RoundBrick(1), "hand").As("wrist").Attach(Steel, RoundBrick(2), "wrist");
}

void Robot(Builder& b) {
    constexpr Spot AT{22, 0, 4};
    b.Step().Put(DarkGrey, Plate(10, 6), AT);
    b.Step().Mount("Leg", RobotLeg, {{AT + Spot{2, 1, 2}}, {AT + Spot{6, 1, 2}}});
    b.Step().Put(Azure, Plate(6, 3), AT + Spot{2, 10, 1});
    b.Lay(Course::Bricks, AT + Spot{2, 11, 1}, {"AAAAAA", "A....A", "AAYYAA"});
    // The front row of the next course has a gap at its third and fourth stud. Laid from x = 2 and
    // z = 1, that gap is at x = 4 and z = 3, where this gauge sits.
    b.Step().Put(White, PrintedBrick(2, 1, Print::Gauge), AT + Spot{4, 14, 3});
    b.Lay(Course::Bricks, AT + Spot{2, 14, 1}, {"AAAAAA", "A....A", "AA..AA"});
    b.Step().Put(Azure, Plate(10, 3), AT + Spot{0, 17, 1});
    b.Step().Mount("Arm", RobotArm, {{AT + Spot{0, 8, 2}}, {AT + Spot{8, 8, 2}}}).With("skipSubBuildTransition");
    b.Step().Put(DarkGrey, RoundPlate(2), AT + Spot{4, 18, 2}).Put(LightGrey, Plate(4, 2), AT + Spot{3, 19, 2});
    b.Step()
        .Put(LightGrey, PrintedBrick(2, 1, Print::Grille), AT + Spot{4, 20, 3})
        .Put(LightGrey, Brick(4, 1), AT + Spot{3, 20, 2});
    b.Put(LightGrey, Brick(1, 1), {AT + Spot{3, 20, 3}, AT + Spot{6, 20, 3}});
    b.Step().Put(LightGrey, PrintedBrick(1, 1, Print::Eye), {AT + Spot{3, 23, 3}, AT + Spot{6, 23, 3}});
    b.Put(LightGrey, Brick(4, 1), AT + Spot{3, 23, 2}).Put(LightGrey, Brick(2, 1), AT + Spot{4, 23, 3});
    b.Step()
        .Put(LightGrey, Plate(4, 2), AT + Spot{3, 26, 2})
        .Put(ClearRed, Cone(1), {AT + Spot{3, 27, 2}, AT + Spot{6, 27, 2}});
}

FlowNode Flow() {
    const auto option = [](const char* name, const char* path, const char* finale) {
        return FlowNode::Group(name, {path, finale}, {{path, finale}});
    };
    const FlowNode choice = FlowNode::Choice(
        CHOICE, {option("Rocket option", ROCKET, "With rocket"), option("Robot option", ROBOT, "With robot")});
    // Moving in waits for the three builds, which have no order among themselves. The last
    // dependency names the choice as a whole, so both options wait for Ready.
    return FlowNode::Group(
        "Root", {WORKSHOP, MACHINE, INVENTOR, MOVING_IN, READY, choice},
        {{WORKSHOP, MOVING_IN}, {MACHINE, MOVING_IN}, {INVENTOR, MOVING_IN}, {MOVING_IN, READY}, {READY, CHOICE}});
}

JsonValue ChoicePictures(Product& product, const SubModel& subModel) {
    const Model& model = *subModel.Plan;
    JsonValue choices = JsonValue::Array();
    // The node is looked up by the path name plus the word option, as in Rocket option, so these
    // names must match the ones given in Flow.
    for (const std::string path : {ROCKET, ROBOT}) {
        const std::string picture = product.AddPortrait("Choose" + path, subModel, model.Path(path).Bricks());
        choices.Add(JsonValue::Object({{"biNodeUuid", model.NodeId(path + " option")}, {"imageUrl", picture}}));
    }
    const std::string background =
        product.AddPicture("Choice", [] { return Backdrop(WORKSHOP_THEME.Colours, {768, 432}); });
    return JsonValue::Object({{"ChoiceNodeUuid", model.NodeId(CHOICE)},
                              {"BackgroundImageUrl", background},
                              {"Choices", std::move(choices)}});
}

/// The workshop's stories come with the full enrichment, which is asked for in no language: what a child reads in them
/// is said by the films, whose subtitles the player shows in the user's language, and the pictures go without words.
JsonValue Stories(Product& product, const SubModel& subModel) {
    Storyteller tell(product, subModel);
    const JsonValue opening = tell.Picture("EmptyWorkshop", WORKSHOP);
    JsonValue workshop =
        tell.Story(WORKSHOP, "The workshop", "Walls, windows and a roof", {opening, tell.Steps(WORKSHOP)});
    workshop.Set("EndOnAHighVideo", tell.PathVideo("WorkshopDone", WORKSHOP));

    JsonValue powerOn = tell.Video("PowerOn", MACHINE, {},
                                   {.English = {"Power on!", "Watch the machine come together"},
                                    .German = {"Strom an!", "Sieh zu, wie die Maschine entsteht"}});
    const JsonValue nightTheme = product.AddTheme("Power", COAST_THEME, Product::Styling::Partial);
    powerOn.Set("StylingUrl",
                product.AddFile("PowerTheme.json", [nightTheme] { return ToBytes(nightTheme.ToString()); }));
    // The steps are split at 7 with the film between the halves. Both figures must change
    // together, or steps would be repeated or left out.
    JsonValue machine = tell.Story(MACHINE, "The machine", "Gears, dials and a light",
                                   {tell.Steps(MACHINE, 0, 7), powerOn, tell.Steps(MACHINE, 7)});
    machine.Set("AdvancedCameraControls", tell.CloseUp(MACHINE, 10));

    // Reads the bag of the path's first brick from the model, so the number follows when the bags
    // are divided differently. The path lists indexes into Bricks and must hold at least one, as
    // front needs an element.
    const int inventorsBag = subModel.Plan->Bricks[subModel.Plan->Path(INVENTOR).Bricks().front()].Bag;
    const JsonValue meeting = tell.Picture("MeetInventor", INVENTOR, {tell.Popup("InventorsDream", "", MACHINE)});
    return JsonValue::Array({
        std::move(workshop),
        std::move(machine),
        tell.Story(INVENTOR, "The inventor", "Full of ideas",
                   {Storyteller::BagOpening(inventorsBag), tell.Steps(INVENTOR), meeting}),
        tell.Story(MOVING_IN, "Moving in", "Put it all together"),
        tell.Story(ROCKET, "The rocket", "Three, two, one..."),
        tell.Story(ROBOT, "The robot", "A helping hand"),
    });
}

} // namespace

// Adds the three side-by-side builds before the paths and finales that name them. The flow has to
// be set before the model is moved into the product; after that the model is reached only through
// the submodel, which is taken by reference so that the enrichment lands in the returned product.
Product WorkshopProduct() {
    Model model("Workshop", SeedOf(Sku::WORKSHOP));
    AddInstruction(model, WORKSHOP, Workshop);
    AddInstruction(model, MACHINE, Machine);
    AddInstruction(model, INVENTOR, Inventor);
    AddInstruction(model, MOVING_IN, MovingIn);
    AddFinale(model, READY, {MOVING_IN});
    AddInstruction(model, ROBOT, Robot);
    AddFinale(model, "With robot", {READY, ROBOT}, "Roof");
    AddInstruction(model, ROCKET, Rocket);
    AddFinale(model, "With rocket", {READY, ROCKET});
    model.Flow = Flow();

    Product product = ProductOf(Sku::WORKSHOP, "The Inventor's Workshop", {std::move(model)});
    product.AgeFrom = 8;
    product.Line = WORKSHOP_THEME;
    product.Style = Product::Styling::Whole;
    SubModel& subModel = product.SubModels.front();
    Storyteller tell(product, subModel);
    subModel.HasFullEnrichment = true;
    subModel.Enrichment = JsonValue::Object({
        {"Configuration", JsonValue::Object({{"AmbientMusic", product.AddMusic()}, {"DisableQudaBagLogic", false}})},
        {"Paths", Stories(product, subModel)},
        {"StoryChoices", JsonValue::Array({ChoicePictures(product, subModel)})},
        {"StartOnAHigh", tell.HighPoint("Start")},
        {"EndOnAHigh", tell.HighPoint("Assembly")},
        {"PrependStoryItems", JsonValue::Array({tell.Picture("Welcome", MOVING_IN)})},
        {"AppendStoryItems", JsonValue::Array({tell.Video("Farewell", MOVING_IN)})},
    });
    return product;
}

} // namespace QudaPlatform::Samples
