/*
 * Keeps shapes and designs in two tables by id that last as long as the process, so that an
 * Element is a small value pointing into them. ShapeOf runs the sculpting once per id, then
 * completes the texture coordinates and the extent. The chained modifiers each change a copy, so
 * one element can be the start of several.
 */
#include "samples/parts/Design.h"

#include "engine/core/Collections.h"
#include "samples/parts/Meshes.h"

#include <map>
#include <mutex>
#include <numeric>

namespace QudaPlatform::Samples {
namespace {

Bounds ExtentOf(const PartShape& shape) {
    Bounds extent = Bounds::FromPoints(shape.Shell.Vertices);
    for (const BundleMesh& surface : shape.ColourSurfaces) extent.Encapsulate(Bounds::FromPoints(surface.Vertices));
    for (const Joint& seat : shape.Seats) {
        // The shell has no studs, so the top of each is added here, along the seat's own +y: a
        // stud at y = 0.74 reaches 0.91.
        if (seat.Kind == JointKind::Stud) extent.Encapsulate(seat.Place * Vector3(0, STUD_HEIGHT, 0));
    }
    return extent;
}

} // namespace

void PartShape::AddStud(Vector3 position) {
    Seats.push_back({JointKind::Stud, {position}});
    Details.push_back({"Knobs", "Knob", position});
}

Element Element::Facing(Side side) const {
    Element turned = *this;
    turned.Heading = Side((Heading + side) % 4);
    return turned;
}

Element Element::With(std::vector<Colour> accents) const {
    Element coloured = *this;
    coloured.Accents = std::move(accents);
    return coloured;
}

Element Element::Showing(Print picture) const {
    Element printed = *this;
    printed.Picture = picture;
    return printed;
}

Element Element::InOtherShape() const {
    Element changed = *this;
    changed.UsesVariant = true;
    return changed;
}

Element Element::Loose() const {
    Element loose = *this;
    loose.IsLoose = true;
    return loose;
}

Vector3Int Element::Size() const {
    const Vector3Int size = Type->Size;
    // An odd number of quarter turns swaps width and depth: {2, 4, 1} becomes {1, 4, 2}.
    return Heading % 2 == 0 ? size : Vector3Int{size.z, size.y, size.x};
}

const PartShape& ShapeOf(int id, std::string name, const std::function<void(PartShape&)>& sculpt) {
    // Recursive, because sculpting a shape asks for its variant.
    static std::recursive_mutex mutex;
    static std::map<int, PartShape> shapes;
    const std::scoped_lock lock(mutex);
    if (const PartShape* known = Find(shapes, id)) return *known;

    PartShape shape{.Id = id, .Name = std::move(name)};
    sculpt(shape);
    if (shape.Shell.Uvs.empty()) Meshes::ProjectUvs(shape.Shell);
    for (BundleMesh& surface : shape.ColourSurfaces) Meshes::ProjectUvs(surface);
    shape.Extent = ExtentOf(shape);
    // Stored only once complete. Map entries stay where they are when others are added, so
    // references handed out earlier remain valid.
    return shapes[id] = std::move(shape);
}

Element ElementOf(Design design) {
    static std::mutex mutex;
    static std::map<int, Design> designs;
    const std::scoped_lock lock(mutex);
    const int id = design.Id;
    // The first design of an id is kept; a later one with the same id is ignored.
    return {.Type = &designs.try_emplace(id, std::move(design)).first->second};
}

Element ElementOf(const PartShape& shape, Vector3Int size) {
    std::vector<int> slots(1 + shape.ColourSurfaces.size());
    std::iota(slots.begin(), slots.end(), 0);
    return ElementOf({shape.Id, size, {{&shape, {}, std::move(slots)}}});
}

} // namespace QudaPlatform::Samples
