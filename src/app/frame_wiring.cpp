/*
 * Fills the frame's command hooks with calls into the install, patch, uninstall, backup,
 * desktop-file and MP3 basket code, so the menu entries the frame builds reach the operations.
 * Each lambda holds references or pointers to the arguments, so the operations, settings,
 * interface, frame and folder string must outlive the frame's commands. The program folder is
 * captured by address, so each call reads its value at that moment; a folder set after this wiring
 * is still the one used.
 */
#include "app/frame_wiring.h"

#include "app/cmain_frame.h"
#include "mp3/ui/mp3_basket_command.h"
#include "operations/device_operations.h"
#include "packages/install.h"
#include "packages/opened_file.h"
#include "packages/patch.h"
#include "packages/ui/uninstall_dlg.h"
#include "views/czq61_view.h"

namespace zq {

namespace {

// After a command that may have written to the card: the status bar's disk
// pane is read again while the console is there.
void ReadCardSpaceAgain(DeviceOperations& operations) {
  // Without a connected link there is no card to read, so the pane is left as it is.
  if (operations.Link().IsConnected()) {
    operations.ShowDiskInfo();
  }
}

}  // namespace

void WireFrameCommands(CMainFrame& frame, UserInterface& ui, DeviceOperations& operations,
                       Settings& settings, const std::string& programFolder) {
  FrameCommands& commands = frame.Commands();
  const std::string* folder = &programFolder;
  CMainFrame* window = &frame;
  // Install, patch, uninstall, package install and desktop files all refresh the disk pane
  // afterwards; backup and the MP3 basket do not.
  commands.onInstall = [&operations, &settings, folder] {
    OnInstall(operations, settings, *folder);
    ReadCardSpaceAgain(operations);
  };
  commands.onPatch = [&operations, &settings, folder] {
    OnPatch(operations, settings, *folder);
    ReadCardSpaceAgain(operations);
  };
  commands.onUninstall = [&operations, folder, window] {
    OnUninstall(operations, *folder, window);
    ReadCardSpaceAgain(operations);
  };
  commands.onBackUp = [&operations, folder, window] { OnBackUp(operations, *folder, window); };
  commands.onInstallPackage = [&operations](const std::string& path) {
    InstallCommercialPackage(operations, path, true);
    ReadCardSpaceAgain(operations);
  };
  commands.onOpenFile = [&operations, &settings, folder](const std::string& path) {
    OpenFileFromDesktop(operations, settings, *folder, path);
    ReadCardSpaceAgain(operations);
  };
  commands.onMp3Basket = [&ui, &operations, &settings, folder, window] {
    // The list's current folder is read when the command runs, not when it was wired.
    OnMp3Basket(ui, operations, settings, *folder, window->List()->CurrentPath(), window);
  };
}

}  // namespace zq
