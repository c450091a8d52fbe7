#pragma once

#include <string>

namespace Testing {

/// Writes a 64 by 36 MP4 of three seconds into the test's temporary folder, and gives its path. Its upper half is
/// red, green and blue for a second each, over a black lower half. It has an "eng" tone and a silent "deu" audio track,
/// and "eng" and "deu" subtitles that say "Hello" and "Hallo" from second 1 to 2.
std::string WriteSampleVideo();

} // namespace Testing
