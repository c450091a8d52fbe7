/*
 * Sets a sample co-building server up beside the sample content, and judges its parties by playing
 * their records again. The constructor routes the content's REST paths to the server and rewrites
 * the service settings, which SettingsJson then hands on to other processes. LedgerFaults gives
 * each party's ledger a fresh LedgerReplay, which walks the records in order and keeps who holds
 * which step and which steps are built. A record that contradicts this state, or the product's
 * plan, becomes one or more lines of text. The replay goes on after a fault, so its state follows
 * what the server recorded rather than what the rules would allow.
 */
#include "journeys/faults/PartyServer.h"

#include "engine/core/Collections.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Settings.h"

#include <fmt/format.h>

#include <set>

namespace Testing {

using namespace QudaPlatform::Samples;
using Engine::JsonValue;
using Kind = StepRecord::Kind;

// The plans must exist before the server that is made from them, and members are initialised in
// the order of their declaration, so _plans has to stay declared ahead of _server.
PartyServer::PartyServer(SampleService& content)
    : _content(content),
      _plans(std::make_shared<ProductPlans>(Catalogue())),
      _server(Engine::Make<CoBuildingServer>(_plans, CoBuildingServerOptions{})) {
    _content.TakeMadeMedia();
    // The content outlives the server, whose routes it answers.
    _content.AddRoutes([server = _server.Get()](std::string_view path) { return server->AnswerRest(path); });
    _content.Replace(std::string(WRITTEN_CO_BUILDING_URL), _server->WebSocketUrl());
    // Each service listed in the settings ends up at this one server. For a key "x",
    // coBuilding.services.x.rest becomes the content's origin, whose added route passes the path
    // on to the server, while coBuilding.services.x.webSocket names the server directly.
    const JsonValue services = Engine::Settings::Get("coBuilding.services");
    for (const Engine::JsonMember& service : services.Members()) {
        Engine::Settings::Set("coBuilding.services." + service.Key + ".rest", _content.Origin());
        Engine::Settings::Set("coBuilding.services." + service.Key + ".webSocket", _server->WebSocketUrl());
    }
}

// Reads the settings as they stand at the call, hence with the addresses that the constructor
// wrote. Only the origins and the co-building services are passed on.
std::string PartyServer::SettingsJson() const {
    return JsonValue::Object(
               {{"origins", Engine::Settings::Get("origins")},
                {"coBuilding", JsonValue::Object({{"services", Engine::Settings::Get("coBuilding.services")}})}})
        .ToString();
}

namespace {

/// A sub-build's place in the order and a step's in its sub-build.
using Place = std::pair<int, int>;

std::string NameOf(const StepRecord& record) {
    return fmt::format("step {} of sub-build {} ({}, copy {})", record.Step, record.SubBuild, record.Id,
                       record.MultiBuildIndex);
}

/// Plays a party's records again: who holds which step, and which steps are built.
class LedgerReplay {
public:
    // Keeps references only, so the plans and the ledger must outlive the replay.
    LedgerReplay(ProductPlans& plans, const PartyLedger& ledger) : _plans(plans), _ledger(ledger) {}

    // Moves the faults out and leaves the rest of the state behind, so one object serves for one
    // call.
    std::vector<std::string> Faults() {
        for (const StepRecord& record : _ledger.Records) Replay(record);
        return std::move(_faults);
    }

private:
    void Fault(std::string text) { _faults.push_back(_ledger.SessionId + ": " + std::move(text)); }

    void Replay(const StepRecord& record) {
        const Place place{record.SubBuild, record.Step};
        const std::string& who = record.BuilderId;
        // Noted for Refused, which looks up the last of these three kinds for the same builder and
        // step id. The key has no copy index, so the copies of a multi-build share an entry.
        if (record.What == Kind::Given || record.What == Kind::Completed || record.What == Kind::Skipped)
            _past[{who, record.Id}] = record.What;
        switch (record.What) {
        case Kind::Restarted: return Restart(record.Id);
        case Kind::Given: return Give(record, place);
        case Kind::Completed:
            // A report from a builder with empty hands, or with another step in them, is a fault.
            // The step still counts as built afterwards, so that one wrong report does not make
            // every later step look out of order.
            if (const Place* held = Engine::Find(_inHand, who); !held || *held != place)
                Fault(fmt::format("{} reported {}, which it did not hold", who, NameOf(record)));
            _inHand.erase(who);
            return Build(record, place);
        // A skipped step must be in nobody's hands, the reporting builder's included. What that
        // builder does hold stays in its hand.
        case Kind::Skipped:
            for (const auto& [other, held] : _inHand)
                if (held == place) Fault(fmt::format("{} skipped {}, which {} held", who, NameOf(record), other));
            return Build(record, place);
        case Kind::Refused: return Refused(who, record.Id);
        // What the builder built of its sub-build stays built; whoever takes it up goes on from there.
        case Kind::Dropped: _inHand.erase(who); return;
        case Kind::Whole: return ExpectAllBuilt();
        }
    }

