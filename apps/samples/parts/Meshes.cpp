/*
 * Builds triangle meshes from flat outlines in two main ways: HollowPrism draws an outline out
 * along z, and Lathe spins one about y. Both first pass it through Bevelled, which splits sharp
 * corners and gives each point its normal. New triangles go through AddTriangle, which reads the
 * normals to choose the winding, so vertices and correct normals must be in the mesh beforehand.
 * Texture coordinates are left to ProjectUvs, except on Sheet and SpherePatch, which supply their
 * own.
 */
#include "samples/parts/Meshes.h"

#include "engine/core/Collections.h"

#include <numeric>

namespace QudaPlatform::Samples::Meshes {
namespace {

/// Corners that turn less than this are shaded as a curve.
constexpr float SMOOTH_DEGREES = 33;
constexpr float WALL_THICKNESS = 0.13f;

/// A point of an outline once its corners are bevelled.
struct RimPoint {
    Vector2 Position;
    Vector2 Normal;
    /// Which point of the outline it came from.
    int Corner = 0;
};

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// A quarter turn clockwise, which points out of a counter-clockwise outline: a bottom side running
// along +x gives (0, -1).
Vector2 Outward(Vector2 direction) { return {direction.y, -direction.x}; }

Vector2 OnCircle(float degrees) { return {std::cos(degrees * Math::DEG_TO_RAD), std::sin(degrees * Math::DEG_TO_RAD)}; }

/// The directions in which the outline arrives at a point and leaves it.
std::pair<Vector2, Vector2> DirectionsAt(const Outline& outline, int index, bool isClosed) {
    const int count = Count(outline);
    const Vector2 in = (outline[index] - outline[(index + count - 1) % count]).Normalized();
    const Vector2 out = (outline[(index + 1) % count] - outline[index]).Normalized();
    // The ends of an open outline have one neighbour only, so both directions are made equal.
    // Bevelled then sees no turn there and leaves the end where it is, which keeps a Lathe outline
    // on its axis.
    return {!isClosed && index == 0 ? out : in, !isClosed && index == count - 1 ? in : out};
}

/// Each side keeps its own normal up to the bevel, so that it stays flat while the bevel shades like a rounded edge.
std::vector<RimPoint> Bevelled(const Outline& outline, bool isClosed) {
    std::vector<RimPoint> rim;
    for (int i = 0; i < Count(outline); ++i) {
        const auto [in, out] = DirectionsAt(outline, i, isClosed);
        if (Vector2::Angle(in, out) < SMOOTH_DEGREES) {
            rim.push_back({outline[i], Outward(in + out).Normalized(), i});
        } else {
            // A corner at (1, 0) between a bottom and a right side becomes (0.975, 0) facing down
            // and (1, 0.025) facing right. Both ends of a side lose BEVEL, so a side between two
            // sharp corners must be longer than twice that.
            rim.push_back({outline[i] - in * BEVEL, Outward(in), i});
            rim.push_back({outline[i] + out * BEVEL, Outward(out), i});
        }
    }
    return rim;
}

Outline Inset(const Outline& outline, float distance) {
    Outline inset;
    for (int i = 0; i < Count(outline); ++i) {
        const auto [in, out] = DirectionsAt(outline, i, true);
        // Dividing by 1 + dot moves both adjoining sides in by exactly `distance`, whatever the
        // angle. With 0.025, the square corner at (1, 0) goes to (0.975, 0.025). There is one
        // point per corner, so RimPoint::Corner can index the result.
        inset.push_back(outline[i] - Outward(in + out) * (distance / (1 + Vector2::Dot(in, out))));
    }
    return inset;
}

/// Ear clipping; the triangles come out counter-clockwise.
std::vector<std::array<int, 3>> Triangulate(const Outline& outline) {
    std::vector<int> left(outline.size());
    std::iota(left.begin(), left.end(), 0);
    const auto isEar = [&](const std::array<int, 3>& ear) {
        const Vector2 a = outline[ear[0]], b = outline[ear[1]], c = outline[ear[2]];
        // The corner must turn left, and no other remaining point may lie in the triangle or on
        // its edge.
        return Cross(b - a, c - b) > 0 && std::ranges::none_of(left, [&](int other) {
                   const Vector2 p = outline[other];
                   return !Contains(ear, other) && Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 &&
                          Cross(a - c, p - c) >= 0;
               });
    };

    std::vector<std::array<int, 3>> triangles;
    for (int i = 0; Count(left) >= 3 && i < Count(left);) {
        const std::array ear{left[(i + left.size() - 1) % left.size()], left[i], left[(i + 1) % left.size()]};
        if (!isEar(ear)) {
            ++i;
            continue;
        }
        triangles.push_back(ear);
        left.erase(left.begin() + i);
        // Clipping can turn an earlier corner into an ear, so the search starts again. It ends
        // when fewer than three points are left or a whole pass finds no ear, as with a clockwise
        // outline.
        i = 0;
    }
    return triangles;
}

int AddVertex(BundleMesh& mesh, Vector3 position, Vector3 normal) {
    mesh.Vertices.push_back(position);
    mesh.Normals.push_back(normal);
    return Count(mesh.Vertices) - 1;
}

/// Winds the triangle so that it faces where its normals point, and drops it when it has no area.
void AddTriangle(BundleMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 front = Vector3::Cross(mesh.Vertices[b] - mesh.Vertices[a], mesh.Vertices[c] - mesh.Vertices[a]);
    if (front.SqrMagnitude() < 1e-12f) return;
    // Callers may therefore list corners in either direction, as long as the normals point to the
    // visible side.
    if (Vector3::Dot(front, mesh.Normals[a] + mesh.Normals[b] + mesh.Normals[c]) < 0) std::swap(b, c);
    mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
}

void AddQuad(BundleMesh& mesh, int a, int b, int c, int d) {
    // The corners must follow each other around the quad. If two neighbours coincide, as on the
    // axis of a Lathe, one half has no area and is dropped.
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

void AddFace(BundleMesh& mesh, const std::array<Vector3, 4>& corners, Vector3 normal) {
    const int first = Count(mesh.Vertices);
    // The face gets four vertices of its own, so that it is shaded flat and shares no normal with
    // its neighbours.
    for (const Vector3& corner : corners) AddVertex(mesh, corner, normal);
    AddQuad(mesh, first, first + 1, first + 2, first + 3);
}

/// Stands in for a flat underside: its rim, the inner walls and the ceiling.
void AddCavity(BundleMesh& mesh, float left, float right, float halfDepth, float height) {
    const auto ring = [&](float inset, float y) {
        return std::array<Vector3, 4>{{{left + inset, y, inset - halfDepth},
                                       {right - inset, y, inset - halfDepth},
                                       {right - inset, y, halfDepth - inset},
                                       {left + inset, y, halfDepth - inset}}};
    };
    const auto outer = ring(0, 0);
    // The outer ring already lies BEVEL inside the body's faces, so this inset makes the wall
    // 0.025 + 0.105 = 0.13 thick.
    const auto inner = ring(WALL_THICKNESS - BEVEL, 0);
    const auto ceiling = ring(WALL_THICKNESS - BEVEL, height);
    for (int i = 0; i < 4; ++i) {
        const int next = (i + 1) % 4;
        AddFace(mesh, {outer[i], outer[next], inner[next], inner[i]}, Vector3::Down);
        const Vector3 inward = Vector3::Cross(inner[next] - inner[i], Vector3::Up).Normalized();
        AddFace(mesh, {inner[i], inner[next], ceiling[next], ceiling[i]}, inward);
    }
    AddFace(mesh, ceiling, Vector3::Down);
}

} // namespace

Outline Arc(Vector2 centre, float radius, float fromDegrees, float toDegrees, int segments) {
    Outline points;
    // Both ends are included, so there is one point more than `segments`, which must be at least
    // 1. A full circle repeats its first point at the end.
    for (int i = 0; i <= segments; ++i) {
        points.push_back(centre + OnCircle(Math::Lerp(fromDegrees, toDegrees, float(i) / segments)) * radius);
    }
    return points;
}

Outline RoundedRectangle(Vector2 size, float radius) {
    // The centres of the corner arcs: size (2, 1) and radius 0.25 give (0.75, 0.25) and its mirror
    // images. The straight sides come from joining one arc to the next.
    const Vector2 inner = size / 2 - Vector2(radius, radius);
    return Joined({Arc(inner, radius, 0, 90, 4), Arc({-inner.x, inner.y}, radius, 90, 180, 4),
                   Arc(-inner, radius, 180, 270, 4), Arc({inner.x, -inner.y}, radius, 270, 360, 4)});
}

Outline Joined(std::initializer_list<Outline> pieces) {
    Outline whole;
    // Equal points are not merged, so a piece should not begin where the last one ended:
    // DirectionsAt needs some distance between neighbours.
    for (const Outline& piece : pieces) Append(whole, piece);
    return whole;
}

BundleMesh Prism(const Outline& outline, float depth) { return HollowPrism(outline, depth, 0); }

BundleMesh HollowPrism(const Outline& outline, float depth, float cavityHeight) {
    const std::vector<RimPoint> rim = Bevelled(outline, true);
    const Outline cap = Inset(outline, BEVEL);
    const auto capTriangles = Triangulate(cap);
    // The sides stop BEVEL short of the full depth and the caps are inset by BEVEL; the strip
    // between them is the bevel. At a depth of 1 the sides end at 0.475 and the caps lie at 0.5.
    const float halfSide = depth / 2 - BEVEL;

    // The rim's points come first, in pairs of back and front.
    BundleMesh mesh;
    for (const RimPoint& point : rim) {
        for (const float z : {-halfSide, halfSide}) AddVertex(mesh, Vector3(point.Position, z), Vector3(point.Normal));
    }
    for (int i = 0; i < Count(rim); ++i) {
        const int next = (i + 1) % Count(rim);
        const Vector2 from = rim[i].Position;
        const Vector2 to = rim[next].Position;
        // Exact comparison works because bevelling a side that runs along y = 0 moves its ends
        // only in x. Each such side gets its own cavity, so an outline with two feet has two.
        if (cavityHeight > 0 && from.y == 0 && to.y == 0) {
            AddCavity(mesh, from.x, to.x, halfSide, cavityHeight);
        } else {
            AddQuad(mesh, 2 * i, 2 * next, 2 * next + 1, 2 * i + 1);
        }
    }
    for (const int end : {0, 1}) {
        const float sign = end == 0 ? -1 : 1;
        const int first = Count(mesh.Vertices);
        for (const Vector2 point : cap) AddVertex(mesh, Vector3(point, sign * depth / 2), {0, 0, sign});
        for (const auto& [a, b, c] : capTriangles) AddTriangle(mesh, first + a, first + b, first + c);
        for (int i = 0; i < Count(rim); ++i) {
            const int next = (i + 1) % Count(rim);
            // Joins the rim to the cap through the corner each rim point came from. Across a
            // bevelled corner both points have the same cap point, and the quad shrinks to a
            // triangle.
            AddQuad(mesh, 2 * i + end, 2 * next + end, first + rim[next].Corner, first + rim[i].Corner);
        }
    }
    return mesh;
}

BundleMesh Box(Vector3 min, Vector3 max) {
    const Outline face{{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    // Prism is centred on z = 0, so the box is moved to its middle: z from 0.2 to 1 gives a depth
    // of 0.8 and a move of 0.6.
    return Moved(Prism(face, max.z - min.z), {{0, 0, (min.z + max.z) / 2}});
}

BundleMesh Lathe(const Outline& outline, int segments) {
    const std::vector<RimPoint> rim = Bevelled(outline, false);
    const Outline circle = Arc({}, 1, 0, 360, segments);
    BundleMesh mesh;
    for (const auto& [position, normal, corner] : rim) {
        // Skips the circle's last point, which repeats the first; the modulo below closes each
        // ring instead. Outline x serves as the radius, and every rim point yields `segments`
        // vertices, even on the axis.
        for (int i = 0; i < segments; ++i) {
            const Vector2 out = circle[i];
            AddVertex(mesh, {out.x * position.x, position.y, out.y * position.x},
                      {out.x * normal.x, normal.y, out.y * normal.x});
        }
    }
    for (int ring = 0; ring + 1 < Count(rim); ++ring) {
        for (int i = 0; i < segments; ++i) {
            const int here = ring * segments + i;
            const int next = ring * segments + (i + 1) % segments;
            AddQuad(mesh, here, next, next + segments, here + segments);
        }
    }
    return mesh;
}

BundleMesh Cylinder(float radius, float bottom, float top, int segments) {
    return Lathe({{0, bottom}, {radius, bottom}, {radius, top}, {0, top}}, segments);
}

BundleMesh Sphere(Vector3 centre, float radius) {
    BundleMesh sphere = Lathe(Arc({}, radius, -90, 90, 12));
    // Replaces the normals taken from the outline, which would be tilted at the poles, with exact
    // radial ones. This must come before the move, while the centre is still the origin.
    for (std::size_t i = 0; i < sphere.Vertices.size(); ++i) sphere.Normals[i] = sphere.Vertices[i] / radius;
    return Moved(std::move(sphere), {centre});
}

BundleMesh Sheet(const Outline& outline) {
    BundleMesh mesh;
    for (const Vector2 point : outline) AddVertex(mesh, Vector3(point), {0, 0, 1});
    const int centre = AddVertex(mesh, Bounds::FromPoints(mesh.Vertices).Center, {0, 0, 1});
    // A fan around the middle of the bounding box, which is why the outline must be convex.
    // `centre` is also the number of outline points, as it was added after them.
    for (int i = 0; i < centre; ++i) AddTriangle(mesh, centre, i, (i + 1) % centre);
    ProjectUvs(mesh);
    return mesh;
}

BundleMesh SpherePatch(float radius, float halfDegrees) {
    constexpr int CELLS = 10;
    const Outline angles = Arc({}, 1, -halfDegrees, halfDegrees, CELLS);
    BundleMesh mesh;
    for (int row = 0; row <= CELLS; ++row) {
        for (int column = 0; column <= CELLS; ++column) {
            // The row sets the height and the column the sideways angle; the middle cell corner,
            // at 0 degrees both ways, faces straight along +z.
            const Vector3 normal{angles[column].y * angles[row].x, angles[row].y, angles[column].x * angles[row].x};
            const int here = AddVertex(mesh, normal * radius, normal);
            mesh.Uvs.push_back(Vector2(column, row) / CELLS);
            // Drawn from its last corner, when the other three exist. A row has CELLS + 1
            // vertices, so the one below is `here - CELLS - 1`.
            if (row > 0 && column > 0) AddQuad(mesh, here, here - 1, here - CELLS - 2, here - CELLS - 1);
        }
    }
    return mesh;
}

BundleMesh Moved(BundleMesh mesh, const Pose& pose) {
    for (Vector3& vertex : mesh.Vertices) vertex = pose * vertex;
    for (Vector3& normal : mesh.Normals) normal = pose.Rotation * normal;
    return mesh;
}

BundleMesh Scaled(BundleMesh mesh, Vector3 scale) {
    for (Vector3& vertex : mesh.Vertices) vertex = Vector3::Scale(vertex, scale);
    // Dividing by the scale keeps normals at right angles to the stretched surface; multiplying
    // would tilt them the wrong way. No component of the scale may be zero.
    for (Vector3& normal : mesh.Normals) normal = Vector3::InverseScale(normal, scale).Normalized();
    return mesh;
}

BundleMesh Merged(std::initializer_list<BundleMesh> meshes) {
    BundleMesh whole;
    for (const BundleMesh& mesh : meshes) Add(whole, mesh);
    return whole;
}

void Add(BundleMesh& mesh, const BundleMesh& more) {
    // Must come before the vertices are appended, as the offset is the old vertex count: with 100
    // vertices, index 3 becomes 103. Texture coordinates are not carried over, so project them
    // after merging.
    for (const std::uint32_t index : more.Indices) mesh.Indices.push_back(index + Count(mesh.Vertices));
    Append(mesh.Vertices, more.Vertices);
    Append(mesh.Normals, more.Normals);
}

void ProjectUvs(BundleMesh& mesh) {
    const Bounds box = Bounds::FromPoints(mesh.Vertices);
    mesh.Uvs.clear();
    for (std::size_t i = 0; i < mesh.Vertices.size(); ++i) {
        const Vector3 p = Vector3::InverseScale(mesh.Vertices[i] - box.Min(), box.Size());
        const Vector3 n = Vector3::Abs(mesh.Normals[i]);
        const float largest = n.MaxComponent();
        // The largest part of the normal picks the side of the box, with ties going to z, then x.
        // On top and bottom, v is 1 at the smallest z, so a picture's top points towards -z.
        mesh.Uvs.push_back(n.z == largest ? p.XY() : (n.x == largest ? Vector2(p.z, p.y) : Vector2(p.x, 1 - p.z)));
    }
}

} // namespace QudaPlatform::Samples::Meshes
