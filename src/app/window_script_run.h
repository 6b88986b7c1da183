#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <string>

#include "app/rules/window_script.h"

namespace zq {

class CZQ61App;

// Runs a window script (app/rules/window_script.h) once the window has
// connected, a step at a time, and ends the program: status 0 when every
// step was done, 1 (with the step's line on stderr) when one could not be.
class WindowScriptRun : public QObject {
  Q_OBJECT

 public:
  WindowScriptRun(CZQ61App& app, WindowScript script);

  // Reads the script file; false (with the reason on stderr) when it cannot run.
  static bool StartFromFile(CZQ61App& app, const QString& path);

 private:
  void WaitForConsole(int triesLeft);
  void RunNext();
  // Carries out one step; false with `failure_` set when it could not.
  bool Run(const ScriptStep& step);
  bool Open(const std::string& folder);
  bool Select(const ScriptStep& step);
  bool Shot(QWidget* window, const std::string& file);
  void Fail(const ScriptStep& step, const std::string& why);

  CZQ61App& app_;
  WindowScript script_;
  std::size_t next_ = 0;
  QTimer progressWatch_;
  std::string progressShot_;
  int progressSeen_ = 0;
};

}  // namespace zq
