#include "samples/model/Builder.h"
#include "samples/products/Catalogue.h"

#include "engine/core/Collections.h"

// One long path of exactly 5,000 bricks: a square curtain wall with a tower at each corner, and a keep in the middle.

namespace QudaPlatform::Samples {
namespace {

constexpr int BRICK_COUNT = 5000;
constexpr int BRICKS_IN_BAG = 200;
constexpr int GROUND = 48;
constexpr int TOWER = 8;
constexpr int TOWER_COURSES = 24;
constexpr int WALL_COURSES = 11;
constexpr int KEEP = 20;
constexpr int KEEP_COURSES = 23;
constexpr int SPIRE = 10;
constexpr int SPIRE_COURSES = 12;

using Drawing = std::vector<std::string>;

/// The model as it grows, with a new bag whenever the last one is full.
class Mason {
public:
    Mason(const Model& model, Builder& builder) : _model(model), _b(builder) {}

    void Build() {
        for (int z = 0; z < GROUND; z += 16)
            _b.Step().Put(Green, Plate(16, 16).Loose(), {{0, 0, z}, {16, 0, z}, {32, 0, z}});
        _b.Step().Put(DarkGrey, Plate(2, 4), {{15, 1, 22}, {31, 1, 22}});
        constexpr int KEEP_AT = (GROUND - KEEP) / 2;
        constexpr int SPIRE_AT = (GROUND - SPIRE) / 2;
        // The walls rise first and the roofs come last, so that the castle looks finished only when it is.
        const int keepTop = Tower({KEEP_AT, 1, KEEP_AT}, KEEP, KEEP_COURSES);
        CurtainWall();
        std::vector<Spot> towerTops;
        for (const int z : {1, GROUND - 1 - TOWER}) {
            for (const int x : {GROUND - 1 - TOWER, 1})
                towerTops.push_back({x, Tower({x, 1, z}, TOWER, TOWER_COURSES), z});
        }
        Battlements({KEEP_AT, keepTop, KEEP_AT}, KEEP);
        Roof({SPIRE_AT, Tower({SPIRE_AT, keepTop, SPIRE_AT}, SPIRE, SPIRE_COURSES), SPIRE_AT}, SPIRE);
        for (const Spot top : towerTops) Roof(top, TOWER);
        Garden();
    }

private:
    /// Mostly light stone, with a dark or a sandy one here and there.
    static char StoneAt(int x, int level, int z) {
        const unsigned mix =
            unsigned((x + level) / 2 * 73856093u) ^ unsigned(level * 19349663u) ^ unsigned((z + level) / 2 * 83492791u);
        return mix % 11 == 0 ? 'D' : (mix % 13 == 0 ? 'S' : 'L');
    }

    void Lay(Course course, Spot corner, const Drawing& rows) {
        OpenBagWhenFull();
        _b.Lay(course, corner, rows);
    }

    void OpenBagWhenFull() {
        if (Count(_model.Bricks) >= BRICKS_IN_BAG * _model.BagCount) _b.NextBag();
    }

    void PutInFours(Colour colour, const Element& element, const std::vector<Spot>& spots) {
        for (int i = 0; i < Count(spots); ++i) {
            if (i % 4 == 0) _b.Step();
            _b.Put(colour, element, spots[i]);
        }
    }

    static Drawing Square(int size, const std::function<char(int, int)>& letterAt) {
        Drawing rows(size, std::string(size, '.'));
        for (int z = 0; z < size; ++z) {
            for (int x = 0; x < size; ++x) rows[z][x] = letterAt(x, z);
        }
        return rows;
    }

    static int FromEdge(int x, int z, int size) { return std::min({x, z, size - 1 - x, size - 1 - z}); }

