/*
 * Keeps one test driver alive across scene loads, destroying the scene object of any later one,
 * and passes orientation switches and finished REST requests on to the engine and RESTHelper.
 */
#include "tools/testing/Tester.h"

#include "content/entities/RESTHelper.h"
#include "engine/device/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Guid.h"

namespace QudaPlatform {

using namespace Engine;

namespace {

Handle<Tester>& LiveInstance() {
    static Handle<Tester> instance;
    return instance;
}

} // namespace

Tester* Tester::Instance() { return LiveInstance().Get(); }

void Tester::OnCreate() {
    if (LiveInstance()) {
        GetSceneObject()->Destroy();
        return;
    }
    LiveInstance() = this;
    Scene::KeepAcrossLoads(GetSceneObject());
}

void Tester::OnDestroy() {
    // The check keeps a rejected duplicate from clearing the surviving driver's entry.
    if (LiveInstance().Get() == this) LiveInstance() = nullptr;
}

void Tester::SetAllOrientations(bool state) {
    Screen::SetAutoRotation({state, state, state, state});
    if (state) Screen::SetOrientation(ScreenOrientation::AutoRotation);
}

// A success with the result "ok" is passed on as the guid followed by "|True|ok".
void Tester::OnFinishRESTRequest(const Guid& guid, bool success, const std::string& result) {
    RESTHelper::CompleteRESTRequest(guid.ToString() + "|" + (success ? "True" : "False") + "|" + result);
}

void Tester::Setup(Action<> done) {
    if (done) done();
}

} // namespace QudaPlatform
