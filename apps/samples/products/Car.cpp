/*
 * Plans a small car from the ground up and wraps it as a product with one model. The axle plates
 * are named when they are placed, and `Wheels` finds them by these names, so they must come first.
 * A higher revision adds a last step and leaves the earlier ones as they are.
 */
#include "samples/model/Builder.h"
#include "samples/products/Catalogue.h"

namespace QudaPlatform::Samples {
namespace {

void Body(Builder& b) {
    // The bricks of this layer stand at y = 2 and fill the edges of the ten-stud base, leaving the
    // seat open.
    b.Step().Put(Red, Brick(2, 4), {{1, 2, 0}, {7, 2, 0}});
    b.Step()
        .Put(ClearYellow, Brick(1, 1), {{0, 2, 0}, {0, 2, 3}})
        .Put(White, PrintedBrick(2, 1, Print::Grille).Facing(Left), {0, 2, 1});
    b.Step().Put(Black, SteeringWheel().Facing(Right), {3, 2, 1}).Put(Yellow, Brick(1, 2), {6, 2, 1});
    b.Step()
        .Put(Red, PrintedBrick(4, 1, Print::RacingStar).Facing(Back), {3, 2, 0})
        .Put(Red, PrintedBrick(4, 1, Print::RacingStar), {3, 2, 3});
    b.Step().Put(ClearRed, Brick(1, 1), {{9, 2, 0}, {9, 2, 3}}).Put(White, Brick(1, 2), {9, 2, 1});
    b.Step().Put(Red, Bow(2).Facing(Left), {{0, 5, 0}, {0, 5, 2}});
}

void Cabin(Builder& b) {
    b.Step().Put(Red, Brick(3, 4), {7, 5, 0});
    b.Step().Put(ClearBlue, SteepSlope(4).Facing(Left), {2, 5, 0});
    b.Step().Put(Red, Brick(1, 4), {7, 8, 0}).Put(ClearBlue, Slope(4).Facing(Right), {8, 8, 0});
    // The roof lies on both ends at y = 11: in front 5 + 6 for the steep slope, behind 5 + 3 + 3
    // for two bricks.
    b.Step().Put(White, Plate(6, 4), {3, 11, 0});
    b.Step().Put(ClearOrange, RoundPlate(1), {{3, 12, 0}, {3, 12, 3}});
}

/// The near wheels first, seen from where the builder already looks; then the car turns once for the far ones.
void Wheels(Builder& b) {
    b.Step().Attach(Yellow, Wheel(), "front axle", 0).Attach(Yellow, Wheel(), "rear axle", 0).Explode();
    b.Step().Attach(Yellow, Wheel(), "front axle", 1).Attach(Yellow, Wheel(), "rear axle", 1).Explode().SeenFrom(180);
}

} // namespace

Product CarProduct(int revision) {
    Model model("Car", SeedOf(Sku::CAR));
    AddPath(model, "Car", [revision](Builder& b) {
        b.Step()
            .Put(LightGrey, AxlePlate(), {1, 0, 0})
            .As("front axle")
            .Put(LightGrey, AxlePlate(), {7, 0, 0})
            .As("rear axle");
        b.Step().Put(DarkGrey, Plate(10, 4), {0, 1, 0});
        Body(b);
        Cabin(b);
        Wheels(b);
        // The tile covers x = 4 to 7, clear of the lamps at x = 3.
        if (revision > 1) b.Step().Put(Blue, Tile(4, 2), {4, 12, 1});
    });
    Product product = ProductOf(Sku::CAR, "Little Red Car", {std::move(model)});
    product.AgeFrom = 4;
    product.SubModels.front().Revision = revision;
    return product;
}

} // namespace QudaPlatform::Samples
