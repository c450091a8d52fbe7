/*
 * Maps enumerations to the type name and member spellings used in text. Each specialization offers
 * TYPE and MEMBERS, so generic code can serve them all through EnumNames<T>. The primary template
 * is only declared, so using an enumeration without a specialization fails to compile. Nothing
 * here compares the arrays with the enumerations, so a change to the enumerators has to be
 * repeated here in the same order.
 */
#pragma once

#include <array>
#include <string_view>

#include "instructions/model/BuildingExperience.h"

namespace Tavo::MekLib {

/// How files and messages spell an enumeration; `MEMBERS` is indexed by value.
template <class T>
struct EnumNames;

template <>
struct EnumNames<Part::Type> {
    static constexpr std::string_view TYPE = "Tavo.MekLib.Part+Type";
    // The explicit string_view type lets literals of different lengths share one array, whose size
    // is deduced from the list.
    static constexpr auto MEMBERS = std::to_array<std::string_view>({"Rigid", "Flex", "Sticker"});
};

template <>
struct EnumNames<SurfaceDescription::Shader> {
    static constexpr std::string_view TYPE = "Tavo.MekLib.SurfaceDescription+Shader";
    static constexpr auto MEMBERS =
        std::to_array<std::string_view>({"ShinyPlastic", "MattePlastic", "ShinySteel", "BrushedSteel", "MatteSteel",
                                         "Glitter", "Opalescence", "InkMetal", "WarmMetal", "Rubber", "Metallic"});
};

template <>
struct EnumNames<PreferredFitting> {
    static constexpr std::string_view TYPE = "Tavo.MekLib.PreferredFitting";
    static constexpr auto MEMBERS = std::to_array<std::string_view>({"inBrick", "visible", "subBuild"});
};

template <>
struct EnumNames<BICamera::Type> {
    // The name follows the namespace where BICamera is defined, not the alias that lifts it out of
    // Internal; a plus sign precedes a nested type.
    static constexpr std::string_view TYPE = "Tavo.MekLib.Internal.BICamera+Type";
    static constexpr auto MEMBERS =
        std::to_array<std::string_view>({"Inherited", "Standard", "StandardReverse", "TokkelinStandard",
                                         "TokkelinStandardReverse", "OrthographicFront"});
};

template <>
struct EnumNames<ConfigType> {
    static constexpr std::string_view TYPE = "Tavo.MekLib.ConfigType";
    static constexpr auto MEMBERS = std::to_array<std::string_view>({"design", "pose", "inspiration"});
};

template <>
struct EnumNames<VisibilityRange::VisibilityState> {
    static constexpr std::string_view TYPE = "Tavo.MekLib.VisibilityRange+VisibilityState";
    // Hidden has the value 1 and so reads the second entry.
    static constexpr auto MEMBERS = std::to_array<std::string_view>({"Out", "Hidden"});
};

} // namespace Tavo::MekLib
