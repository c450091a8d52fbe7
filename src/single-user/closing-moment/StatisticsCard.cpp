/*
 * Builds a card with three figures side by side and slides them past when the row is wider than
 * the clipped area around it. StatisticsCard::Setup writes the texts first and then passes the
 * refresh callback to the row's autoscroll, which measures the row and starts an endless sequence.
 * Enabling the row starts the scroll afresh, and disabling it ends it.
 */
#include "single-user/closing-moment/StatisticsCard.h"

#include "engine/text/Format.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/layout/Layout.h"
#include "single-user/statistics/StatisticsTexts.h"

namespace QudaPlatform {

// The callback is stored first because StartAutoScroll hands it to the sequence that it builds.
void StatisticsHoymCardAutoscroll::Setup(Action<> triggerHighRefreshRate) {
    _triggerHighRefreshRate = std::move(triggerHighRefreshRate);
    StartAutoScroll();
}

void StatisticsHoymCardAutoscroll::StartAutoScroll() {
    constexpr float WAIT_DURATION = 2, SCROLL_DURATION = 2;
    // Both Setup and OnEnable lead here, so an earlier sequence is ended before a second one can
    // move the same row.
    _scrollSequence.Kill();
    RectTransform* row = RectOf(this);
    // The width is read just below, so the layout cannot wait for its usual turn.
    Layout::RebuildImmediate(row);
    row->SetAnchoredPosition(Vector2::Zero);
    // An empty row would divide by zero below, and a row that fits its parent has nothing to
    // scroll.
    if (row->ChildCount() == 0 || row->Width() <= row->ParentRect()->Width()) return;

    // After a slide the first item is out of sight. Moving it to the end shifts the others one
    // place left, and resetting the position cancels that shift, so the eye sees no jump.
    const Action<> recycleFirst = Bind(row, [row] {
        row->GetChild(0)->SetAsLastSibling();
        row->SetAnchoredPosition(Vector2::Zero);
    });
    // One round moves the row by the average item width, which is right only while the items are
    // equally wide: three items in a row of 900 give a slide to -300.
    _scrollSequence = Sequence::Create(this)
                          .AppendInterval(WAIT_DURATION)
                          .Append(Tweens::AnchoredPositionX(row, -row->Width() / row->ChildCount(), SCROLL_DURATION)
                                      .SetEase(Ease::OutQuart))
                          .OnStepComplete(recycleFirst)
                          .OnUpdate(_triggerHighRefreshRate)
                          .SetLoops(Sequence::ENDLESS);
}

Ui::Node StatisticsCard::Template(Ui::Node frame, float width) {
    using namespace Kit;
    std::vector<Node> items;
    // The order of the glyphs fixes the order of _figures, which Setup fills by index: time,
    // height, steps.
    for (const char* glyph : {"timer", "height", "stairs"}) {
        items.push_back(Node("Item")
                            .Width(width)
                            .Column({.Spacing = 4})
                            .Children({
                                Picture("Illustration", Sprites::Icon(glyph), Colors::Blue1000).Size(ByDevice(64, 104)),
                                Label("Figure", "", Typography::HeadingMD)
                                    .Set(&Text::SetFontSize, ByDevice(26, 36))
                                    .Into(&StatisticsCard::_figures),
                            }));
    }
    const Node row = Node("Items")
                         .At(Align::Left)
                         .Row()
                         .Fit()
                         .With<StatisticsHoymCardAutoscroll>()
                         .Into(&StatisticsCard::_statisticsAutoScroll)
                         .Children(items);
    return frame.With<StatisticsCard>().Children({Node("Carousel").Anchors({0, 0.4f}, {1, 1}).Clip().Children({row})});
}

void StatisticsCard::Setup(const StatisticsData& statisticsData, Action<> triggerHighRefreshRate,
                           const ILocalizationService& texts) {
    const auto [hours, minutes, seconds] = StatisticsTexts::SessionTimeOf(statisticsData.TimeSpent);
    // Each part is padded to two digits, so 1 hour, 2 minutes and 5 seconds read 01:02:05.
    _figures[0]->SetText(Format("{0:D2}:{1:D2}:{2:D2}", hours, minutes, seconds));
    _figures[1]->SetText(StatisticsTexts::Height(statisticsData.BricksHeight, texts));
    _figures[2]->SetText(StatisticsTexts::Steps(statisticsData.StepsCount, texts));
    _statisticsAutoScroll->Setup(std::move(triggerHighRefreshRate));
}

} // namespace QudaPlatform
