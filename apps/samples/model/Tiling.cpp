/*
 * Lays a layer, drawn as rows of colour letters, by a greedy search for the best piece at each
 * cell. The constructor of the tiler notes the filled cells and asks once for each what holds it
 * up; the run then goes over those cells and covers the ones still open. Each piece laid is rubbed
 * out of the drawing, so the drawing is also the record of what is left, and a second run would
 * find nothing to do. A letter without a colour, or a cell that nothing can hold, ends in a
 * ModelException.
 */
#include "samples/model/Tiling.h"

#include "engine/core/Collections.h"

namespace QudaPlatform::Samples {
namespace {

constexpr char EMPTY = '.';

/// The sizes that a course is laid with, each way round.
std::vector<Vector2Int> SizesOf(Course course) {
    // Of two equal scores Cover keeps the first, so the order of this list decides ties.
    std::vector<Vector2Int> sizes{{1, 1}, {2, 1}};
    if (course != Course::SmallBricks) Append(sizes, std::vector<Vector2Int>{{3, 1}, {4, 1}, {2, 2}, {4, 2}});
    if (course == Course::Bricks || course == Course::Plates)
        Append(sizes, std::vector<Vector2Int>{{6, 1}, {3, 2}, {6, 2}});
    if (course == Course::Plates) Append(sizes, std::vector<Vector2Int>{{8, 2}, {4, 4}, {6, 4}, {8, 4}});
    // Runs over a copy, because appending to the vector may move its elements while the loop still
    // walks them.
    for (const Vector2Int size : std::vector(sizes)) {
        if (size.x != size.y) sizes.push_back({size.y, size.x});
    }
    return sizes;
}

Element PieceOf(Course course, Vector2Int size) {
    const auto make = course == Course::Plates ? Plate : (course == Course::Tiles ? Tile : Brick);
    return make(size.x, size.y);
}

class Tiler {
public:
    Tiler(Course course, std::vector<std::string> rows, const SupportFinder& supportOf)
        : _course(course), _sizes(SizesOf(course)), _open(std::move(rows)) {
        for (int row = 0; row < Count(_open); ++row) {
            _supports.emplace_back(_open[row].size());
            for (int column = 0; column < Count(_open[row]); ++column) {
                if (_open[row][column] == EMPTY) continue;
                _cells.push_back({column, row});
                _supports[row][column] = supportOf({column, row});
                // One supported cell is enough to make this false for the whole layer.
                _isOnTable = _isOnTable && !_supports[row][column];
            }
        }
    }

    std::vector<LaidPiece> Run() {
        std::vector<LaidPiece> pieces;
        // Overhangs go first, while there are still held cells to share a piece with.
        for (const bool overhangsOnly : {true, false}) {
            for (const Vector2Int cell : _cells) {
                // A cell that an earlier piece has taken in reads as EMPTY by now and is skipped.
                if (LetterAt(cell) != EMPTY && !(overhangsOnly && _supports[cell.y][cell.x]))
                    pieces.push_back(Cover(cell));
            }
        }
        // Pieces never overlap, so no two share a corner and this order by row, then column, is
        // unambiguous whichever pass laid them.
        std::ranges::sort(pieces, {}, [](const LaidPiece& piece) { return std::pair(piece.Cell.y, piece.Cell.x); });
        return pieces;
    }

private:
    char LetterAt(Vector2Int cell) const {
        // Rows may differ in length, and Score probes beyond the edges. The row is checked first,
        // since the other tests index with it.
        const bool isInside = cell.y >= 0 && cell.y < Count(_open) && cell.x >= 0 && cell.x < Count(_open[cell.y]);
        return isInside ? _open[cell.y][cell.x] : EMPTY;
    }

    /// How good a piece would be there; 0 when it cannot go there.
    int Score(Vector2Int corner, Vector2Int size, char letter) const {
        std::vector<int> bonded;
        int overhangs = 0;
        for (int y = corner.y; y < corner.y + size.y; ++y) {
            for (int x = corner.x; x < corner.x + size.x; ++x) {
                // Keeps a piece to one colour and off covered cells. As the letter is never EMPTY
                // here, it also guards the index into the supports below.
                if (LetterAt({x, y}) != letter) return 0;
                const std::optional<int>& support = _supports[y][x];
                overhangs += !support;
                if (support && !Contains(bonded, *support)) bonded.push_back(*support);
            }
        }
        // Only a layer that rests on nothing at all may have pieces without a support.
        if (bonded.empty() && !_isOnTable) return 0;
        // Size counts, overhanging cells count double, and each different brick below adds 3. A
        // 2x1 across two bricks scores 4 + 6 = 10, which beats a 2x1 on one brick with 7, but not
        // a 4x1 on one brick with 8 + 3 = 11.
        return 2 * size.x * size.y + 2 * overhangs + 3 * Count(bonded);
    }

    LaidPiece Cover(Vector2Int cell) {
        const char letter = LetterAt(cell);
        int bestScore = 0;
        Vector2Int bestCorner;
        Vector2Int bestSize;
        for (const Vector2Int size : _sizes) {
            // Tries each position in which the piece takes in the cell. For a 3x2 piece, offset 4
            // puts the cell in its column 1 and row 1, so the corner lies one to the left and one
            // up.
            for (int offset = 0; offset < size.x * size.y; ++offset) {
                const Vector2Int corner = cell - Vector2Int{offset % size.x, offset / size.x};
                const int score = Score(corner, size, letter);
                if (score > bestScore) std::tie(bestScore, bestCorner, bestSize) = std::tuple(score, corner, size);
            }
        }
        // Reached when even the smallest pieces fail: the cell overhangs, and no held cell of its
        // colour is still open within reach.
        if (bestScore == 0)
            throw ModelException(fmt::format("Nothing holds cell {} of the row '{}'.", cell.x, _open[cell.y]));

        for (int y = 0; y < bestSize.y; ++y)
            _open[bestCorner.y + y].replace(bestCorner.x, bestSize.x, bestSize.x, EMPTY);
        return {bestCorner, ColourOfLetter(letter), PieceOf(_course, bestSize)};
    }

    Course _course;
    std::vector<Vector2Int> _sizes;
    /// The drawing, from which the covered cells are rubbed out.
    std::vector<std::string> _open;
    // Has the shape of the drawing and stays as it was when cells are covered. There is no value
    // for an overhanging cell, nor for an empty one.
    std::vector<std::vector<std::optional<int>>> _supports;
    std::vector<Vector2Int> _cells;
    bool _isOnTable = true;
};

} // namespace

Colour ColourOfLetter(char letter) {
    static const std::map<char, Colour> colours{
        {'W', White},  {'K', Black},  {'L', LightGrey}, {'D', DarkGrey},  {'R', Red},     {'r', DarkRed}, {'O', Orange},
        {'Y', Yellow}, {'l', Lime},   {'G', Green},     {'g', DarkGreen}, {'T', Teal},    {'A', Azure},   {'B', Blue},
        {'b', Navy},   {'P', Purple}, {'I', Pink},      {'S', Sand},      {'C', Caramel}, {'N', Brown}};
    const Colour* colour = Find(colours, letter);
    if (!colour) throw ModelException(fmt::format("'{}' is not the letter of a colour.", letter));
    return *colour;
}

std::vector<LaidPiece> TileLayer(Course course, const std::vector<std::string>& rows, const SupportFinder& supportOf) {
    return Tiler(course, rows, supportOf).Run();
}

} // namespace QudaPlatform::Samples
