#pragma once

namespace eng {

// ALSA's library writes its own complaints straight to stderr while SDL probes the sound devices
// ("ALSA lib confmisc.c:…: cannot find card '0'", eight of them on a machine with no sound card),
// past the engine log and its console level. This drops them for the rest of the run by giving
// ALSA an error handler of ours. ALSA is reached the way SDL reaches it, by loading it at run
// time, so the game does not link it; without it there is nothing to quiet. Returns whether the
// handler is in place.
//
// The handler writes nothing, not even to the log: ALSA calls it from SDL's audio thread too,
// and the log belongs to the main thread. A run with --verbose leaves ALSA's messages alone.
bool quietAlsaMessages();

} // namespace eng
