#pragma once

#include <functional>

namespace zq {

// The desktop's requests for what this program offers (the clipboard's files
// and a drag's, which card files are fetched for) met at a moment the
// program can serve them. A request that comes while an operation runs (a
// clipboard manager reads the clipboard at once) waits until it has ended,
// never fetching inside it; otherwise card files are fetched before the
// request is answered, so that a fetch that brought nothing is answered as
// data that offers no files, never as an empty list.
// Installed once the application exists; where the window system hands the
// program its requests another way, the offered data does this by itself.
void InstallSelectionRequestGate(std::function<bool()> operationRuns);

}  // namespace zq
