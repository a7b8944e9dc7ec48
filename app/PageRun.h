#pragma once

// The game in a browser page: the page's query string gives the run's options (app/PageOptions.h),
// the window run's frames are driven by the browser's animation frames, a hidden tab pauses and
// silences the game, and at the end a wanted dump is posted to the page's server. Returns at
// once, leaving the loop to the browser; exits 2 at once for an address it refuses. The desktop
// build has no page: it returns 2 there.
int runPage();
