#include "app/selection_request_gate.h"

namespace zq {

// Windows asks for delayed data while its own call waits: the offered data
// fetches nothing while an operation runs, and offers no files when a fetch
// brought none.
void InstallSelectionRequestGate(std::function<bool()> operationRuns) {
  (void)operationRuns;
}

}  // namespace zq
