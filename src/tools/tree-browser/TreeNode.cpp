/*
 * Raises a tree entry's events and reads what the entry carries. The Trigger methods leave the
 * entry's state as it is: they log and tell the listeners, among them TreeView. URLs are read from
 * the user data, with an empty string as the answer when there is none.
 */
#include "tools/tree-browser/TreeNode.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/device/UrlOpener.h"
#include "timeline/data/TimelineStep.h"

namespace QudaPlatform {
namespace {

std::string Entry(const TreeNodeUserData& userData, const std::string& key) {
    const auto* map = std::get_if<OrderedMap<std::string, std::string>>(&userData);
    if (!map) return {};
    const auto found = map->find(key);
    return found == map->end() ? std::string() : found->second;
}

} // namespace

TreeNode::TreeNode(std::string id, std::string name, std::string description, Handle<Object> data,
                   bool showPrimaryAction)
    : Id(std::move(id)),
      Name(std::move(name)),
      Description(std::move(description)),
      Data(std::move(data)),
      ShowPrimaryAction(showPrimaryAction) {}

QudaPlatform::TimelineStep* TreeNode::TimelineStep() const {
    // Null when the entry stands for nothing or for another kind of object.
    return dynamic_cast<QudaPlatform::TimelineStep*>(Data.Get());
}

bool TreeNode::HasVisibleChildren() const {
    return std::ranges::any_of(Children, [](const TreeNodePtr& child) { return child->IsVisible; });
}

void TreeNode::TriggerPrimaryAction() {
    Log::Info("TreeNode: Triggering primary action for node: " + Name);
    PrimaryActionClicked(*this);
}

void TreeNode::TriggerToggleExpanded() {
    Log::Info(fmt::format("TreeNode: Triggering toggle expanded for node: {0}, IsExpanded: {1}", Name,
                          IsExpanded ? "True" : "False"));
    ToggleExpanded(*this);
}

void TreeNode::TriggerUrlClicked() {
    if (!HasUrl) return;
    const std::string url = Url();
    if (url.empty()) return;
    Log::Info("TreeNode: Opening URL for node: " + Name + ", URL: " + url);
    // Listeners hear of the click before the browser is tried, so also when opening then fails.
    UrlClicked(url);
    // The address comes from content data: only a web page goes to the browser, whole, and never through a shell.
    if (!UrlOpener::Open(url))
        Log::Warning("TreeNode: Not an http or https address, or it could not be opened: " + url);
}

std::string TreeNode::Url() const {
    // A plain string is the URL itself. Otherwise Entry looks in the map, and gives an empty
    // string when the variant holds no map.
    if (const auto* text = std::get_if<std::string>(&UserData)) return *text;
    return Entry(UserData, "url");
}

std::string TreeNode::GetThumbnailUrl() const { return HasThumbnail ? Entry(UserData, "thumbnailUrl") : std::string(); }

void TreeNode::CleanupImage() {
    Image = nullptr;
    // TreeView asks for a thumbnail only while this is false, and drops one that arrives while it
    // is false.
    ImageRequested = false;
    for (const TreeNodePtr& child : Children) child->CleanupImage();
}

} // namespace QudaPlatform
