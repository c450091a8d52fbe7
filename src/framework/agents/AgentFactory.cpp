/*
 * Keeps one table of builders for the whole process, filled through RegisterAgentKind, and serves
 * a creation request by finding the row that fits, running its builder and passing the new control
 * to the request's OnComplete.
 */
#include "framework/agents/AgentFactory.h"

#include "engine/ui/RectTransform.h"

namespace QudaPlatform {
namespace {

struct Row {
    Type Request;
    Type Factory;
    AgentBuilder Build;
};

std::vector<Row>& Table() {
    static std::vector<Row> rows;
    return rows;
}

const Row* RowFor(Type factory, Type request) {
    // The factory loop is outermost, so a match on the factory's class outranks one on the
    // request's form; of rows with equal keys, the first registered wins.
    for (const Type factoryClass : factory.Lineage())
        for (const Type requestForm : request.Lineage())
            for (const Row& row : Table())
                if (row.Factory == factoryClass && row.Request == requestForm) return &row;
    return nullptr;
}

} // namespace

void RegisterAgentKind(Type request, Type factory, AgentBuilder build) {
    Table().push_back({request, factory, std::move(build)});
}

Transform* AgentFactory::RootOf(const CreateControlEventArgument& request) { return request.PresentationRoot; }

void AgentFactory::Create(CreateControlEventArgument& request) {
    const Type form = TypeOf(request);
    const Row* row = RowFor(GetType(), form);
    if (!row) throw ArgumentOutOfRangeException("Received unexpected create control event of type: " + form.FullName());
    request.OnComplete(*row->Build(*this, request));
}

} // namespace QudaPlatform
