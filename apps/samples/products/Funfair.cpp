#include "samples/model/Builder.h"
#include "samples/products/Catalogue.h"
#include "samples/publishing/Stories.h"

// A seaside funfair for building together. Its carousel holds every kind of sub-build that a server deals out: a
// lantern of three bricks, a horse of five built twice, a canopy of more than ten with a finial mounted in it and a
// boardwalk of more than twenty steps. The ticket booth comes without a cover and is scheduled from its second
// revision; the swing boat is one that the co-building service does not offer.

namespace QudaPlatform::Samples {
namespace {

constexpr const char* CAROUSEL = "Carousel";

void Lantern(Builder& b) {
    b.Step().Put(White, RoundBrick(1), {0, 0, 0});
    b.Step().Put(Yellow, RoundBrick(1), {0, 3, 0});
    b.Step().Put(Red, Cone(1), {0, 6, 0});
}

void Horse(Builder& b) {
    b.Step().Put(White, Brick(1, 2), {0, 0, 0}).Put(White, Brick(1, 2), {0, 3, 0});
    b.Step().Put(Pink, Plate(1, 2), {0, 6, 0});
    b.Step().Put(Yellow, RoundBrick(1), {0, 7, 0}).Put(Yellow, Cone(1), {0, 10, 0});
}

void Finial(Builder& b) {
    b.Step().Put(Yellow, RoundBrick(1), {0, 0, 0});
    b.Step().Put(Red, Cone(1), {0, 3, 0});
}

void Canopy(Builder& b) {
    b.Step().Put(Red, Plate(6, 6), {0, 0, 0});
    b.Step().Put(White, Plate(4, 4), {1, 1, 1});
    b.Step().Put(Red, Plate(2, 2), {2, 2, 2});
    b.Step().Put(Yellow, Brick(1, 1), {{0, 1, 0}, {5, 1, 0}, {0, 1, 5}, {5, 1, 5}});
    b.Step().Put(Red, Cone(1), {{0, 4, 0}, {5, 4, 0}, {0, 4, 5}, {5, 4, 5}});
    b.Step().Mount("Finial", Finial, {{{2, 3, 2}}});
}

/// One plank a step, so that whoever builds it has a long way to go.
void Boardwalk(Builder& b) {
    b.Step().Put(Brown, Plate(12, 2), {0, 0, 0});
    for (int x = 0; x < 12; ++x) {
        for (int z = 0; z < 2; ++z) b.Step().Put(x % 2 ? Caramel : Sand, Tile(1, 1), {x, 1, z});
    }
}

/// The first steps take bricks from bags 1 and 2, the later ones from bags 3 and 4. Bag 3 holds the column's next
/// brick and the four lamps around it, so that it opens on a handful of parts rather than on a single one.
void Carousel(Builder& b) {
    b.Step().Put(LightGrey, Plate(12, 12), {0, 0, 0}).NextBag().Put(Red, Brick(2, 2), {5, 1, 5});
    b.Step().Put(White, Brick(2, 2), {5, 4, 5}).With("rightVsWrong").AlsoShow().AlsoShow({0, 0, 1});
    b.Step().Mount("Horse", Horse, {{{1, 1, 4}}, {{10, 1, 6}}});
    b.NextBag()
        .Step()
        .Put(Red, Brick(2, 2), {5, 7, 5})
        .Put(Yellow, RoundBrick(1), {{2, 1, 2}, {9, 1, 2}, {2, 1, 8}, {9, 1, 8}})
        .Put(Red, Cone(1), {{2, 4, 2}, {9, 4, 2}, {2, 4, 8}, {9, 4, 8}})
        .NextBag()
        .Put(White, Brick(2, 2), {5, 10, 5});
    b.Step().Mount("Lantern", Lantern, {{{11, 1, 0}}});
    b.Step().Mount("Canopy", Canopy, {{{3, 13, 3}}});
    b.Step().Mount("Boardwalk", Boardwalk, {{{0, 1, 10}}});
}

Model CarouselModel() {
    Model model(CAROUSEL, SeedOf(Sku::FUNFAIR));
    AddInstruction(model, CAROUSEL, Carousel);
    AddFinale(model, "Carousel finished", {CAROUSEL});
    model.Flow = FlowNode::Group("Root", {CAROUSEL, "Carousel finished"}, {{CAROUSEL, "Carousel finished"}});
    return model;
}

Model TicketBoothModel() {
    Model model("Ticket booth", SeedOf(Sku::FUNFAIR, 1));
    AddPath(model, "Ticket booth", [](Builder& b) {
        b.Step().Put(Blue, Plate(4, 4), {0, 0, 0});
        b.Step().Put(White, Brick(4, 1), {0, 1, 0}).Put(White, Brick(1, 2), {{0, 1, 1}, {3, 1, 1}});
        b.Step().Put(Red, Plate(4, 4), {0, 4, 0});
    });
    return model;
}

Model SwingBoatModel() {
    Model model("Swing boat", SeedOf(Sku::FUNFAIR, 2));
    AddPath(model, "Swing boat", [](Builder& b) {
        b.Step().Put(Azure, Plate(6, 2), {0, 0, 0});
        b.Step().Put(Orange, Brick(1, 2), {{0, 1, 0}, {5, 1, 0}});
        b.Step().Put(Azure, Plate(6, 2), {0, 4, 0});
    });
    return model;
}

/// A film before the first step, a picture after the carousel's steps, an assembly film and the fair's colours. They
/// come with the full enrichment, which is asked for in no language, so the film's subtitles say the words.
JsonValue CarouselStories(Product& product, const SubModel& subModel) {
    Storyteller tell(product, subModel);
    JsonValue after = tell.Picture("AllAboard", CAROUSEL);
    after.Set("LinkType", "After");
    const Captions welcome{.English = {"Welcome to the fair!", "Let's build"},
                           .German = {"Willkommen auf dem Jahrmarkt!", "Los geht's"}};
    const JsonValue carousel = tell.Story(CAROUSEL, "The carousel", "Horses, a canopy and a boardwalk",
                                          {tell.Video("Welcome", CAROUSEL, {}, welcome), tell.Steps(CAROUSEL), after});
    const JsonValue colours = JsonValue::Object(
        {{"PrimaryColor", "#C2185B"}, {"SecondaryColor", "#FFC21F"}, {"BxDark", "#7A0F3A"}, {"BxLight", "#FCE4EC"}});
    return JsonValue::Object({
        {"Configuration", JsonValue::Object({{"ColorTheme", colours}})},
        {"Paths", JsonValue::Array({carousel})},
        {"EndOnAHigh", tell.HighPoint("FairOpen")},
    });
}

} // namespace

Product FunfairProduct() {
    Product product =
        ProductOf(Sku::FUNFAIR, "Pebble Pier Funfair", {CarouselModel(), TicketBoothModel(), SwingBoatModel()});
    product.AgeFrom = 6;
    product.Line = COAST_THEME;
    product.Style = Product::Styling::Whole;
    SubModel& carousel = product.SubModels[0];
    carousel.HasFullEnrichment = true;
    carousel.Enrichment = CarouselStories(product, carousel);
    SubModel& booth = product.SubModels[1];
    booth.HasCover = false;
    booth.LaterRevisions = {2};
    booth.CoBuildingRevision = 2;
    product.SubModels[2].IsCoBuildable = false;
    return product;
}

} // namespace QudaPlatform::Samples