    /// Four walls with windows, and a floor on top. Gives the height of that floor's studs.
    int Tower(Spot corner, int size, int courses) {
        const std::vector<int> windows =
            size < KEEP ? std::vector{size / 2 - 1} : std::vector{4, size / 2 - 1, size - 6};
        for (int level = 0; level < courses; ++level) {
            const Spot at = corner + Spot{0, 3 * level, 0};
            const bool hasWindows = level % 6 >= 3 && level % 6 < 5 && level / 6 * 6 + 5 < courses;
            const auto isWindow = [&](int along) {
                return hasWindows && (Contains(windows, along) || Contains(windows, along - 1));
            };
            for (const int along : hasWindows&& level % 6 == 3 ? windows : std::vector<int>()) {
                const Element window = Window().With({ClearYellow});
                _b.Step()
                    .Put(Brown, window.Facing(Back), at + Spot{along, 0, 0})
                    .Put(Brown, window, at + Spot{along, 0, size - 1});
                _b.Put(Brown, window.Facing(Left), at + Spot{0, 0, along})
                    .Put(Brown, window.Facing(Right), at + Spot{size - 1, 0, along});
            }
            const auto stone = [&](int x, int z) {
                return FromEdge(x, z, size) > 0 || isWindow(x) || isWindow(z)
                           ? '.'
                           : StoneAt(corner.x + x, level, corner.z + z);
            };
            Lay(Course::SmallBricks, at, Square(size, stone));
        }
        _b.Step().Put(DarkGrey, Plate(size, size).Loose(), corner + Spot{0, 3 * courses, 0});
        return corner.y + 3 * courses + 1;
    }

    void Battlements(Spot corner, int size) {
        Lay(Course::SmallBricks, corner,
            Square(size, [&](int x, int z) { return FromEdge(x, z, size) == 0 ? 'L' : '.'; }));
        const auto merlon = [&](int x, int z) { return FromEdge(x, z, size) == 0 && (x + z) % 4 < 2 ? 'L' : '.'; };
        Lay(Course::SmallBricks, corner + Spot{0, 3, 0}, Square(size, merlon));
    }

    /// A stepped pyramid of slopes, with a flag on top.
    void Roof(Spot corner, int size) {
        for (; size > 2; size -= 2, corner = corner + Spot{1, 6, 1}) {
            std::array<std::vector<Spot>, 4> spots;
            for (int along = 0; along < size; along += 2) {
                spots[Back].push_back(corner + Spot{along, 0, 0});
                spots[Front].push_back(corner + Spot{along, 0, size - 2});
                if (along == 0 || along == size - 2) continue;
                spots[Left].push_back(corner + Spot{0, 0, along});
                spots[Right].push_back(corner + Spot{size - 2, 0, along});
            }
            for (const Side side : {Back, Right, Left, Front})
                PutInFours(Blue, SteepSlope(2).Facing(side), spots[side]);
        }
        _b.Step()
            .Put(Blue, Cone(2), corner)
            .As("tip")
            .Attach(Gold, Mast(), "tip")
            .As("mast")
            .Attach(White, FoilFlag(Print::Pennant), "mast");
    }

