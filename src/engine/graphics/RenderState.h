/*
 * Defines the values in which blending, depth, stencil, culling and draw order are expressed. The
 * shader parser turns a word into its position in a list of names and stores that number, so the
 * order of the blend factors, comparisons, stencil operations and cull modes must match those
 * lists.
 */
#pragma once

#include <cstdint>

namespace Engine {

// The numbers are those that material properties hold.
enum class BlendFactor : uint8_t {
    Zero,
    One,
    DstColor,
    SrcColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcColor,
    DstAlpha,
    OneMinusDstAlpha,
    SrcAlphaSaturate,
    OneMinusSrcAlpha,
};
enum class CompareFunction : uint8_t {
    Disabled,
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};
enum class StencilOp : uint8_t {
    Keep,
    Zero,
    Replace,
    IncrementSaturate,
    DecrementSaturate,
    Invert,
    IncrementWrap,
    DecrementWrap
};
enum class CullMode : uint8_t { Off, Front, Back };

namespace ColorWriteMask {
// One bit for each channel, to be combined: red and green are 8 + 4 = 12.
inline constexpr int Alpha = 1;
inline constexpr int Blue = 2;
inline constexpr int Green = 4;
inline constexpr int Red = 8;
inline constexpr int All = 15;
} // namespace ColorWriteMask

/// Lower queues are drawn first.
namespace RenderQueues {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int LastOpaque = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
inline constexpr int Last = 5000;
} // namespace RenderQueues

/// The fixed-function settings of a draw.
enum class StateField {
    SrcBlend,
    DstBlend,
    SrcBlendAlpha,
    DstBlendAlpha,
    Cull,
    ZWrite,
    ZTest,
    ColorMask,
    StencilRef,
    StencilCompare,
    StencilPass,
    StencilReadMask,
    StencilWriteMask,
    // The number of fields, as long as it stays last.
    Count,
};

} // namespace Engine
