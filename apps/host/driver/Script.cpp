#include "host/driver/Script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace QudaHostApp {
namespace {

using Step = std::function<void(Driver&)>;

/// From an object being on the screen until what it holds has come in, on a busy machine.
constexpr double WORDS_SETTLE_SECONDS = 2;

/// The share of what an object and its parts draw that a child sees of one that is there: at full strength, and not
/// under something else.
constexpr float DRAWN_SHARE_SEEN = 0.9f;

/// How often `key-while` presses its key before it gives up.
constexpr int MOST_PRESSES_WHILE = 5;

/// The first word, and the rest without the space around it.
std::pair<std::string, std::string> SplitWord(const std::string& text) {
    std::istringstream stream(text);
    std::string word;
    std::string rest;
    std::getline(stream >> word >> std::ws, rest);
    rest.erase(rest.find_last_not_of(" \t\r") + 1);
    return {word, rest};
}

/// Nothing unless the text is exactly that many numbers.
template <std::size_t Count>
std::optional<std::array<float, Count>> Numbers(const std::string& text) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    std::array<float, Count> numbers;
    for (float& number : numbers) stream >> number;
    return stream && stream.eof() ? std::optional(numbers) : std::nullopt;
}

/// Empty when the line is not a command with the arguments that it takes.
Step Parse(const std::string& verb, const std::string& rest, const CoBuildingLaunch& together) {
    if (verb == "await-still" && rest.empty()) return [](Driver& driver) { driver.WaitForStillScreen(); };
    if (rest.empty()) return {};
    if (const auto seconds = Numbers<1>(rest); verb == "wait" && seconds && seconds->front() >= 0)
        return [=](Driver& driver) { driver.Wait(seconds->front()); };
    if (verb == "wait-for" && quda_is_event(rest.c_str())) return [=](Driver& driver) { driver.WaitFor(rest); };
    if (const auto at = Numbers<2>(rest); verb == "tap" && at)
        return [=](Driver& driver) { driver.Tap(Point{(*at)[0], (*at)[1]}); };
    if (verb == "tap") return [=](Driver& driver) { driver.Tap(rest, Driver::ABSENT_NAME_LIMIT_SECONDS); };
    if (verb == "tap-moving") {
        // As a child taps what slides in or out: where it is drawn in the first frame in which a touch reaches it,
        // which is a place on the screen.
        return [=](Driver& driver) {
            Point place;
            driver.WaitUntil([&] { return quda_find_object(rest.c_str(), &place.X, &place.Y); },
                             fmt::format("an object '{}' to tap as it moves", rest));
            driver.Tap(place);
        };
    }
    if (const auto way = Numbers<4>(rest); verb == "drag" && way)
        return [=](Driver& driver) { driver.Drag({(*way)[0], (*way)[1]}, {(*way)[2], (*way)[3]}); };
    if (const auto factor = Numbers<1>(rest); verb == "pinch" && factor && factor->front() > 0)
        return [=](Driver& driver) { driver.Pinch(factor->front()); };
    if (const auto seconds = Numbers<1>(rest); verb == "shake" && seconds && seconds->front() > 0)
        return [=](Driver& driver) { driver.Shake(seconds->front()); };
    if (verb == "await") return [=](Driver& driver) { driver.WaitForObject(rest); };
    if (verb == "await-drawn") {
        return [=](Driver& driver) {
            QudaDrawnObject drawn{};
            try {
                driver.WaitUntil(
                    [&] {
                        const Point screen = driver.ScreenSize();
                        drawn = {};
                        // Counting pixels draws the screen again, so only once it stands where it would be seen.
                        return quda_drawn_object(rest.c_str(), 0, false, &drawn) && IsWhollyOnScreen(drawn, screen) &&
                               quda_drawn_object(rest.c_str(), 0, true, &drawn) &&
                               ShareSeen(drawn, screen) >= DRAWN_SHARE_SEEN;
                    },
                    fmt::format("an object '{}' to be drawn whole on the screen", rest));
            } catch (const HostError& error) {
                throw HostError(fmt::format("{}; at last it stood at {} {}, {} by {}, {} of it seen", error.what(),
                                            drawn.x, drawn.y, drawn.width, drawn.height, drawn.seen));
            }
        };
    }
    if (verb == "await-gone") {
        return [=](Driver& driver) {
            driver.WaitUntil(
                [&] {
                    Point place;
                    return !quda_find_object(rest.c_str(), &place.X, &place.Y);
                },
                fmt::format("an object '{}' to go", rest));
        };
    }
    if (const auto [key, name] = SplitWord(rest); verb == "key-while" && !name.empty()) {
        // Whatever came of what went before: a film plays to its end, and what it leaves open closes.
        return [=](Driver& driver) {
            // The screen is looked at once more after the last press, which may have been the one that closed it.
            for (int press = 0;; ++press) {
                driver.WaitForStillScreen();
                Point place;
                if (!quda_find_object(name.c_str(), &place.X, &place.Y)) return;
                if (press == MOST_PRESSES_WHILE)
                    throw HostError(fmt::format("'{}' stayed through {} presses of {}", name, MOST_PRESSES_WHILE, key));
                driver.Key(key);
            }
        };
    }
    if (verb == "type") return [=](Driver& driver) { driver.Type(rest); };
    if (verb == "key") return [=](Driver& driver) { driver.Key(rest); };
    if (const auto message = SplitWord(rest); verb == "send" && quda_is_command(message.first.c_str()))
        return [=](Driver& driver) { driver.Send(message.first, message.second); };
    if (verb == "screenshot") return [=](Driver& driver) { driver.Screenshot(rest); };
    if (verb == "words") {
        return [=](Driver& driver) {
            // Once its words stand: what comes up slides or fades in after it is there.
            driver.WaitUntil([&] { return driver.Has(rest); }, fmt::format("an object '{}'", rest));
            driver.Wait(WORDS_SETTLE_SECONDS);
            std::string words = quda_object_words(rest.c_str());
            std::ranges::replace(words, '\n', ' ');
            fmt::print("The words of {}: {}\n", rest, words);
            // Whoever drives the host reads the line while the script goes on, not once the host has quit.
            std::fflush(stdout);
        };
    }
    if (const auto [product, mode] = SplitWord(rest); verb == "start" && (mode.empty() || mode == "together")) {
        // As a host opens the next product once the last experience has ended.
        Launch launch{.Product = product};
        if (!mode.empty()) launch.Together = together;
        return [=](Driver& driver) {
            // The library would only log that the running experience stays, and the script would go on in it.
            if (driver.IsRunning())
                throw HostError(fmt::format("cannot start {} before the last experience has ended: send "
                                            "OnRequestExperienceExit and wait-for OnExperienceExitEnd first",
                                            launch.Product));
            driver.Start(launch);
        };
    }
    return {};
}

} // namespace

Script::Script(const std::string& text, CoBuildingLaunch together) {
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const auto [verb, rest] = SplitWord(line);
        if (verb.empty() || verb.starts_with('#')) continue;
        Step step = Parse(verb, rest, together);
        if (!step) throw HostError(fmt::format("script line {}: cannot understand '{}'", number, line));
        _lines.push_back({number, std::move(step)});
    }
}

void Script::Run(Driver& driver) const {
    for (const Line& line : _lines) {
        try {
            line.Run(driver);
        } catch (const HostError& error) {
            throw HostError(fmt::format("script line {}: {}", line.Number, error.what()));
        }
    }
}

} // namespace QudaHostApp
