/*
 * Fixes logger names as compile-time views of string literals, so no name is built or allocated at
 * run time and a view stays valid for the whole run. Every name except the base starts with the
 * base and a dot. Being inline, the constants can sit in a header that many sources include.
 */
#pragma once

#include <string_view>

/// The logger names of the single-user experience.
namespace QudaPlatform::VanillaExperienceLogCategories {

// The other constants spell this prefix out instead of building on it, so a change here must be
// repeated in each of them.
inline constexpr std::string_view BaseNameSpace = "VanillaExperience";
inline constexpr std::string_view Screenshot = "VanillaExperience.Screenshot";
inline constexpr std::string_view EnvironmentSwitcher = "VanillaExperience.EnvironmentSwitcher";
// This name, Tester and Testers differ only in their endings; picking the wrong constant still
// compiles and logs under another name.
inline constexpr std::string_view Testing = "VanillaExperience.Testing";
inline constexpr std::string_view Tester = "VanillaExperience.Tester";
inline constexpr std::string_view CYP = "VanillaExperience.CYP";
inline constexpr std::string_view Generic = "VanillaExperience.Generic";
inline constexpr std::string_view Bag = "VanillaExperience.Bag";
inline constexpr std::string_view BiPlayer = "VanillaExperience.BiPlayer";
inline constexpr std::string_view Rendering = "VanillaExperience.Rendering";
inline constexpr std::string_view QudaApplication = "VanillaExperience.QudaApplication";
inline constexpr std::string_view Audio = "VanillaExperience.Audio";
inline constexpr std::string_view MessageManager = "VanillaExperience.MessageManager";
inline constexpr std::string_view Franchise = "VanillaExperience.Franchise";
inline constexpr std::string_view EOP = "VanillaExperience.EOP";
inline constexpr std::string_view StepsUIController = "VanillaExperience.StepsUIController";
inline constexpr std::string_view InputManager = "VanillaExperience.InputManager";
inline constexpr std::string_view Flinder = "VanillaExperience.Flinder";
inline constexpr std::string_view MiscDataController = "VanillaExperience.MiscDataController";
inline constexpr std::string_view ODR = "VanillaExperience.ODR";
inline constexpr std::string_view BiProgress = "VanillaExperience.BiProgress";
inline constexpr std::string_view SkuDraft = "VanillaExperience.SkuDraft";
inline constexpr std::string_view DebugUI = "VanillaExperience.DebugUI";
inline constexpr std::string_view Testers = "VanillaExperience.Testers";
inline constexpr std::string_view LogSetupPathData = "VanillaExperience.LogSetupPathData";
inline constexpr std::string_view TrackingQuda = "VanillaExperience.TrackingQuda";
inline constexpr std::string_view LogBricksInStep = "VanillaExperience.LogBricksInStep";
inline constexpr std::string_view ElementList = "VanillaExperience.ElementList";
// The text has one more dot than the constant's name suggests: AdvCallouts sits a level below FMP.
inline constexpr std::string_view FMPAdvCallouts = "VanillaExperience.FMP.AdvCallouts";
// Sits under Sembra, so a match on the prefix "VanillaExperience.EOP" does not catch it.
inline constexpr std::string_view SembraEOP = "VanillaExperience.Sembra.EOP";

} // namespace QudaPlatform::VanillaExperienceLogCategories
