/*
 * Answers questions by reading the display, the active scene and the on-screen controls at the
 * moment of the call, and carries out commands by passing debug requests to Send. Nothing is
 * cached in these methods, so two calls in a row can differ. Settings given as text have their
 * back end parsed first and then take the same path as typed settings.
 */
#include "tools/testing/TestingInterfaceVanilla.h"

#include <charconv>

#include "engine/device/Screen.h"
#include "engine/scene/Scene.h"
#include "services/events/PlatformDebugRequests.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/OrientationHandler.h"

namespace QudaPlatform {

using namespace Engine;

namespace {

ScreenOrientation CurrentOrientation() { return DisplayUtility::GetOrientationHandler()->GetCurrentOrientation(); }

// The name is tried before the number, and the number must fill the whole text. "2" is looked up
// as 2, while "2x", " 2", "+2" and a value too large for int end as NONE.
ServiceBackend BackendNamed(std::string_view text) {
    if (const auto named = EnumFromName<ServiceBackend>(text)) return *named;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && error == std::errc{} && end == text.data() + text.size())
        if (const auto numbered = EnumFromNumber<ServiceBackend>(number)) return *numbered;
    return ServiceBackend::NONE;
}

} // namespace

bool TestingInterfaceVanilla::IsTablet() const { return DisplayUtility::IsTablet(); }

bool TestingInterfaceVanilla::IsLandscape() const { return Engine::IsLandscape(CurrentOrientation()); }

bool TestingInterfaceVanilla::IsPortrait() const { return Engine::IsPortrait(CurrentOrientation()); }

bool TestingInterfaceVanilla::IsCYPActive() { return IsControlActive("ChooseYourPathControl"); }

void TestingInterfaceVanilla::SetVanillaTesterSettingsStrings(const std::string& sku,
                                                              const std::string& qudaWebBackEndString,
                                                              const std::string& subModel, const std::string& subBuild,
                                                              const std::string& startStep) {
    SetVanillaTesterSettings(sku, BackendNamed(qudaWebBackEndString), subModel, subBuild, startStep);
}

void TestingInterfaceVanilla::SetVanillaTesterSettings(const std::string& sku, ServiceBackend qudaWebBackEnd,
                                                       const std::string& subModel, const std::string& subBuild,
                                                       const std::string& startStep) {
    // The request takes its arguments in another order than this method, with the back end last.
    // Four of them are strings, so the compiler would not notice a swap.
    Send(VanillaLobbyTesterSettingsRequest(sku, subModel, subBuild, startStep, qudaWebBackEnd));
}

bool TestingInterfaceVanilla::IsInVanillaTesterScene() const { return Scene::Active()->Name() == "VanillaTester"; }

void TestingInterfaceVanilla::ExitVanillaExperience() { Send(DebugRequestExitExperience()); }

bool TestingInterfaceVanilla::IsInBuildingState() { return IsTimelineViewActive() && !IsLoadingScreenActive(); }

} // namespace QudaPlatform
