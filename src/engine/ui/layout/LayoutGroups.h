#pragma once

#include "engine/ui/layout/Layout.h"

namespace Engine {

/// Places the active children of its rectangle, anchored at its top left corner.
class LayoutGroup : public LayoutController, public virtual ILayoutElement {
public:
    virtual Insets Padding() const = 0;
    virtual void SetPadding(Insets padding) = 0;

    /// The children that take part, in order.
    std::vector<RectTransform*> LayoutChildren() const;
    bool PlacesChildren() const override { return true; }

protected:
    /// Distances here run from the left or from the top. This is the one at which content of that size starts.
    float StartOf(Axis axis, float contentSize, Align alignment) const;
    static void Place(RectTransform& child, Axis axis, float start, float size);
};

/// How a row or a column lays out its children.
struct LinearLayout {
    float Spacing = 0;
    Insets Padding;
    Align Alignment = Align::Center;
    /// Gives the children the size that they ask for; otherwise they keep their own.
    bool ControlWidth = true;
    bool ControlHeight = true;
    /// Shares the room that is left over among all children, not just the flexible ones.
    bool ExpandWidth = false;
    bool ExpandHeight = false;
    bool Reverse = false;

    bool operator==(const LinearLayout&) const = default;
};

/// A row or a column.
class LinearLayoutGroup : public LayoutGroup {
public:
    const LinearLayout& Settings() const { return _settings; }
    void SetSettings(const LinearLayout& settings) { Change(_settings, settings); }
    float Spacing() const { return _settings.Spacing; }
    void SetSpacing(float spacing) { Change(_settings.Spacing, spacing); }
    Insets Padding() const override { return _settings.Padding; }
    void SetPadding(Insets padding) override { Change(_settings.Padding, padding); }
    void SetAlignment(Align alignment) { Change(_settings.Alignment, alignment); }
    void SetReverse(bool reverse) { Change(_settings.Reverse, reverse); }

    LayoutSize Measure(Axis axis) const override;
    void ApplyLayout(Axis axis) override;

protected:
    explicit LinearLayoutGroup(Axis direction) : _direction(direction) {}
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    struct Item {
        RectTransform* Child;
        LayoutSize Size;
    };

    bool Controls(Axis axis) const {
        return axis == Axis::Horizontal ? _settings.ControlWidth : _settings.ControlHeight;
    }
    std::vector<Item> MeasureChildren(Axis axis) const;
    LayoutSize Sum(const std::vector<Item>& items, Axis axis) const;
    void PlaceInCell(const Item& item, Axis axis, float start, float size) const;

    Axis _direction;
    LinearLayout _settings;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(Axis::Vertical) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// How a grid lays out its children, starting at the top left.
struct GridLayout {
    Vector2 CellSize{100, 100};
    Vector2 Spacing;
    Insets Padding;
    Align Alignment = Align::TopLeft;
    GridConstraint Constraint = GridConstraint::Flexible;
    int ConstraintCount = 2;
    /// Whether rows or columns are filled first.
    Axis StartAxis = Axis::Horizontal;

    bool operator==(const GridLayout&) const = default;
};

/// Equal cells in rows and columns.
class GridLayoutGroup : public LayoutGroup {
public:
    const GridLayout& Settings() const { return _settings; }
    void SetSettings(const GridLayout& settings) { Change(_settings, settings); }
    void SetCellSize(Vector2 size) { Change(_settings.CellSize, size); }
    void SetSpacing(Vector2 spacing) { Change(_settings.Spacing, spacing); }
    Insets Padding() const override { return _settings.Padding; }
    void SetPadding(Insets padding) override { Change(_settings.Padding, padding); }
    void SetAlignment(Align alignment) { Change(_settings.Alignment, alignment); }
    void SetConstraint(GridConstraint constraint, int count);

    LayoutSize Measure(Axis axis) const override;
    void ApplyLayout(Axis axis) override;

protected:
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    /// The columns and rows that so many children take.
    Vector2Int CellsFor(int count) const;
    float SpanOf(Axis axis, int cells) const;

    GridLayout _settings;
};

} // namespace Engine
