// fio writes files into the mount sequentially, at random and through a
// mapping, each block carrying its own checksum; it reads them back at once,
// and again from a new mount of the same card, where every byte comes from
// the console.
#include <fstream>

#include "mount/mounted_card.h"

namespace zq::test {
namespace {

// 7 MiB in all, on a 16 MiB card: blocks of one size in order, of sizes
// from 512 bytes to 32 KiB at random, and pages through a shared mapping.
constexpr const char* kJob = R"([global]
directory=mnt/GAME
verify=crc32c
verify_fatal=1
fallocate=none
ioengine=psync

[sequential]
rw=write
bs=64k
size=4m
end_fsync=1
filename=SEQ.BIN

[random]
rw=randwrite
bsrange=512-32k
size=2m
filename=RAND.BIN

[mapped]
rw=randwrite
ioengine=mmap
bs=4k
size=1m
filename=MAP.BIN
)";

class Fio : public MountedCard {};

TEST_F(Fio, WritesReadBackAndVerifiedAfterARemount) {
  ASSERT_EQ(Sh("command -v fio").exitStatus, 0) << "fio is missing: scripts/setup installs it";
  std::ofstream(Root() / "verify.fio") << kJob;
  const ShellRun written = Sh("fio --output-format=terse verify.fio");
  ASSERT_EQ(written.exitStatus, 0) << written.output << MountLog();
  Unmount();
  Mount();
  const ShellRun verified = Sh("fio --verify_only --output-format=terse verify.fio");
  EXPECT_EQ(verified.exitStatus, 0) << verified.output << MountLog();
  EXPECT_EQ(Sh("cd card/GAME && stat -c '%n %s' MAP.BIN RAND.BIN SEQ.BIN").output,
            "MAP.BIN 1048576\nRAND.BIN 2097152\nSEQ.BIN 4194304\n");
}

}  // namespace
}  // namespace zq::test
