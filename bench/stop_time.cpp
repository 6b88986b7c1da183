// The time from the progress window's Stop to the window being idle again,
// during a folder copy to a console that moves file data at its real speed
// (64 KiB/s, as `zq61-emu --speed 64`), with the real progress window.
// Each run stops a copy a few seconds in (inside the second file's data,
// once the job's pace is shown) and prints the milliseconds until the copy returned and the
// window was hidden.
//
//   stop_time [--runs N] [--speed KIB_PER_S] [--shot FILE.png]
//
// --shot saves the progress window, just before the first Stop, to FILE.png;
// under a window manager with ZQ61_SHOT_ROOT=FILE.png set, `import` also saves
// the whole screen there.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/progress_window.h"
#include "app/qt_user_interface.h"
#include "operations/device_operations.h"
#include "support/emulated_console.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void MakeFolder(const fs::path& folder, int files, std::size_t size) {
  fs::create_directories(folder);
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "SONG%02d.MP3", i);
    std::ofstream(folder / name, std::ios::binary)
        << std::string(size, static_cast<char>('a' + i % 26));
  }
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::uint32_t speed = 64;
  std::string shot;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) {
      runs = std::max(1, std::atoi(argv[i + 1]));
    } else if (std::strcmp(argv[i], "--speed") == 0) {
      speed = static_cast<std::uint32_t>(std::max(1, std::atoi(argv[i + 1])));
    } else if (std::strcmp(argv[i], "--shot") == 0) {
      shot = argv[i + 1];
    }
  }
  QApplication application(argc, argv);
  zq::test::ConsoleOptions options;
  options.speedKiBPerSecond = speed;
  zq::test::EmulatedConsole console(options);
  auto link = console.Connected();
  zq::ProgressWindow window;
  zq::QtUserInterface ui(window);
  ui.SetUnattended(true);  // "process canceled" is not waited for in a box
  zq::DeviceOperations operations(*link, ui);
  zq::test::TempDir pc("zq-stop-time");
  // 12 files of 200 KiB (3 s each): every stop falls inside a file's data.
  MakeFolder(pc / "ALBUM", 12, 200 * 1024);

  std::vector<qint64> idle;
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(console.CardDir() / "MP3" / "ALBUM");
    QElapsedTimer sinceStart;
    sinceStart.start();
    QElapsedTimer sinceStop;
    QTimer hand;
    hand.setInterval(0);
    const qint64 stopAfter = 4000 + 700 * run;  // inside a file, past the pace's first showing
    QObject::connect(&hand, &QTimer::timeout, [&] {
      if (sinceStart.elapsed() < stopAfter) {
        return;
      }
      hand.stop();
      if (run == 0 && !shot.empty()) {
        window.grab().save(QString::fromStdString(shot));
        if (const char* root = std::getenv("ZQ61_SHOT_ROOT")) {
          const std::string command = std::string("import -window root ") + root;
          [[maybe_unused]] const int status = std::system(command.c_str());
        }
      }
      std::printf("run %d: stopped in %s, %s\n", run + 1, window.JobFile().toUtf8().constData(),
                  window.JobBytes().toUtf8().constData());
      const_cast<QPushButton*>(window.StopButton())->click();
      sinceStop.start();
    });
    hand.start();
    const bool copied = operations.UploadItems({(pc / "ALBUM").string() + "/"}, "zq:\\MP3\\", true);
    const qint64 ms = sinceStop.isValid() ? sinceStop.elapsed() : -1;
    std::printf("run %d: copy %s, stop to idle %lld ms\n", run + 1,
                copied ? "finished (not stopped)" : "stopped", static_cast<long long>(ms));
    idle.push_back(ms);
  }
  std::sort(idle.begin(), idle.end());
  std::printf("stop to idle at %u KiB/s over %d runs: median %lld ms, max %lld ms\n", speed, runs,
              static_cast<long long>(idle[idle.size() / 2]), static_cast<long long>(idle.back()));
  return 0;
}
