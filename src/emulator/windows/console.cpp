#include "emulator/console.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "emulator/windows/pipe_instance.h"
#include "link/wire_codes.h"
#include "platform/device_directory.h"
#include "platform/utf8_path.h"
#include "texts/translate.h"

namespace zq::emu {
namespace fs = std::filesystem;

namespace {

// Connections a pipe keeps waiting for: a host's connect opens PIPE00
// three times in a row (a probe, its read pipe, a probe) before PIPE02, and
// each must find an instance listening even before the loop has made the
// next one.
constexpr std::size_t kListening = 4;

// How long a host's PIPE02 waits for its PIPE00 partner to be seen: the
// system may report the two connections in either order.
constexpr std::chrono::milliseconds kPartnerWait{2000};

// Consoles opened by this process so far: the first takes the prefix
// "zq61-emu-<pid>", later ones "zq61-emu-<pid>-<n>".
std::atomic<int> gOpened{0};

using Instance = std::unique_ptr<PipeInstance>;

}  // namespace

// The two named pipes' listening instances, the hosts' connections and the
// loop that serves them.
struct Console::Endpoints {
  explicit Endpoints(Console& owner) : console(owner) {
    stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~Endpoints() { ::CloseHandle(stop); }

  bool Listen(std::vector<Instance>& listening, const char* pipe, bool first, DWORD& error);
  void Accept(std::vector<Instance>& listening, std::deque<Instance>& waiting, const char* pipe);
  void AcceptAll();
  bool StartSession();
  void EndSession(const char* why);
  // Answers one packet of the session; false when the session ends.
  bool Serve(std::span<const std::uint8_t> received);
  // Answers the packet the session's read brought and reads on; false
  // when the session ends.
  bool ServePacket();
  void Close();

  Console& console;
  HANDLE stop;
  std::string prefix;
  std::vector<Instance> listening00;
  std::vector<Instance> listening02;
  std::deque<Instance> waiting00;  // console-to-host connections not yet paired
  std::deque<Instance> waiting02;  // host-to-console connections waiting for their session
  // When the first of waiting02 started to wait for a partner; unset while
  // none waits.
  std::optional<std::chrono::steady_clock::time_point> partnerWaitSince;
  Instance session00;
  Instance session02;
};

bool Console::Endpoints::Listen(std::vector<Instance>& listening, const char* pipe, bool first,
                                DWORD& error) {
  auto instance = PipeInstance::Make(prefix + "\\" + pipe, first, error);
  if (!instance) {
    return false;
  }
  listening.push_back(std::move(instance));
  return true;
}

void Console::Endpoints::Accept(std::vector<Instance>& listening, std::deque<Instance>& waiting,
                                const char* pipe) {
  // Only this thread awaits connections (see PipeInstance::Make).
  const auto notListening = [](const Instance& in) { return !in->StartListening(); };
  std::erase_if(listening, notListening);
  for (auto it = listening.begin(); it != listening.end();) {
    if ((*it)->Connected()) {
      waiting.push_back(std::move(*it));
      it = listening.erase(it);
    } else if ((*it)->Failed()) {
      it = listening.erase(it);  // the connection failed: a fresh instance replaces it
    } else {
      ++it;
    }
  }
  DWORD error = 0;
  while (listening.size() < kListening && Listen(listening, pipe, false, error)) {
  }
  std::erase_if(listening, notListening);
}

void Console::Endpoints::AcceptAll() {
  // PIPE02 first: a host connects its PIPE00 before its PIPE02, so every
  // PIPE00 partner of an accepted PIPE02 has connected by then.
  Accept(listening02, waiting02, kHostToConsolePipe);
  Accept(listening00, waiting00, kConsoleToHostPipe);
  // Probes of the device search close at once; forget them.
  std::erase_if(waiting00, [](const Instance& in) { return in->PeerClosed(); });
}

bool Console::Endpoints::StartSession() {
  while (!waiting02.empty()) {
    if (waiting00.empty() && !waiting02.front()->ClosedAfterItsPackets()) {
      // Its PIPE00 may not have been reported yet: wait a little for it.
      const auto now = std::chrono::steady_clock::now();
      if (!partnerWaitSince) {
        partnerWaitSince = now;
      }
      if (now - *partnerWaitSince < kPartnerWait) {
        return false;
      }
    }
    partnerWaitSince.reset();
    Instance in = std::move(waiting02.front());
    waiting02.pop_front();
    if (waiting00.empty() || in->ClosedAfterItsPackets()) {
      continue;  // a host without an open console-to-host pipe, or one that gave up
    }
    Instance out = std::move(waiting00.front());
    waiting00.pop_front();
    // The console-to-host pipe's read ends only when the host closes it.
    if (!out->StartRead()) {
      continue;
    }
    session02 = std::move(in);
    session00 = std::move(out);
    console.responder_.StartSession();
    console.inSession_ = true;
    console.Log("host connected");
    // The packets the host sent while it waited its turn come first.
    for (const std::vector<std::uint8_t>& packet : session02->TakeEarly()) {
      if (!Serve(packet)) {
        return false;
      }
    }
    if (!session02->StartRead()) {
      EndSession("closed");
      return false;
    }
    return true;
  }
  return false;
}

void Console::Endpoints::EndSession(const char* why) {
  session00.reset();
  session02.reset();
  console.responder_.Abandon();
  console.inSession_ = false;
  ++console.sessionsEnded_;
  console.Log(std::string("host gone: ") + why);
}

bool Console::Endpoints::Serve(std::span<const std::uint8_t> received) {
  if (received.empty()) {
    return true;
  }
  if (console.responder_.Paced() && session00->PeerClosed()) {
    console.responder_.HostLeft();  // it wrote ahead and left: no line holds this
  }
  const auto packet = received.first(std::min<std::size_t>(received.size(), wire::kPacketSize));
  for (const OutgoingReply& reply : console.responder_.OnPacket(packet)) {
    if (reply.delay.count() > 0) {
      std::this_thread::sleep_for(reply.delay);  // a console slow to answer
    }
    if (reply.halt == OutgoingReply::Halt::kIn) {
      continue;  // a pipe cannot halt: the reply is not sent
    }
    if (!session00->Write(reply.bytes.data(), reply.length, stop)) {
      EndSession("reply not taken");
      return false;
    }
  }
  if (console.responder_.LeaveRequested()) {
    EndSession("left");
    return false;
  }
  return true;
}

bool Console::Endpoints::ServePacket() {
  std::size_t length = 0;
  if (!session02->TakeRead(length)) {
    EndSession("closed");
    return false;
  }
  if (!Serve(std::span<const std::uint8_t>(session02->Data(), length))) {
    return false;
  }
  if (!session02->StartRead()) {
    EndSession("closed");
    return false;
  }
  return true;
}

void Console::Endpoints::Close() {
  if (session00 || session02) {
    EndSession("console closing");
  }
  waiting00.clear();
  waiting02.clear();
  listening00.clear();
  listening02.clear();
}

Console::Console(ConsoleConfig config)
    : config_(std::move(config)),
      responder_(config_),
      endpoints_(std::make_unique<Endpoints>(*this)) {}

Console::~Console() {
  Close();
}

bool Console::Open(std::string& error) {
  Endpoints& e = *endpoints_;
  if (e.stop == nullptr) {
    error = "CreateEvent failed";
    return false;
  }
  const std::string pid = std::to_string(::GetCurrentProcessId());
  std::string name = config_.interfaceName;
  if (name.empty()) {
    name = "zq61-emu-" + pid;
  }
  // PIPE02 first, so that an interface whose PIPE00 accepts already has
  // both. The first instance claims the name: a prefix another console
  // holds is passed over.
  DWORD failure = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int n = gOpened++;
    e.prefix = "\\\\.\\pipe\\zq61-emu-" + pid + (n == 0 ? "" : "-" + std::to_string(n));
    if (e.Listen(e.listening02, kHostToConsolePipe, true, failure)) {
      break;
    }
    if (failure != ERROR_ACCESS_DENIED && failure != ERROR_PIPE_BUSY) {
      break;
    }
  }
  bool listening =
      !e.listening02.empty() && e.Listen(e.listening00, kConsoleToHostPipe, true, failure);
  while (listening && e.listening02.size() < kListening) {
    listening = e.Listen(e.listening02, kHostToConsolePipe, false, failure);
  }
  while (listening && e.listening00.size() < kListening) {
    listening = e.Listen(e.listening00, kConsoleToHostPipe, false, failure);
  }
  if (!listening) {
    error = "cannot create the named pipes " + e.prefix + ": error " + std::to_string(failure);
    e.Close();
    return false;
  }
  // The folder announces the pipes, which exist by now.
  interfaceDir_ = config_.deviceDir / PathFromUtf8(name);
  std::error_code ec;
  fs::create_directories(interfaceDir_, ec);
  if (ec) {
    error = Fill(Tr("cannot create %1: %2"), {Utf8OfPath(interfaceDir_), ec.message()});
    Close();
    return false;
  }
  {
    std::ofstream file(interfaceDir_ / kInterfacePipeFile, std::ios::binary | std::ios::trunc);
    file << e.prefix << "\n";
    if (!file.flush()) {
      error = Fill(Tr("cannot write %s"), {Utf8OfPath(interfaceDir_ / kInterfacePipeFile)});
      Close();
      return false;
    }
  }
  devicePath_ = e.prefix;
  Log("console ready at " + e.prefix + " (announced in " + Utf8OfPath(interfaceDir_) + ")");
  return true;
}

void Console::Close() {
  endpoints_->Close();
  if (!interfaceDir_.empty()) {
    std::error_code ec;
    fs::remove(interfaceDir_ / kInterfacePipeFile, ec);
    fs::remove(interfaceDir_, ec);  // only when nothing else was put there
    interfaceDir_.clear();
  }
  devicePath_.clear();
}

void Console::Stop() {
  ::SetEvent(endpoints_->stop);
}

void Console::Run() {
  Endpoints& e = *endpoints_;
  for (;;) {
    if (!e.session02) {
      e.AcceptAll();
      e.StartSession();
    }
    std::vector<HANDLE> handles{e.stop};
    for (const Instance& in : e.listening02) {
      handles.push_back(in->Event());
    }
    for (const Instance& in : e.listening00) {
      handles.push_back(in->Event());
    }
    if (e.session02) {
      handles.push_back(e.session02->Event());
      handles.push_back(e.session00->Event());  // ends when the host closes its end
    }
    DWORD timeout = e.session02 && responder_.InBlock()
                        ? static_cast<DWORD>(config_.blockGap.count())
                        : INFINITE;
    if (!e.session02 && e.partnerWaitSince) {
      // A host's PIPE02 waits for its partner: look again when its wait ends.
      timeout = 50;
    }
    const DWORD ready = ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(),
                                                 FALSE, timeout);
    if (ready == WAIT_OBJECT_0) {
      ::ResetEvent(e.stop);
      return;
    }
    if (ready == WAIT_FAILED) {
      Log("WaitForMultipleObjects failed: error " + std::to_string(::GetLastError()));
      return;
    }
    if (ready == WAIT_TIMEOUT && !e.session02) {
      continue;
    }
    if (ready == WAIT_TIMEOUT) {
      // The host stopped inside a block. Its remaining data packets must
      // never be read as commands, so the session ends: the host finds its
      // pipes closed and has to connect anew.
      e.EndSession("block abandoned by the host");
      continue;
    }
    e.AcceptAll();
    if (!e.session02) {
      continue;
    }
    if (e.session02->Finished()) {
      // Serve what is queued before looking at a hang-up: a host may write
      // its last packets and close at once.
      e.ServePacket();
    } else if (e.session00->Finished()) {
      e.EndSession("closed");
    }
  }
}

}  // namespace zq::emu
