#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace QudaPlatform {

using namespace Engine;

/// Pictures laid out row by row, in columns as wide and rows as tall as their largest.
struct EopGrid {
    std::vector<float> ColumnWidths;
    std::vector<float> RowHeights;

    int Columns() const { return static_cast<int>(ColumnWidths.size()); }
    int Rows() const { return static_cast<int>(RowHeights.size()); }

    /// Rows that the pictures do not reach still count.
    void SetValues(const std::vector<Vector2>& items, int rows);
    /// What spacing and padding add, at any scale.
    Vector2 GetExtraSize(float hSpacing, float hPadding, float vSpacing, float vPadding) const;
    Vector2 GetStrippedSize(float scale) const;
    Vector2 GetSize(float hSpacing, float hPadding, float vSpacing, float vPadding, float scale) const {
        return GetStrippedSize(scale) + GetExtraSize(hSpacing, hPadding, vSpacing, vPadding);
    }
};

/// A group's grid for one number of rows.
struct GridItemData {
    Vector2 StrippedSize;
    Vector2 ExtraSize;
    /// The largest at which it fits the height.
    float Scale = 0;
    EopGrid Grid;
};

/// A group of pictures that form one grid.
struct GridItem {
    std::vector<Vector2> GridItemSizes;
    float HorizontalSpacing = 0;
    float HorizontalPadding = 0;
    float VerticalSpacing = 0;
    float VerticalPadding = 0;
    /// Variant k has k + 1 rows.
    std::vector<GridItemData> GridVariants;
    int BestGridVariantIndex = -1;

    /// Null when no variant fits.
    const EopGrid* BestGridVariant() const {
        return BestGridVariantIndex < 0 ? nullptr : &GridVariants.at(BestGridVariantIndex).Grid;
    }
    /// Zero when no variant fits.
    Vector2 GetTotalSize(float scale) const;
};

/// Finds for groups that stand side by side the numbers of rows that allow the largest common scale.
class CombineGridSolver {
public:
    std::vector<GridItem> Items;
    /// The variant of each item; all are -1, and the scale is 0, when nothing fits.
    std::vector<int> SolutionIndices;
    float SolutionScale = -1;

    void AddItem(std::vector<Vector2> data, float horizontalSpacing, float horizontalPadding, float verticalSpacing,
                 float verticalPadding);
    /// Of equal scales, fewer rows for the earlier items win.
    void Solve(Vector2 totalSize);
    float GetMaxHeight(float brickScale) const;

private:
    void Visit(std::vector<int>& chosen, float totalWidth);
};

using IGridSolver = CombineGridSolver;

} // namespace QudaPlatform
