/*
 * Writes the sample products into a folder, or serves such a folder on loopback along with a
 * co-building server, as one command with subcommands. main parses the arguments into plain
 * variables, refuses malformed faults while parsing, and then calls Write or Serve, or prints the
 * junk frames itself. Serve owns both servers and keeps its thread as the frame loop until SIGINT
 * or SIGTERM arrives. The content service forwards REST requests to the co-building server through
 * a raw pointer, so the order in which the two are made and destroyed matters. Exceptions from the
 * work end in main as one line on stderr and exit code 1.
 */
#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "samples/co-building/CoBuildingServer.h"
#include "samples/publishing/GeneratedContent.h"
#include "samples/service/ContentService.h"

#include <CLI/CLI.hpp>

#include <csignal>

using namespace QudaPlatform::Samples;

namespace {

// An empty list of numbers keeps the whole catalogue. The test products join before the filter
// runs, so a list of numbers narrows them down as well.
void Write(const std::filesystem::path& folder, const std::vector<std::string>& numbers, bool onlyMedia) {
    std::vector<CatalogueEntry> catalogue = Catalogue();
    if (onlyMedia) Engine::Append(catalogue, TestCatalogue());
    if (!numbers.empty()) {
        std::erase_if(catalogue,
                      [&](const CatalogueEntry& entry) { return std::ranges::count(numbers, entry.Number) == 0; });
    }
    GeneratedContent content(std::move(catalogue));
    if (onlyMedia) return content.WriteMediaTo(folder);
    content.WriteTo(folder);
}

/// "endless:ROUTE": every answer whose target contains ROUTE is its file again and again without end.
Fault ReadContentFault(const std::string& text) {
    // The prefix alone is refused because every target contains the empty string, so an empty
    // ROUTE would damage every answer. "endless:/films" yields the route "/films".
    constexpr std::string_view ENDLESS = "endless:";
    if (!text.starts_with(ENDLESS) || text.size() == ENDLESS.size())
        throw std::invalid_argument("a content fault is endless:ROUTE, not '" + text + "'");
    return {.Route = text.substr(ENDLESS.size()), .Harm = Fault::Damage::Endless};
}

// Returns only once a signal has come. Each turn of the loop at the end waits up to 10 ms for one:
// a timeout makes sigtimedwait return -1 and a frame runs, while a signal returns its positive
// number and ends the loop. Frames therefore come at most about a hundred times a second, and less
// often when the work in a frame takes long.
void Serve(const std::filesystem::path& folder, int port, const std::vector<std::string>& faults,
           const std::vector<std::string>& contentFaults, Engine::Seconds partyCodeLifetime) {
    // Blocked before the service starts its threads, so that they all leave these signals to this one.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGTERM);
    // From here on neither signal kills the process. One that arrives during the setup below stays
    // pending, and the first sigtimedwait takes it before any frame has run.
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    // The co-building server takes the next port: the content service's server cannot hand a connection over.
    Engine::FrameLoop::ClaimMainThread();
    const auto coBuilding = Engine::Make<CoBuildingServer>(
        std::make_shared<ProductPlans>(Catalogue()),
        CoBuildingServerOptions{.Port = port == 0 ? 0 : port + 1, .PartyCodeLifetime = partyCodeLifetime});
    // Faults of both kinds are in place before the addresses are printed, so a script that waits
    // for those lines meets them from its first request.
    for (const std::string& fault : faults) coBuilding->Inject(LinkFault::Read(fault));
    // Declared after the co-building server and so destroyed before it. The route added below
    // holds a bare pointer to that server, which would dangle if the two declarations changed
    // places.
    ContentService service(std::make_shared<FolderContent>(folder), port);
    for (const std::string& fault : contentFaults) service.Inject(ReadContentFault(fault));
    service.AddRoutes([server = coBuilding.Get()](std::string_view path) { return server->AnswerRest(path); });
    // The written files name a fixed address. The real one is known only now, because with port 0
    // it is settled when the server starts.
    service.Replace(std::string(WRITTEN_CO_BUILDING_URL), coBuilding->WebSocketUrl());
    // Scripts read the origin as the last word of the first line.
    fmt::print("Serving {} at {}\nBuilding together at {}\n", folder.string(), service.Origin(),
               coBuilding->WebSocketUrl());
    // Output to a pipe is buffered in full, and the loop below may run for hours. Without the
    // flush a script would wait for the first line in vain.
    std::fflush(stdout);
    // The co-building server runs on the frame loop, which runs here until a signal ends it.
    const timespec frame{0, 10'000'000};
    while (sigtimedwait(&endings, nullptr, &frame) < 0) Engine::FrameLoop::RunFrame();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app("Writes the sample products, and serves them as the content service does.", "quda-samples");
    // Exactly one subcommand has to be given. That is why write and serve can share the variable
    // for the folder: only one of them fills it in a run.
    app.require_subcommand(1);
    std::string folder;
    std::vector<std::string> numbers;
    std::vector<std::string> known;
    // Taken from the ordinary catalogue alone, so --product refuses the number of a product that
    // only the test catalogue has, even together with --media.
    for (const CatalogueEntry& entry : Catalogue()) known.push_back(entry.Number);
    int port = DEFAULT_PORT;

    CLI::App* write = app.add_subcommand("write", "Generate the products into a folder");
    write->add_option("DIR", folder, "The folder, which is created")->required();
    write->add_option("--product", numbers, "Only these products")->check(CLI::IsMember(known));
    bool onlyMedia = false;
    write->add_flag("--media", onlyMedia,
                    "Only the pictures and films, of the test products too, which the tests read rather than make");
    CLI::App* serve = app.add_subcommand("serve", "Serve a written folder on loopback until interrupted");
    serve->add_option("DIR", folder, "The folder")->required()->check(CLI::ExistingDirectory);
    serve->add_option("--port", port, "0 for any free one")->capture_default_str()->check(CLI::Range(0, 65535));
    std::vector<std::string> faults;
    serve
        ->add_option("--link-fault", faults,
                     "Do to one device's link what a network does, once: KIND:BUILDER:WHEN[:SECONDS]. KIND is cut, "
                     "stall or slow; BUILDER the builder's id in its party, builder-1 for the host, or anyone for "
                     "whichever device acts first, also one in no party yet; WHEN a message or "
                     "action type, or +S for S seconds after the builder's first step; SECONDS how long a cut "
                     "device is turned away when it tries to come back or a stall lasts, or how late each message of "
                     "a slow link comes. Or refuse:BUILDER:ACTION:STATUS: answer the builder's next action of that "
                     "name with a failed response of that status, as a server that is starting does. Or "
                     "junk:BUILDER:WHEN[:FRAMES-A-SECOND]: from then on relay nothing either way, and send the device "
                     "frames that are no message, 200 a second unless told, until its link ends. Or "
                     "flood:BUILDER:MESSAGE[@WHEN]:COPIES[:COPIES-A-SECOND]: send that many copies of the builder's "
                     "latest message of that type just ahead of its next message of the type WHEN, or after its next "
                     "of that type, as a server caught in a loop does; with a rate, steadily from then on, beside "
                     "its other messages. Or replace:BUILDER:MESSAGE:HARM: send the builder's next message of that "
                     "type harmed in its place, the harm one of damaged, truncated, oversized, mistyped, Brotli-bomb, "
                     "deep-nesting, unknown-type, out-of-range, huge-history, huge-packed-history, longest-history, "
                     "crowd, fullest-session, climbing-ids, past-the-ceiling or missing-fields. Or "
                     "handovers:BUILDER:COUNT: hand the builder that many sub-builds that no model holds, from its "
                     "giver, ahead of its own with its next step that hands it one")
        ->type_name("FAULT")
        ->check([](const std::string& text) {
            // CLI11 takes an empty string as approval and any other as the error to show. The
            // parsed fault is thrown away here and read again in Serve; this pass only makes a bad
            // one fail as a usage error, before any server starts.
            try {
                LinkFault::Read(text);
                return std::string();
            } catch (const std::exception& error) {
                return std::string(error.what());
            }
        });
    std::vector<std::string> contentFaults;
    serve
        ->add_option("--content-fault", contentFaults,
                     "Damage the content service's answers as a hostile server would: endless:ROUTE sends every file "
                     "whose request contains ROUTE again and again without end, with no length given")
        ->type_name("FAULT")
        ->check([](const std::string& text) {
            // Goes through the same function as Serve does, so what passes here cannot be refused
            // there.
            try {
                ReadContentFault(text);
                return std::string();
            } catch (const std::exception& error) {
                return std::string(error.what());
            }
        });
    // Starts from the default in the server's own options, so the help text and a run without the
    // option follow that default when it changes. It is a plain double because the option is read
    // as a number of seconds, and it becomes a duration again when Serve is called.
    double codeSeconds = Engine::Seconds(CoBuildingServerOptions{}.PartyCodeLifetime).count();
    serve
        ->add_option("--party-code-lifetime", codeSeconds,
                     "How long a party code is good for, before a device that asks is given a new one")
        ->type_name("SECONDS")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    CLI::App* junk = app.add_subcommand("junk", "Print the frames that a junked link sends, one a line");
    // Returns from main by itself on a parse error and on a request for help, with the exit code
    // that CLI11 gives it. Nothing below runs in those cases.
    CLI11_PARSE(app, argc, argv);

    try {
        // A subcommand converts to true when it was given on the command line, so just one of
        // these three branches runs.
        if (*write) Write(folder, numbers, onlyMedia);
        if (*serve) Serve(folder, port, faults, contentFaults, Engine::Seconds(codeSeconds));
        if (*junk)
            for (const std::string_view frame : JunkFrames()) fmt::print("{}\n", frame);
    } catch (const std::exception& error) {
        // Goes to stderr, which leaves stdout to the lines that scripts read.
        fmt::print(stderr, "quda-samples: {}\n", error.what());
        return 1;
    }
}
