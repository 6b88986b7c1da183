#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/usb/usb_device_match.h"
#include "platform/usb/usb_ids.h"
#include "platform/usb_candidate.h"

namespace zq {

// The candidates in bus and address order. Each is opened to see whether it
// could be used (and its interface claimed and released at once when no
// kernel driver holds it). `error` is set when USB cannot be searched here.
std::vector<UsbCandidate> ListUsbCandidates(const std::vector<UsbId>& ids, std::string& error);

}  // namespace zq
