#!/usr/bin/env bash
# scripts/windows-dlls on programs built here with mingw-w64: each case lists
# the DLLs (by name, in any order) it must print, or "error:" and the name the
# error must mention. Covers a static program (nothing), mingw-w64's runtime
# found through the compiler, a DLL of ours found in --dir and the imports of
# that DLL followed in turn, a name matched in any case, the first --dir
# winning, a system DLL left out, and a DLL found nowhere failing.
#   windows_dlls_test.sh SCRIPTS_DIR
set -uo pipefail
dlls=$(cd "$1" && pwd)/windows-dlls
cc=x86_64-w64-mingw32-gcc-posix
cxx=x86_64-w64-mingw32-g++-posix
work=$(mktemp -d "${TMPDIR:-/tmp}/zq61-dlls-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir first second

build() {
  cat >plain.c <<'EOF'
int main(void) { return 0; }
EOF
  cat >threads.cpp <<'EOF'
#include <thread>
int main() { std::thread t([] {}); t.join(); }
EOF
  cat >lib.c <<'EOF'
#include <pthread.h>
static void* run(void* arg) { return arg; }
__declspec(dllexport) int Start(void) { pthread_t t; return pthread_create(&t, 0, run, 0); }
EOF
  cat >uses_lib.c <<'EOF'
__declspec(dllimport) int Start(void);
int main(void) { return Start(); }
EOF
  cat >box.c <<'EOF'
#include <windows.h>
int main(void) { return MessageBoxW(0, L"", L"", 0); }
EOF
  # OurLib.dll is imported by that name; the copies in first/ and second/
  # are named in lower case, and only the one in first/ needs winpthread.
  $cc -static plain.c -o static.exe &&
    $cxx threads.cpp -o threads.exe &&
    $cc -shared lib.c -o OurLib.dll -Wl,--out-implib,libourlib.a -pthread &&
    $cc uses_lib.c -o uses_lib.exe -L. -lourlib &&
    $cc box.c -o box.exe &&
    cp OurLib.dll first/ourlib.dll &&
    $cc -shared plain.c -o second/ourlib.dll
}
if ! build >build.log 2>&1; then
  echo "FAILED: building the test programs"
  cat build.log
  exit 1
fi

# Arguments | what is printed (sorted names) or error: and the name.
cases=(
  "static.exe|"
  "threads.exe|libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll"
  "--dir first uses_lib.exe|libwinpthread-1.dll ourlib.dll"
  "--dir second --dir first uses_lib.exe|ourlib.dll"
  "--dir first uses_lib.exe threads.exe|libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll ourlib.dll"
  "box.exe|"
  "uses_lib.exe|error: OurLib.dll"
  "missing.exe|error: missing.exe"
)
failures=0
for entry in "${cases[@]}"; do
  args=${entry%%|*}
  expected=${entry#*|}
  # shellcheck disable=SC2086
  if out=$("$dlls" $args 2>"$work/err"); then
    got=$(xargs -rn1 basename <<<"$out" | sort | paste -sd' ')
  else
    got="error: $(cat "$work/err")"
  fi
  case $expected in
    error:*) [[ $got == error:*"${expected#error: }"* ]] ;;
    *) [ "$got" = "$expected" ] ;;
  esac || {
    echo "FAILED: windows-dlls $args: '$got', expected '$expected'"
    failures=$((failures + 1))
  }
done
echo "windows-dlls: ${#cases[@]} cases, $failures failures"
[ $failures -eq 0 ]
