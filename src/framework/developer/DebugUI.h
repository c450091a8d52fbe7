#pragma once

#include "engine/ui/ViewBuilder.h"
#include "framework/logging/TavoLogger.h"

namespace Engine {
class ScrollView;
}

namespace QudaPlatform {

/// A developer overlay: a scrolling list of the latest log lines, and a panel of labels that stay.
class DebugUI final : public Component, public virtual IGameConsoleController {
public:
    /// For a developer build to fill.
    static inline Handle<DebugUI> Instance;

    int Capacity = 150;

    static Ui::Node Template();

    void Log(const std::string& message, ConsoleLogLevel logLevel);
    void AddMessage(ConsoleLogLevel level, const std::string& line) override { Log(line, level); }
    void ClearLogs();
    /// An index that no label has adds one.
    void SetPermaPanelItem(const std::string& text, int index);

private:
    Handle<ScrollView> _list;
    Handle<RectTransform> _lines;
    Handle<SceneObject> _permaPanel;
    std::vector<Handle<Text>> _permaLabels;
};

} // namespace QudaPlatform
