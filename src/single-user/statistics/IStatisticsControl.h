#pragma once

#include "framework/agents/IControl.h"

namespace QudaPlatform {

class FranchiseManager;

/// The figures of a finished sub-model.
struct StatisticsData {
    /// In seconds.
    float TimeSpent = 0;
    int StepsCount = 0;
    /// Of all its bricks stacked, in metres.
    float BricksHeight = 0;
    int BricksCount = 0;
};

struct StatisticsOptions {
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    QudaPlatform::StatisticsData StatisticsData;
};

struct StatisticsCloseArgument : EventArgument {};

/// A full-screen carousel of cards about the build: time, steps, speed and height.
class IStatisticsControl : public virtual IControl {
public:
    virtual void Show() = 0;
};

} // namespace QudaPlatform
