#pragma once

#include <cstddef>
#include <string_view>

#include "engine/async/Time.h"

/// How much the library takes in from outside, and how long it waits for it: every ceiling and time-out in one place,
/// each with the reason for its value. What a server, a document or a peer sends may be hostile or broken; past a
/// ceiling the input is refused as a damaged one is, and nothing grows without bound. docs/testing.md lists them too.
namespace Engine::Limits {

using namespace std::chrono_literals;

inline constexpr std::size_t KIBIBYTE = std::size_t{1} << 10;
inline constexpr std::size_t MEBIBYTE = std::size_t{1} << 20;

// Downloads. A body counts as it arrives, after any content encoding is undone, so a small body that unpacks to a
// large one stops at the same ceiling.

/// The setting, in MiB, for a bundle (parts, decorations, sticker sheets, films): nothing that is sent with a bundle
/// tells its size, and a product may need larger ones than the default.
inline constexpr std::string_view LARGEST_BUNDLE_SETTING = "content.largestBundleMegabytes";
/// Its default, as assets/settings.json has it: a phone holds a bundle twice while it reads it.
inline constexpr std::size_t LARGEST_BUNDLE_DEFAULT = 128 * MEBIBYTE;
/// In bytes: the setting, or the default where it is missing or no positive number.
std::size_t LargestBundle();
/// A recipe, a bundle manifest, an enrichment or any other document of content: many times the largest that a product
/// needs, and a document is held two or three times over while it is parsed.
inline constexpr std::size_t LARGEST_DOCUMENT = 16 * MEBIBYTE;
/// A picture (a cover, a texture): four times the largest texture that a device shows, packed.
inline constexpr std::size_t LARGEST_PICTURE = 32 * MEBIBYTE;
/// A piece of music or a sound: several minutes of packed sound, which is decoded whole.
inline constexpr std::size_t LARGEST_SOUND = 32 * MEBIBYTE;
/// A film that the video player fetches whole before it plays: a few minutes at a phone's resolution.
inline constexpr std::size_t LARGEST_FILM = 128 * MEBIBYTE;
/// An answer of the content service's REST API: a page of records.
inline constexpr std::size_t LARGEST_REST_ANSWER = 4 * MEBIBYTE;
/// A download that names no kind of its own, such as a theme or a product's data: these are documents too.
inline constexpr std::size_t LARGEST_BODY = 16 * MEBIBYTE;
/// The bodies of all answers under way at once, together: the downloads of a start run twenty side by side, and each
/// ceiling above holds for one. A single answer may still reach a ceiling of its own that is larger.
inline constexpr std::size_t LARGEST_BODIES_UNDER_WAY = 256 * MEBIBYTE;
/// The header fields of one answer, redirects each counted anew: real answers carry a few dozen.
inline constexpr std::size_t MOST_HEADER_FIELDS = 200;
/// The header lines of one answer together.
inline constexpr std::size_t LARGEST_HEADERS = 64 * KIBIBYTE;
/// Redirects that one request follows.
inline constexpr long MOST_REDIRECTS = 32;
/// A bundle's entries, unpacked, each and together: a zip's stated sizes may lie, so reading stops there as well.
inline constexpr std::size_t LARGEST_UNPACKED_BUNDLE = 256 * MEBIBYTE;

// Counts that a document gives. What each counted thing brings (a download, a mesh, a view) is done before the start
// ends; past its ceiling the start fails as for a damaged document, with its popup.

/// The paths of all the sub-models of a recipe together: each brings a cover to fetch. Real products have a few dozen.
inline constexpr std::size_t MOST_RECIPE_PATHS = 1'000;
/// The bricks of one step of an instructions file: each is placed, shown and framed by the step's camera. The largest
/// steps of real products place a few hundred, and the samples' largest 243. Bricks that a document sets over each
/// other, each a hair from the last, cover the same pixels once each, and a picture takes as long as its pixels: a
/// frame of 5,000 such bricks took seconds, and of 1,000 more than one. At the ceiling the journeys' first steps hold
/// 12 to 20 MiB more than the car's with a software rasteriser that draws on the calling thread; one with threads of
/// its own keeps besides up to two runs of 250,000 of their triangles (docs/graphics.md): the desktop host's first
/// steps of the car peaked at 263 MB, and with 500 copies in one place at 270 MB, a hair apart at 284 MB and side by
/// side at 273 MB; with the rasteriser's own threads, which let the triangles wait longer, at 506 MB for the car, 572
/// MB a hair apart and 522 MB side by side, and from 47 to 132 MiB more a hair apart from one run of the journeys to
/// the next. A GPU keeps none of them.
inline constexpr std::size_t MOST_STEP_BRICKS = 500;

// Time-outs. A request has a whole time-out of its own (content 40 s, doubled at each of its two retries), and on top
// of it gives up on an answer that has come slower than this for this long.

/// The whole time-out of a content request without one of its own; each retry doubles it.
inline constexpr Seconds CONTENT_REQUEST_TIMEOUT = 40s;
/// The whole time-out of a request of an `HttpClient`, such as the content service's REST client, which sets none of
/// its own: what HTTP facilities commonly give by default.
inline constexpr Seconds HTTP_CLIENT_TIMEOUT = 100s;
/// Slower than this is a stalled link, not a slow one: a poor mobile link still brings tens of kilobytes a second.
inline constexpr std::size_t SLOWEST_BYTES_PER_SECOND = 1 * KIBIBYTE;
/// How long an answer may stay that slow: three attempts end within about half a minute of loading screen.
inline constexpr Seconds SLOW_ANSWER_TIMEOUT = 10s;

// WebSocket links and the co-building server.

/// A frame from a WebSocket peer (`WebSocket::MaximumFrameSize`): many times the largest message of the co-building
/// server, whose history of a whole model takes a few hundred kilobytes.
inline constexpr std::size_t LARGEST_WEBSOCKET_FRAME = 16 * MEBIBYTE;
/// The events that a WebSocket raises from one dispatch of its queue, which its owner asks for once a frame
/// (`WebSocket::MostEventsPerDispatch`); the rest wait, in order, for the frames after it. Under the sanitizers, which
/// are near the speed of a slow phone, a co-building message takes about half a millisecond of the main thread, and a
/// server that sent 5,000 a second held one frame for half a minute: a frame of this many takes about 50 ms there, and
/// a desktop at 60 frames a second still reads 6,000 a second.
inline constexpr std::size_t MOST_WEBSOCKET_EVENTS_A_FRAME = 100;
/// A co-building message that came packed with Brotli, unpacked: as large as a frame may be.
inline constexpr std::size_t LARGEST_UNPACKED_CO_BUILDING_MESSAGE = LARGEST_WEBSOCKET_FRAME;
/// How long a WebSocket peer that broke the protocol, and was answered with a close frame, may keep the connection
/// open before it is cut off: a peer that keeps to the protocol ends it at once.
inline constexpr Seconds WEBSOCKET_CLOSE_GRACE = 1s;

/// The entries of a co-building step history: a history holds the steps that one builder finished, and the largest
/// product has fewer than 2,000 with every copy of its multi-builds. A longer one is refused as a message that cannot
/// be read, and a start that waits for it fails with its popup.
inline constexpr std::size_t MOST_CO_BUILDING_HISTORY_ENTRIES = 5'000;
/// The entries of the list of a session's finished sub-builds: each sub-build is finished once in each copy of its
/// multi-build, and each has a step or more, so the largest product lists fewer than its 2,000 steps. A longer list is
/// refused as a message that cannot be read, as a list that never comes. Each entry is looked up in the model as the
/// hub shows it: 30,000 of them, which fit under the ceiling of values below, held a frame for 2 s under the
/// sanitizers even once they were no longer compared with each other.
inline constexpr std::size_t MOST_CO_BUILDING_COMPLETED_SUB_BUILDS = 5'000;
/// The JSON values of one co-building message, its packed payload unpacked, counted before it is parsed: a history at
/// the ceiling above, each entry with all its members, holds under 100,000. Large and packed frames are parsed on a
/// worker; what is read from them on the main thread stays within a frame.
inline constexpr std::size_t MOST_CO_BUILDING_MESSAGE_VALUES = 120'000;
/// The builders of one co-building session, as a message brings them: a party holds at most eight, each with an
/// avatar of its own among sixteen. Taking a session into the device's copy costs steps in the square of its builders,
/// and 15,000 of them, which fit under the ceiling of values above, held the main thread for seconds. A longer list is
/// refused as a message that cannot be read.
inline constexpr std::size_t MOST_CO_BUILDING_BUILDERS = 64;
/// The session messages, and apart from them the sub-build messages, that a co-building device holds back while it
/// loads a session, to hand them all out in one frame once it has: a party tells of a few dozen builders coming and
/// going or changing avatars meanwhile. A server that sent 5,000 "buildstarted" a second had 25,000 held, and their
/// hand-out froze the main thread for 21.6 s under the sanitizers. Past it, or past the bytes below, nothing more is
/// held but the newest of each kind that cannot be asked for again, whatever its size under the largest frame: a
/// message about the session of each type, whose newest tells what the older did, as each brings the device's one copy
/// of the session, so the finished model, the device's own join and the end of the session are never lost; and a
/// hand-over or its acknowledgement for each sub-build and receiver, which the server gives once and holds until
/// confirmed, up to `MOST_HELD_CO_BUILDING_HANDOVERS`. The
/// rest is let go whatever it names, and asked for again once loaded: the session's builders, of which the party
/// panel and the avatars hear from the messages about each, and the finished sub-builds, whose list the hub asks for
/// whenever it shows. A server that named a new builder in each of a flood of joins had every one held, and each
/// looked through all those held before it. The device's step is held apart, the newest alone.
inline constexpr std::size_t MOST_HELD_CO_BUILDING_MESSAGES = 500;
/// The bytes of what each of those two queues holds, counted from the builders and sub-builds that its messages bring:
/// 500 messages of a party take under 300 KiB, and one message of a server may fill a frame of 16 MiB.
inline constexpr std::size_t MOST_HELD_CO_BUILDING_BYTES = 1 * MEBIBYTE;
/// The hand-overs and acknowledgements that a co-building device holds back past the ceilings above while it loads,
/// the newest of each for a sub-build and its taker: the server gives each once, so none of the model's may be let go.
/// A copy of a sub-build is handed over to the builder who mounts it, and the largest product has fewer than 2,000
/// steps with every copy of its multi-builds, so fewer sub-builds; as soon as the model has loaded, a hand-over of a
/// sub-build that it lacks is refused as junk, and those held already are let go. Only a server that names a new
/// sub-build in each of a flood of hand-overs before the model has loaded can reach it, and what comes past it then is
/// let go.
inline constexpr std::size_t MOST_HELD_CO_BUILDING_HANDOVERS = 10'000;
/// The waiting hand-overs that the hand-over screen draws in its row of small bubbles, one a hand-over: each bubble is
/// an agent with views of its own, and a server that handed over 430 sub-builds one after the other took 3 s of the
/// main thread to show them waiting, and every frame 0.1 s more, under the sanitizers. The rest wait without a bubble,
/// and take one as the row makes room. What waits is bounded by the model instead: one hand-over of each of its
/// sub-builds (each copy of its own) and takers.
inline constexpr std::size_t MOST_WAITING_HANDOVER_BUBBLES = 50;
/// How long a co-building device waits for the answer to hosting or joining a session before it reports the link as
/// lost: the request time-out of the co-building server's other questions.
inline constexpr Seconds CO_BUILDING_JOIN_TIMEOUT = 10s;

} // namespace Engine::Limits
