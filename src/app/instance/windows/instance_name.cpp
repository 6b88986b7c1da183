#include "app/instance/single_instance.h"

namespace zq {

// A named pipe: pipes have no folders, and every session of the machine
// sees the same names, so the person's name is part of it (the server lets
// only its own user in).
QString SingleInstance::DefaultName() {
  return QStringLiteral("zq61-window-") + qEnvironmentVariable("USERNAME");
}

}  // namespace zq
