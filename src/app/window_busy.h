#pragma once

namespace zq {

// Whether the window is in the middle of something that a look for the
// console or a file handed over by the desktop must not break into: a modal
// box or dialog, an open menu, the wait cursor of an operation, or an inner
// event loop (a drag).
bool SomethingRunsInWindow();

}  // namespace zq
