/*
 * Replaces a mesh by a finer one whose source edges are split into pieces no longer than a given
 * length. The source vertices are copied first and keep their indexes; new ones are appended. Each
 * source triangle gets its split sides from a shared table and enters a queue of polygons.
 * Triangles there are cut into strips or written out, and four-sided strips lose one corner as a
 * triangle while the rest goes back into the queue. The queue is drained before the next source
 * triangle, so submeshes keep their order and index ranges.
 */
#include "visualizer/stickers/TesselationController.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/core/Collections.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {
namespace {

using Index = uint32_t;

/// The vertices along a straight line, both ends included.
struct Edge {
    // Holds at least two indexes once the edge is made. The points between the ends must stay in
    // order, since cuts address them by position.
    std::vector<Index> vList;

    Index Start() const { return vList.front(); }
    Index End() const { return vList.back(); }
    int Points() const { return Count(vList); }
    bool IsSplit() const { return Points() > 2; }
    bool Touches(Index vertex) const { return Start() == vertex || End() == vertex; }

    Edge Reversed() const { return {{vList.rbegin(), vList.rend()}}; }
    // The vertex has to be one of the two ends; for another one the edge would come back reversed
    // without notice.
    Edge StartingAt(Index vertex) const { return Start() == vertex ? *this : Reversed(); }
    Edge EndingAt(Index vertex) const { return End() == vertex ? *this : Reversed(); }
    Edge Extract(int start, int count) const { return {{vList.begin() + start, vList.begin() + start + count}}; }
    // The point at `start` is included, so neighbouring parts share it. For five points,
    // `Extract(0, 3)` and `Rest(2)` both hold the middle one.
    Edge Rest(int start) const { return Extract(start, Points() - start); }

    std::string ToString() const {
        std::string text = Format("{0}, {1}; vList({2}): [", Start(), End(), Points());
        for (int index = 0; index < Points(); ++index)
            text += Format(index + 1 < Points() ? " {0}," : " {0} ]", vList[index]);
        return text;
    }
};

/// Three or four edges. Once they are sorted, each ends where the one before it starts.
struct Polygon {
    // Used in the debug output alone, to follow a polygon through the queue.
    int Id;
    std::vector<Edge> Edges;

    std::string ToString() const {
        std::string text = Format("poly{0} id {1}", Count(Edges), Id);
        for (int index = 0; index < Count(Edges); ++index)
            text += Format("\n * e{0}: {1}", index + 1, Edges[index].ToString());
        return text;
    }
};

/// One subdivision of one mesh. A triangle is cut into a ladder of strips, and each strip by its sharpest corners.
class Tesselator {
public:
    Tesselator(const Mesh& source, float maxLength, bool debugMode)
        : _source(source), _maxLength(maxLength), _debugMode(debugMode) {}

    // Works once per object, as the result is moved out at the end.
    MeshData TesselateImpl() {
        CopyVertices();
        for (int subMesh = 0; subMesh < _source.SubMeshCount(); ++subMesh) {
            const int start = Count(_mesh.Indices);
            const std::span<const Index> indices = _source.GetIndices(subMesh);
            for (size_t first = 0; first + 2 < indices.size(); first += 3)
                CutTriangle(indices[first], indices[first + 1], indices[first + 2]);
            _mesh.SubMeshes.push_back({start, Count(_mesh.Indices) - start});
        }
        return std::move(_mesh);
    }

private:
    void CopyVertices() {
        const MeshData& source = _source.Data();
        // A missing attribute is filled with a fallback for all vertices, so that
        // `AddVertexBetween` can read and extend every array by the same index.
        const auto complete = [&]<class T>(const std::vector<T>& values, T fallback) {
            return values.size() == source.Vertices.size() ? values : std::vector<T>(source.Vertices.size(), fallback);
        };
        _mesh.Vertices = source.Vertices;
        _mesh.Normals = complete(source.Normals, Vector3::Zero);
        _mesh.Tangents = complete(source.Tangents, Vector4(1, 0, 0, 1));
        for (const int set : {0, 1}) _mesh.Uvs[set] = complete(source.Uvs[set], Vector4::Zero);
    }

