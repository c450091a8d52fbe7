/*
 * Bakes triangles into a walkable Detour mesh with Recast, then answers nearest-point and walking
 * queries on it. A `Baker` does the work in its constructor, going from voxels to open space,
 * regions, outlines and polygons, and `CreateMesh` packs the result. Geometry without walkable
 * ground leaves mesh and query null, and the queries then answer with nothing or with the starting
 * point; a build step that fails throws instead.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Collections.h"
#include "engine/core/Exception.h"
#include "engine/math/Bounds.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <array>
#include <numeric>

namespace Engine {
namespace {

/// Larger ground gets coarser cells, which bounds the time and memory of a bake.
constexpr float MAX_CELLS_PER_SIDE = 512;
constexpr float MAX_CELLS_HIGH = 4096;
constexpr int CORNERS_PER_POLYGON = 6;

template <class T>
using Baked = std::unique_ptr<T, void (*)(T*)>;

void Expect(bool succeeded) {
    if (!succeeded) throw InvalidOperationException("The navigation mesh could not be built.");
}

/// Turns triangles into voxels, those into regions, and the regions' outlines into polygons.
class Baker {
public:
    Baker(std::span<const Vector3> corners, const NavMeshSettings& settings) : _settings(settings) {
        _bounds = Bounds::FromPoints(corners);
        _bounds.Expand(Vector3::Up * settings.AgentHeight);
        const Vector3 size = _bounds.Size();
        // Three cells per agent radius, until the ground is too large: with a radius of 0.5 a cell
        // is 1/6 wide up to a side of about 85, while a side of 1024 gives cells 2 wide.
        _cellSize = Math::Max(settings.AgentRadius / 3, Math::Max(size.x, size.z) / MAX_CELLS_PER_SIDE);
        _cellHeight = Math::Max(settings.AgentHeight / 40, size.y / MAX_CELLS_HIGH);
        // Cell counts round against the agent: headroom up, so no gap too low passes, and climb
        // down, so no step too high does. The default 2 and 0.75 over cells of 0.05 give 40 and
        // 15. Recast needs a height of at least 3.
        _height = Math::Max(3, Math::CeilToInt(settings.AgentHeight / _cellHeight));
        _climb = Math::FloorToInt(settings.StepHeight / _cellHeight);
        Voxelize(corners);
        BuildPolygons();
    }

    /// Null when nothing can be walked on.
    dtNavMesh* CreateMesh() const {
        if (_polygons->npolys == 0) return nullptr;
        // The default query filter skips polygons whose flags are all zero, so without this no
        // query would find any.
        std::fill_n(_polygons->flags, _polygons->npolys, 1);
        dtNavMeshCreateParams tile{};
        tile.verts = _polygons->verts;
        tile.vertCount = _polygons->nverts;
        tile.polys = _polygons->polys;
        tile.polyAreas = _polygons->areas;
        tile.polyFlags = _polygons->flags;
        tile.polyCount = _polygons->npolys;
        tile.nvp = _polygons->nvp;
        tile.detailMeshes = _detail->meshes;
        tile.detailVerts = _detail->verts;
        tile.detailVertsCount = _detail->nverts;
        tile.detailTris = _detail->tris;
        tile.detailTriCount = _detail->ntris;
        tile.walkableHeight = _settings.AgentHeight;
        tile.walkableRadius = _settings.AgentRadius;
        tile.walkableClimb = _settings.StepHeight;
        // Polygon corners are counted in whole cells from `bmin`, so the cell sizes below must be
        // those of the voxel grid.
        rcVcopy(tile.bmin, _polygons->bmin);
        rcVcopy(tile.bmax, _polygons->bmax);
        tile.cs = _cellSize;
        tile.ch = _cellHeight;

        unsigned char* data = nullptr;
        int size = 0;
        Expect(dtCreateNavMeshData(&tile, &data, &size));
        Baked<dtNavMesh> mesh(dtAllocNavMesh(), dtFreeNavMesh);
        // The flag makes the mesh free `data` when it is itself freed.
        Expect(dtStatusSucceed(mesh->init(data, size, DT_TILE_FREE_DATA)));
        return mesh.release();
    }

private:
    void Voxelize(std::span<const Vector3> corners) {
        const Vector3 min = _bounds.Min();
        const Vector3 max = _bounds.Max();
        int width = 0;
        int depth = 0;
        rcCalcGridSize(&min.x, &max.x, _cellSize, &width, &depth);
        const Baked<rcHeightfield> solid(rcAllocHeightfield(), rcFreeHeightField);
        // Geometry with no extent along x or z, such as one upright wall, would otherwise give a
        // grid without cells.
        Expect(rcCreateHeightfield(&_context, *solid, Math::Max(width, 1), Math::Max(depth, 1), &min.x, &max.x,
                                   _cellSize, _cellHeight));

        const int triangles = Count(corners) / 3;
        std::vector<int> indices(corners.size());
        std::iota(indices.begin(), indices.end(), 0);
        // Starts as zero, which means unwalkable; only triangles that face up and keep within the
        // slope limit get marked. The others are still rasterized and act as obstacles.
        std::vector<unsigned char> areas(corners.size() / 3);
        rcMarkWalkableTriangles(&_context, _settings.MaxSlopeDegrees, &corners[0].x, Count(corners), indices.data(),
                                triangles, areas.data());
        Expect(rcRasterizeTriangles(&_context, &corners[0].x, areas.data(), triangles, *solid, _climb));
        // The first filter adds walkable spans, such as kerbs low enough to step on, and the next
        // two remove those at ledges or without headroom. It runs first so that its additions are
        // tested too.
        rcFilterLowHangingWalkableObstacles(&_context, _climb, *solid);
        rcFilterLedgeSpans(&_context, _height, _climb, *solid);
        rcFilterWalkableLowHeightSpans(&_context, _height, *solid);
        Expect(rcBuildCompactHeightfield(&_context, _height, _climb, *solid, *_open));
    }

    void BuildPolygons() {
        constexpr int MIN_REGION_CELLS = 64;
        constexpr int MERGE_REGION_CELLS = 400;
        constexpr float MAX_EDGE_ERROR_CELLS = 1.3f;
        constexpr int MAX_EDGE_CELLS = 64;
        constexpr float DETAIL_SAMPLE_CELLS = 6;
        // Takes the agent's radius off the borders, so that a walker's centre can follow the mesh
        // edge without its body entering a wall. A radius of 0.5 with cells of 1/6 takes off 3
        // cells. Regions are built from what is left, so this comes first.
        Expect(rcErodeWalkableArea(&_context, Math::CeilToInt(_settings.AgentRadius / _cellSize), *_open));
        Expect(rcBuildDistanceField(&_context, *_open));
        Expect(rcBuildRegions(&_context, *_open, 0, MIN_REGION_CELLS, MERGE_REGION_CELLS));
        const Baked<rcContourSet> outlines(rcAllocContourSet(), rcFreeContourSet);
        Expect(rcBuildContours(&_context, *_open, MAX_EDGE_ERROR_CELLS, MAX_EDGE_CELLS, *outlines));
        // The polygon mesh then stays empty, for which `CreateMesh` returns null.
        if (outlines->nconts == 0) return;
        Expect(rcBuildPolyMesh(&_context, *outlines, CORNERS_PER_POLYGON, *_polygons));
        Expect(rcBuildPolyMeshDetail(&_context, *_polygons, *_open, DETAIL_SAMPLE_CELLS * _cellSize, _cellHeight,
                                     *_detail));
    }

    NavMeshSettings _settings;
    Bounds _bounds;
    float _cellSize = 0;
    float _cellHeight = 0;
    int _height = 0;
    int _climb = 0;
    rcContext _context{false};
    Baked<rcCompactHeightfield> _open{rcAllocCompactHeightfield(), rcFreeCompactHeightfield};
    Baked<rcPolyMesh> _polygons{rcAllocPolyMesh(), rcFreePolyMesh};
    Baked<rcPolyMeshDetail> _detail{rcAllocPolyMeshDetail(), rcFreePolyMeshDetail};
};

/// A point of the mesh; `Polygon` is 0 when none was found.
struct Location {
    dtPolyRef Polygon = 0;
    Vector3 Point;
};

// Searches a box that reaches this far along each axis, so the point found can be farther away
// than `reach`. With a reach of 1, a point offset by (0.9, 0, 0.9) is about 1.27 away, which is
// why `NearestPoint` measures again.
Location Locate(const dtNavMeshQuery& query, Vector3 point, float reach) {
    const Vector3 extents = Vector3::One * reach;
    const dtQueryFilter anywhere;
    Location location;
    query.findNearestPoly(&point.x, &extents.x, &anywhere, &location.Polygon, &location.Point.x);
    return location;
}

} // namespace

void NavMesh::Release::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

void NavMesh::Release::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMesh::NavMesh(std::span<const Vector3> triangleCorners, const NavMeshSettings& settings) : _settings(settings) {
    constexpr int SEARCH_NODES = 256;
    // Also ensures that the baker has a first corner to take the address of.
    if (triangleCorners.size() < 3) return;
    _mesh.reset(Baker(triangleCorners, settings).CreateMesh());
    if (!_mesh) return;
    // Set only once there is a mesh, since `IsEmpty` goes by the query.
    _query.reset(dtAllocNavMeshQuery());
    Expect(dtStatusSucceed(_query->init(_mesh.get(), SEARCH_NODES)));
}

std::optional<Vector3> NavMesh::NearestPoint(Vector3 point, float maxDistance) const {
    if (IsEmpty()) return std::nullopt;
    const auto nearest = Locate(*_query, point, maxDistance);
    if (!nearest.Polygon || Vector3::Distance(point, nearest.Point) > maxDistance) return std::nullopt;
    return nearest.Point;
}

Vector3 NavMesh::Walk(Vector3 from, Vector3 target) const {
    if (IsEmpty()) return from;
    const auto start = Locate(*_query, from, _settings.AgentHeight);
    if (!start.Polygon) return from;
    const dtQueryFilter anywhere;
    std::array<dtPolyRef, 64> visited{};
    int visitedCount = 0;
    Vector3 end = start.Point;
    _query->moveAlongSurface(start.Polygon, &start.Point.x, &target.x, &anywhere, &end.x, visited.data(), &visitedCount,
                             Count(visited));
    // The slide keeps the starting height, so the end is put back on the surface.
    Vector3 grounded = end;
    // The last polygon visited is the one the slide ended on; without one, the end point is kept.
    if (visitedCount > 0) _query->closestPointOnPoly(visited[visitedCount - 1], &end.x, &grounded.x, nullptr);
    return grounded;
}

} // namespace Engine
