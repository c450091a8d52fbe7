#pragma once

#include "engine/graphics/Camera.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {

/// One element of a model: the brick that stands for it, and how many there are.
struct ListedElement {
    Handle<SceneBrick> Brick;
    int Count = 0;
};

/// Lays bricks out in columns from the origin, downwards and to the right, for a tilted orthographic camera.
struct ElementListLayout {
    /// A colour with at least this many elements has its last column to itself.
    static constexpr int COLOR_BRICK_COUNT_THRESHOLD = 5;

    const Camera& RenderingCamera;
    /// In degrees.
    float CameraAngle;
    /// In world units.
    float MinColumnWidth;
    float YSpacer;
    float ColumnSpacer;
    /// No column but one of a single brick reaches below this screen y.
    float ScrollBarTop;

    /// Turns a brick into its display pose, and shrinks it if it would take up most of the screen.
    void AdjustBrick(SceneBrick& brick) const;
    /// Gives the list's right end, and leaves each brick with the bounds of its place.
    float PositionBricks(const std::vector<ListedElement>& elements) const;

private:
    /// The colours with most elements first, and within each the lowest bricks.
    std::vector<SceneBrickList> GroupByColor(const std::vector<ListedElement>& elements) const;
};

} // namespace QudaPlatform
