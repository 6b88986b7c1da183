#pragma once

#include <QObject>

class QWidget;

namespace zq {

// While an operation lets the window paint: input reaches the progress
// window (its Stop, Escape, its close box) and a modal question, and Ctrl+Q,
// which asks to close; the rest is dropped, never queued to act after the
// operation.
class InputGate : public QObject {
 public:
  explicit InputGate(QWidget& progress);
  ~InputGate() override;
  InputGate(const InputGate&) = delete;
  InputGate& operator=(const InputGate&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Reaches(QObject* watched) const;

  QWidget& progress_;
};

}  // namespace zq
