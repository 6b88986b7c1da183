/*
 * Gives screen readers roles and names for widgets Qt cannot describe. A factory, registered once
 * per process, reports the animation widget with the animation role. NameFrameControls sets
 * translated names on the main window's logo, view drop-down, toolbar and toolbar overflow button.
 */
#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "app/animation_widget.h"
#include "app/cmain_frame.h"
#include "app/logo_button.h"
#include "app/window_texts.h"
#include "texts/translate.h"

namespace zq {

namespace {

// Qt calls this for objects it needs an interface for; the class is matched by its meta-object
// name, and returning null leaves other classes to Qt's other factories.
QAccessibleInterface* ProgramWidgets(const QString& className, QObject* object) {
  if (className == QLatin1String(AnimationWidget::staticMetaObject.className()) &&
      object != nullptr && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Animation);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
  // A function-local static runs the lambda once per process, so the call each AnimationWidget
  // makes never installs the factory twice.
  static const bool installed = [] {
    QAccessible::installFactory(ProgramWidgets);
    return true;
  }();
  (void)installed;
}

void NameFrameControls(CMainFrame& frame) {
  frame.Logo()->setAccessibleName(QString::fromUtf8(Tr(text::kLogoName)));
  frame.Logo()->setAccessibleDescription(QString::fromUtf8(Tr(text::kLogoDescription)));
  frame.ViewDropDownMenu()->setAccessibleName(QString::fromUtf8(Tr(text::kViewDropDownName)));
  // The toolbar is read out by its window title.
  frame.ToolBar()->setAccessibleName(frame.ToolBar()->windowTitle());
  // The overflow button is looked up by its object name; when none is found, nothing is named.
  if (auto* more =
          frame.ToolBar()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
    more->setAccessibleName(QString::fromUtf8(Tr(text::kMoreButtonsName)));
  }
}

}  // namespace zq
