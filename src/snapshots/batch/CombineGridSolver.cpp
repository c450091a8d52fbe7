/*
 * Searches exhaustively for the row counts that let several grids share the largest scale inside a
 * given area. Items are added first; Solve then builds one variant per possible row count, and
 * Visit recurses through every combination of variants. The work grows with the product of the
 * picture counts, so items of 3 and 4 pictures give 12 combinations. Pictures scale, while spacing
 * and padding keep their size, which is why the two are summed apart.
 */
#include "snapshots/batch/CombineGridSolver.h"

#include "engine/core/Collections.h"

namespace QudaPlatform {

void EopGrid::SetValues(const std::vector<Vector2>& items, int rows) {
    // Rounds up, so 7 pictures in 3 rows need (3 + 7 - 1) / 3 = 3 columns. With 5 pictures in 4
    // rows there are 2 columns, and the fourth row stays empty with height 0.
    const int columns = rows > 0 ? (rows + Count(items) - 1) / rows : 0;
    RowHeights.assign(rows, 0);
    ColumnWidths.assign(columns, 0);
    // For zero rows the limit is 0, which keeps the divisions by columns from running.
    for (int index = 0; index < Math::Min(Count(items), rows * columns); ++index) {
        float& height = RowHeights[index / columns];
        float& width = ColumnWidths[index % columns];
        height = Math::Max(height, items[index].y);
        width = Math::Max(width, items[index].x);
    }
}

Vector2 EopGrid::GetExtraSize(float hSpacing, float hPadding, float vSpacing, float vPadding) const {
    const Vector2 cells = Vector2Int{Columns(), Rows()}.ToVector2();
    // Padding counts once per cell and spacing once between neighbours: 3 columns with padding 4
    // and spacing 10 add 3 * 4 + 2 * 10 = 32.
    return cells * Vector2(hPadding, vPadding) + (cells - Vector2::One) * Vector2(hSpacing, vSpacing);
}

Vector2 EopGrid::GetStrippedSize(float scale) const {
    Vector2 size;
    for (const float width : ColumnWidths) size.x += scale * width;
    for (const float height : RowHeights) size.y += scale * height;
    return size;
}

Vector2 GridItem::GetTotalSize(float scale) const {
    const EopGrid* grid = BestGridVariant();
    if (!grid) return Vector2::Zero;
    return grid->GetSize(HorizontalSpacing, HorizontalPadding, VerticalSpacing, VerticalPadding, scale);
}

void CombineGridSolver::AddItem(std::vector<Vector2> data, float horizontalSpacing, float horizontalPadding,
                                float verticalSpacing, float verticalPadding) {
    Items.push_back({std::move(data), horizontalSpacing, horizontalPadding, verticalSpacing, verticalPadding});
}

void CombineGridSolver::Solve(Vector2 totalSize) {
    for (GridItem& item : Items) {
        item.GridVariants.clear();
        for (int rows = 1; rows <= Count(item.GridItemSizes); ++rows) {
            GridItemData& variant = item.GridVariants.emplace_back();
            variant.Grid.SetValues(item.GridItemSizes, rows);
            variant.ExtraSize = variant.Grid.GetExtraSize(item.HorizontalSpacing, item.HorizontalPadding,
                                                          item.VerticalSpacing, item.VerticalPadding);
            variant.StrippedSize = variant.Grid.GetStrippedSize(1);
            // Solves scale * stripped + extra = total for the height: a total of 100 with 20 extra
            // and 160 stripped gives 0.5. It is negative when the extras alone exceed the height,
            // and Visit then rejects the variant.
            variant.Scale = (totalSize.y - variant.ExtraSize.y) / variant.StrippedSize.y;
        }
    }

    // Visit replaces these only for a scale above 0, so without a fit each item gets index -1 and
    // BestGridVariant returns null.
    SolutionIndices.assign(Items.size(), -1);
    SolutionScale = 0;
    std::vector<int> chosen;
    Visit(chosen, totalSize.x);
    for (int index = 0; index < Count(Items); ++index) Items[index].BestGridVariantIndex = SolutionIndices[index];
}

void CombineGridSolver::Visit(std::vector<int>& chosen, float totalWidth) {
    // The length of chosen is also the index of the item whose variant is picked next.
    if (chosen.size() < Items.size()) {
        const int variants = Count(Items[chosen.size()].GridVariants);
        for (int variant = 0; variant < variants; ++variant) {
            chosen.push_back(variant);
            Visit(chosen, totalWidth);
            chosen.pop_back();
        }
        return;
    }

    float extraWidth = 0;
    float strippedWidth = 0;
    float heightScale = Math::INFINITE;
    for (int index = 0; index < Count(Items); ++index) {
        const GridItemData& variant = Items[index].GridVariants[chosen[index]];
        extraWidth += variant.ExtraSize.x;
        strippedWidth += variant.StrippedSize.x;
        heightScale = Math::Min(heightScale, variant.Scale);
    }
    // All items share the width, so their widths are summed, but each must fit the height alone,
    // so the smallest height scale counts. With a width of 100, extras of 20 and stripped widths
    // of 160 the width allows 0.5; a height scale of 0.4 would win.
    const float scale = Math::Min((totalWidth - extraWidth) / strippedWidth, heightScale);
    if (scale > SolutionScale) {
        SolutionScale = scale;
        SolutionIndices = chosen;
    }
}

float CombineGridSolver::GetMaxHeight(float brickScale) const {
    float height = 0;
    for (const GridItem& item : Items) height = Math::Max(height, item.GetTotalSize(brickScale).y);
    return height;
}

} // namespace QudaPlatform
