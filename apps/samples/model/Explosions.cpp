/*
 * Sorts an ordered list of pieces into a tree of explosions. The feet with which a piece meets
 * seats of lower-numbered bricks give it its direction and arrows, and then decide which earlier
 * explosion takes it in. Order matters: a piece can nest only in one that came before it in the
 * list.
 */
#include "samples/model/Explosions.h"

#include "engine/core/Collections.h"

#include <unordered_set>

namespace QudaPlatform::Samples {
namespace {

constexpr float PULL = 2;
/// A piece narrower than this gets one arrow and not two.
constexpr float NARROW = 1.2f;

using JointKeys = std::unordered_set<std::int64_t>;

JointKeys SeatKeys(const Model& model, const BrickList& bricks) {
    JointKeys keys;
    for (const int brick : bricks) {
        for (const PlacedJoint& seat : model.SeatsOf(brick)) keys.insert(seat.Key());
    }
    return keys;
}

/// The feet with which the piece stands on earlier bricks.
std::vector<PlacedJoint> StandingFeet(const Model& model, const BrickList& piece) {
    Bounds reach = model.ExtentOf(piece);
    // Bricks that merely touch the piece must be among the neighbours. The boxes only narrow the
    // search; matching keys decide.
    reach.Expand(STUD_HEIGHT);
    BrickList neighbours;
    // The first brick of the piece is the bound, so a piece may not be empty.
    for (int brick = 0; brick < piece.front(); ++brick) {
        if (model.Bricks[brick].Extent().Intersects(reach)) neighbours.push_back(brick);
    }

    const JointKeys seats = SeatKeys(model, neighbours);
    std::vector<PlacedJoint> feet;
    for (const int brick : piece) {
        Append(feet, Filter(model.FeetOf(brick), [&](const PlacedJoint& foot) { return seats.contains(foot.Key()); }));
    }
    if (feet.empty()) throw ModelException("A piece that stands on nothing cannot be pulled off.");
    return feet;
}

/// The feet furthest left and right as the standard camera sees them.
std::vector<PlacedJoint> ArrowFeet(const std::vector<PlacedJoint>& feet) {
    const auto across = [](const PlacedJoint& foot) { return Vector3::Dot(foot.Place.Position, {0.82f, 0, 0.57f}); };
    const auto [left, right] = std::ranges::minmax(feet, {}, across);
    // Feet 1 apart along x differ by 0.82 here and share one arrow; 3 apart differ by 2.46 and get
    // two.
    if (across(right) - across(left) < NARROW) return {right};
    return {left, right};
}

bool NestIn(std::vector<Explosion>& explosions, const Model& model, const Explosion& piece,
            const std::vector<PlacedJoint>& feet) {
    for (Explosion& explosion : explosions) {
        // Nested explosions are tried first, so the piece ends up in the deepest one that carries
        // it.
        if (NestIn(explosion.Nested, model, piece, feet)) return true;
        const JointKeys seats = SeatKeys(model, explosion.Bricks);
        if (std::ranges::any_of(feet, [&](const PlacedJoint& foot) { return seats.contains(foot.Key()); })) {
            explosion.Nested.push_back(piece);
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<Explosion> PullApart(const Model& model, const std::vector<BrickList>& pieces) {
    std::vector<Explosion> explosions;
    for (const BrickList& piece : pieces) {
        const std::vector<PlacedJoint> feet = StandingFeet(model, piece);
        // The first foot alone sets the direction.
        const Explosion explosion{feet.front().Place.Up() * PULL, piece, ArrowFeet(feet)};
        if (!NestIn(explosions, model, explosion, feet)) explosions.push_back(explosion);
    }
    return explosions;
}

} // namespace QudaPlatform::Samples
