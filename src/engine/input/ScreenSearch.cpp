/*
 * Finds scene objects by name or path ending and works out whether a touch on them would be heard.
 * `LookAt` turns an object's rectangle into screen pixels, `TouchPointOf` clips that to the
 * screen, and `IsTappable` casts a ray at the resulting point and asks the click handler that it
 * leads to. Nothing is kept between calls, but measuring forces a canvas update first, and
 * counting pixels switches graphics off and on again.
 */
#include "engine/input/ScreenSearch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/Collections.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/ActiveObjects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine::ScreenSearch {
namespace {

/// A control, or anything else that acts on a tap, as the design system's buttons do.
bool IsButton(const Component& component) {
    return dynamic_cast<const Selectable*>(&component) || dynamic_cast<const IPointerClickHandler*>(&component);
}

/// The screen as drawn with only the graphics that are enabled now; those of `off` are left out.
Bitmap DrawWithout(const std::vector<Graphic*>& off) {
    for (Graphic* graphic : off) graphic->SetEnabled(false);
    Canvas::ForceUpdateCanvases();
    Bitmap picture = Display::Capture();
    // Everything in the list ends up enabled, whatever it was before, so a caller may pass only
    // graphics that are enabled now, as `SeenShare` does.
    for (Graphic* graphic : off) graphic->SetEnabled(true);
    return picture;
}

bool AreAlike(Color32 a, Color32 b) {
    // Each channel is compared on its own and alpha is ignored: a red of 100 matches 112 but not
    // 113.
    constexpr int TOLERANCE = 12;
    return std::abs(a.r - b.r) <= TOLERANCE && std::abs(a.g - b.g) <= TOLERANCE && std::abs(a.b - b.b) <= TOLERANCE;
}

// Compares three captures pixel by pixel: the screen as it is, the node's graphics alone, and no
// graphics. A pixel belongs to the node where `alone` differs from `bare`, and is seen where
// `shown` still looks like `alone`. With 200 such pixels of which 150 match, the share is 0.75.
float SeenShare(const SceneNode& node) {
    std::vector<Graphic*> own, others;
    for (Graphic* graphic : FindComponents<Graphic>())
        if (graphic->IsActiveAndEnabled())
            (graphic->GetTransform()->IsChildOf(node.GetTransform()) ? own : others).push_back(graphic);
    if (own.empty()) return 0;
    const Bitmap shown = DrawWithout({});
    const Bitmap alone = DrawWithout(others);
    std::vector<Graphic*> every = others;
    every.insert(every.end(), own.begin(), own.end());
    const Bitmap bare = DrawWithout(every);
    int drawn = 0, seen = 0;
    for (std::size_t i = 0; i < shown.Pixels.size(); ++i) {
        if (AreAlike(alone.Pixels[i], bare.Pixels[i])) continue;
        ++drawn;
        seen += AreAlike(shown.Pixels[i], alone.Pixels[i]);
    }
    return drawn == 0 ? 0 : static_cast<float>(seen) / static_cast<float>(drawn);
}

float OpacityOf(const SceneNode& node) {
    const Graphic* graphic = node.GetComponent<Graphic>();
    if (!graphic) return 0;
    float alpha = graphic->GetColor().a * graphic->Tint().a;
    for (const Transform* at = node.GetTransform(); at; at = at->Parent()) {
        const CanvasGroup* group = at->GetComponent<CanvasGroup>();
        if (!group || !group->IsActiveAndEnabled()) continue;
        alpha *= group->Alpha();
        // This group's own alpha is already counted; only the groups above it are skipped. A
        // colour alpha of 0.8 with a tint of 1 and a group at 0.5 gives 0.4.
        if (group->IgnoreParentGroups()) break;
    }
    return alpha;
}

/// What a ray there meets first, when that is the object or something in it and not something that covers it.
SceneObject* MetFirstAt(const SceneNode& node, Vector2 point) {
    const auto hits = EventSystem::RaycastAll(point);
    if (hits.empty() || !hits.front().Target->GetTransform()->IsChildOf(node.GetTransform())) return nullptr;
    return hits.front().Target;
}

/// Whether a click on it would be heard: the handler that it goes to, if any, takes clicks now.
bool HearsClicks(SceneObject* hit) {
    SceneObject* handler = EventSystem::FindHandler<IPointerClickHandler>(hit);
    // When no handler is found the click counts as heard, so a plain picture can be tappable too.
    // Of several handlers, one that takes clicks is enough.
    return !handler || std::ranges::any_of(EventSystem::HandlersOn<IPointerClickHandler>(handler),
                                           [](const IPointerClickHandler* each) { return each->TakesClicks(); });
}

} // namespace

