/*
 * Collects coloured world-space lines and draws them over the main camera's picture. Shapes are
 * split into lines that DrawDebugLine appends, with an end time, to one shared list. Hooks drop
 * expired lines at the input stage and ask the drawers for new ones before rendering; DrawLines
 * then shows the list when the display raises its overlay event. Lines are collected even while
 * gizmos are off.
 */
#include "engine/gizmos/Gizmos.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/Graphics.h"

namespace Engine {
namespace {

struct TimedLine {
    DebugLine Line;
    double EndTime;
};

bool isEnabled = false;
Color gizmoColor = Color::White;
std::vector<TimedLine> lines;

void DropExpiredLines() {
    // A line drawn at time 2 for 0 seconds ends at 2 and goes at the next input stage, even if the
    // clock has not moved; one given 0.5 seconds stays until 2.5.
    std::erase_if(lines, [](const TimedLine& line) { return line.EndTime <= Time::Now(); });
}

void AskDrawers() {
    if (!isEnabled) return;
    for (IGizmoDrawer* drawer : FindComponents<IGizmoDrawer>()) {
        // The interface does not derive from Component, so this casts across the object, and would
        // throw for a drawer that is no component.
        if (!dynamic_cast<Component&>(*drawer).IsActiveAndEnabled()) continue;
        gizmoColor = Color::White;
        Guarded([drawer] { drawer->OnDrawGizmos(); });
    }
}

void DrawLines() {
    const Camera* camera = Camera::Main();
    if (!camera || lines.empty()) return;
    MeshData data;
    for (const auto& line : Gizmos::Lines()) {
        for (const Vector3 end : {line.From, line.To}) {
            // Each end gets its own vertex, as colour is stored per vertex: three lines make six
            // vertices with indices 0 to 5.
            data.Indices.push_back(static_cast<uint32_t>(data.Vertices.size()));
            data.Vertices.push_back(end);
            data.Colors.emplace_back(line.Tint);
        }
    }
    const SubMesh all{0, static_cast<int>(data.Indices.size()), MeshTopology::Lines};
    const Graphics::StateScope scope;
    // The display has set a projection in pixels for the overlay; these lines are in world space
    // and need the camera's.
    Graphics::SetViewProjection(camera->WorldToCameraMatrix(), camera->ProjectionMatrix());
    Graphics::DrawMeshRange(*Make<Mesh>(std::move(data)), all, Matrix4x4::Identity,
                            *Make<Material>("Unlit/Transparent"));
}

const FrameHook DROP_EXPIRED_LINES(FrameStage::Input, &DropExpiredLines);
const FrameHook ASK_DRAWERS(FrameStage::BeforeRender, &AskDrawers);

} // namespace

bool Gizmos::IsEnabled() { return isEnabled; }

void Gizmos::SetEnabled(bool enabled) {
    // Returning when nothing changes keeps DrawLines from being subscribed twice, which would draw
    // every line twice.
    if (std::exchange(isEnabled, enabled) == enabled) return;
    if (enabled)
        Display::DrawOverlay() += &DrawLines;
    else
        Display::DrawOverlay() -= &DrawLines;
}

void Gizmos::SetColor(Color color) { gizmoColor = color; }

void Gizmos::DrawLine(Vector3 from, Vector3 to) { DrawDebugLine(from, to, gizmoColor); }

void Gizmos::DrawWireCube(Vector3 center, Vector3 size) {
    const auto corners = Bounds(center, size).Corners();
    for (size_t corner = 0; corner < corners.size(); ++corner) {
        for (const size_t axisBit : {1u, 2u, 4u}) {
            // Relies on each bit of a corner's index standing for one axis. Drawing only from the
            // corner that lacks the bit gives each edge once: corner 0 goes to 1, 2 and 4, corner
            // 7 to none, 12 in all.
            if (!(corner & axisBit)) DrawLine(corners[corner], corners[corner | axisBit]);
        }
    }
}

void Gizmos::DrawWireSphere(Vector3 center, float radius) {
    constexpr int SEGMENTS = 24;
    // One circle in each of the planes xy, yz and zx, 72 lines together.
    for (int axis = 0; axis < 3; ++axis) {
        const auto pointAt = [&](int segment) {
            const float angle = 2 * Math::PI * static_cast<float>(segment) / SEGMENTS;
            Vector3 point = center;
            point[axis] += radius * std::cos(angle);
            point[(axis + 1) % 3] += radius * std::sin(angle);
            return point;
        };
        // The last segment ends at point 24, a full turn, which closes the circle.
        for (int segment = 0; segment < SEGMENTS; ++segment) DrawLine(pointAt(segment), pointAt(segment + 1));
    }
}

std::vector<DebugLine> Gizmos::Lines() {
    std::vector<DebugLine> shown;
    shown.reserve(lines.size());
    for (const auto& line : lines) shown.push_back(line.Line);
    return shown;
}

void DrawDebugLine(Vector3 from, Vector3 to, Color color, float seconds) {
    lines.push_back({{from, to, color}, Time::Now() + seconds});
}

} // namespace Engine