    Index AddVertexBetween(Index a, Index b, float share) {
        const auto blend = [&](const auto& values) { return values[a] + (values[b] - values[a]) * share; };
        _mesh.Vertices.push_back(blend(_mesh.Vertices));
        _mesh.Normals.push_back(blend(_mesh.Normals).Normalized());
        // The w component holds a sign and is taken from one end: halfway between -1 and 1 a blend
        // would give 0.
        _mesh.Tangents.push_back(Vector4(blend(_mesh.Tangents).XYZ().Normalized(), _mesh.Tangents[a].w));
        for (const int set : {0, 1}) _mesh.Uvs[set].push_back(blend(_mesh.Uvs[set]));
        return static_cast<Index>(_mesh.Vertices.size() - 1);
    }

    Vector3 Span(Index from, Index to) const { return _mesh.Vertices.at(to) - _mesh.Vertices.at(from); }
    float LengthOf(const Edge& edge) const { return Span(edge.Start(), edge.End()).Magnitude(); }
    // Not normalized: its length is twice the area of the triangle, and `CutTriangle` relies on it
    // being zero when there is no area.
    Vector3 GetNormal(Index a, Index b, Index c) const { return Vector3::Cross(Span(a, b), Span(a, c)); }

    // Rounds the number of pieces up: a length of 0.25 with a limit of 0.1 gives three pieces and
    // four points. Two ends in the same place give no pieces, yet the edge still holds both. Every
    // split adds new vertices, so an edge between two polygons must be made once and handed to
    // both, or the mesh would crack.
    Edge MakeEdge(Index from, Index to) {
        const int pieces = _maxLength > 0 ? Math::CeilToInt(Span(from, to).Magnitude() / _maxLength) : 1;
        Edge edge{{from}};
        for (int piece = 1; piece < pieces; ++piece)
            edge.vList.push_back(AddVertexBetween(from, to, static_cast<float>(piece) / static_cast<float>(pieces)));
        edge.vList.push_back(to);
        return edge;
    }

    /// An edge of the source is split only once, so that its two triangles meet in the same vertices.
    Edge SharedEdge(Index from, Index to) {
        // The smaller index goes into the upper half of the key, so 3 to 7 and 7 to 3 find the
        // same entry. It is stored in the direction of the first request and turned for the other
        // one.
        const auto [entry, isNew] = _sharedEdges.try_emplace(uint64_t{std::min(from, to)} << 32 | std::max(from, to));
        if (isNew) entry->second = MakeEdge(from, to);
        return entry->second.StartingAt(from);
    }

    void AddTriangle(Index a, Index b, Index c) {
        // The cuts and sorts do not preserve the winding, so it is restored here from the source
        // triangle's normal.
        if (Vector3::Dot(GetNormal(a, b, c), _facing) < 0) std::swap(b, c);
        Append(_mesh.Indices, std::array{a, b, c});
    }

    void Enqueue(std::vector<Edge> edges) { Dump("create", _queue.emplace_back(Polygon{_nextId++, std::move(edges)})); }

    void CutTriangle(Index a, Index b, Index c) {
        _facing = GetNormal(a, b, c);
        std::vector<Edge> sides{SharedEdge(a, b), SharedEdge(b, c), SharedEdge(c, a)};
        // Strips of a triangle without area would never get smaller.
        if (_facing.SqrMagnitude() == 0) return AddTriangles(sides[0], sides[1], sides[2]);

        Enqueue(std::move(sides));
        for (; !_queue.empty(); _queue.pop_front()) {
            // This reference stays valid while the cuts below append to the queue, because a deque
            // does not move its elements when it grows at the end. The polygon may be removed only
            // after its cut is done.
            Polygon& polygon = _queue.front();
            const bool isTriangle = polygon.Edges.size() == 3;
            Dump("Dequeue", polygon);
            SortEdges(polygon.Edges);
            Dump("sort", polygon);
            CheckChain(polygon);
            isTriangle ? CutSortedTriangle(polygon.Edges) : CutSharpestCorner(polygon.Edges);
        }
    }

