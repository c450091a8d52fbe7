#pragma once

#include "samples/co-building/CoBuildingServer.h"
#include "support/samples/SampleService.h"

namespace Testing {

/// The sample co-building server in this process, beside the sample content, with the library's settings pointing at
/// both. Its links and parties run on this process's frames.
///
///     SampleService content;
///     PartyServer party(content);
///     ... build together ...
///     EXPECT_THAT(party.LedgerFaults(), testing::IsEmpty());
class PartyServer {
public:
    explicit PartyServer(SampleService& content);

    QudaPlatform::Samples::CoBuildingServer* operator->() const { return _server.Get(); }
    /// Points a library in another process at the same content and server.
    std::string SettingsJson() const;

    /// What the parties' records tell of steps that were lost or given twice, one line a fault: a step given to two
    /// builders, out of its order, again once built, or while the builder held another; a report refused; a finished
    /// model with a step that nobody built.
    std::vector<std::string> LedgerFaults() const;

private:
    SampleService& _content;
    std::shared_ptr<QudaPlatform::Samples::ProductPlans> _plans;
    Engine::Ref<QudaPlatform::Samples::CoBuildingServer> _server;
};

} // namespace Testing
