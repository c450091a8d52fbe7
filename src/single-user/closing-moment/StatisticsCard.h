#pragma once

#include "engine/tween/Tween.h"
#include "single-user/statistics/IStatisticsControl.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

class ILocalizationService;

/// Scrolls the items of a row past, one at a time and without end. The items are as wide as the row's parent.
class StatisticsHoymCardAutoscroll final : public Component {
public:
    void Setup(Action<> triggerHighRefreshRate);

private:
    void OnEnable() override { StartAutoScroll(); }
    void OnDisable() override { _scrollSequence.Kill(); }
    void StartAutoScroll();

    Sequence _scrollSequence;
    Action<> _triggerHighRefreshRate;
};

/// The closing moment's card that shows the time, the height and the steps of the build in turn.
class StatisticsCard final : public Component {
public:
    /// `frame` is the card that it fills.
    static Ui::Node Template(Ui::Node frame, float width);

    void Setup(const StatisticsData& statisticsData, Action<> triggerHighRefreshRate,
               const ILocalizationService& texts);

private:
    /// Time, height and steps.
    std::vector<Handle<Text>> _figures;
    Handle<StatisticsHoymCardAutoscroll> _statisticsAutoScroll;
};

} // namespace QudaPlatform
