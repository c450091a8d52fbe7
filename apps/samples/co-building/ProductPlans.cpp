#include "samples/co-building/ProductPlans.h"

#include "engine/core/Collections.h"

namespace QudaPlatform::Samples {
namespace {

using namespace CoBuilding;
using IdKind = Model::IdKind;

/// Copies of a multi-build are told apart by a suffix on their ids and names, innermost copy first, as the library
/// reads them.
std::string CopySuffix(int multiBuildIndex) { return "_M" + std::to_string(multiBuildIndex); }

class Planner {
public:
    explicit Planner(const Model& model) : _model(model) {}

    SchedulePlan Plan() && {
        for (const Assembly& root : _model.Instructions) _plan.Roots.push_back(Add(root, {}, {}, 0, 1, "", {}));
        _plan.HasFlowGraph = _model.Flow.has_value();
        for (int number = 1; number <= _model.BagCount; ++number) {
            ScheduledBag bag{number, {}};
            for (int brick = 0; brick < Count(_model.Bricks); ++brick) {
                if (_model.Bricks[brick].Bag == number) bag.Bricks.push_back(_model.Id(IdKind::Brick, brick));
            }
            _plan.Bags.push_back(std::move(bag));
        }
        return std::move(_plan);
    }

private:
    /// `bricks` maps the master's bricks to this copy's, and is empty for the master itself.
    std::size_t Add(const Assembly& assembly, std::optional<std::size_t> parent, std::string parentStep,
                    int multiBuildIndex, int multiplier, const std::string& suffix, const std::map<int, int>& bricks) {
        const std::size_t index = _plan.SubBuilds.size();
        ScheduledSubBuild& subBuild = _plan.SubBuilds.emplace_back();
        subBuild.Id = _model.Id(IdKind::Assembly, assembly.Number) + suffix;
        subBuild.Name = assembly.Name + suffix;
        subBuild.Parent = parent;
        subBuild.ParentStepId = std::move(parentStep);
        subBuild.MultiBuildId = multiplier > 1 ? _model.Id(IdKind::Assembly, assembly.Number) : "";
        subBuild.MultiBuildIndex = multiBuildIndex;
        subBuild.Multiplier = multiplier;

        for (int number = 0; number < Count(assembly.Steps); ++number) {
            const BuildStep& step = assembly.Steps[number];
            ScheduledStep scheduled;
            scheduled.Id = _model.Id(IdKind::Step, step.Number) + suffix;
            scheduled.Name = fmt::format("{} {}", assembly.Name, number + 1) + suffix;
            for (const int brick : step.AllBricks())
                scheduled.Bricks.push_back(_model.Id(IdKind::Brick, ValueOr(bricks, brick, brick)));
            scheduled.IsAssembly = step.Bricks.empty() && (!step.Mounted.empty() || !step.Brought.empty());
            // The vector may grow below, so the step goes in after its sub-builds.
            for (const Assembly& mounted : step.Mounted) {
                const int copies = Count(mounted.Copies) + 1;
                for (int copy = 0; copy < copies; ++copy) {
                    std::map<int, int> copyBricks = bricks;
                    if (copy > 0) {
                        const BrickList originals = mounted.Bricks();
                        for (int i = 0; i < Count(originals); ++i)
                            copyBricks[originals[i]] = mounted.Copies[copy - 1].at(i);
                    }
                    const std::string copySuffix = copies > 1 ? CopySuffix(copy) + suffix : suffix;
                    scheduled.Mounted.push_back(
                        Add(mounted, index, scheduled.Id, copy, copies, copySuffix, copyBricks));
                }
            }
            _plan.SubBuilds[index].Steps.push_back(std::move(scheduled));
        }
        return index;
    }

    const Model& _model;
    SchedulePlan _plan;
};

} // namespace

const SubModelPlan* ProductPlan::SubModel(std::string_view id) const {
    const auto found = std::ranges::find(SubModels, id, &SubModelPlan::Id);
    return found == SubModels.end() ? nullptr : &*found;
}

SchedulePlan PlanOf(const Model& model) { return Planner(model).Plan(); }

std::shared_ptr<const ProductPlan> ProductPlans::Find(const std::string& number) {
    const std::scoped_lock lock(_mutex);
    if (const auto* known = Engine::Find(_plans, number)) return *known;
    const auto entry = std::ranges::find(_catalogue, number, &CatalogueEntry::Number);
    if (entry == _catalogue.end()) return nullptr;
    const Product product = entry->Make();
    auto plan = std::make_shared<ProductPlan>();
    plan->Number = number;
    for (const SubModel& subModel : product.SubModels)
        plan->SubModels.push_back({subModel.Id(), std::to_string(subModel.Revision), PlanOf(*subModel.Plan)});
    return _plans[number] = std::move(plan);
}

} // namespace QudaPlatform::Samples
