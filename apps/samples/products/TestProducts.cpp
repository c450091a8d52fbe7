/*
 * Makes a catalogue of small products, each built around one condition, such as an unusual file
 * version, a box without submodels, a huge memory figure or a particular shape of build flow.
 * Plans such as Column and Beam place bricks through a Builder, product functions gather plans
 * into a Model, and Small wraps a single model as a Product. The catalogue holds functions rather
 * than finished products. Heights count a plate as 1 and a brick as 3.
 */
#include "samples/model/Builder.h"
#include "samples/products/Catalogue.h"
#include "samples/publishing/Stories.h"

namespace QudaPlatform::Samples {
namespace {

/// A column of two-by-two bricks, one a step, on a plate four studs wide.
Plan Column(Colour colour, int x, int bricks = 2) {
    // The plate fills y = 0, so brick i starts at 1 + 3 * i. The default two bricks end at 7, the
    // height where Beam and the dome, cone and ball further down are placed. The captures are
    // copies because the plan runs after Column has returned.
    return [=](Builder& b) {
        b.Step().Put(colour, Plate(4, 4), {x, 0, 0});
        for (int i = 0; i < bricks; ++i) b.Step().Put(colour, Brick(2, 2), {x + 1, 1 + 3 * i, 1});
    };
}

/// Lays a beam over the columns at x = 0 and x = 4.
void Beam(Builder& b) {
    // The bricks of the two columns cover x = 1 to 2 and 5 to 6, so six studs from x = 1 reach
    // both outer edges.
    b.Step().Put(Yellow, Plate(6, 2), {1, 7, 1});
    b.Step().Put(Yellow, Ridge(4), {2, 8, 1});
}

Model ColumnModel(const std::string& number, int index = 0) {
    // Index 0 gives the name sm01 and index 1 gives sm02; the index goes into the seed as well.
    Model model(fmt::format("sm{:02}", index + 1), SeedOf(number, index));
    AddPath(model, "Column", Column(Red, 0));
    return model;
}

Model GateModel(const std::string& number) {
    Model model("Gate", SeedOf(number));
    AddInstruction(model, "Left", Column(Red, 0));
    AddInstruction(model, "Right", Column(Blue, 4));
    AddInstruction(model, "Join", [](Builder& b) {
        // Both columns come in before the beam that rests on them. The flow agrees: Join waits for
        // Left and Right, which have no order between them.
        b.Step().Bring("Left").Bring("Right");
        Beam(b);
        b.EndOnHigh();
    });
    model.Flow = FlowNode::Group("Root", {"Left", "Right", "Join"}, {{"Left", "Join"}, {"Right", "Join"}});
    return model;
}

Product Small(const std::string& number, Model model) {
    return ProductOf(number, "Test product " + number, {std::move(model)});
}

Product TooNew() {
    Product product = Small(Sku::TOO_NEW, ColumnModel(Sku::TOO_NEW));
    product.SubModels.front().Version = {10, 0};
    return product;
}

Product OldFile() {
    Model model("Old", SeedOf(Sku::OLD_FILE));
    AddPath(model, "Table", [](Builder& b) {
        b.Step().Put(Green, Plate(6, 2).Loose(), {0, 0, 0});
        // A leg is two bricks high, so from y = 1 it reaches 7, where the table top is laid. The
        // mounts at x = 0 and 5 are the two ends of the plate.
        b.Step().Mount("Leg", [](Builder& leg) { leg.Step().Put(Red, Brick(1, 2), {{0, 0, 0}, {0, 3, 0}}); },
                       {{{0, 1, 0}}, {{5, 1, 0}}});
        b.NextBag().Step().Put(White, Plate(6, 2), {0, 7, 0}).Put(Blue, Brick(2, 2), {2, 8, 0}).Explode();
    });
    Product product = Small(Sku::OLD_FILE, std::move(model));
    product.SubModels.front().Version = {5, 5};
    return product;
}

Product LinearFlow() {
    Model model("Tower", SeedOf(Sku::LINEAR_FLOW));
    // Each storey brings in the one below by name and adds two bricks, 6 in height. Foot ends at
    // 7, so Middle starts there and Top starts at 7 + 6 = 13.
    const auto storey = [&](const char* name, const char* below, Colour colour, int y) {
        AddInstruction(model, name, [=](Builder& b) {
            b.Step().Bring(below).Put(colour, Brick(2, 2), {1, y, 1});
            b.Step().Put(colour, Brick(2, 2), {1, y + 3, 1});
        });
    };
    AddInstruction(model, "Foot", Column(Red, 0));
    storey("Middle", "Foot", White, 7);
    storey("Top", "Middle", Blue, 13);
    AddFinale(model, "Finished", {"Top"});
    // Swaps Foot and Top, so that the stored order runs against the build order. The dependencies
    // below still put Foot first.
    std::swap(model.Instructions[0], model.Instructions[2]);
    model.Flow = FlowNode::Group("Root", {"Top", "Middle", "Foot", "Finished"},
                                 {{"Foot", "Middle"}, {"Middle", "Top"}, {"Top", "Finished"}});
    Product product = Small(Sku::LINEAR_FLOW, std::move(model));
    product.AgeFrom = 5;
    return product;
}

Product UpfrontChoice() {
    Model model("Choice", SeedOf(Sku::UPFRONT_CHOICE));
    AddInstruction(model, "Low", Column(Red, 0, 1));
    AddFinale(model, "Low finished", {"Low"});
    AddInstruction(model, "High", Column(Blue, 0, 3));
    AddFinale(model, "High finished", {"High"});
    const FlowNode low = FlowNode::Group("Low option", {"Low", "Low finished"}, {{"Low", "Low finished"}});
    const FlowNode high = FlowNode::Group("High option", {"High", "High finished"}, {{"High", "High finished"}});
    model.Flow = FlowNode::Group("Root", {FlowNode::Choice("Which", {low, high})}, {});
    return Small(Sku::UPFRONT_CHOICE, std::move(model));
}

Product UpfrontPaths() {
    Model model("Posts", SeedOf(Sku::UPFRONT_PATHS));
    // Each ends on a high, which is the finished model of that option.
    const auto post = [](Colour colour, int bricks) {
        return [=](Builder& b) {
            Column(colour, 0, bricks)(b);
            b.EndOnHigh();
        };
    };
    AddInstruction(model, "Short post", post(Orange, 1));
    AddInstruction(model, "Tall post", post(Green, 3));
    model.Flow = FlowNode::Group("Root", {FlowNode::Choice("Which post", {"Short post", "Tall post"})}, {});
    return Small(Sku::UPFRONT_PATHS, std::move(model));
}

Product ModuleChoice() {
    Model model("Modules", SeedOf(Sku::MODULE_CHOICE));
    AddInstruction(model, "Column", Column(Red, 0));
    AddInstruction(model, "Dome",
                   [](Builder& b) { b.Step().Bring("Column").Put(Yellow, Dome(2), {1, 7, 1}).AlsoShow(); });
    AddInstruction(model, "Cone",
                   [](Builder& b) { b.Step().Bring("Column").Put(Blue, Cone(2), {1, 7, 1}).AlsoShow(); });
    AddInstruction(model, "Garden", [](Builder& b) {
        // Garden brings in the column but neither the dome nor the cone, so its plan holds for
        // either choice. The flowers stand on the plate, clear of the bricks.
        b.Step().Bring("Column").Put(White, Flower(), {0, 1, 3});
        b.Step().Put(Pink, Flower(), {3, 1, 3}).EndOnHigh();
    });
    model.Flow = FlowNode::Group("Root", {"Column", FlowNode::Choice("Top", {"Dome", "Cone"}), "Garden"},
                                 {{"Column", "Top"}, {"Top", "Garden"}});
    return Small(Sku::MODULE_CHOICE, std::move(model));
}

Product OddFlow() {
    Model model = GateModel(Sku::ODD_FLOW);
    // The three nodes stay in the flow but lose their order, although Join still brings in the
    // other two. Flow must have been set by GateModel.
    model.Flow->Dependencies.clear();
    return Small(Sku::ODD_FLOW, std::move(model));
}

/// One step with so many different elements, in a row from the left.
void DistinctEntries(Builder& b, int count, int z) {
    constexpr std::array COLOURS{Red, Orange, Yellow, Lime, Green, Teal, Azure, Blue, Purple, Pink};
    const std::array elements{Brick(1, 1), RoundBrick(1), Cone(1)};
    b.Step();
    // The colour changes with each i and the element after every ten, so entry 9 is a pink brick
    // and entry 10 a red round brick. Ten colours by three elements give 30 pairs; a count of 31
    // would make at(3) throw.
    for (int i = 0; i < count; ++i) b.Put(COLOURS[i % COLOURS.size()], elements.at(i / COLOURS.size()), {i, 1, z});
}

Plan Stack(Colour colour, int bricks) {
    return [=](Builder& b) {
        // Every fifth plate starts a new step, so ten plates give two steps of five, and nine give
        // one of five and one of four.
        for (int i = 0; i < bricks; ++i) (i % 5 == 0 ? b.Step() : b).Put(colour, Plate(2, 1), {0, i, 0});
    };
}

// Lays one unusual case after another on a single large plate. A name given with As is used by a
// later call, so the step that names a piece must stay ahead of it.
void Oddities(Builder& b) {
    b.Step().Put(LightGrey, Plate(32, 16).Loose(), {0, 0, 0});
    DistinctEntries(b, 29, 0);
    DistinctEntries(b, 30, 1);
    b.Step();
    // One step holds all 64 tiles in two rows of 32: tile 31 ends the row at z = 2 and tile 32
    // starts the one at z = 3.
    for (int i = 0; i < 64; ++i) b.Put(White, Tile(1, 1), {i % 32, 1, 2 + i / 32});

    b.Step();
    for (int bag = 0; bag < 3; ++bag) b.NextBag().Put(Orange, Brick(2, 2), {2 * bag, 1, 5});
    b.Step().Put(ClearRed, Brick(2, 1), {8, 1, 5}).Put(ClearYellow, Brick(2, 1), {8, 1, 6});
    b.Put(ClearGreen, Brick(2, 1), {8, 1, 7}).Put(ClearBlue, Brick(2, 1), {8, 1, 8}).As("glass");
    b.Step()
        .Put(Red, Brick(2, 2), {{12, 1, 5}, {14, 1, 5}})
        .Put(Clear, Brick(2, 2), {16, 1, 5})
        .Connect(Lime, {19, 1, 5}, {23, 1, 5})
        .Stick(Print::Anchor, "glass");
    b.Step().Put(Yellow, LargeBrick(2, 1), {26, 1, 5});
    b.Step().Put(Blue, Brick(2, 2), {0, 1, 9}).With("noEOP");
    b.Step().Put(Teal, Brick(2, 2), {3, 1, 9}).With("customEOP").AlsoShow();
    b.Step().Put(Purple, Brick(2, 2), {12, 1, 9}).With("skipAllTransition");
    b.Step().Mount("Mini", Stack(Pink, 2), {{{15, 1, 9}}}).With("showMiniBuild");
    b.Step().Mount("Ten", Stack(Green, 10), {{{18, 1, 9}}}).Mount("Nine", Stack(Lime, 9), {{{21, 1, 9}}});
    // Nests one mount in another. A Pair is a black plate with two halves of two plates each, five
    // pieces, so the five mounts below make 25.
    const auto pair = [](Builder& outer) {
        outer.Step().Put(Black, Plate(2, 2), {0, 0, 0});
        outer.Step().Mount("Half", Stack(Azure, 2), {{{0, 1, 0}}, {{0, 1, 1}}});
    };
    b.Step().Mount("Pair", pair, {{{0, 1, 13}}, {{3, 1, 13}}, {{6, 1, 13}}, {{9, 1, 13}}, {{12, 1, 13}}});
    b.Step().Put(Gold, Brick(2, 2), {16, 1, 13}).Put(White, PrintedTile(2, 2, Print::Lifebuoy), {16, 4, 13});
}

Product OdditiesProduct() {
    Model model("Oddities", SeedOf(Sku::ODDITIES));
    AddPath(model, "Oddities", Oddities);
    // A spare, which is packed but never built.
    model.Bricks.push_back({.Item = RoundPlate(1), .Main = Red, .Bag = 1});
    Product product = Small(Sku::ODDITIES, std::move(model));
    product.AgeFrom = 18;
    return product;
}

Product SinglePathHub() {
    Model model("Ball", SeedOf(Sku::SINGLE_PATH_HUB));
    AddPath(model, "Ball", [](Builder& b) {
        Column(Blue, 0)(b);
        b.Step().Put(Orange, Ball(), {1, 7, 1});
    });
    Product product = Small(Sku::SINGLE_PATH_HUB, std::move(model));
    product.AgeFrom = 13;
    product.AgeTo = 17;
    return product;
}

Product Modular() {
    Model model("Modular", SeedOf(Sku::MODULAR));
    AddPath(model, "Left", Column(Red, 0));
    AddPath(model, "Right", Column(Blue, 4));
    AddAssemblySteps(model, Beam);

    Product product = Small(Sku::MODULAR, std::move(model));
    SubModel& subModel = product.SubModels.front();
    Storyteller tell(product, subModel);
    JsonValue left = tell.Story("Left", "The left post", "First things first");
    // Only the left story gets this video, which is set before the story goes into Paths below.
    left.Set("EndOnAHighVideo", tell.PathVideo("LeftDone", "Left"));
    const std::string background =
        product.AddPicture("Background", [] { return Backdrop(TOWN_THEME.Colours, {768, 432}); });
    const JsonValue configuration =
        JsonValue::Object({{"LockProgression", true},
                           {"DisablePathCardCheckmark", false},
                           {"AmbientMusic", product.AddMusic()},
                           {"ColorTheme", JsonValue::Object({{"CypBackgroundImageName", background}})}});
    subModel.HasStaticCovers = true;
    subModel.HasFullEnrichment = true;
    subModel.Enrichment = JsonValue::Object(
        {{"Configuration", configuration},
         {"Paths", JsonValue::Array({left, tell.Story("Right", "The right post", "And then the other")})},
         {"StartOnAHigh", tell.HighPoint("Start")},
         {"EndOnAHigh", tell.HighPoint("Assembly")}});
    return product;
}

} // namespace

// Each entry pairs a number with a function that makes the product, so filling the list builds
// none of them. The loop at the end marks the entries by reference, since changes to copies would
// be lost.
std::vector<CatalogueEntry> TestCatalogue() {
    using enum HomeScreen;
    std::vector<CatalogueEntry> entries{
        {Sku::TOO_NEW, TooNew},
        {Sku::NO_SUB_MODELS, [] { return ProductOf(Sku::NO_SUB_MODELS, "Empty box", {}); }},
        {.Number = Sku::NEEDS_TOO_MUCH_MEMORY,
         .Make = [] { return Small(Sku::NEEDS_TOO_MUCH_MEMORY, ColumnModel(Sku::NEEDS_TOO_MUCH_MEMORY)); },
         .Gigabytes = 1024},
        {Sku::OLD_FILE, OldFile},
        {Sku::LINEAR_FLOW, LinearFlow, Hub},
        {Sku::PARALLEL_FLOW, [] { return Small(Sku::PARALLEL_FLOW, GateModel(Sku::PARALLEL_FLOW)); }},
        {Sku::UPFRONT_CHOICE, UpfrontChoice, Hub},
        {Sku::MODULE_CHOICE, ModuleChoice, Hub},
        {Sku::ODD_FLOW, OddFlow, Hub},
        {Sku::MIXED,
         [] { return ProductOf(Sku::MIXED, "Mixed box", {GateModel(Sku::MIXED), ColumnModel(Sku::MIXED, 1)}); }},
        {Sku::ODDITIES, OdditiesProduct},
        {Sku::SINGLE_PATH_HUB, SinglePathHub, Hub},
        {Sku::MODULAR, Modular},
        {Sku::UPFRONT_PATHS, UpfrontPaths, Hub},
        {Sku::FAULTY, FaultyProduct},
    };
    for (CatalogueEntry& entry : entries) entry.Use = Purpose::Tests;
    return entries;
}

} // namespace QudaPlatform::Samples
