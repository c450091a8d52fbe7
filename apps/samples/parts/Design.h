#pragma once

#include "engine/bundles/BundleContents.h"
#include "samples/art/Prints.h"
#include "samples/parts/Colours.h"
#include "samples/parts/Pose.h"

#include <functional>

namespace QudaPlatform::Samples {

/// Studs fit sockets; pegs, axles, necks and grips are all told apart by where they are.
enum class JointKind { Stud, Peg };

/// A place where two parts meet. Its +y is the way in which the later part comes off.
struct Joint {
    JointKind Kind = JointKind::Stud;
    Pose Place;
    /// The bone of a flexible part that carries it.
    int Bone = 0;
};

/// Where the library puts one of its own standard details, such as the "Knob" of "Knobs".
struct DetailMarker {
    std::string Container;
    std::string Stem;
    Vector3 Position;
};

struct PrintSurface {
    std::string Name;
    BundleMesh Mesh;
};

/// One moulded piece: what it looks like, the room it takes and where it joins others.
struct PartShape {
    int Id = 0;
    std::string Name;
    BundleMesh Shell;
    /// Pieces of a second and third colour.
    std::vector<BundleMesh> ColourSurfaces;
    std::vector<PrintSurface> PrintSurfaces;
    std::vector<DetailMarker> Details;
    /// The rest positions of a flexible part's bones.
    std::vector<Vector3> Bones;
    /// Boxes that no other part may enter.
    std::vector<Bounds> Solids;
    /// What it offers to later parts, and what it stands on.
    std::vector<Joint> Seats;
    std::vector<Joint> Feet;
    /// Another shape that the same piece can take.
    const PartShape* Variant = nullptr;
    /// In studs, for parts that are told apart by their length.
    int Length = 0;
    bool IsFoil = false;
    bool IsRibbed = false;
    /// Around all of its meshes and studs.
    Bounds Extent;

    void AddSolid(Vector3 min, Vector3 max) { Solids.push_back(Bounds::FromMinMax(min, max)); }
    void AddStud(Vector3 position);
    void AddSocket(Vector3 position) { Feet.push_back({JointKind::Stud, {position}}); }
    void AddPeg(const Pose& place) { Seats.push_back({JointKind::Peg, place}); }
    void AddPegHole(const Pose& place) { Feet.push_back({JointKind::Peg, place}); }
};

struct DesignPart {
    const PartShape* Shape = nullptr;
    Pose Offset;
    /// For the shell and each colour surface, which of the element's colours it has.
    std::vector<int> ColourSlots{0};
};

/// One element as it comes out of the bag, centred on its footprint and standing at y = 0.
struct Design {
    int Id = 0;
    /// Studs across, plates high and studs deep.
    Vector3Int Size;
    std::vector<DesignPart> Parts;
};

/// The side of a model that the front of an element is turned to, in quarter turns.
enum Side { Front, Right, Back, Left };

/// A design with all that is chosen before it is placed, but its main colour.
struct Element {
    const Design* Type = nullptr;
    Side Heading = Front;
    /// The colours after the main one.
    std::vector<Colour> Accents;
    /// On every print surface or, when there is none, painted all over.
    std::optional<Print> Picture;
    bool UsesVariant = false;
    bool IsLoose = false;

    /// Turns it from the way it was asked for.
    Element Facing(Side side) const;
    Element With(std::vector<Colour> accents) const;
    Element Showing(Print picture) const;
    Element InOtherShape() const;
    /// Packed outside the numbered bags.
    Element Loose() const;
    /// As it is turned.
    Vector3Int Size() const;
};

/// The shape of that id, made by `sculpt` when it is first asked for. Shapes and designs last as long as the process.
const PartShape& ShapeOf(int id, std::string name, const std::function<void(PartShape&)>& sculpt);
Element ElementOf(Design design);
/// An element that is one part of the same id.
Element ElementOf(const PartShape& shape, Vector3Int size);

} // namespace QudaPlatform::Samples
