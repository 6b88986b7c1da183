// Real mounts: the built zq61-cli mounts the card of the built zq61-emu, and
// the PC's own programs (cp, rsync, mv, df, diff) use it.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "mount/mounted_card.h"

namespace zq::test {
namespace {

namespace fs = std::filesystem;

class Mount : public MountedCard {
 protected:
  // A tree of card names: text, a binary file of several blocks, an empty
  // file, and folders two deep.
  void MakeTree(const fs::path& top) {
    fs::create_directories(top / "SUB" / "DEEP");
    std::ofstream(top / "A.TXT") << "alpha\n";
    std::ofstream(top / "EMPTY.TXT");
    std::ofstream big(top / "SUB" / "B.BIN", std::ios::binary);
    for (std::uint32_t i = 0; i < 300000; ++i) {
      big.put(static_cast<char>((i * 7919u) >> 3));
    }
    big.close();
    std::ofstream(top / "SUB" / "DEEP" / "C.DAT") << "deep";
  }
  // The names of a card folder (no dot names ever reach the card).
  std::string CardNames(const std::string& folder) { return Sh("ls -A card/" + folder).output; }
};

TEST_F(Mount, CopyTreeInAndBackOutIsEqual) {
  MakeTree(Pc() / "SRC");
  ASSERT_EQ(Sh("cp -r pc/SRC mnt/GAME/").exitStatus, 0) << MountLog();
  // An empty file goes to the card at its release, which the kernel sends
  // after cp's close has returned: the card is looked at once it came.
  int differs = 1;
  for (int tries = 0; tries < 50 && differs != 0; ++tries) {
    differs = Sh("diff -r pc/SRC card/GAME/SRC >/dev/null").exitStatus;
    if (differs != 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  EXPECT_EQ(differs, 0);
  ASSERT_EQ(Sh("cp -r mnt/GAME/SRC pc/BACK").exitStatus, 0);
  const ShellRun diff = Sh("diff -r pc/SRC pc/BACK");
  EXPECT_EQ(diff.exitStatus, 0) << diff.output;
  // ls -l shows sizes; names are found ignoring case.
  EXPECT_NE(Sh("ls -l mnt/GAME/SRC/SUB").output.find("300000"), std::string::npos);
  EXPECT_EQ(Sh("cat mnt/game/src/a.txt").output, "alpha\n");
}

TEST_F(Mount, RsyncIntoTheMountAndBack) {
  MakeTree(Pc() / "SRC");
  const ShellRun in = Sh("rsync -a pc/SRC/ mnt/GAME/SRC/");
  ASSERT_EQ(in.exitStatus, 0) << in.output << MountLog();
  EXPECT_EQ(Sh("diff -r pc/SRC card/GAME/SRC").exitStatus, 0);
  EXPECT_EQ(CardNames("GAME/SRC"), "A.TXT\nEMPTY.TXT\nSUB\n");
  // The temporary names lived only in the mount and are gone.
  EXPECT_EQ(Sh("ls -A mnt/GAME/SRC").output, "A.TXT\nEMPTY.TXT\nSUB\n");
  const ShellRun out = Sh("rsync -a mnt/GAME/SRC/ pc/BACK/");
  ASSERT_EQ(out.exitStatus, 0) << out.output;
  EXPECT_EQ(Sh("diff -r pc/SRC pc/BACK").exitStatus, 0);
  // Again, after a change on the PC: only what changed moves.
  std::ofstream(Pc() / "SRC" / "A.TXT") << "beta\n";
  ASSERT_EQ(Sh("rsync -a pc/SRC/ mnt/GAME/SRC/").exitStatus, 0);
  EXPECT_EQ(Sh("cat card/GAME/SRC/A.TXT").output, "beta\n");
}

TEST_F(Mount, FoldersRemovalAndMoves) {
  fs::create_directories(Card() / "GAME" / "HID");
  std::ofstream(Card() / "GAME" / "HID" / "A\x7F.SAV") << "hidden";
  ASSERT_EQ(Sh("mkdir mnt/GAME/NEW && echo x > mnt/GAME/NEW/X.TXT").exitStatus, 0);
  EXPECT_EQ(Sh("mv mnt/GAME/NEW/X.TXT mnt/MP3/Y.TXT").exitStatus, 0);
  EXPECT_EQ(Sh("cat card/MP3/Y.TXT").output, "x\n");
  EXPECT_FALSE(fs::exists(Card() / "GAME" / "NEW" / "X.TXT"));
  EXPECT_EQ(Sh("rmdir mnt/GAME/NEW").exitStatus, 0);
  EXPECT_FALSE(fs::exists(Card() / "GAME" / "NEW"));
  ASSERT_EQ(Sh("mkdir -p mnt/GAME/T/U && touch mnt/GAME/T/U/E.TXT").exitStatus, 0);
  EXPECT_EQ(Sh("rm -r mnt/GAME/T").exitStatus, 0);
  EXPECT_FALSE(fs::exists(Card() / "GAME" / "T"));
  // The console has no rename: mv of a folder copies and removes by itself.
  ASSERT_EQ(Sh("mkdir mnt/GAME/T2 && echo e > mnt/GAME/T2/E.TXT").exitStatus, 0);
  const ShellRun move = Sh("mv mnt/GAME/T2 mnt/GAME/T3");
  EXPECT_EQ(move.exitStatus, 0) << move.output;
  EXPECT_EQ(Sh("cat card/GAME/T3/E.TXT").output, "e\n");
  EXPECT_FALSE(fs::exists(Card() / "GAME" / "T2"));
  // A folder holding a name the PC cannot show is not empty.
  EXPECT_NE(Sh("rm -r mnt/GAME/HID").exitStatus, 0);
  EXPECT_NE(Sh("rmdir mnt/GAME/HID").output.find("Directory not empty"), std::string::npos);
  EXPECT_TRUE(fs::exists(Card() / "GAME" / "HID" / "A\x7F.SAV"));
  EXPECT_NE(MountLog().find("A\u2421.SAV"), std::string::npos) << MountLog();
}

TEST_F(Mount, DfShowsTheCardsSpace) {
  const ShellRun df = Sh("df -B1 --output=size,used,avail mnt | awk 'NR == 2 {print $1, $2, $3}'");
  EXPECT_EQ(df.output, "16777216 81920 16695296\n") << df.output;
}

TEST_F(Mount, EachFailureReachesTheProgram) {
  std::ofstream(Pc() / "LONGNAME1.TXT") << "x";
  // Folders down to a card path of 251 bytes: one of 254 could never be
  // listed (its path and a backslash are more than the link names).
  std::string deep = "D0000000";
  for (int i = 1; i < 27; ++i) {
    deep += "/D" + std::to_string(1000000 + i);
  }
  struct Case {
    std::string command;
    const char* error;
  } cases[] = {
      {"cp pc/LONGNAME1.TXT mnt/", "File name too long"},
      {"touch mnt/GAME/readme", "Invalid argument"},
      {"mkdir mnt/LONGFOLDER", "File name too long"},
      {"head -c 17000000 /dev/zero > mnt/GAME/BIG.BIN", "No space left on device"},
      {"rmdir mnt/GAME/FULL", "Directory not empty"},
      {"cat mnt/GAME/NONE.TXT", "No such file or directory"},
      {"truncate -s 64G mnt/GAME/FULL/F.TXT", "File too large"},
      {"truncate -s 1G mnt/GAME/FULL/F.TXT", "No space left on device"},
      {"mv mnt/GAME/FULL/F.TXT mnt/GAME/FULL/.F.TXT", "cannot move"},  // EINVAL
      {"touch mnt/GAME/README123", "File name too long"},
      {"mkdir -p mnt/GAME/" + deep + "/AB", "File name too long"},
  };
  ASSERT_EQ(Sh("mkdir mnt/GAME/FULL && touch mnt/GAME/FULL/F.TXT").exitStatus, 0);
  EXPECT_EQ(Sh("ls mnt/GAME/FULL").output, "F.TXT\n");  // the mount still answers
  for (const Case& c : cases) {
    const ShellRun run = Sh(c.command);
    EXPECT_NE(run.exitStatus, 0) << c.command;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << c.command << ": " << run.output;
  }
  // The shell's redirection closed BIG.BIN once before writing: an empty
  // file was sent then, as a disk would keep it.
  EXPECT_EQ(CardNames("GAME"), "BIG.BIN\nD0000000\nFULL\n");
  EXPECT_EQ(fs::file_size(Card() / "GAME" / "BIG.BIN"), 0u);
  EXPECT_EQ(CardNames("GAME/FULL"), "F.TXT\n");
  EXPECT_EQ(CardNames(""), "GAME\nMP3\nZQETC\nZQMM\nZQSYS\n");
  // The mount said why, in the operations' words.
  EXPECT_NE(MountLog().find("insufficient space in SMC"), std::string::npos) << MountLog();
}

TEST_F(Mount, ConsoleStoppedDuringAWriteThenStartedAgain) {
  const fs::path path = Mnt() / "GAME" / "HALF.BIN";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string data(200000, 'h');
  ASSERT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  StopConsole();
  errno = 0;
  EXPECT_EQ(::close(fd), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(fs::exists(Card() / "GAME" / "HALF.BIN"));
  EXPECT_NE(Sh("ls mnt/GAME").exitStatus, 0);
  // Back: the same mount serves again, and still holds what was not sent.
  StartConsole();
  const ShellRun ls = Sh("echo whole > mnt/GAME/WHOLE.TXT && ls mnt/GAME");
  EXPECT_EQ(ls.exitStatus, 0) << ls.output << MountLog();
  EXPECT_EQ(ls.output, "HALF.BIN\nWHOLE.TXT\n");
  EXPECT_EQ(Sh("cat card/GAME/WHOLE.TXT").output, "whole\n");
  // Its end sends what is unsent.
  ASSERT_TRUE(Interrupt()) << MountLog();
  EXPECT_EQ(fs::file_size(Card() / "GAME" / "HALF.BIN"), data.size());
}

TEST_F(Mount, OtherCommandsSayTheConsoleIsInUse) {
  const ShellRun df = Sh(std::string(ZQ61_CLI_PATH) + " df");
  EXPECT_EQ(df.exitStatus, 1);
  EXPECT_EQ(df.output, "ZQ61 is in use: its card is mounted at " + Mnt().string() +
                           " (zq61-cli umount ends the mount)\n");
  // Unmounted, the console is free again.
  Unmount();
  EXPECT_EQ(Sh(std::string(ZQ61_CLI_PATH) + " df").exitStatus, 0);
}

TEST_F(Mount, CtrlCUnmountsAndFreesTheConsole) {
  ASSERT_TRUE(Interrupt()) << MountLog();
  EXPECT_FALSE(IsMountPoint(Mnt()));
  EXPECT_FALSE(fs::exists(Devices() / "mounted"));
  EXPECT_EQ(Sh(std::string(ZQ61_CLI_PATH) + " df").exitStatus, 0);
  // Nothing is left in the cache folder either.
  EXPECT_EQ(Sh("ls -A cache/zq61").output, "");
}

TEST_F(Mount, AStopWaitsForOpenFilesAndKeepsWhatItCannotSend) {
  // A writer with 300 KB written and its file open when SIGTERM comes.
  const fs::path path = Mnt() / "GAME" / "LONG.BIN";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string data(300000, 'w');
  ASSERT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  std::ofstream(Mnt() / "GAME" / ".notes.swp") << "local";
  std::thread closer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(::write(fd, "!", 1), 1);
    EXPECT_EQ(::close(fd), 0);
  });
  const bool ended = Interrupt(SIGTERM);
  closer.join();
  ASSERT_TRUE(ended) << MountLog();
  EXPECT_NE(MountLog().find("waiting up to 10 s for files programs hold open: /GAME/LONG.BIN"),
            std::string::npos)
      << MountLog();
  EXPECT_EQ(fs::file_size(Card() / "GAME" / "LONG.BIN"), data.size() + 1);
  // The local name's content is kept and named.
  EXPECT_EQ(Sh("cat data/zq61/kept-*/GAME/.notes.swp").output, "local");
  EXPECT_NE(MountLog().find("kept /GAME/.notes.swp"), std::string::npos) << MountLog();
  // Without a console, what could not be sent is kept too.
  MountedCard::Mount();
  ASSERT_EQ(Sh("echo lost > mnt/GAME/LOST.TXT").exitStatus, 0);
  const int held = ::open((Mnt() / "GAME" / "HELD.TXT").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(::write(held, "held", 4), 4);
  StopConsole();
  ASSERT_EQ(::close(held), -1);
  ASSERT_TRUE(Interrupt()) << MountLog();
  EXPECT_EQ(Sh("cat data/zq61/kept-*/GAME/HELD.TXT").output, "held");
  EXPECT_NE(MountLog().find("kept /GAME/HELD.TXT (not sent to the card)"), std::string::npos);
}

TEST_F(Mount, AKilledMountLeavesNoBrokenMountPoint) {
  EXPECT_FALSE(Interrupt(SIGKILL, 5));
  // The kernel's mount went with the process (its unmounting helper may
  // take a while on a loaded machine).
  for (int i = 0; i < 400 && IsMountPoint(Mnt()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_FALSE(IsMountPoint(Mnt()));
  // Its notice names a process that is gone: the console is free at once.
  EXPECT_EQ(Sh(std::string(ZQ61_CLI_PATH) + " df").exitStatus, 0);
  MountedCard::Mount();
  EXPECT_EQ(Sh("ls mnt").output, "GAME\nMP3\nZQETC\nZQMM\nZQSYS\n");
  // Left "not connected" all the same (the helper that unmounts killed
  // first): zq61-cli mount clears the mount point and mounts again.
  const std::string pid = std::to_string(MountPid());
  ASSERT_EQ(Sh("kill -9 $(cat /proc/" + pid + "/task/*/children)").exitStatus, 0);
  EXPECT_FALSE(Interrupt(SIGKILL, 5));
  EXPECT_NE(Sh("ls mnt").output.find("not connected"), std::string::npos);
  const ShellRun again = Sh(std::string(ZQ61_CLI_PATH) + " mount --background mnt 2>>again.log");
  EXPECT_EQ(again.exitStatus, 0) << again.output;
  EXPECT_EQ(Sh("ls mnt").output, "GAME\nMP3\nZQETC\nZQMM\nZQSYS\n");
  EXPECT_EQ(Sh(std::string(ZQ61_CLI_PATH) + " umount mnt").exitStatus, 0);
}

TEST_F(Mount, BackgroundMountReturnsOnceMountedAndUmountEndsIt) {
  Unmount();
  const fs::path other = Root() / "other";
  fs::create_directories(other);
  const ShellRun start = Sh(std::string(ZQ61_CLI_PATH) + " mount --background other 2>>other.log");
  ASSERT_EQ(start.exitStatus, 0) << start.output;
  EXPECT_TRUE(IsMountPoint(other));
  EXPECT_EQ(Sh("ls other").output, "GAME\nMP3\nZQETC\nZQMM\nZQSYS\n");
  EXPECT_EQ(Sh(std::string(ZQ61_CLI_PATH) + " umount other").exitStatus, 0);
  EXPECT_FALSE(IsMountPoint(other));
}

}  // namespace
}  // namespace zq::test