    void SortEdges(std::vector<Edge>& edges) const { edges.size() == 3 ? SortTriangle(edges) : SortQuad(edges); }

    /// From the shortest to the longest: A to B, C to A, B to C.
    void SortTriangle(std::vector<Edge>& edges) const {
        // Edges of equal length keep their order, so the result does not depend on the sort's
        // internals.
        std::ranges::stable_sort(edges, {}, [this](const Edge& edge) { return LengthOf(edge); });
        // The second edge is turned first, to end at the corner it shares with the shortest. The
        // other two then follow from it, and each edge starts where the next one ends.
        if (!edges[0].Touches(edges[1].End())) edges[1] = edges[1].Reversed();
        edges[0] = edges[0].StartingAt(edges[1].End());
        edges[2] = edges[2].StartingAt(edges[0].End());
    }

    /// The shortest, its shorter neighbour, the opposite edge and the longer neighbour.
    void SortQuad(std::vector<Edge>& edges) const {
        std::iter_swap(edges.begin(),
                       std::ranges::min_element(edges, {}, [this](const Edge& edge) { return LengthOf(edge); }));
        // The first edge shares its start with just one other edge, which becomes its neighbour.
        // The test after the loop moves the edge at its far end to the last place, which leaves
        // the opposite edge third.
        for (const int other : {2, 3})
            if (edges[other].Touches(edges[0].Start())) std::swap(edges[1], edges[other]);
        if (edges[2].Touches(edges[0].End())) std::swap(edges[2], edges[3]);
        if (LengthOf(edges[1]) > LengthOf(edges[3])) {
            std::swap(edges[1], edges[3]);
            // The former last edge touches the other end of the shortest, so that one has to turn
            // for the chain to close.
            edges[0] = edges[0].Reversed();
        }
        for (const int index : {1, 2, 3}) edges[index] = edges[index].EndingAt(edges[index - 1].Start());
    }

    void CutSortedTriangle(const std::vector<Edge>& edges) {
        const Edge& shortest = edges[0];
        const Edge& middle = edges[1];
        const Edge& longest = edges[2];
        // The ladder reads both rails at the same positions, so the longer rail needs at least as
        // many points. Being longer does not ensure that, because the edges may be parts of
        // earlier cuts.
        if (middle.IsSplit() && longest.Points() >= middle.Points())
            CutLadder(shortest, middle, longest.Reversed());
        else
            AddTriangles(shortest, longest, middle);
    }

    /// Both rails start at the corner opposite `foot`.
    void CutLadder(const Edge& foot, const Edge& rail, const Edge& longRail) {
        // A rail of five points gives rungs at points 1 to 3 and four polygons: the triangle at
        // the tip, two inner strips and the strip at the foot. With three points there is one rung
        // and no inner strip.
        const int lastRung = rail.Points() - 2;
        Edge rung = MakeEdge(rail.vList[1], longRail.vList[1]);
        Enqueue({rung, rail.Extract(0, 2), longRail.Extract(0, 2)});
        for (int step = 1; step < lastRung; ++step) {
            Edge next = MakeEdge(rail.vList[step + 1], longRail.vList[step + 1]);
            // Each rung is passed to the strips on both sides of it, so they meet in the same
            // vertices.
            Enqueue({rung, rail.Extract(step, 2), next, longRail.Extract(step, 2)});
            rung = std::move(next);
        }
        // Takes up whatever points the longer rail has left. With seven against five, its side
        // here has four points and the other has two.
        Enqueue({rung, rail.Rest(lastRung), foot, longRail.Rest(lastRung)});
    }

    /// Joins every point of the edges, which follow each other, to others without adding points: a fan, if only one
    /// is split.
    void AddTriangles(const Edge& first, const Edge& second, const Edge& third) {
        if (!first.IsSplit()) {
            // Turning the three edges keeps them in sequence while it brings a split one to the
            // front.
            if (second.IsSplit() || third.IsSplit()) return AddTriangles(second, third, first);
            return AddTriangle(first.Start(), second.Start(), third.Start());
        }
        // Cuts from the middle point to the opposite corner. Both halves have fewer points, so the
        // recursion ends. One edge of four points and two unsplit ones give three triangles.
        const int middle = first.Points() / 2;
        const Edge cut{{first.vList[middle], third.Start()}};
        AddTriangles(third, first.Extract(0, middle + 1), cut);
        AddTriangles(second, cut.Reversed(), first.Rest(middle));
    }

