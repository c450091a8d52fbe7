/*
 * Declares the type scale as compile-time styles and the functions that choose among them by type
 * and size. The styles are constants with static storage, so the references that GetTextStyle
 * returns stay valid for the whole run. A new style also has to join the search list in the source
 * file, and the clamping range of its type if it extends that range.
 */
#pragma once

#include <string_view>

#include "engine/ui/text/Font.h"
#include "ui-kit/tokens/Types.h"

/// The type scale.
namespace QudaPlatform::Typography {

enum class TextType { Header, Body, Label };
DESCRIBE_ENUM(TextType, Header, Body, Label)

enum class TextSize { xxs, xs, sm, md, lg, xl, xxl, xxxl };
// Sizes run from smallest to largest, and clamping compares them in that order, so a new size
// belongs at its place in the row and not at the end.
DESCRIBE_ENUM(TextSize, xxs, xs, sm, md, lg, xl, xxl, xxxl)

/// One step of the type scale; `Size` is in points.
struct TextStyle {
    std::string_view Name;
    std::string_view ReadableName;
    // Together with Type this is the search key. The pair should be unique, as the first match in
    // the list wins.
    TextSize ShirtSize;
    TextType Type;
    FontWeight Weight;
    int Size;
    bool Uppercase = false;
};

// clang-format off
inline constexpr TextStyle Heading3XL{
    "heading/3xl", "Heading 3XL", TextSize::xxxl, TextType::Header, FontWeight::Bold, 40};
inline constexpr TextStyle Heading2XL{
    "heading/2xl", "Heading 2XL", TextSize::xxl, TextType::Header, FontWeight::Bold, 32};
inline constexpr TextStyle HeadingXL{
    "heading/xl", "Heading XL", TextSize::xl, TextType::Header, FontWeight::Bold, 28};
inline constexpr TextStyle HeadingLG{
    "heading/lg", "Heading LG", TextSize::lg, TextType::Header, FontWeight::Bold, 24};
inline constexpr TextStyle HeadingMD{
    "heading/md", "Heading MD", TextSize::md, TextType::Header, FontWeight::Bold, 20};
inline constexpr TextStyle HeadingSM{
    "heading/sm", "Heading SM", TextSize::sm, TextType::Header, FontWeight::Bold, 18};
// Shares its weight and its 14 points with Heading2XS; the capitals tell the two apart.
inline constexpr TextStyle HeadingXS{
    "heading/xs", "Heading XS", TextSize::xs, TextType::Header, FontWeight::Bold, 14, true};
inline constexpr TextStyle Heading2XS{
    "heading/xxs", "Heading 2XS", TextSize::xxs, TextType::Header, FontWeight::Bold, 14};
// Body text has three steps, so xxs and xs resolve to BodySM, and xl and above to BodyLG.
inline constexpr TextStyle BodyLG{
    "body/lg", "Body LG", TextSize::lg, TextType::Body, FontWeight::Regular, 18};
inline constexpr TextStyle BodyMD{
    "body/md", "Body MD", TextSize::md, TextType::Body, FontWeight::Regular, 16};
inline constexpr TextStyle BodySM{
    "body/sm", "Body SM", TextSize::sm, TextType::Body, FontWeight::Regular, 14};
// Labels stop at xl: xxl and xxxl resolve to this style.
inline constexpr TextStyle LabelXL{
    "label/xl", "Label XL", TextSize::xl, TextType::Label, FontWeight::Bold, 26};
inline constexpr TextStyle LabelLG{
    "label/lg", "Label LG", TextSize::lg, TextType::Label, FontWeight::Bold, 22};
inline constexpr TextStyle LabelMD{
    "label/md", "Label MD", TextSize::md, TextType::Label, FontWeight::Bold, 18};
inline constexpr TextStyle LabelSM{
    "label/sm", "Label SM", TextSize::sm, TextType::Label, FontWeight::Bold, 16};
inline constexpr TextStyle LabelXS{
    "label/xs", "Label XS", TextSize::xs, TextType::Label, FontWeight::Bold, 14};
inline constexpr TextStyle Label2XS{
    "label/xxs", "Label 2XS", TextSize::xxs, TextType::Label, FontWeight::Bold, 12};
// clang-format on

/// The style of that type that is nearest to the size.
const TextStyle& GetTextStyle(TextType type, TextSize size);
FontWeight GetFontWeight(TextType type, TextSize size);
// The style's point size as a float, not a measured line height.
float GetFontHeight(TextType type, TextSize size);
TextSize ClampSize(TextType type, TextSize size);
// Needs min to be no greater than max, as std::clamp does.
TextSize Clamp(TextSize value, TextSize min, TextSize max);

} // namespace QudaPlatform::Typography
