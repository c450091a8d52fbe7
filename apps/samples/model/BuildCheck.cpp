/*
 * Replays the instructions of a model brick by brick and collects what real bricks would not
 * allow. Each assembly gets a Table of its own, which first checks the sub-builds mounted in a
 * step on tables of their own and then adds the step's pieces to what is already there. A piece is
 * matched with earlier ones by the keys of its joints, tested for overlap through a grid of
 * solids, and joined to its neighbours in a union-find forest. Free studs and loose groups are
 * judged only after the last step. All tables write into one list of faults.
 */
#include "samples/model/BuildCheck.h"

#include "engine/core/Collections.h"

#include <numeric>
#include <unordered_map>

namespace QudaPlatform::Samples {
namespace {

/// Solids that overlap by less than this only touch.
constexpr float TOLERANCE = 0.02f;
// The grid only narrows down which solids get compared. Its size affects speed, not whether an
// overlap is found.
constexpr float GRID_CELL = 2 * STUD_PITCH;

/// One assembly as it grows on the table.
class Table {
public:
    Table(const Model& model, const Assembly& assembly, std::vector<std::string>& faults)
        : _model(model), _assembly(assembly), _faults(faults), _leaders(model.Bricks.size()) {
        // Every brick of the model starts as its own leader. Indices are those of the whole model,
        // so the forest also has entries for bricks that never come to this table.
        std::iota(_leaders.begin(), _leaders.end(), 0);
    }

    void Build() {
        for (const BuildStep& step : _assembly.Steps) {
            // Sub-builds go first, so that a fault inside one is listed under the sub-build's name
            // and not under that of the assembly around it.
            for (const Assembly& mounted : step.Mounted) Table(_model, mounted, _faults).Build();
            for (const BrickList& piece : step.Pieces()) Add(piece);
        }
        // Waits for the last step, because a later piece may still put a foot on a stud or a solid
        // over it.
        for (const PlacedJoint& seat : _seatList) CheckStudIsClear(seat);
        if (_assembly.IsOnePiece) CheckIsOnePiece();
    }

private:
    struct Solid {
        Bounds Box;
        int Brick;
    };

    void Add(const BrickList& piece) {
        // Has to come before the piece's own joints are entered below, or its bricks would find
        // each other and the piece would seem to stand on itself.
        const auto [standsOn, carries] = JoinUp(piece);
        const float bottom = _model.ExtentOf(piece).Min().y;
        if (!_level) _level = bottom;
        // The first piece sets the level and so is never said to float. An assembly that need not
        // be one piece may have parts at any height.
        const bool isOnTable = std::abs(bottom - *_level) < TOLERANCE || !_assembly.IsOnePiece;
        if (!standsOn && !carries && !isOnTable) Report(piece.front(), "floats");
        // Example: plates lie at heights 0 and 2, and a plate now comes in at height 1. Its feet
        // meet the studs below and its studs meet the feet above, so it could not be put in from
        // either side.
        if (standsOn && carries) Report(piece.front(), "would have to slide in between two others");

        for (const int brick : piece) {
            for (const PlacedJoint& foot : _model.FeetOf(brick)) _feet[foot.Key()] = brick;
            for (const PlacedJoint& seat : _model.SeatsOf(brick)) {
                _seats[seat.Key()] = brick;
                _seatList.push_back(seat);
            }
            AddSolids(brick);
            Join(brick, piece.front());
            _bricks.push_back(brick);
        }
    }

    /// Whether the piece stands on what is there, and whether some of that stands on it.
    std::pair<bool, bool> JoinUp(const BrickList& piece) {
        const auto meets = [&](const std::vector<PlacedJoint>& joints, const auto& partners) {
            bool found = false;
            // Goes on after the first match, since every meeting joint may tie the piece to a
            // different brick.
            for (const PlacedJoint& joint : joints) {
                if (const int* partner = Find(partners, joint.Key())) {
                    Join(joint.Brick, *partner);
                    found = true;
                }
            }
            return found;
        };
        bool standsOn = false;
        bool carries = false;
        for (const int brick : piece) {
            // A sticker is held by its host and not by studs. A host within the same piece is not
            // on the table yet; Add ties those two together.
            if (const std::optional<int> host = _model.Bricks[brick].StuckTo; host && Contains(_bricks, *host)) {
                Join(brick, *host);
                standsOn = true;
            }
            // The operator |= always evaluates its right side, which matters because the call also
            // joins bricks. A short-circuiting || would skip joins once something was found.
            standsOn |= meets(_model.FeetOf(brick), _seats);
            carries |= meets(_model.SeatsOf(brick), _feet);
        }
        return {standsOn, carries};
    }

    void AddSolids(int index) {
        const PlacedBrick& brick = _model.Bricks[index];
        std::optional<int> struck;
        for (const DesignPart& part : brick.Parts()) {
            for (const Bounds& local : part.Shape->Solids) {
                Bounds box = brick.PoseOf(part) * local;
                // Boxes on both sides of a comparison have been shrunk like this, so bricks whose
                // faces are flush do not count as intersecting.
                box.Expand(-TOLERANCE);
                // Only the first hit is kept, which gives one report a brick, but the remaining
                // boxes are still filed for the bricks to come.
                if (!struck) struck = Occupant(box, index);
                for (const std::int64_t cell : CellsOf(box)) _solids[cell].push_back({box, index});
            }
        }
        if (struck) Report(index, "intersects " + Describe(*struck));
    }

