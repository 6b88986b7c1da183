/*
 * Asks about each USB device, one at a time, whether it is the console. It records every refusal
 * in the settings and adopts an accepted ID through the injected callback. When adoption fails it
 * shows the error, and when permission is missing it shows how to get it.
 */
#include "app/rules/adoption_offer.h"

#include <algorithm>

#include "operations/console_hints.h"
#include "texts/translate.h"

namespace zq {
namespace {

constexpr const char* kSection = "USB";
constexpr const char* kDeclined = "not a console";

}  // namespace

std::string AdoptionOffer::Question(const UsbCandidate& device) {
  return Fill(Tr("a USB device that may be the ZQ61 was found:\n%s\nuse it as the ZQ61?"),
              {DeviceLabel(device)});
}

std::string AdoptionOffer::PermissionMessage(const UsbCandidate& device) {
  return Fill(Tr("this user may not open the ZQ61 yet.\nrun `sudo zq61-cli usb --adopt %s` once, "
                 "then plug it in again"),
              {FormatUsbId(device.id)});
}

bool AdoptionOffer::Offer(const std::vector<UsbCandidate>& devices) {
  bool adopted = false;
  for (const UsbCandidate& device : devices) {
    // The refused list is read afresh for each device, so an ID refused earlier in this same loop
    // is not asked about again for a second device with that ID.
    std::string declined = settings_.GetString(kSection, kDeclined);
    const std::vector<UsbId> refused = ParseUsbIds(declined);
    if (device.listed || std::find(refused.begin(), refused.end(), device.id) != refused.end()) {
      continue;
    }
    if (ui_.Ask(Question(device), Buttons::YesNo, MessageIcon::Information) != Answer::Yes) {
      // Any answer but Yes counts as a refusal: the ID is appended to the list, after a comma when
      // the list already holds some.
      settings_.SetString(kSection, kDeclined,
                          declined + (declined.empty() ? "" : ",") + FormatUsbId(device.id));
      continue;
    }
    std::string error;
    if (!adopt_(device.id, error)) {
      ui_.ShowMessage(error);
      // A failed adoption only shows the callback's error and records nothing, so the device is
      // offered again on a later call.
      continue;
    }
    adopted = true;
    if (device.access == UsbCandidate::Access::kNoPermission) {
      ui_.ShowMessage(PermissionMessage(device), MessageIcon::Information);
    }
  }
  return adopted;
}

}  // namespace zq
