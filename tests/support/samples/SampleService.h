#pragma once

#include <map>

#include "samples/publishing/GeneratedContent.h"
#include "samples/service/ContentService.h"

namespace Testing {

namespace Sku = QudaPlatform::Samples::Sku;
using QudaPlatform::Samples::Fault;

/// Serves every sample and test product on a free loopback port, to which it points the library's settings.
///
///     SampleService service;
///     service.Inject({.Route = "/bricks/", .Status = 500, .Times = 1});
///     ... load Sku::CAR ...
///     EXPECT_EQ(service.CountOf("/api/v1/Misc"), 1);
///
/// Files are generated as they are asked for. A product of a test's own is written with samples/model/Builder.h and
/// given to `Content().Publish(ProductOf(...))`.
class SampleService final : public QudaPlatform::Samples::ContentService {
public:
    SampleService();

    QudaPlatform::Samples::GeneratedContent& Content() { return *_content; }
    std::string Url(std::string_view target) const { return Origin() + std::string(target); }
    /// Serves the pictures and films that the build has made for the journeys, rather than make them again: together
    /// they take a tenth of a journey's time. Call before the first request.
    void TakeMadeMedia();

    /// How many requests had the text in their path or query.
    int CountOf(std::string_view targetContains) const { return int(Requests(targetContains).size()); }
    /// The path and query of each of them.
    std::vector<std::string> Targets(std::string_view targetContains = {}) const;

private:
    explicit SampleService(std::shared_ptr<QudaPlatform::Samples::GeneratedContent> content);

    std::shared_ptr<QudaPlatform::Samples::GeneratedContent> _content;
};

/// The instructions file of one of a product's sub-models, without a service.
std::string SampleInstructions(const std::string& productNumber, int subModel = 0);

/// What a co-building server says of a sample product: each sub-model with its revision, unless `revisions` names
/// another for its id.
std::string SampleMetadata(const std::string& productNumber, const std::map<std::string, std::string>& revisions = {});

} // namespace Testing