    void CheckStudIsClear(const PlacedJoint& seat) {
        if (seat.Kind != JointKind::Stud || _feet.contains(seat.Key())) return;
        // A tiny box halfway up the stud stands for it. A stud with a foot on it has been let
        // through above, as the brick on top is meant to enclose it.
        const Bounds stud(seat.Place * Vector3(0, STUD_HEIGHT / 2, 0), Vector3::One * TOLERANCE);
        if (const auto struck = Occupant(stud, seat.Brick))
            Report(seat.Brick, "has a stud inside " + Describe(*struck));
    }

    void CheckIsOnePiece() {
        for (const int brick : _bricks) {
            if (LeaderOf(brick) == LeaderOf(_bricks.front())) continue;
            Report(brick, "does not hang together with the rest");
            // Joining the stray after the report makes its whole group count as connected. With
            // groups {0, 1} and {2, 3, 4}, only brick 2 is reported.
            Join(brick, _bricks.front());
        }
    }

    // A solid that spans several cells may be met more than once; the first that truly overlaps is
    // returned. The exception lets a brick overlap its own solids.
    std::optional<int> Occupant(const Bounds& box, int except) const {
        for (const std::int64_t cell : CellsOf(box)) {
            const std::vector<Solid>* solids = Find(_solids, cell);
            for (const Solid& solid : solids ? std::span(*solids) : std::span<const Solid>()) {
                if (solid.Brick != except && solid.Box.Intersects(box)) return solid.Brick;
            }
        }
        return std::nullopt;
    }

    static std::vector<std::int64_t> CellsOf(const Bounds& box) {
        const Vector3Int min = Vector3Int::Floor(box.Min() / GRID_CELL);
        const Vector3Int max = Vector3Int::Floor(box.Max() / GRID_CELL);
        std::vector<std::int64_t> cells;
        for (std::int64_t x = min.x; x <= max.x; ++x) {
            for (int y = min.y; y <= max.y; ++y) {
                // Cell (1, 2, 3) becomes 100020003. The 64-bit x matters: from x = 22 on, the
                // product no longer fits 32 bits. Distant cells may share a number, which costs a
                // needless comparison and no more, since Occupant tests the boxes themselves.
                for (int z = min.z; z <= max.z; ++z) cells.push_back((x * 10'000 + y) * 10'000 + z);
            }
        }
        return cells;
    }

    // Shortens the path as it climbs. In the chain 5, 4, 3, 2 with leader 2, asking for 5 hangs it
    // directly under 3 and then returns 2.
    int LeaderOf(int brick) {
        while (_leaders[brick] != brick) brick = _leaders[brick] = _leaders[_leaders[brick]];
        return brick;
    }

    void Join(int brick, int other) {
        const int leader = LeaderOf(other);
        _leaders[LeaderOf(brick)] = leader;
    }

    // Gives the lowest corner in studs, plates and studs, measured in the whole model. A brick
    // thus reads the same from every assembly, which Report needs to recognise a known fault.
    std::string Describe(int index) const {
        const PlacedBrick& brick = _model.Bricks[index];
        const Vector3 corner = brick.Extent().Min();
        return fmt::format("{} at ({:.0f}, {:.0f}, {:.0f})", brick.Parts().front().Shape->Name, corner.x / STUD_PITCH,
                           corner.y / PLATE_HEIGHT, corner.z / STUD_PITCH);
    }

    void Report(int brick, const std::string& problem) {
        const std::string fault = fmt::format("{} {}", Describe(brick), problem);
        // What is wrong within a sub-build is found again in every assembly around it.
        const bool isKnown =
            std::ranges::any_of(_faults, [&](const std::string& known) { return known.ends_with(fault); });
        if (!isKnown) _faults.push_back(fmt::format("{}: {}", _assembly.Name, fault));
    }

    const Model& _model;
    const Assembly& _assembly;
    std::vector<std::string>& _faults;
    BrickList _bricks;
    /// The height of the table: that of the underside of the first piece.
    std::optional<float> _level;
    std::unordered_map<std::int64_t, int> _seats;
    std::unordered_map<std::int64_t, int> _feet;
    // Every seat in order of arrival, whereas the map above keeps only the last brick for a key.
    std::vector<PlacedJoint> _seatList;
    std::unordered_map<std::int64_t, std::vector<Solid>> _solids;
    /// A union-find forest of what is joined.
    std::vector<int> _leaders;
};

} // namespace

// One list runs through all instructions, so a fault repeated in a later one is dropped too. An
// empty result means that nothing was found.
std::vector<std::string> FindBuildingFaults(const Model& model) {
    std::vector<std::string> faults;
    for (const Assembly& instruction : model.Instructions) Table(model, instruction, faults).Build();
    return faults;
}

} // namespace QudaPlatform::Samples
