#!/usr/bin/env bash
# The Windows installer under Wine, in the build's Wine prefix. Checks:
#  1. a silent install (/S /D=) into a folder whose name has spaces succeeds;
#  2. every staged file is installed at its place byte for byte, beside the
#     uninstaller, and nothing else; among them the programs, the WinUSB INF
#     as the source has it and docs\windows.md, which the programs' hints name;
#  3. the Start menu entries exist and point into the installed folder;
#  4. Add/Remove Programs lists it (the person's registry), with the version
#     and an uninstall command naming the installed uninstaller;
#  5. with the window: .fpk, .zpk and .zqt open in it ("...\zq61.exe" "%1");
#  6. the installed zq61-cli.exe and zq61-emu.exe print the build's version;
#     with the window, the installed zq61.exe starts under Xvfb and saves its
#     window (ZQ61_SCREENSHOT) with only the DLLs installed beside it;
#  7. a silent uninstall leaves no file, folder, Start menu entry, file type
#     or registry key of it;
#  8. installed elsewhere first, then again in the folder: the earlier
#     installation is gone; with a backup in the window's zpk folder and
#     .zqt taken by another program since, the uninstaller keeps both and
#     takes the rest.
#   windows_installer_test.sh BUILD_DIR INSTALLER STAGE
set -uo pipefail
build=$1
installer=$2
stage=$3
source=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix} WINEDEBUG=-all
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The installed programs find their DLLs beside them or nowhere: not on a
# WINEPATH the build's own runs use.
unset WINEPATH
drive_c=$WINEPREFIX/drive_c
install_unix="$drive_c/zq61 installer test/ZQ61 PC-Link"
install_windows='C:\zq61 installer test\ZQ61 PC-Link'
start_menu="$drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ZQ61 PC-Link"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZQ61 PC-Link'
classes='HKCU\Software\Classes'
version=$(sed -n 's/^!define VERSION "\(.*\)"$/\1/p' "$build/packaging/windows/zq61-setup-config.nsh")
window=$([ -f "$stage/zq61.exe" ] && echo 1 || echo 0)
# Extension, the type it names, its description.
file_types=(
  ".fpk|ZQ61.FreePackage|ZQ61 free package file"
  ".zpk|ZQ61.CommercialPackage|ZQ61 commercial package file"
  ".zqt|ZQ61.Patch|ZQ61 patch file"
)
shortcuts=("ZQ61 PC-Link Command Prompt.lnk")
[ "$window" = 0 ] || shortcuts+=("ZQ61 PC-Link.lnk")
work=$(mktemp -d "${TMPDIR:-/tmp}/zq61-installer-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The data of a registry value ("" for the key's default), or failure when
# the key or the value is missing.
registry() {  # KEY [VALUE]
  local query=(/ve)
  if [ -n "${2:-}" ]; then query=(/v "$2"); fi
  timeout 60 wine reg query "$1" "${query[@]}" 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *.*  *REG_[A-Z_]*  *\(.*\)$/\1/p' | grep .
}
expect_value() {  # KEY VALUE EXPECTED
  local got
  got=$(registry "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 ${2:-(default)} is '$got', not '$3'"
}
expect_no_key() {  # KEY
  if timeout 60 wine reg query "$1" >/dev/null 2>&1; then fail "$1 is still there"; fi
}

# /D= takes the rest of the command line as it stands, unquoted: the folder
# is handed over in words, which Wine joins with spaces.
install() {  # [WINDOWS_FOLDER]
  local folder
  read -ra folder <<<"/D=${1:-$install_windows}"
  timeout 300 wine "$installer" /S "${folder[@]}" >"$work/install.log" 2>&1 ||
    { fail "the silent install ended with $?"; cat "$work/install.log"; }
}

# The uninstaller copies itself to a temporary folder and returns at once:
# its end is when the registry key it removes last is gone.
uninstall() {
  timeout 60 wine "$install_unix/uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
    fail "the silent uninstall ended with $?"
  for _ in $(seq 120); do
    if ! timeout 60 wine reg query "$uninstall_key" >/dev/null 2>&1; then
      sleep 1  # its process ends after the last step
      return
    fi
    sleep 0.5
  done
  fail "the uninstaller has not finished after 60 s"
}

# 1-6: installed.
rm -rf "$drive_c/zq61 installer test"
install
diff -rq -x uninstall.exe "$stage" "$install_unix" || fail "installed files differ from the staged ones"
[ -f "$install_unix/uninstall.exe" ] || fail "no uninstall.exe"
for file in zq61-cli.exe zq61-emu.exe zq61-winusb.inf docs/windows.md; do
  [ -f "$install_unix/$file" ] || fail "no $file in the installed folder"
done
cmp -s "$install_unix/zq61-winusb.inf" "$source/packaging/windows/zq61-winusb.inf" ||
  fail "the installed zq61-winusb.inf is not the source's"

for shortcut in "${shortcuts[@]}"; do
  if [ ! -f "$start_menu/$shortcut" ]; then
    fail "no Start menu entry $shortcut"
  elif ! strings -a -el "$start_menu/$shortcut" | grep -qiF "$install_windows"; then
    fail "the Start menu entry $shortcut does not point into $install_windows"
  fi
done

expect_value "$uninstall_key" DisplayName "ZQ61 PC-Link"
expect_value "$uninstall_key" DisplayVersion "$version"
expect_value "$uninstall_key" InstallLocation "$install_windows"
expect_value "$uninstall_key" UninstallString "\"$install_windows\\uninstall.exe\""

for entry in "${file_types[@]}"; do
  IFS='|' read -r extension type description <<<"$entry"
  if [ "$window" = 0 ]; then
    expect_no_key "$classes\\$extension"
    continue
  fi
  expect_value "$classes\\$extension" "" "$type"
  expect_value "$classes\\$type" "" "$description"
  expect_value "$classes\\$type\\shell\\open\\command" "" "\"$install_windows\\zq61.exe\" \"%1\""
done

for program in zq61-cli zq61-emu; do
  answer=$(timeout 60 wine "$install_unix/$program.exe" --version 2>&1 | tr -d '\r')
  grep -qF "$version" <<<"$answer" ||
    fail "installed $program.exe --version answers '$answer', not version $version"
done
if [ "$window" = 1 ]; then
  picture=$work/window.png
  ZQ61_SCREENSHOT="Z:${picture//\//\\}" timeout 120 \
    xvfb-run -a -s "-screen 0 1280x1024x24" wine "$install_unix/zq61.exe" >"$work/window.log" 2>&1
  if ! file "$picture" 2>/dev/null | grep -q 'PNG image'; then
    fail "the installed zq61.exe did not save its window:"
    cat "$work/window.log"
  fi
fi

# 7: uninstalled.
uninstall
[ ! -e "$install_unix" ] || fail "the installed folder is still there: $(cd "$install_unix" && find .)"
[ ! -e "$start_menu" ] || fail "the Start menu folder is still there: $(ls "$start_menu")"
expect_no_key "$uninstall_key"
for entry in "${file_types[@]}"; do
  IFS='|' read -r extension type description <<<"$entry"
  expect_no_key "$classes\\$extension"
  expect_no_key "$classes\\$type"
done

# 8: an earlier installation is replaced; what is not the installer's stays.
install 'C:\zq61 installer test\earlier'
install
[ ! -e "$drive_c/zq61 installer test/earlier" ] || fail "the earlier installation is still there"
mkdir -p "$install_unix/zpk"
echo "a backup" >"$install_unix/zpk/GAME.ZPK"
if [ "$window" = 1 ]; then
  timeout 60 wine reg add "$classes\\.zqt" /ve /d Other.Patch /f >/dev/null 2>&1
fi
uninstall
[ "$(cd "$install_unix" 2>/dev/null && find . -mindepth 1 | sort | paste -sd' ')" = "./zpk ./zpk/GAME.ZPK" ] ||
  fail "the uninstaller did not keep the backup and only it"
if [ "$window" = 1 ]; then
  expect_value "$classes\\.zqt" "" Other.Patch
  expect_no_key "$classes\\ZQ61.Patch"
  expect_no_key "$classes\\.fpk"
  timeout 60 wine reg delete "$classes\\.zqt" /f >/dev/null 2>&1
fi
rm -rf "$drive_c/zq61 installer test"

if [ $failures -gt 0 ]; then
  echo "windows installer: $failures failures"
  exit 1
fi
echo "windows installer: installed, used and uninstalled under Wine (window: $window)"
