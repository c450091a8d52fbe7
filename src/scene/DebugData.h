#pragma once

#include <string>
#include <vector>

namespace QudaPlatform {

/// The renderer modes that this device could try, for comparing them by hand.
class DebugData {
public:
    enum class Pipelines { oldMode, depthPeeling, newMode, test1, test2, test3, test4, test5, test6 };

    struct Mode {
        std::string Name;
        Pipelines Pipeline;
        int Layers;
        float Size;
    };

    static DebugData& Instance();

    /// Lists the modes anew, and chooses the last.
    void Init();
    void Next() { _currentMode = (_currentMode + 1) % _modeList.size(); }
    const Mode& GetMode() const { return _modeList[_currentMode]; }

private:
    DebugData() { Init(); }

    std::vector<Mode> _modeList;
    std::size_t _currentMode = 0;
};

} // namespace QudaPlatform
