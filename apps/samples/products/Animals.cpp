/*
 * Plans a duck, a turtle and an elephant brick by brick and makes one product of them, with a
 * sub-model each. A plan adds steps to the `Builder` it is given, from the ground up; spots count
 * studs in x and z and plates in y, so a brick raises y by 3. Heads, legs and trunks are plans of
 * their own with their own origin, mounted into the larger one. `AnimalsProduct` then adds what
 * goes around the models: the choice after the duck, the stories and the German texts.
 */
#include "samples/model/Builder.h"
#include "samples/products/Catalogue.h"
#include "samples/publishing/Stories.h"

// All three look to the left, with an eye on either side.

namespace QudaPlatform::Samples {
namespace {

// `back` is the place of the eye that faces the back; the other lies `apart` studs nearer the
// front. No step is opened here, so the caller decides what else goes into the same one.
void Eyes(Builder& b, Colour colour, Spot back, int apart) {
    b.Put(colour, PrintedBrick(1, 1, Print::Eye).Facing(Back), back)
        .Put(colour, PrintedBrick(1, 1, Print::Eye), back + Spot{0, 0, apart});
}

void DuckHead(Builder& b) {
    b.Step().Put(Orange, Plate(4, 2), {0, 0, 0}).Put(Orange, Bow(2).Facing(Left), {0, 1, 0});
    Eyes(b.Step(), Yellow, {2, 1, 0}, 1);
    b.Step().Put(Yellow, Brick(1, 2), {3, 1, 0});
    // The dome spans x = 2 and 3 and so ties the eyes to the brick behind them.
    b.Step().Put(Yellow, Dome(2), {2, 4, 0});
}

void Duck(Builder& b) {
    b.Step().Put(Azure, RoundPlate(8).Loose(), {0, 0, 0});
    b.Step()
        .Put(Yellow, Overhang(4).Facing(Left), {1, 1, 2})
        .Put(Yellow, Brick(2, 4), {3, 1, 2})
        .Put(Yellow, Overhang(4).Facing(Right), {5, 1, 2});
    b.Step().Put(Yellow, Plate(6, 4), {1, 4, 2});
    b.Step().Put(Yellow, Slope(2).Facing(Left), {1, 5, 3}).Put(Yellow, Brick(3, 2), {3, 5, 3});
    // Only the stud at x = 6 rests on the plate, which ends there. The tail hangs over the edge by
    // the other one.
    b.Step().Put(Yellow, Overhang(2).Facing(Right), {6, 5, 3}).Put(Yellow, Wedge(2).Facing(Left), {7, 8, 3});
    b.Step().Put(White, Wedge(4).Facing(Back), {2, 5, 2}).Put(White, Wedge(4), {2, 5, 5});
    b.Step().Put(Yellow, RoundBrick(2), {2, 8, 3}).Put(Yellow, Tile(3, 2), {4, 8, 3});
    // The neck ends at 8 + 3 = 11. The head's plate lies on it with its x = 2 and 3, and the beak
    // juts out in front.
    b.Step().Mount("Head", DuckHead, {{{0, 11, 3}}}).Explode();
}

void Turtle(Builder& b) {
    b.Step().Put(Lime, RoundBrick(2), {{2, 0, 0}, {6, 0, 0}, {2, 0, 4}, {6, 0, 4}});
    b.Step().Put(Sand, Plate(6, 6), {2, 3, 0});
    // These plates reach beyond the shell to carry the head and the tail. Together with the dark
    // green ones they fill the whole square at y = 4 and lock the layer below.
    b.Step().Put(Lime, Plate(4, 2), {0, 4, 2}).Put(Lime, Plate(3, 2), {6, 4, 2});
    b.Step().Put(DarkGreen, Plate(6, 2), {{2, 4, 0}, {2, 4, 4}}).Put(DarkGreen, Plate(2, 2), {4, 4, 2});
    b.Step().Put(Green, Slope(2).Facing(Left), {2, 5, 2}).Put(Green, Slope(2).Facing(Right), {6, 5, 2});
    b.Step().Put(Green, Slope(2).Facing(Back), {4, 5, 0}).Put(Green, Slope(2), {4, 5, 4});
    b.Step().Put(DarkGreen, Dome(2), {{2, 5, 0}, {6, 5, 0}, {2, 5, 4}, {6, 5, 4}});
    // The big dome covers x = 3 to 6 and z = 1 to 4, where it rests on the high inner edges of the
    // four slopes, so those have to be in place first.
    b.Step().Put(Green, Dome(4), {3, 8, 1});
    Eyes(b.Step().Put(Lime, Brick(1, 2), {1, 5, 2}), Lime, {0, 5, 2}, 1);
    b.Step().Put(Lime, Bow(2).Facing(Left), {0, 8, 2}).Put(Lime, Wedge(2).Facing(Right), {8, 5, 2});
}

void Trunk(Builder& b) {
    b.Step().Put(LightGrey, Plate(2, 2), {0, 0, 0}).Put(LightGrey, Wedge(2).Facing(Right), {0, 1, 0});
    b.Step().Put(LightGrey, Brick(1, 2), {{1, 1, 0}, {1, 4, 0}});
    b.Step().Put(LightGrey, Slope(2).Facing(Left), {1, 7, 0});
}

void ElephantLeg(Builder& b) {
    b.Step().Put(White, RoundPlate(2), {0, 0, 0});
    b.Step().Put(LightGrey, RoundBrick(2), {{0, 1, 0}, {0, 4, 0}});
}

void Elephant(Builder& b) {
    // A leg is 1 + 3 + 3 = 7 plates high, which is where the belly plate goes. One plan serves all
    // four places.
    b.Step().Mount("Leg", ElephantLeg, {{{5, 0, 1}}, {{9, 0, 1}}, {{5, 0, 3}}, {{9, 0, 3}}});
    b.Step().Put(LightGrey, Plate(8, 4), {3, 7, 1});
    b.Lay(Course::Bricks, {3, 8, 1}, {"LLLLLLLL", "LLLLLLLL", "LLLLLLLL", "LLLLLLLL"});
    b.Step().Put(LightGrey, Brick(2, 2), {3, 11, 2}).Put(LightGrey, Brick(1, 1), {{4, 11, 1}, {4, 11, 4}});
    // The eyes fill the corners that the bricks of the step before left open at z = 1 and 4.
    Eyes(b.Step(), LightGrey, {3, 11, 1}, 3);
    b.Step()
        .Put(LightGrey, Overhang(1).Facing(Back), {5, 11, 0})
        .Put(LightGrey, Overhang(1), {5, 11, 4})
        .Put(LightGrey, Brick(1, 2), {5, 11, 2});
    b.Step().Put(Red, Brick(3, 4), {6, 11, 1}).Put(LightGrey, Slope(4).Facing(Right), {9, 11, 1});
    // The middle plate starts at x = 2, one stud in front of the head, to give the trunk something
    // to hang from.
    b.Step().Put(LightGrey, Plate(4, 2), {2, 14, 2}).Put(LightGrey, Plate(3, 1), {{3, 14, 1}, {3, 14, 4}});
    // The trunk is held from above: its slope ends at 4 + 7 + 3 = 14, right under the plate of the
    // step before. Its lower end hangs 4 plates above the ground.
    b.Step().Mount("Trunk", Trunk, {{{0, 4, 2}}});
    b.Step().Put(LightGrey, Bow(4).Facing(Left), {3, 15, 1}).Put(LightGrey, Wedge(2).Facing(Left), {2, 15, 2});
    b.Step().Put(LightGrey, Wedge(4).Facing(Right), {5, 15, 1});
    b.Step().Put(Pink, Overhang(1).Facing(Back), {5, 14, -1}).Put(Pink, Overhang(1), {5, 14, 5});
    b.Step().Put(LightGrey, Bow(1).Facing(Back), {5, 17, -1}).Put(LightGrey, Bow(1), {5, 17, 5});
    b.Step().Put(Yellow, Tile(3, 4), {6, 14, 1});
}

Model Animal(const std::string& number, int index, const char* path, const Plan& plan) {
    // Index 0 becomes "sm01". The index goes into the seed as well, which gives each animal of a
    // product its own.
    Model model(fmt::format("sm{:02}", index + 1), SeedOf(number, index));
    AddPath(model, path, plan);
    return model;
}

} // namespace

Product AnimalsProduct(const std::string& number) {
    Product product = ProductOf(number, "Three Little Friends",
                                {Animal(number, 0, "Duck", Duck), Animal(number, 1, "Turtle", Turtle),
                                 Animal(number, 2, "Elephant", Elephant)});
    product.AgeFrom = 5;
    product.Line = MEADOW_THEME;
    product.Style = Product::Styling::Partial;
    // The positions follow the order of the list above. These are references into the product, so
    // no sub-model may be added or removed while they are in use.
    SubModel& duck = product.SubModels[0];
    SubModel& turtle = product.SubModels[1];
    SubModel& elephant = product.SubModels[2];

    // After the duck, the builder chooses which of its friends comes next.
    duck.Unlocks = {turtle.Plan->Name, elephant.Plan->Name};
    JsonValue choices = JsonValue::Array();
    // The names offered here are the ones in `Unlocks`; a friend added to one list has to be added
    // to the other.
    for (const SubModel* option : {&turtle, &elephant}) {
        const std::string& name = option->Plan->Name;
        const std::string picture = product.AddPortrait("Choose" + name, *option, option->Plan->FinishedBricks());
        choices.Add(JsonValue::Object({{"subModelName", name}, {"subModelImageUrl", picture}}));
    }
    const std::string meadow = product.AddPicture("Choice", [] { return Backdrop(MEADOW_THEME.Colours, {768, 432}); });
    duck.Enrichment.Set("StoryChoices",
                        JsonValue::Object({{"BackgroundImageUrl", meadow}, {"Choices", std::move(choices)}}));
    duck.Enrichment.Set("Paths",
                        JsonValue::Array({Storyteller(product, duck).Story("Duck", "The duck", "Out for a swim")}));

    // The turtle names its pages itself, the greeting before the building steps, whereas the other
    // two leave them to `Story`.
    Storyteller tell(product, turtle);
    const JsonValue greeting = tell.Picture("Turtle", "Turtle",
                                            {Storyteller::Headline("Here comes the turtle", "Slow and steady"),
                                             Storyteller::Buttons("Back", "Let's build")});
    turtle.Enrichment.Set("Paths", JsonValue::Array({tell.Story("Turtle", "The turtle", "Never in a hurry",
                                                                {greeting, tell.Steps("Turtle")})}));
    elephant.Enrichment.Set(
        "Paths",
        JsonValue::Array({Storyteller(product, elephant).Story("Elephant", "The elephant", "The biggest friend")}));
    elephant.HasStaticCovers = true;
    // The keys are the English texts used above, letter for letter, so a change there needs the
    // same change here.
    product.Translations["de"] = {
        {"The duck", "Die Ente"},
        {"Out for a swim", "Ab ins Wasser"},
        {"Back", "Zurück"},
        {"Let's build", "Los geht's"},
        {"The turtle", "Die Schildkröte"},
        {"Never in a hurry", "Nie in Eile"},
        {"Here comes the turtle", "Da kommt die Schildkröte"},
        {"Slow and steady", "Langsam, aber sicher"},
        {"The elephant", "Der Elefant"},
        {"The biggest friend", "Der größte Freund"},
    };
    return product;
}

} // namespace QudaPlatform::Samples