    void CurtainWall() {
        constexpr int GATE_FROM = GROUND / 2 - 3;
        constexpr int GATE_COURSES = 6;
        const auto isWall = [](int x, int z, int thickness) {
            const auto isBetweenTowers = [](int along) { return along > TOWER && along < GROUND - 1 - TOWER; };
            const int depth = FromEdge(x, z, GROUND);
            return depth >= 3 && depth < 3 + thickness && (isBetweenTowers(x) || isBetweenTowers(z));
        };
        // The road to the keep first: once the wall stands, the wall and the keep hide it from every side.
        const auto isRoad = [](int x, int z) {
            return x >= GATE_FROM && x < GATE_FROM + 6 && z >= (GROUND + KEEP) / 2;
        };
        Lay(Course::Tiles, {0, 1, 0}, Square(GROUND, [&](int x, int z) { return isRoad(x, z) ? 'S' : '.'; }));
        for (int level = 0; level < WALL_COURSES; ++level) {
            const int y = 1 + 3 * level;
            if (level == GATE_COURSES - 1)
                _b.Step().Put(
                    Sand, Arch(8),
                    {{GATE_FROM - 1, y, GROUND - 6}, {GATE_FROM - 1, y, GROUND - 5}, {GATE_FROM - 1, y, GROUND - 4}});
            const int reach = level == GATE_COURSES - 1 ? 1 : 0;
            Lay(Course::SmallBricks, {0, y, 0}, Square(GROUND, [&](int x, int z) {
                    const bool isGate =
                        level < GATE_COURSES && z > GROUND / 2 && x >= GATE_FROM - reach && x < GATE_FROM + 6 + reach;
                    return isWall(x, z, 3) && !isGate ? StoneAt(x, level, z) : '.';
                }));
        }
        const Spot top{0, 1 + 3 * WALL_COURSES, 0};
        Lay(Course::SmallBricks, top,
            Square(GROUND, [&](int x, int z) { return isWall(x, z, 1) && (x + z) % 4 < 2 ? 'L' : '.'; }));
        Lay(Course::Tiles, top,
            Square(GROUND, [&](int x, int z) { return isWall(x, z, 3) && !isWall(x, z, 1) ? 'C' : '.'; }));
    }

    /// Flowers along the outside of the wall and the towers, as many as bring the count to its round figure. The
    /// courtyard has none: the walls and the keep hide it from every side. Each ring is planted as a gardener walks
    /// round it, four flowers a step, and a step ends early where the walk passes by a tower, the road or onto the
    /// next ring: the flowers of a step stand together.
    void Garden() {
        constexpr std::array COLOURS{Red, Yellow, White, Pink, Purple};
        int planted = 0;
        int inStep = 0;
        std::pair<int, int> last{-GROUND, -GROUND};
        for (const int depth : {0, 2, 1}) {
            for (const auto [x, z] : Ring(depth)) {
                if (Count(_model.Bricks) >= BRICK_COUNT) return;
                const bool isByTower = std::max(std::min(x, GROUND - 1 - x), std::min(z, GROUND - 1 - z)) <= TOWER;
                const bool isByRoad = std::abs(2 * x + 1 - GROUND) < 7 && z > GROUND / 2;
                if ((isByTower && depth > 0) || isByRoad || (x + z) % 2 == 1) continue;
                // Next to each other, the flowers of a ring stand two cells apart, or one across at a corner.
                const bool isNextToLast = std::max(std::abs(x - last.first), std::abs(z - last.second)) <= 2;
                if (inStep == 4 || !isNextToLast) {
                    _b.Step();
                    inStep = 0;
                }
                _b.Put(COLOURS[planted++ / 2 % COLOURS.size()], Flower(), {x, 1, z});
                ++inStep;
                last = {x, z};
            }
        }
    }

    /// The cells at that depth from the edge of the ground, once round it.
    static std::vector<std::pair<int, int>> Ring(int depth) {
        const int last = GROUND - 1 - depth;
        std::vector<std::pair<int, int>> cells;
        for (int x = depth; x < last; ++x) cells.emplace_back(x, depth);
        for (int z = depth; z < last; ++z) cells.emplace_back(last, z);
        for (int x = last; x > depth; --x) cells.emplace_back(x, last);
        for (int z = last; z > depth; --z) cells.emplace_back(depth, z);
        return cells;
    }

    const Model& _model;
    Builder& _b;
};

} // namespace

Product CastleProduct() {
    Model model("Castle", SeedOf(Sku::CASTLE));
    AddPath(model, "Castle", [&model](Builder& builder) { Mason(model, builder).Build(); });
    Product product = ProductOf(Sku::CASTLE, "The Great Castle", {std::move(model)});
    product.AgeFrom = 12;
    return product;
}

} // namespace QudaPlatform::Samples
