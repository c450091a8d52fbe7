#pragma once

#include <optional>

#include "instructions/model/Transformation.h"

namespace Tavo::MekLib {

/// What all arrows share that show how a function of the model moves.
struct FunctionArrow {
    enum class TipStyle { Flat, Pointed };

    MekLib::Transformation Transformation;
    float WidthScale = 0;
    TipStyle HeadTip = TipStyle::Flat;
    TipStyle TailTip = TipStyle::Flat;
    std::optional<int> InternalColorId;

    int ColorId() const { return InternalColorId.value_or(1); }

protected:
    FunctionArrow() = default;
};

/// Shows a push or a pull.
struct StraightFunctionArrow : FunctionArrow {
    StraightFunctionArrow() = default;

    double Length = 0;
};

/// Shows a turn, lying flat in the plane of the turn.
struct ArcFunctionArrow : FunctionArrow {
    ArcFunctionArrow() = default;

    double Radius = 0;
    double SweepAngle = 0;
};

/// Shows a turn, wrapped around its axis.
struct BarrelFunctionArrow : FunctionArrow {
    BarrelFunctionArrow() = default;

    double Radius = 0;
    double SweepAngle = 0;
};

} // namespace Tavo::MekLib
