#!/usr/bin/env bash
# The WinUSB INF (packaging/windows/zq61-winusb.inf) as Windows' setup reads
# it, checked where no Windows can install it. Checks:
#  1. CRLF lines of ASCII only;
#  2. [Version]: Signature "$Windows NT$", Class USBDevice with that class's
#     GUID, a CatalogFile, DriverVer as mm/dd/yyyy,w.x.y.z;
#  3. each models section [Manufacturer] names exists and lists the known
#     console ID (1209:0005), all with the same lines;
#  4. each install section a model names pulls in winusb.inf's WINUSB.NT,
#     and has its .Services (WINUSB.NT.Services) and .HW sections;
#  5. every %token% has its line in [Strings];
#  6. DeviceInterfaceGUIDs is written as REG_MULTI_SZ (0x10000) with the
#     interface GUID docs/windows.md names.
#   winusb_inf_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
inf=$source_dir/packaging/windows/zq61-winusb.inf
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The lines of one section, without comments, blank lines and line ends.
section() {  # NAME
  tr -d '\r' <"$inf" | awk -v name="[$1]" '
    /^\[/ { inside = (tolower($0) == tolower(name)); next }
    inside && !/^[ \t]*(;|$)/ { print }'
}
# The value of KEY in SECTION, spaces around '=' left out.
value() {  # SECTION KEY
  section "$1" | sed -n "s/^[ \t]*$2[ \t]*=[ \t]*//Ip" | head -n 1
}

# 1
[ "$(grep -c $'\r$' "$inf")" = "$(wc -l <"$inf")" ] || fail "not every line ends in CRLF"
! LC_ALL=C grep -q '[^[:print:][:space:]]' "$inf" || fail "a character that is not ASCII"

# 2: name, expected value.
# shellcheck disable=SC2016 # the INF's own words, not the shell's
expectations=(
  'Signature|"$Windows NT$"'
  'Class|USBDevice'
  'ClassGUID|{88BAE032-5A81-49F0-BC3D-A4FF138216D6}'
  'CatalogFile|zq61-winusb.cat'
)
for expectation in "${expectations[@]}"; do
  IFS='|' read -r key expected <<<"$expectation"
  got=$(value Version "$key")
  [ "${got^^}" = "${expected^^}" ] || fail "[Version] $key is '$got', not '$expected'"
done
value Version DriverVer | grep -Eq '^(0[1-9]|1[0-2])/[0-3][0-9]/[0-9]{4}, *[0-9]+(\.[0-9]+){3}$' ||
  fail "[Version] DriverVer is not mm/dd/yyyy,w.x.y.z"

# 3, 4
IFS=',' read -ra models <<<"$(section Manufacturer | sed 's/^[^=]*=[ \t]*//; s/[ \t]//g')"
[ "${#models[@]}" -ge 2 ] || fail "[Manufacturer] names no decorated models section"
first=
for decoration in "${models[@]:1}"; do
  lines=$(section "${models[0]}.$decoration")
  [ -n "$lines" ] || fail "no models section [${models[0]}.$decoration]"
  grep -qiF 'USB\VID_1209&PID_0005' <<<"$lines" || fail "[${models[0]}.$decoration] lacks 1209:0005"
  [ -z "$first" ] || [ "$lines" = "$first" ] || fail "[${models[0]}.$decoration] differs from the first"
  first=${first:-$lines}
done
while read -r install; do
  [ "$(value "$install" Needs)" = WINUSB.NT ] || fail "[$install] does not need WINUSB.NT"
  [ "$(value "$install.Services" Needs)" = WINUSB.NT.Services ] ||
    fail "[$install.Services] does not need WINUSB.NT.Services"
  for include in "$install" "$install.Services"; do
    [ "$(value "$include" Include)" = winusb.inf ] || fail "[$include] does not include winusb.inf"
  done
  addreg=$(value "$install.HW" AddReg)
  [ -n "$addreg" ] || fail "[$install.HW] adds nothing to the registry"
done < <(sed -n 's/^[^=]*=[ \t]*\([^, \t]*\).*/\1/p' <<<"$first" | sort -u)

# 5
strings=$(section Strings | sed 's/[ \t]*=.*//')
for token in $(tr -d '\r' <"$inf" | grep -v '^[ \t]*;' | grep -o '%[A-Za-z0-9_]*%' | tr -d % | sort -u); do
  grep -qxiF "$token" <<<"$strings" || fail "%$token% has no line in [Strings]"
done

# 6
# shellcheck disable=SC2016 # backquotes of the Markdown text
guid=$(grep -o 'GUID `{[0-9A-F-]*}`' "$source_dir/docs/windows.md" | head -n 1 | tr -d '`' | cut -d' ' -f2)
[ -n "$guid" ] || fail "docs/windows.md names no interface GUID"
section "${addreg:-none}" | grep -qxF "HKR,,DeviceInterfaceGUIDs,0x10000,\"$guid\"" ||
  fail "[${addreg:-none}] does not write DeviceInterfaceGUIDs $guid as REG_MULTI_SZ"

if [ $failures -gt 0 ]; then
  echo "winusb inf: $failures failures"
  exit 1
fi
echo "winusb inf: $((${#models[@]} - 1)) models sections, interface GUID $guid"
