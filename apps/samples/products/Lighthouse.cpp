/*
 * Builds an island scene from small functions that each add steps to a Builder, and
 * LighthouseProduct turns the three largest into the paths of one model before adding music,
 * stories and German texts. Places are counted in studs along x and z and in plates along y, a
 * brick being three plates high. A function passed to Mount builds from its own origin and is
 * placed by the mount, whereas CottageWalls, TowerFoot and Ring are called directly and add to the
 * caller's own steps. Heights add up from part to part, so a change low down moves everything
 * above it.
 */
#include "samples/model/Builder.h"
#include "samples/products/Catalogue.h"
#include "samples/publishing/Stories.h"

// Three pieces of sea that stand side by side: the cottage at the back left, the lighthouse at the back right and the
// harbour along the front.

namespace QudaPlatform::Samples {
namespace {

// These names go both to AddPath and to the story about the path, and the constants keep the two
// alike.
constexpr const char* HARBOUR = "Harbour";
constexpr const char* COTTAGE = "Cottage";
// The name of a path, not to be confused with Sku::LIGHTHOUSE, which is the product's number.
constexpr const char* LIGHTHOUSE = "Lighthouse";

void Wheelhouse(Builder& b) {
    b.Step().Put(White, Plate(4, 4), {0, 0, 0});
    b.Step().Put(Black, SteeringWheel().Facing(Right), {1, 1, 1}).Put(White, Brick(1, 4), {0, 1, 0});
    b.Step().Put(White, PrintedBrick(1, 1, Print::Lifebuoy), {3, 1, 3}).Put(White, Brick(1, 3), {3, 1, 0});
    // The windows fill studs 1 to 2 between the side walls and stand two bricks high, from 1 to 7,
    // where the roof plate closes the cabin.
    b.Step().Put(White, Window().Facing(Back), {1, 1, 0}).Put(White, Window(), {1, 1, 3});
    b.Step().Put(ClearBlue, Brick(1, 4), {0, 4, 0}).Put(White, Brick(1, 4), {3, 4, 0});
    b.Step().Put(Yellow, Plate(4, 4), {0, 7, 0});
}

/// Its bow points to the left.
void Boat(Builder& b) {
    b.Step().Put(Red, Plate(10, 2), {1, 0, 1});
    b.Step().Put(Red, Overhang(4).Facing(Back), {{2, 1, 0}, {6, 1, 0}}).Put(Red, Overhang(4), {{2, 1, 2}, {6, 1, 2}});
    b.Step().Put(Red, Overhang(2).Facing(Left), {0, 1, 1}).Put(Red, Brick(1, 2), {10, 1, 1});
    b.Step().Put(Sand, Plate(8, 4), {2, 4, 0}).Put(White, Plate(2, 2), {0, 4, 1}).Put(White, Plate(1, 2), {10, 4, 1});
    b.Step().Mount("Wheelhouse", Wheelhouse, {{{6, 5, 0}}}).Explode();
    b.Step().Put(White, Tile(4, 1), {{2, 5, 0}, {2, 5, 3}}).Put(White, Bow(2).Facing(Left), {0, 5, 1});
    b.Step().Put(Brown, Chest().InOtherShape(), {3, 5, 1}).Explode();
    // The wheelhouse stands at height 5 and is 8 plates high with its roof, so the funnel starts
    // at 13.
    b.Step().Put(Black, RoundBrick(1), {8, 13, 1}).Put(Orange, RoundBrick(1), {8, 16, 1}).Explode();
    b.Step().Put(ClearRed, RoundPlate(1), {6, 13, 3}).Put(ClearGreen, RoundPlate(1), {6, 13, 0});
}

void Pier(Builder& b) {
    b.Step().Put(Brown, RoundBrick(1), {{0, 0, 0}, {3, 0, 0}});
    b.Step().Put(Brown, Plate(4, 1), {0, 3, 0});
}

void Buoy(Builder& b) {
    b.Step().Put(Red, RoundPlate(2), {0, 0, 0}).Put(White, RoundPlate(2), {0, 1, 0});
    // As names the part just placed, so that the next step can attach to it without working out a
    // position.
    b.Step().Put(Red, Cone(2), {0, 2, 0}).As("float");
    b.Step().Attach(ClearYellow, RoundPlate(1), "float");
}

void Harbour(Builder& b) {
    b.Step().Put(Azure, Plate(16, 8).Loose(), {{0, 0, 16}, {16, 0, 16}});
    // A pier is a brick and a plate high, 3 + 1 = 4, so three of them standing at height 1 carry
    // the deck at 5.
    b.Step().Mount("Pier", Pier, {{{14, 1, 16}}, {{14, 1, 19}}, {{14, 1, 22}}}).Explode();
    b.Step().Put(Caramel, Plate(2, 8), {{14, 5, 16}, {16, 5, 16}});
    b.Step().Put(Sand, Tile(4, 1), {{14, 6, 16}, {14, 6, 18}, {14, 6, 20}, {14, 6, 22}});
    // The caramel planks fill the odd rows between the sand ones. Row 23 gets none, because the
    // two bollards stand at its ends.
    b.Step()
        .Put(Caramel, Tile(4, 1), {{14, 6, 17}, {14, 6, 19}, {14, 6, 21}})
        .Put(Black, Cone(1), {{14, 6, 23}, {17, 6, 23}});
    b.Step().Put(White, RoundPlate(1), {{1, 1, 19}, {1, 1, 22}, {21, 1, 22}, {29, 1, 17}});
    b.Step().Put(ClearBlue, Wedge(2), {{4, 1, 17}, {9, 1, 23}, {20, 1, 18}, {28, 1, 22}});
    b.Step().Mount("Buoy", Buoy, {{{24, 1, 19}}});
    b.NextBag().Step().Mount("Boat", Boat, {{{2, 1, 19}}}).Explode();
}

void Fir(Builder& b) {
    b.Step().Put(Brown, RoundBrick(1), {0, 0, 0}).As("trunk");
    b.Step()
        .Attach(DarkGreen, FirTier(4), "trunk")
        .As("lower")
        .Attach(Green, FirTier(4), "lower")
        .As("upper")
        .Explode();
    b.Step().Attach(Green, Cone(2), "upper");
}

/// Eight by six, with its door at the front.
void CottageWalls(Builder& b) {
    // Height 5 is the sea plate's 1, the rocks' 3 and the grass plate's 1. Four courses of 3 then
    // bring the walls to 17, where Cottage mounts the roof.
    constexpr Spot CORNER{6, 5, 3};
    const auto course = [&](int level, const std::vector<std::string>& rows) {
        b.Lay(Course::Bricks, CORNER + Spot{0, 3 * level, 0}, rows);
    };
    b.Step().Put(White, Door().With({Blue}), CORNER + Spot{4, 0, 5});
    course(0, {"LLLLLLLL", "L......L", "L......L", "L......L", "L......L", "LLLL...."});
    b.Step().Put(Blue, Window(), CORNER + Spot{1, 3, 5}).Put(Blue, Window().Facing(Left), CORNER + Spot{0, 3, 2});
    // Rows run along z and letters along x, with dots left open. The gaps at x 1 to 2 in the front
    // row and at z 2 to 3 on the left are where the two windows already stand.
    for (const int level : {1, 2})
        course(level, {"WWWWWWWW", "W......W", ".......W", ".......W", "W......W", "W..W...."});
    course(3, {"WWWWWWWW", "W......W", "W......W", "W......W", "W......W", "WWWW...."});
}

void CottageRoof(Builder& b) {
    b.Step().Put(White, Plate(8, 8), {0, 0, 0});
    // Each level is 3 plates higher and one stud further in on both sides: the front slopes sit at
    // z 6, 5 and 4, the back ones at z 0, 1 and 2. At the last level they meet, and the ridge goes
    // on at 1 + 3 * 3 = 10.
    for (int level = 0; level < 3; ++level) {
        const int y = 1 + 3 * level;
        b.Step().Put(Red, Slope(4).Facing(Back), {{0, y, level}, {4, y, level}});
        b.Step().Put(Red, Slope(4), {{0, y, 6 - level}, {4, y, 6 - level}});
        // The gable between the slopes is 4 studs long at level 0 and 2 at level 1. At level 2 the
        // length would be 0, so no brick is placed.
        if (level < 2) b.Step().Put(White, Brick(1, 4 - 2 * level), {{0, y, 2 + level}, {7, y, 2 + level}});
    }
    b.Step().Put(DarkRed, Ridge(4), {0, 10, 3}).Put(DarkRed, Ridge(2), {6, 10, 3});
    b.Step()
        .Put(Caramel, Brick(2, 2).Showing(Print::Masonry), {{4, 10, 3}, {4, 13, 3}})
        .Put(DarkGrey, RoundTile(2), {4, 16, 3});
}

void Cottage(Builder& b) {
    b.Step().Put(Azure, Plate(16, 16).Loose(), {0, 0, 0});
    b.Lay(Course::Bricks, {2, 1, 1},
          {"..LLLLLLDDDDDD", "..LLLLLLDDDDDD", "DD............", "DD............", "LL....LL....LL", "LL....LL....LL",
           "LL............", "LL............", "DDDD....DD..LL", "DDDD....DD..LL", "....LLLLLLLLDD", "....LLLLLLLLDD"});
    // The three plates cover the rocks but leave out the two left corners that are dots in the
    // layout above; the dark slope at {2,1,11} fills the front one.
    b.Step()
        .Put(Green, Plate(12, 10).Loose(), {4, 4, 1})
        .Put(Green, Plate(2, 8), {2, 4, 3})
        .Put(Green, Plate(10, 2), {6, 4, 11});
    b.Step().Put(DarkGrey, Slope(4), {{2, 1, 11}, {6, 1, 13}}).Put(LightGrey, Slope(4).Facing(Left), {0, 1, 4});
    b.Step().Put(Sand, Plate(6, 3), {10, 1, 13}).Put(Sand, Plate(2, 2), {14, 2, 13});
    // Each layer of the stairs is one stud shallower than the one below, so they climb a plate per
    // stud to the grass, in front of the door at x 10 to 13.
    b.Step().Put(LightGrey, Plate(4, 2), {10, 2, 13}).Put(LightGrey, Plate(4, 1), {10, 3, 13});
    b.NextBag();
    CottageWalls(b);
    // The roof is 8 studs deep on walls 6 deep, so starting at z 2 instead of 3 gives it an
    // overhang of one stud at the front and at the back.
    b.NextBag().Step().Mount("Roof", CottageRoof, {{{6, 17, 2}}}).Explode();
    b.Step().Put(White, Fence(), {6, 5, 12}).Put(Sand, Tile(2, 4), {11, 5, 9});
    b.Step().Put(Red, Flower(), {{6, 5, 9}, {8, 5, 9}}).Put(Yellow, Flower(), {{7, 5, 9}, {14, 5, 11}});
    b.Step().Mount("Fir", Fir, {{{3, 5, 4}}});
    b.Step().Put(Pink, Flower(), {{3, 5, 9}, {5, 5, 10}});
}

/// A course of the round tower, six studs across.
void Ring(Builder& b, Colour colour, int y) {
    b.Step().Put(colour, RoundWall().Facing(Back), {0, y, 0}).Put(colour, RoundWall().Facing(Right), {3, y, 0});
    // No new step is begun here, so all four quarters of the ring belong to one step.
    b.Put(colour, RoundWall().Facing(Left), {0, y, 3}).Put(colour, RoundWall(), {3, y, 3});
}

void WhiteBand(Builder& b) {
    b.Step().Put(White, RoundPlate(6), {0, 0, 0});
    Ring(b, White, 1);
    Ring(b, White, 4);
}

// One stripe pair is 14 plates high: a plate and two rings in white make 7, and the same in red
// another 7. Lighthouse relies on this when it mounts them at 21, 35 and 49 and the lantern at 63.
void Stripes(Builder& b) {
    b.Step().Mount("White band", WhiteBand);
    b.Step().Put(Red, RoundPlate(6), {0, 7, 0});
    Ring(b, Red, 8);
    Ring(b, Red, 11);
}

void Lamp(Builder& b) {
    b.Step().Put(Gold, RoundPlate(2), {0, 0, 0});
    // The settings list this product among those with badges for building techniques, for a step of this name: the
    // flame's badge, for the step that lights the lamp.
    b.Step()
        .Put(ClearYellow, RoundBrick(2), {0, 1, 0})
        .Put(ClearOrange, RoundPlate(2), {0, 4, 0})
        .Explode()
        .Called("Step #NW");
}

void Lantern(Builder& b) {
    b.Step().Put(DarkGrey, Plate(8, 8), {0, 0, 0});
    // The lamp has to come before the glass, which closes around the two by two studs where it
    // stands. It reaches height 6, just below the roof at 7.
    b.Step().Mount("Lamp", Lamp, {{{3, 1, 3}}});
    for (const int y : {1, 4}) {
        b.Step().Put(Clear, Brick(2, 1), {{3, y, 2}, {3, y, 5}}).Put(Clear, Brick(1, 2), {{2, y, 3}, {5, y, 3}});
        b.Step().Put(Black, RoundBrick(1), {{2, y, 2}, {5, y, 2}, {2, y, 5}, {5, y, 5}});
    }
    b.Step()
        .Put(Red, RoundPlate(6), {1, 7, 1})
        .Put(Red, Dome(4), {2, 8, 2})
        .As("dome")
        .Attach(Gold, Cone(1), "dome")
        .Explode();
    b.Step().Put(White, Fence(), {{2, 1, 0}, {2, 1, 7}}).Put(White, Fence().Facing(Left), {{0, 1, 2}, {7, 1, 2}});
    b.Step().Put(White, RoundBrick(1), {{0, 1, 0}, {7, 1, 0}, {0, 1, 7}, {7, 1, 7}});
}

/// The square house that the tower stands on.
void TowerFoot(Builder& b) {
    // Height 8 is the sea's 1, the rocks' 3 and four layers of plates above them.
    constexpr Spot CORNER{20, 8, 3};
    const auto course = [&](int level, const std::vector<std::string>& rows) {
        b.Lay(Course::Bricks, CORNER + Spot{0, 3 * level, 0}, rows);
    };
    b.Step().Put(White, Door().With({Red}), CORNER + Spot{2, 0, 7});
    course(0, {"SSSSSSSS", "S......S", "S......S", "S......S", "S......S", "S......S", "S......S", "SS....SS"});
    b.Step()
        .Put(Red, Window().Facing(Left), CORNER + Spot{0, 3, 3})
        .Put(Red, Window().Facing(Right), CORNER + Spot{7, 3, 3});
    for (const int level : {1, 2}) {
        course(level, {"WWWWWWWW", "W......W", "W......W", "........", "........", "W......W", "W......W", "WW....WW"});
    }
    // The front row stays empty because its two end bricks are placed in the next step, where they
    // can be given names for the stickers. Between them the door still takes up studs 2 to 5.
    course(3, {"WWWWWWWW", "W......W", "W......W", "W......W", "W......W", "W......W", "W......W", "........"});
    b.Step()
        .Put(White, Brick(2, 1), CORNER + Spot{0, 9, 7})
        .As("left")
        .Put(White, Brick(2, 1), CORNER + Spot{6, 9, 7})
        .As("right");
    b.Step().Stick(Print::Anchor, "left").Stick(Print::Anchor, "right");
    // The roof plate lies at 8 + 12 = 20, so the tower starts at 21. Six studs wide on a house of
    // eight, it is set in by one stud on each side.
    b.Step().Put(DarkGrey, Plate(8, 8), CORNER + Spot{0, 12, 0});
}

void Lighthouse(Builder& b) {
    b.Step().Put(Azure, Plate(16, 16).Loose(), {16, 0, 0});
    b.Lay(Course::Bricks, {16, 1, 1},
          {"DDDDLLLLLLDDDD", "DDDDLLLLLLDDDD", "LL..........LL", "LL..........LL", "LL....DD....LL", "LL....DD....LL",
           "DD..........DD", "DD..........DD", "DD..........DD", "DD..........DD", "LLLLLLDDDDLLLL", "LLLLLLDDDDLLLL"});
    b.Step()
        .Put(LightGrey, Slope(4), {{18, 1, 13}, {26, 1, 13}})
        .Put(DarkGrey, Slope(4).Facing(Right), {{30, 1, 2}, {30, 1, 8}});
    b.Step()
        .Put(Green, Plate(14, 12).Loose(), {16, 4, 1})
        .Put(Sand, Plate(4, 3), {22, 1, 13})
        .Put(Sand, Plate(2, 3), {16, 1, 13});
    // A frame two studs wide around a hollow of six by six. The plate of eight by eight above
    // covers the hollow and rests on the frame's inner studs.
    b.Lay(Course::Plates, {19, 5, 2},
          {"LLLLLLLLLL", "LLLLLLLLLL", "LL......LL", "LL......LL", "LL......LL", "LL......LL", "LL......LL",
           "LL......LL", "LLLLLLLLLL", "LLLLLLLLLL"});
    b.Step().Put(LightGrey, Plate(8, 8), {20, 6, 3}).Put(Sand, Tile(4, 1), {{22, 6, 11}, {22, 5, 12}});
    b.Step().Put(Caramel, Plate(8, 8), {20, 7, 3});
    b.NextBag();
    TowerFoot(b);
    b.NextBag().Step().Mount("Stripes", Stripes, {{{21, 21, 4}}, {{21, 35, 4}}, {{21, 49, 4}}}).Explode();
    b.NextBag().Step().Mount("Lantern", Lantern, {{{20, 63, 3}}}).Explode();
    b.Step().Put(White, Mast(), {17, 5, 11}).As("mast");
    b.Step().Attach(White, FoilFlag(Print::Pennant), "mast");
    b.Step().Put(Yellow, Flower(), {{17, 5, 8}, {28, 5, 12}}).Put(Lime, Flower(), {{20, 5, 12}, {29, 5, 9}});
}

} // namespace

Product LighthouseProduct() {
    Model model("Lighthouse", SeedOf(Sku::LIGHTHOUSE));
    AddPath(model, HARBOUR, Harbour);
    AddPath(model, COTTAGE, Cottage);
    AddPath(model, LIGHTHOUSE, Lighthouse);

    Product product = ProductOf(Sku::LIGHTHOUSE, "Lighthouse Island", {std::move(model)});
    product.AgeFrom = 7;
    product.Line = COAST_THEME;
    product.Style = Product::Styling::Whole;
    // A reference into the product, so SubModels must not grow while it is in use, or it would
    // dangle.
    SubModel& subModel = product.SubModels.front();
    const Storyteller tell(product, subModel);
    subModel.Enrichment.Set("Configuration",
                            JsonValue::Object({{"AmbientMusic", product.AddMusic()}, {"DisableQudaBagLogic", false}}));
    subModel.Enrichment.Set("Paths",
                            JsonValue::Array({tell.Story(HARBOUR, "The harbour", "Launch the fishing boat"),
                                              tell.Story(COTTAGE, "The cottage", "A home for the keeper"),
                                              tell.Story(LIGHTHOUSE, "The lighthouse", "Guide the ships home")}));
    // The keys are the English titles and subtitles given to the stories above, letter for letter.
    // A text reworded there has to be reworded here too, or its key no longer matches.
    product.Translations["de"] = {
        {"The harbour", "Der Hafen"},         {"Launch the fishing boat", "Das Fischerboot läuft aus"},
        {"The cottage", "Das Häuschen"},      {"A home for the keeper", "Ein Zuhause für den Wärter"},
        {"The lighthouse", "Der Leuchtturm"}, {"Guide the ships home", "Er zeigt den Schiffen den Weg"},
    };
    return product;
}

} // namespace QudaPlatform::Samples
