// On X11 a program that offers the clipboard answers each request of
// another program (SelectionRequest) with the data, or with no property,
// which is the protocol's refusal. Qt answers at once with what the offered
// data renders, and names the requested property even for a type the data
// no longer has, a property it never writes; this gate runs before it.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/selection_request_gate.h"
#include "views/desktop_files.h"
#include "views/fetched_files_mime_data.h"

namespace zq {

namespace {

// Sends an event of the core protocol (32 bytes on the wire) to a window.
template <typename Event>
void SendEvent(xcb_connection_t* connection, xcb_window_t to, const Event& event) {
  char bytes[32] = {};
  static_assert(sizeof(event) <= sizeof(bytes));
  std::memcpy(bytes, &event, sizeof(event));
  xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT, bytes);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// A child of the application: it goes, and stops filtering, with it.
class SelectionRequestGate : public QObject, public QAbstractNativeEventFilter {
 public:
  SelectionRequestGate(xcb_connection_t* connection, std::function<bool()> operationRuns)
      : QObject(qApp),
        connection_(connection),
        operationRuns_(std::move(operationRuns)),
        clipboard_(Atom(connection, "CLIPBOARD")),
        dnd_(Atom(connection, "XdndSelection")),
        targets_(Atom(connection, "TARGETS")),
        uriList_(Atom(connection, kUriListType)),
        copiedFiles_(Atom(connection, kGnomeCopiedFilesType)) {
    release_.setInterval(50);
    QObject::connect(&release_, &QTimer::timeout, [this] { Release(); });
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override {
    (void)result;
    if (type != "xcb_generic_event_t") {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST) {
      return false;
    }
    const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
    if (request->selection == dnd_) {
      // The drop of a drag from the list: its files are fetched now.
      if (const FetchedFilesMimeData* dragged = FetchedFilesMimeData::Dragged()) {
        dragged->Fetch();
      }
      return false;
    }
    if (request->selection != clipboard_) {
      return false;
    }
    if (operationRuns_()) {
      // Answered once the operation has ended, by the same request sent again.
      held_.push_back(*request);
      release_.start();
      return true;
    }
    if (request->target != targets_) {
      if (const auto* offered =
              dynamic_cast<const FetchedFilesMimeData*>(QGuiApplication::clipboard()->mimeData())) {
        offered->Fetch();
        if (const char* fileType = FileType(request->target);
            fileType != nullptr && !offered->hasFormat(fileType)) {
          Refuse(*request);  // a fetch that brought nothing
          return true;
        }
      }
    }
    return false;
  }

 private:
  // The name of a type the offered files are rendered as, nullptr for any other.
  const char* FileType(xcb_atom_t target) const {
    if (target == XCB_ATOM_NONE) {
      return nullptr;
    }
    return target == uriList_       ? kUriListType
           : target == copiedFiles_ ? kGnomeCopiedFilesType
                                    : nullptr;
  }

  // The protocol's refusal: the requestor is told of no property.
  void Refuse(const xcb_selection_request_event_t& request) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = XCB_ATOM_NONE;
    SendEvent(connection_, request.requestor, notify);
    xcb_flush(connection_);
  }

  void Release() {
    if (operationRuns_()) {
      return;
    }
    release_.stop();
    const std::vector<xcb_selection_request_event_t> held = std::move(held_);
    held_.clear();
    for (xcb_selection_request_event_t request : held) {
      // The window system delivers an event sent to the owner's window back
      // to it; Qt's clipboard then answers it as it came.
      request.response_type = XCB_SELECTION_REQUEST;
      SendEvent(connection_, request.owner, request);
    }
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_;
  std::function<bool()> operationRuns_;
  xcb_atom_t clipboard_;
  xcb_atom_t dnd_;
  xcb_atom_t targets_;
  xcb_atom_t uriList_;
  xcb_atom_t copiedFiles_;
  std::vector<xcb_selection_request_event_t> held_;
  QTimer release_;
};

}  // namespace

void InstallSelectionRequestGate(std::function<bool()> operationRuns) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) {
    return;  // another window system (the tests' offscreen one, Wayland)
  }
  qApp->installNativeEventFilter(
      new SelectionRequestGate(x11->connection(), std::move(operationRuns)));
}

}  // namespace zq
