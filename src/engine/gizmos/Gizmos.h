#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

#include <vector>

namespace Engine {

/// A line for developers, in world space, drawn over the main camera's picture.
struct DebugLine {
    Vector3 From;
    Vector3 To;
    Color Tint;
};

/// An enabled component with this is asked to draw once a frame, while gizmos are switched on.
class IGizmoDrawer {
public:
    virtual ~IGizmoDrawer() = default;
    virtual void OnDrawGizmos() = 0;
};

/// Wire shapes for `OnDrawGizmos`, which last for the frame.
namespace Gizmos {

/// Gizmos and debug lines show only while this is on; it starts off.
bool IsEnabled();
void SetEnabled(bool enabled);

/// Of what is drawn next; every drawer starts with white.
void SetColor(Color color);
void DrawLine(Vector3 from, Vector3 to);
void DrawWireCube(Vector3 center, Vector3 size);
void DrawWireSphere(Vector3 center, float radius);

/// The gizmos and debug lines of this frame.
std::vector<DebugLine> Lines();

} // namespace Gizmos

/// Draws a line from anywhere in a frame. It lasts for the seconds given, and at least for this frame.
void DrawDebugLine(Vector3 from, Vector3 to, Color color = Color::White, float seconds = 0);

} // namespace Engine
