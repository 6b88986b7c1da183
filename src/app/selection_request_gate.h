#pragma once

#include <functional>

namespace zq {

// The desktop's requests for what this program offers (the clipboard's files
// and a drag's, which card files are fetched for) met at a moment the
// program can serve them. A request that comes while an operation runs (a
// clipboard manager reads the clipboard at once) waits until it has ended,
// never fetching inside it; otherwise card files are fetched before the
// request is answered, so that a fetch that brought nothing is refused as
// the window system's protocol refuses (on X11 no property), never answered
// with an empty list.
// Installed once the application exists; where the window system hands the
// program its requests another way, the offered data does this by itself.
void InstallSelectionRequestGate(std::function<bool()> operationRuns);

}  // namespace zq
