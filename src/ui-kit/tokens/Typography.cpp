/*
 * Finds a text style by type and size: the size is first clamped to what the type offers, then a
 * linear search compares both values. Weight and height go through the same search, so they agree
 * with the style returned.
 */
#include "ui-kit/tokens/Typography.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/Format.h"

namespace QudaPlatform::Typography {
namespace {

constexpr const TextStyle* ALL_TEXT_STYLES[] = {
    &Heading3XL, &Heading2XL, &HeadingXL, &HeadingLG, &HeadingMD, &HeadingSM, &HeadingXS, &Heading2XS, &BodyLG,
    &BodyMD,     &BodySM,     &LabelXL,   &LabelLG,   &LabelMD,   &LabelSM,   &LabelXS,   &Label2XS};

} // namespace

const TextStyle& GetTextStyle(TextType type, TextSize size) {
    const TextSize clamped = ClampSize(type, size);
    for (const TextStyle* style : ALL_TEXT_STYLES)
        if (style->Type == type && style->ShirtSize == clamped) return *style;
    // Each declared type has a style for every size in its clamped range, so only a type outside
    // the enumeration gets here.
    Log::Warning(Format("{0} {1} does not exist", type, size));
    return BodyMD;
}

FontWeight GetFontWeight(TextType type, TextSize size) { return GetTextStyle(type, size).Weight; }

float GetFontHeight(TextType type, TextSize size) { return static_cast<float>(GetTextStyle(type, size).Size); }

TextSize ClampSize(TextType type, TextSize size) {
    switch (type) {
    // These bounds have to match the styles that exist: Body with xxxl becomes lg, hence 18
    // points.
    case TextType::Header: return Clamp(size, TextSize::xxs, TextSize::xxxl);
    case TextType::Body: return Clamp(size, TextSize::sm, TextSize::lg);
    case TextType::Label: return Clamp(size, TextSize::xxs, TextSize::xl);
    }
    return size;
}

TextSize Clamp(TextSize value, TextSize min, TextSize max) { return std::clamp(value, min, max); }

} // namespace QudaPlatform::Typography
