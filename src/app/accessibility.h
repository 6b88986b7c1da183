#pragma once

class QWidget;

namespace zq {

class CMainFrame;

// What a screen reader is told about the program's own widgets, whose faces
// Qt cannot read: the progress window's animation is an animation (its name
// says what it shows). Installed once; later calls do nothing.
void InstallAccessibleFactory();

// Names and descriptions of the main window's controls that show a picture
// or nothing readable (the logo, the view drop-down, the views).
void NameFrameControls(CMainFrame& frame);

}  // namespace zq
