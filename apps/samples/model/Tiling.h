#pragma once

#include "samples/model/Builder.h"

namespace QudaPlatform::Samples {

/// Capitals are the plain colours by their initial, but K is black, L light grey, D dark grey, A azure, S sand, C
/// caramel, N brown and I pink. Of the small letters, r, g and b are dark red, dark green and navy, and l is lime.
Colour ColourOfLetter(char letter);

struct LaidPiece {
    /// Column and row.
    Vector2Int Cell;
    Colour Paint = White;
    Element Item;
};

/// The brick whose stud is under a cell of the layer, if there is one.
using SupportFinder = std::function<std::optional<int>(Vector2Int)>;

/// Covers a drawn layer with few and large pieces that bond what is below, every overhanging cell by one that is held.
std::vector<LaidPiece> TileLayer(Course course, const std::vector<std::string>& rows, const SupportFinder& supportOf);

} // namespace QudaPlatform::Samples
