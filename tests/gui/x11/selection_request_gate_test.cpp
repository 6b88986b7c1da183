// Another X client asks for the clipboard's card files, as a file manager's
// Paste does, and reads the answer as the protocol gives it.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QUrl>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/selection_request_gate.h"
#include "views/desktop_files.h"
#include "views/fetched_files_mime_data.h"

namespace zq {
namespace {

bool operationRuns = false;

// A second client of the display, as a file manager is.
class Requestor {
 public:
  Requestor() : connection_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_flush(connection_);
  }
  ~Requestor() { xcb_disconnect(connection_); }
  Requestor(const Requestor&) = delete;
  Requestor& operator=(const Requestor&) = delete;

  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  // Asks for the clipboard as `type` and lets the program run until it
  // answers, for at most `limit` ms: "refused" (no property), the data,
  // or nullopt when no answer came.
  std::optional<std::string> Ask(const char* type, int limit = 5000) {
    xcb_convert_selection(connection_, window_, Atom("CLIPBOARD"), Atom(type), Atom("ZQ_ASKED"),
                          XCB_CURRENT_TIME);
    xcb_flush(connection_);
    return Answer(limit);
  }

  // The answer to the request asked last, as Ask gives it.
  std::optional<std::string> Answer(int limit = 5000) {
    const xcb_atom_t property = Atom("ZQ_ASKED");
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < limit) {
      QCoreApplication::processEvents();
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const bool notify = (event->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
        const xcb_atom_t answered =
            reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
        std::free(event);
        if (notify) {
          return answered == XCB_ATOM_NONE ? std::string("refused") : Read(property);
        }
      }
      QThread::msleep(5);
    }
    return std::nullopt;
  }

 private:
  std::string Read(xcb_atom_t property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 1, window_, property, XCB_ATOM_ANY, 0, 1 << 16),
        nullptr);
    std::string data = "no property";
    if (reply != nullptr && reply->type != XCB_ATOM_NONE) {
      data.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                  static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
    return data;
  }

  xcb_connection_t* connection_;
  xcb_window_t window_ = 0;
};

class SelectionRequestGateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallSelectionRequestGate([] { return operationRuns; });
  }
  // Offers card files whose fetch brings `urls`, and counts the fetches.
  void Offer(QList<QUrl> urls) {
    fetches_ = 0;
    QGuiApplication::clipboard()->setMimeData(new FetchedFilesMimeData(
        [this, urls] {
          ++fetches_;
          return urls;
        },
        [] { return operationRuns; }));
    QCoreApplication::processEvents();
  }
  int fetches_ = 0;
};

TEST_F(SelectionRequestGateTest, AFetchThatBroughtNothingIsRefusedAndFilesAreHandedOver) {
  const QUrl file = QUrl::fromLocalFile("/tmp/fetched/SMALL.BIN");
  const struct {
    const char* what;
    QList<QUrl> fetched;
    const char* type;
    std::string answer;
  } cases[] = {
      {"nothing, as copied files", {}, kGnomeCopiedFilesType, "refused"},
      {"nothing, as a uri list", {}, kUriListType, "refused"},
      {"a file, as copied files",
       {file},
       kGnomeCopiedFilesType,
       "copy\nfile:///tmp/fetched/SMALL.BIN"},
      {"a file, as a uri list", {file}, kUriListType, "file:///tmp/fetched/SMALL.BIN\r\n"},
  };
  Requestor requestor;
  for (const auto& c : cases) {
    Offer(c.fetched);
    EXPECT_EQ(requestor.Ask(c.type), c.answer) << c.what;
    EXPECT_EQ(requestor.Ask(c.type), c.answer) << c.what << ", asked again";
    EXPECT_EQ(fetches_, 1) << c.what;
  }
}

// A request while an operation runs is answered once it has ended, and the
// fetch runs then, never inside the operation.
TEST_F(SelectionRequestGateTest, ARequestDuringAnOperationWaitsForItsEnd) {
  Requestor requestor;
  Offer({QUrl::fromLocalFile("/tmp/fetched/SMALL.BIN")});
  operationRuns = true;
  EXPECT_EQ(requestor.Ask(kGnomeCopiedFilesType, 500), std::nullopt);
  EXPECT_EQ(fetches_, 0);
  operationRuns = false;
  EXPECT_EQ(requestor.Answer(), "copy\nfile:///tmp/fetched/SMALL.BIN");
  EXPECT_EQ(fetches_, 1);
}

}  // namespace
}  // namespace zq
