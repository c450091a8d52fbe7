#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/core/Event.h"
#include "engine/graphics/Texture.h"

namespace QudaPlatform {

class TimelineStep;
class TreeNode;

using namespace Engine;
using TreeNodePtr = std::shared_ptr<TreeNode>;
/// A URL entry's extra: the URL itself, or a map with "url" and "thumbnailUrl".
using TreeNodeUserData = std::variant<std::monostate, std::string, OrderedMap<std::string, std::string>>;

/// One entry of a tree view: its texts, what it stands for, its thumbnail, and whether it is expanded and passes the
/// search. Its user makes it; the widget shows it and keeps its state in it.
class TreeNode final : public std::enable_shared_from_this<TreeNode> {
public:
    TreeNode(std::string id, std::string name, std::string description, Handle<Object> data, bool showPrimaryAction);

    std::string Id;
    std::string Name;
    std::string Description;
    /// A timeline step takes its thumbnail from the image loader.
    Handle<Object> Data;
    /// For entries without a URL.
    bool ShowPrimaryAction;
    TreeNodeUserData UserData;
    /// The primary button opens the URL in place of the primary action.
    bool HasUrl = false;
    /// The thumbnail comes from the "thumbnailUrl" of `UserData`.
    bool HasThumbnail = false;
    Ref<Texture> Image;
    bool ImageRequested = false;
    bool IsVisible = true;
    bool IsExpanded = false;
    std::vector<TreeNodePtr> Children;

    Event<TreeNode&> PrimaryActionClicked;
    Event<TreeNode&> ToggleExpanded;
    Event<const std::string&> UrlClicked;

    /// `Data` when it is a timeline step.
    QudaPlatform::TimelineStep* TimelineStep() const;

    void AddChild(TreeNodePtr child) { Children.push_back(std::move(child)); }
    bool HasChildren() const { return !Children.empty(); }
    bool HasVisibleChildren() const;

    void TriggerPrimaryAction();
    void TriggerToggleExpanded();
    /// Opens the URL in the system's browser, when it is an http or https address.
    void TriggerUrlClicked();

    /// Empty without a thumbnail URL.
    std::string GetThumbnailUrl() const;
    /// Forgets the thumbnails of this entry and of all below it, so that they are asked for again.
    void CleanupImage();

private:
    std::string Url() const;
};

} // namespace QudaPlatform