std::vector<SceneObject*> FindActive(std::string_view path) {
    // The slash keeps matches to whole names: "Back" finds "TopPanel/Back" but not
    // "TopPanel/PlayBack".
    const std::string ending = "/" + std::string(path);
    std::vector<SceneObject*> found;
    // A script asks every frame while it waits, in a scene of thousands of objects: the name rules out nearly all.
    ForEachActiveObject([&](SceneObject& object) {
        // The name test is only a sieve: an object named "ack" passes it for "TopPanel/Back", and
        // the path test then rules it out.
        if (ending.ends_with(object.Name) && ("/" + object.GetTransform()->Path()).ends_with(ending))
            found.push_back(&object);
    });
    return found;
}

Vector2 CenterOf(const SceneNode* node) {
    Canvas::ForceUpdateCanvases();
    const RectTransform* rect = RectOf(&Require(node));
    const Canvas* canvas = node->GetComponentInParent<Canvas>(true);
    return RectTransform::WorldToScreenPoint(rect->TransformPoint(Vector3(rect->GetRect().Center())),
                                             canvas ? canvas->EventCamera() : nullptr);
}

std::optional<Vector2> TouchPointOf(const SceneNode* node) {
    const std::optional<Drawn> drawn = LookAt(node, false);
    if (!drawn) return std::nullopt;
    // A view that slides off the screen to hide, as a top panel does, still meets a ray there, where no finger can.
    const Rect& area = drawn->ScreenRect;
    const Vector2 low = Vector2::Max(area.Min(), Vector2::Zero);
    const Vector2 high =
        Vector2::Min(area.Max(), Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
    // On a screen 1000 wide, a rectangle from x -100 to 300 is cut to 0 to 300 and touched at 150,
    // while one from -300 to -100 gives a low of 0 and a high of -100, so no touch point. Merely
    // meeting the border does not count either.
    if (low.x >= high.x || low.y >= high.y) return std::nullopt;
    return (low + high) / 2;
}

bool IsTappable(const SceneNode* node) {
    const std::optional<Vector2> point = TouchPointOf(node);
    SceneObject* hit = point ? MetFirstAt(*node, *point) : nullptr;
    return hit && HearsClicks(hit);
}

bool IsUncovered(const SceneNode* node) {
    return node && node->GetComponent<RectTransform>() && MetFirstAt(*node, CenterOf(node));
}

SceneObject* FindTappable(std::string_view path) {
    for (SceneObject* object : FindActive(path))
        if (IsTappable(object)) return object;
    return nullptr;
}

std::vector<SceneObject*> TappableButtons() {
    std::vector<SceneObject*> buttons;
    for (const Component* component : FindComponents<Component>()) {
        SceneObject* object = component->GetSceneObject();
        // An object can turn up once for each of several components, hence `Contains`. The ray
        // cast comes last, so that it is spent only on active buttons not yet listed.
        if (IsButton(*component) && object->ActiveInHierarchy() && !Contains(buttons, object) && IsTappable(object))
            buttons.push_back(object);
    }
    return buttons;
}

std::vector<std::string> TappableButtonNames() {
    std::vector<std::string> names;
    for (const SceneObject* button : TappableButtons())
        if (!Contains(names, button->Name)) names.push_back(button->Name);
    return names;
}

std::vector<std::string> WordsOf(std::string_view path) {
    std::vector<std::string> words;
    for (const SceneObject* object : FindActive(path)) {
        for (const Text* text : object->GetComponentsInChildren<Text>()) {
            if (text->GetSceneObject()->ActiveInHierarchy() && !text->GetText().empty())
                words.push_back(text->GetText());
        }
    }
    return words;
}

std::optional<Drawn> LookAt(const SceneNode* node, bool countPixels) {
    const RectTransform* rect = node ? node->GetComponent<RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    // Layout changes that are still pending must be applied first, or the rectangle could be an
    // outdated one.
    Canvas::ForceUpdateCanvases();
    const Canvas* canvas = node->GetComponentInParent<Canvas>(true);
    Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    const Rect local = rect->GetRect();
    constexpr float FAR = std::numeric_limits<float>::max();
    Vector2 low{FAR, FAR}, high{-FAR, -FAR};
    // Any of the four corners may reach furthest once the rectangle is rotated: a square of 100
    // turned by 45 degrees needs a box about 141 wide.
    for (const Vector2 corner :
         {local.Min(), local.Max(), Vector2{local.XMin(), local.YMax()}, Vector2{local.XMax(), local.YMin()}}) {
        const Vector2 point = RectTransform::WorldToScreenPoint(rect->TransformPoint(Vector3(corner)), camera);
        low = Vector2::Min(low, point);
        high = Vector2::Max(high, point);
    }
    // Without the count `Seen` is 0, the same as for an object that draws nothing, so it means
    // something only when `countPixels` is set.
    return Drawn{
        .ScreenRect = Rect(low, high - low), .Opacity = OpacityOf(*node), .Seen = countPixels ? SeenShare(*node) : 0};
}

} // namespace Engine::ScreenSearch
