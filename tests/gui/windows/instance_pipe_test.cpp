// One window per person on Windows: the local socket is a named pipe,
// whose name has no folder in it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include "app/instance/single_instance.h"

namespace zq::test {
namespace {

TEST(SingleInstancePipe, ALaterStartReachesTheFirstUnderTheDefaultName) {
  const QString name = SingleInstance::DefaultName() + QStringLiteral("-test");
  for (const QChar separator : {QChar('/'), QChar('\\'), QChar(':')}) {
    EXPECT_FALSE(name.contains(separator)) << name.toStdString();
  }
  SingleInstance later(name);
  EXPECT_FALSE(later.HandOver("C:/games/a.fpk", 300));  // nobody listens yet
  SingleInstance first(name);
  ASSERT_TRUE(first.Listen());
  QStringList handed;
  QObject::connect(&first, &SingleInstance::fileHandedOver,
                   [&handed](const QString& path) { handed.push_back(path); });
  for (const QString& path : {QString("C:/games/a.fpk"), QString("D:/패치/새 패치.zqt")}) {
    EXPECT_TRUE(later.HandOver(path));
  }
  QElapsedTimer timer;
  timer.start();
  while (handed.size() < 2 && timer.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_EQ(handed, (QStringList{"C:/games/a.fpk", "D:/패치/새 패치.zqt"}));
}

}  // namespace
}  // namespace zq::test
