#include "cli/connect_failure_hints.h"

namespace zq::cli {

// The driver's device interfaces and the emulators' announcements are all
// the Windows build searches: "failed to open USB port" says all there is.
void ExplainConnectFailure(const ConsoleTransport& /*transport*/, std::ostream& /*err*/) {}

}  // namespace zq::cli
