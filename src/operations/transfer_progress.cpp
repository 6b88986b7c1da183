// The progress window during transfers: the start and packet callbacks.
#include "operations/device_operations.h"
#include "operations/operation_texts.h"
#include "platform/codepage.h"

namespace zq {

// The card's name arrives in CP949 and is converted to UTF-8 before Started puts it into the
// copying line; the stop or go-on result comes from Started.
int DeviceOperations::TransferStarted(const TransferStart& start) {
  return Started(Cp949ToUtf8(start.name), start.size);
}

int DeviceOperations::TransferProgressed(const TransferProgress& progress) {
  return Progressed(progress);
}

// Clearing dataSent_ here means a later SettleUnfinishedSend sees only packets of this transfer.
void DeviceOperations::PrepareTransferWindow() {
  stopped_ = false;
  dataSent_ = false;
  ui_.SetAnimation(Animation::Transfer);
  ui_.SetStoppable(true);
  ui_.ShowProgress();
  ui_.SetProgressPosition(0);
}

// The name is moved into the lambda, so the callback keeps its own copy and shows it in place of
// the name the link reports.
StartCallback DeviceOperations::StartShowing(std::string shownName) {
  return [this, shownName = std::move(shownName)](const TransferStart& start) {
    return Started(shownName, start.size);
  };
}

// The lambda captures `this`, so this object must outlive the callback.
PacketCallback DeviceOperations::ProgressShowing() {
  return [this](const TransferProgress& progress) { return TransferProgressed(progress); };
}

}  // namespace zq
