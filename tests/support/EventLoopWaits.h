// Waits for the event loop's own state, for tests that check that something did not happen: there
// is no state to wait for then, only the point where everything already queued has run.
#pragma once

namespace eventloopwaits {

// Runs the event loop until what was queued before the call has been handled, and what that queued
// in turn, a few generations deep (posted events, queued calls, zero-time timers, deferred
// deletions).
void queuedEventsHandled();

} // namespace eventloopwaits