    /// What the records say of the step before its refusal tells a report sent again from one never due.
    void Refused(const std::string& who, const std::string& id) {
        // Null when this builder has no such record since the sub-model began, because Restart
        // clears the map.
        const Kind* past = Engine::Find(_past, std::pair{who, id});
        const char* before = !past                      ? "never given to it"
                             : *past == Kind::Given     ? "given to it before and taken away since"
                             : *past == Kind::Completed ? "already reported by it and built"
                                                        : "counted built by its own multi-build report, never given";
        Fault(fmt::format("{} reported step {}, which it was not given: the step was {}", who, id, before));
    }

    // Places count within one sub-model, so nothing held or built before may carry over. If the
    // sub-model isn't found, _subModel stays null: Give then faults each step, and ExpectAllBuilt
    // checks nothing.
    void Restart(const std::string& subModelId) {
        _inHand.clear();
        _built.clear();
        _past.clear();
        const auto product = _plans.Find(_ledger.ProductNumber);
        _subModel = product ? product->SubModel(subModelId) : nullptr;
        if (!_subModel) return Fault("began a sub-model that its product lacks: " + subModelId);
        // The device knows a step by its id and copy alone.
        std::set<std::pair<std::string, int>> names;
        // Outside multi-builds the copy counts as -1, so two ordinary sub-builds that share a step
        // id clash. Copies 0 and 1 of a multi-build may both contain that id.
        for (const auto* subBuild : _subModel->Order.SubBuilds)
            for (const auto* step : subBuild->Steps)
                if (!names.emplace(step->Id, subBuild->IsMultiBuild() ? subBuild->MultibuildIndex : -1).second)
                    Fault(fmt::format("two steps of sub-build {} are both {}", subBuild->Id, step->Id));
    }

    void Give(const StepRecord& record, const Place& place) {
        const std::string& who = record.BuilderId;
        if (!_subModel || record.SubBuild < 0 || record.Step < 0)
            return Fault(who + " was given a step out of the plan");
        // Giving a builder the very step it already holds is no fault.
        if (const Place* held = Engine::Find(_inHand, who); held && *held != place)
            Fault(fmt::format("{} was given {} while it held step {} of sub-build {}", who, NameOf(record),
                              held->second, held->first));
        if (const std::string* builder = Engine::Find(_built, place))
            Fault(fmt::format("{} was given {}, which {} had built", who, NameOf(record), *builder));
        // A sub-build belongs to one builder at a time, so another builder holding any step of it
        // is enough for a fault.
        for (const auto& [other, held] : _inHand)
            if (other != who && held.first == record.SubBuild)
                Fault(fmt::format("{} was given {}, whose sub-build {} held", who, NameOf(record), other));
        // Being given step 3 of sub-build 1 needs places (1, 0), (1, 1) and (1, 2) to be built;
        // each one missing is a fault of its own.
        for (int step = 0; step < record.Step; ++step)
            if (!_built.contains({record.SubBuild, step}))
                Fault(fmt::format("{} was given {} before its step {}", who, NameOf(record), step));
        _inHand[who] = place;
    }

    // The latest builder replaces the earlier one, so a third build of the step would name the
    // second builder.
    void Build(const StepRecord& record, const Place& place) {
        if (const std::string* builder = Engine::Find(_built, place))
            Fault(fmt::format("{} built {} again, after {}", record.BuilderId, NameOf(record), *builder));
        _built[place] = record.BuilderId;
    }

    // Walks the plan rather than the records, since a step that was never given leaves no record
    // to find.
    void ExpectAllBuilt() {
        if (!_subModel) return;
        const auto& order = _subModel->Order.SubBuilds;
        for (int subBuild = 0; subBuild < Engine::Count(order); ++subBuild)
            for (int step = 0; step < Engine::Count(order[subBuild]->Steps); ++step)
                if (!_built.contains({subBuild, step}))
                    Fault(fmt::format("the model was finished without step {} of sub-build {} ({})", step, subBuild,
                                      order[subBuild]->Id));
    }

    ProductPlans& _plans;
    const PartyLedger& _ledger;
    // Null until a Restarted record names a sub-model that the product has.
    const SubModelPlan* _subModel = nullptr;
    // By builder, one place each: a newly given step replaces the one before.
    std::map<std::string, Place> _inHand;
    std::map<Place, std::string> _built;
    /// The last that each builder's records said of each step id: given, completed or skipped.
    std::map<std::pair<std::string, std::string>, Kind> _past;
    std::vector<std::string> _faults;
};

} // namespace

// Replays every ledger from its first record at each call, so it can be asked while parties are
// still building. Unbuilt steps become faults only once a ledger says that the model is whole.
std::vector<std::string> PartyServer::LedgerFaults() const {
    std::vector<std::string> faults;
    for (const PartyLedger& ledger : _server->Ledgers()) Engine::Append(faults, LedgerReplay(*_plans, ledger).Faults());
    return faults;
}

} // namespace Testing
