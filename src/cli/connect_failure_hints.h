#pragma once

#include <iosfwd>

#include "platform/transport_choice.h"

namespace zq::cli {

// After "failed to open USB port": what this build's transports found that
// could have been the console and why it was not used (on Linux the USB
// devices this user may not open, those held by another program, and those
// whose ID could be adopted), on `err`.
void ExplainConnectFailure(const ConsoleTransport& transport, std::ostream& err);

}  // namespace zq::cli
