#!/usr/bin/env bash
# Builds the Debian package, installs it with dpkg, runs the installed programs from /usr
# with a clean environment (the install test of the asan build), removes the package and
# checks that none of its files is left. Needs root and a machine that may be changed (CI).
#   scripts/package-check.sh [--no-build]   (--no-build: use build/deb/*.deb as it is)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(id -u) -ne 0 ]]; then
  echo "package-check: installs and removes a package system-wide; run it as root (CI)" >&2
  exit 1
fi
[[ "${1:-}" == --no-build ]] || bash scripts/build-deb.sh
deb=$(ls build/deb/zrv_*.deb)
test_install=build/asan/tests/test_install
if [[ ! -x $test_install ]]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$(nproc)" --target test_install
fi

echo "package-check: installing $deb"
dpkg -i "$deb"
# Files only: folders (and /lib, a link to a folder on a merged /usr) stay for others.
mapfile -t files < <(dpkg-query -L zrv | while read -r path; do
  [[ -d $path ]] || echo "$path"
done)
mapfile -t conffiles < <(dpkg-query -W -f='${Conffiles}\n' zrv | awk 'NF {print $1}')
echo "package-check: ${#files[@]} files installed; running the installed programs"
status=0
ZRV_INSTALLED_PREFIX=/usr "$test_install" || status=$?

echo "package-check: removing the package"
dpkg -r zrv
left=()
for path in "${files[@]}"; do
  if [[ -e $path || -L $path ]]; then
    left+=("$path")
  fi
done
# dpkg -r keeps changed-or-not configuration files (the autostart entry in /etc) on
# purpose; purging removes them.
for path in "${left[@]}"; do
  if ! printf '%s\n' "${conffiles[@]}" | grep -qxF "$path"; then
    echo "package-check: left after dpkg -r: $path" >&2
    status=1
  fi
done
dpkg --purge zrv
for path in "${files[@]}"; do
  if [[ -e $path || -L $path ]]; then
    echo "package-check: left after dpkg --purge: $path" >&2
    status=1
  fi
done
if [[ $status -eq 0 ]]; then
  echo "package-check: passed (installed, ran, removed; nothing left)"
fi
exit $status
