/*
 * Builds the parts the three pages share and picks a page by program name. PageHeader fills the
 * name, summary, source and date. DeviceDirectoryEnvironment lists the device directory variables,
 * and HostEnvironment puts the transport and USB variables in front of them for the host programs.
 * PageFor dispatches on the exact program name.
 */
#include "manpages/pages.h"
#include "texts/translate.h"

namespace zq::man {

ManPage PageHeader(std::string name, std::string summary, const Release& release) {
  ManPage page;
  page.name = std::move(name);
  page.summary = std::move(summary);
  // The source field of .TH reads "zq61" and the version, the same for every page.
  page.source = "zq61 " + release.version;
  page.date = release.date;
  return page;
}

ManSection DeviceDirectoryEnvironment() {
  ManSection section;
  section.title = Msg("environment");
  // literalTerms makes RenderManPage write each variable name in bold through RoffLiteral, instead
  // of through RoffTerm.
  section.literalTerms = true;
  section.items = {
      {"ZQ61_DEVICE_DIR",
       Tr("The device directory: each console (or emulator) is one sub-folder there, holding "
          "the endpoints PIPE00 (console to host) and PIPE02 (host to console).")},
      {"XDG_RUNTIME_DIR",
       Tr("Without ZQ61_DEVICE_DIR the device directory is $XDG_RUNTIME_DIR/zq61, and "
          "/tmp/zq61-<uid> when this is not set either.")},
  };
  return section;
}

ManSection HostEnvironment() {
  ManSection section = DeviceDirectoryEnvironment();
  // The entries are inserted at the front, so the transport and USB variables come before the
  // device directory ones.
  section.items.insert(
      section.items.begin(),
      {{"ZQ61_TRANSPORT",
        Tr("Where the console is looked for: usb (USB devices only), dir (the device directory "
           "only). Unset or any other value: USB devices first, then the device directory.")},
       {"ZQ61_USB_IDS",
        Tr("Further USB IDs of consoles, as vvvv:pppp[,vvvv:pppp...] in hexadecimal, beside the "
           "built-in 1209:0005 of the emulator's USB gadget and the IDs adopted with zq61-cli usb "
           "--adopt (kept in ~/.config/ZQ61 Program/usb-ids).")}});
  return section;
}

// Only the three exact names are known. Any other name gives nullopt, which main reports as "no
// page".
std::optional<ManPage> PageFor(std::string_view program, const Release& release) {
  if (program == "zq61") {
    return WindowPage(release);
  }
  if (program == "zq61-cli") {
    return CliPage(release);
  }
  if (program == "zq61-emu") {
    return EmulatorPage(release);
  }
  return std::nullopt;
}

}  // namespace zq::man