    /// The triangle that comes off has equally many points on both sides of that corner.
    void CutSharpestCorner(const std::vector<Edge>& edges) {
        // Compares the two directions that leave a corner. The larger the cosine, the sharper the
        // corner: 60 degrees gives 0.5 and 90 degrees gives 0.
        const auto cosineAt = [&](int index) {
            const Edge& edge = edges[index];
            return Vector3::Dot(Span(edge.Start(), edge.End()).Normalized(),
                                Span(edge.Start(), edges[(index + 1) % 4].Start()).Normalized());
        };
        const int sharpest = std::ranges::max({0, 1, 2, 3}, {}, cosineAt);
        const Edge& leaving = edges[sharpest];
        const Edge arriving = edges[(sharpest + 1) % 4].Reversed();
        // With five points on one side and three on the other, the triangle takes three of each,
        // and the remaining three points of the longer side, the cut point included, go to the
        // rest.
        const int points = Math::Min(leaving.Points(), arriving.Points());
        const Edge diagonal = MakeEdge(leaving.vList[points - 1], arriving.vList[points - 1]);
        Enqueue({leaving.Extract(0, points), arriving.Extract(0, points), diagonal});

        // At most one side has points left, so the rest has three or four edges. They need not be
        // in sequence here, since they are sorted when they leave the queue.
        std::vector<Edge> rest{diagonal, edges[(sharpest + 2) % 4], edges[(sharpest + 3) % 4]};
        for (const Edge* side : {&leaving, &arriving})
            if (side->Points() > points) rest.push_back(side->Rest(points - 1));
        Enqueue(std::move(rest));
    }

    void Dump(const char* label, const Polygon& polygon) const {
        if (_debugMode)
            TavoLogger::LogDebug(QudaPlatformLogCategories::Rendering, "[Dump][{0}]: {1}", label, polygon.ToString());
    }

    // Tests in debug mode the chain that the cuts depend on. A break is logged and the work goes
    // on.
    void CheckChain(const Polygon& polygon) const {
        for (int index = 0; _debugMode && index < Count(polygon.Edges); ++index) {
            const int next = (index + 1) % Count(polygon.Edges);
            if (polygon.Edges[index].Start() == polygon.Edges[next].End()) continue;
            TavoLogger::LogError(QudaPlatformLogCategories::Rendering,
                                 "[Debug assertion failed]: e{0}.v1 == e{1}.v2\n{2}", index + 1, next + 1,
                                 polygon.ToString());
        }
    }

    const Mesh& _source;
    const float _maxLength;
    const bool _debugMode;
    MeshData _mesh;
    // Kept for the whole mesh, so triangles of different submeshes also meet in the same vertices
    // if they share indexes.
    std::unordered_map<uint64_t, Edge> _sharedEdges;
    std::deque<Polygon> _queue;
    /// The normal of the source triangle that is being cut.
    Vector3 _facing;
    int _nextId = 0;
};

} // namespace

void TesselationController::Tesselate() {
    MeshFilter* holder = RequireComponent<MeshFilter>();
    // The old mesh is kept, not changed, so other holders of it are unaffected. A second call
    // without `Restore` replaces this backup with the result of the first.
    _previousMesh = holder->SharedMesh;
    holder->SharedMesh = Make<Mesh>(Tesselator(*_previousMesh, maxLength, debugMode).TesselateImpl());
    holder->SharedMesh->Name = _previousMesh->Name;
}

void TesselationController::Restore() {
    // Clears the backup as it is put back, so a second call does nothing.
    if (HasBackup()) RequireComponent<MeshFilter>()->SharedMesh = std::exchange(_previousMesh, nullptr);
}

} // namespace QudaPlatform
