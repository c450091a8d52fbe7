#include "samples/model/Builder.h"
#include "samples/products/Catalogue.h"

namespace QudaPlatform::Samples {
namespace {

/// Two plates a step, stacked.
void Bollard(Builder& b) {
    b.Step().Put(Yellow, Plate(2, 1), {0, 0, 0});
    b.Step().Put(Black, Plate(2, 1), {0, 1, 0});
}

void Barrel(Builder& b) {
    b.Step().Put(Blue, Brick(2, 2), {0, 0, 0});
    b.Step().Put(Blue, Plate(2, 2), {0, 3, 0});
}

void Lever(Builder& b) { b.Step().Put(Black, Plate(1, 1), {0, 0, 0}); }

void Seat(Builder& b) {
    b.Step().Put(Blue, Plate(2, 2), {0, 0, 0});
    b.Step().Mount("Lever", Lever, {{{0, 1, 0}}});
    b.Step().Put(Blue, Brick(2, 1), {0, 1, 1});
}

void Cab(Builder& b) {
    b.Step().Put(Red, Plate(4, 4), {0, 0, 0});
    // Named so that a test can start a build half-way through the cab.
    b.Step().Mount("Seat", Seat, {{{1, 1, 1}}}).Called("Step #QC");
    b.Step().Put(Red, Brick(1, 4), {0, 1, 0});
}

/// A quay that six builders can share: bollards built twice, barrels three times, and a cab with a seat inside.
void Quay(Builder& b) {
    b.Step().Put(DarkGrey, Plate(16, 8), {0, 0, 0});
    b.NextBag().Step().Mount("Bollard", Bollard, {{{1, 1, 1}}, {{1, 1, 6}}});
    b.NextBag().Step().Mount("Barrel", Barrel, {{{4, 1, 1}}, {{6, 1, 1}}, {{8, 1, 1}}});
    b.NextBag().Step().Mount("Cab", Cab, {{{10, 1, 2}}});
    b.Step().Put(Red, Brick(2, 2), {4, 1, 5}).Called("Step #ND");
}

Model QuayModel() {
    Model model("Quay", SeedOf(Sku::CO_BUILDING));
    AddInstruction(model, "Quay", Quay);
    AddFinale(model, "Quay finished", {"Quay"});
    model.Flow = FlowNode::Group("Root", {"Quay", "Quay finished"}, {{"Quay", "Quay finished"}});
    return model;
}

Model BuoyModel() {
    Model model("Buoy", SeedOf(Sku::CO_BUILDING, 1));
    AddPath(model, "Buoy", [](Builder& b) {
        b.Step().Put(Red, Plate(4, 4), {0, 0, 0});
        b.Step().Put(White, Brick(2, 2), {1, 1, 1});
        b.Step().Put(Red, Brick(2, 2), {1, 4, 1});
    });
    return model;
}

} // namespace

Product CoBuildingProduct() {
    Product product = ProductOf(Sku::CO_BUILDING, "Harbour Quay", {QuayModel(), BuoyModel()});
    product.AgeFrom = 6;
    // A co-building server may schedule from a newer buoy than the recipe names.
    product.SubModels[1].LaterRevisions = {2};
    return product;
}

} // namespace QudaPlatform::Samples
