/*
 * Searches libusb for a console by vendor and product ID and hands it out as a FoundDevice whose
 * two pipes are UsbEndpoints. FindDevice lists the devices with the wanted IDs, tries them in bus
 * and address order, and keeps the first whose pipes have the console's shape and that opens;
 * names refused for permission or because they were busy go to denied_ and busy_. The opened
 * device is held only weakly, so a second FindDevice while it lives returns the same device for
 * the other pipe instead of searching again.
 */
#include "platform/usb/usb_transport.h"

#include <algorithm>
#include <cerrno>

#include "platform/device_directory.h"
#include "platform/usb/usb_console_device.h"
#include "platform/usb/usb_device_match.h"

namespace zq {
namespace {

class FoundUsbDevice final : public FoundDevice {
 public:
  FoundUsbDevice(std::shared_ptr<UsbConsoleDevice> device, UsbPipeMode mode)
      : device_(std::move(device)), mode_(mode) {}

  std::string Name() const override { return device_->Name(); }

  // Both endpoints share one UsbConsoleDevice, through which the IN endpoint finds the OUT one's
  // written-behind packet.
  std::unique_ptr<Endpoint> OpenPipe(std::string_view pipeName, int& error) override {
    if (pipeName == kConsoleToHostPipe) {
      return std::make_unique<UsbEndpoint>(device_, device_->Pipes().inAddress, mode_);
    }
    if (pipeName == kHostToConsolePipe) {
      return std::make_unique<UsbEndpoint>(device_, device_->Pipes().outAddress, mode_);
    }
    // Any other pipe name is reported as a missing file.
    error = ENOENT;
    return nullptr;
  }

 private:
  std::shared_ptr<UsbConsoleDevice> device_;
  UsbPipeMode mode_;
};

struct Candidate {
  libusb_device* device;
  std::uint8_t bus;
  std::uint8_t address;
  std::string name;
};

std::string NameOf(libusb_device* device, UsbId id) {
  // At most 8 port numbers; a negative count from libusb is read as no ports.
  std::uint8_t ports[8];
  const int count = libusb_get_port_numbers(device, ports, sizeof ports);
  return UsbDeviceName(libusb_get_bus_number(device),
                       std::span<const std::uint8_t>(ports, count > 0 ? count : 0), id);
}

}  // namespace

UsbSearch::UsbSearch(std::vector<UsbId> ids, UsbPipeMode mode)
    : ids_(std::move(ids)), mode_(mode) {}

std::unique_ptr<FoundDevice> UsbSearch::FindDevice(const DiagnosticLines& lines) {
  if (auto device = open_.lock()) {
    // The other pipe of a device this search holds already.
    lines.Print("Attempting to open " + device->Name() + "\n");
    return std::make_unique<FoundUsbDevice>(device, mode_);
  }
  // The lists describe only the latest search.
  denied_.clear();
  busy_.clear();
  int error = 0;
  // A context of its own for each search: devices that came since are seen
  // even where no hot-plug events arrive.
  auto context = UsbContext::Create(error);
  if (!context) {
    return nullptr;  // no USB on this machine: nothing to try
  }
  // An empty ID list at construction means reading the console IDs afresh on each search, so newly
  // adopted IDs count.
  const std::vector<UsbId> ids = ids_.empty() ? ConsoleUsbIds() : ids_;
  libusb_device** list = nullptr;
  const ssize_t count = libusb_get_device_list(context->Get(), &list);
  std::vector<Candidate> candidates;
  for (ssize_t i = 0; i < count; ++i) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(list[i], &descriptor) != LIBUSB_SUCCESS) {
      continue;
    }
    const UsbId id{descriptor.idVendor, descriptor.idProduct};
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
      candidates.push_back({list[i], libusb_get_bus_number(list[i]),
                            libusb_get_device_address(list[i]), NameOf(list[i], id)});
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.bus != b.bus ? a.bus < b.bus : a.address < b.address;
  });
  std::shared_ptr<UsbConsoleDevice> opened;
  for (const Candidate& candidate : candidates) {
    lines.Print("Attempting to open " + candidate.name + "\n");
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(candidate.device, &config) == LIBUSB_SUCCESS) {
      const auto pipes = FindConsolePipes(*config, false);
      libusb_free_config_descriptor(config);
      if (pipes) {
        lines.Print(DescribeConsolePipes(*pipes));
        opened = UsbConsoleDevice::Open(context, candidate.device, *pipes, candidate.name, error);
        if (!opened && error == LIBUSB_ERROR_ACCESS) {
          denied_.push_back(candidate.name);
        } else if (!opened && error == LIBUSB_ERROR_BUSY) {
          busy_.push_back(candidate.name);
        }
      }
    }
    if (opened) {
      break;
    }
    lines.Print("FAILED to open " + candidate.name + "\n");
  }
  // The list is freed only after the loop, since each Candidate holds a raw libusb_device pointer
  // from it.
  if (list != nullptr) {
    libusb_free_device_list(list, 1);
  }
  if (!opened) {
    return nullptr;
  }
  // Kept weakly: once every endpoint and FoundUsbDevice lets go, the next search starts over.
  open_ = opened;
  return std::make_unique<FoundUsbDevice>(opened, mode_);
}

UsbTransport::UsbTransport(std::shared_ptr<UsbSearch> search, DiagnosticLines::Sink sink)
    : SearchTransport({search}, std::move(sink)), search_(std::move(search)) {}

}  // namespace zq
