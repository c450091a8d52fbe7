/*
 * Builds the overlay and writes to its two areas. The template binds the list, its line container
 * and the panel to the fields that the other methods use. Log lines are recycled once the list is
 * full, while panel labels are only added or rewritten.
 */
#include "framework/developer/DebugUI.h"

#include "engine/core/Collections.h"
#include "engine/ui/widgets/Widgets.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<DebugUI> TEMPLATE{"DivavEVE/DebugUI"};

Text* AddLabel(Transform* parent) { return Ui::PlainText("Line", "", {.FontSize = 12}).Build<Text>(parent); }

Color ColorOf(ConsoleLogLevel level) {
    switch (level) {
    case ConsoleLogLevel::Assert:
    case ConsoleLogLevel::Fatal:
    case ConsoleLogLevel::Error: return Color::Red;
    case ConsoleLogLevel::Warning: return Color::Magenta;
    case ConsoleLogLevel::Debug: return Color::Blue;
    default: return Color::Black;
    }
}

} // namespace

Ui::Node DebugUI::Template() {
    using namespace Ui;
    constexpr Color PAPER = Color::White.WithAlpha(0.85f);
    return Node().Screen().Children({
        Box("Logs", PAPER)
            .Anchors({0, 0}, {0.6f, 0.5f})
            .Children({
                ScrollArea("List", Axis::Vertical, Node("Lines").Column().FitHeight().Into(&DebugUI::_lines))
                    .Stretch(6)
                    .Into(&DebugUI::_list),
            }),
        Box("PermaPanel", PAPER)
            .At(Align::TopRight)
            .Column({.Padding = 6})
            .Fit()
            .Inactive()
            .Into(&DebugUI::_permaPanel),
    });
}

void DebugUI::Log(const std::string& message, ConsoleLogLevel logLevel) {
    if (!Enabled()) return;
    // At a capacity of 150 the 151st message takes over the oldest label, child 0, and moves it to
    // the end. A capacity below 1 counts as 1, so there is a child to reuse.
    const bool isFull = _lines->ChildCount() >= std::max(Capacity, 1);
    Text* line = isFull ? _lines->GetChild(0)->RequireComponent<Text>() : AddLabel(_lines);
    line->GetTransform()->SetAsLastSibling();
    line->SetText(message);
    line->SetColor(ColorOf(logLevel));
    // The layout has to take in the new line first, or the scroll to the bottom would use the old
    // height.
    Canvas::ForceUpdateCanvases();
    _list->SetVerticalNormalizedPosition(0);
}

void DebugUI::ClearLogs() {
    for (Transform* line : _lines->Children()) line->GetSceneObject()->DestroyImmediate();
}

void DebugUI::SetPermaPanelItem(const std::string& text, int index) {
    _permaPanel->SetActive(true);
    if (index < 0 || index >= Count(_permaLabels)) {
        // With two labels, index 7 becomes 2, the place of the new label; the caller's 7 is not
        // kept.
        index = Count(_permaLabels);
        _permaLabels.emplace_back(AddLabel(_permaPanel->GetTransform()));
    }
    _permaLabels[index]->SetText(text);
}

} // namespace QudaPlatform
