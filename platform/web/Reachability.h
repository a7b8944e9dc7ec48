#pragma once

namespace eng {

// Whether any network interface other than loopback is up with an address. It says nothing
// of whether a server answers: a request can still fail on a machine that is "reachable".
bool networkReachable();

} // namespace eng
