#!/usr/bin/env bash
# Builds the programs (release preset) and starts them.
#   scripts/run.sh              start zrvmon (the tray monitor) and zrvcfg (the window)
#   scripts/run.sh ARGS...      run zrvctl ARGS... instead (scripts/run.sh keys, ... profile list)
# Without a real mouse the window works against zrv-virtual-mouse, started here.
set -euo pipefail
cd "$(dirname "$0")/.."
# The window needs a desktop; say so before spending time on the build.
if [[ $# -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "zrvcfg is a desktop program and needs a display (an X11 or Wayland session)." >&2
  echo "Run this from a terminal inside the desktop; without one, use zrvctl: scripts/run.sh --help" >&2
  exit 1
fi

# Build what changed, saying so; when nothing did, start at once without a word about it.
build=build/release
# Passes the build's lines through, announced once, but hides the ones a build that has
# nothing to do prints.
announce_changes() {
  local line announced=0
  while IFS= read -r line; do
    case $line in
      *"Re-checking globbed directories..." | "ninja: no work to do.") continue ;;
    esac
    if ((!announced)); then
      echo "Building the programs that changed..."
      announced=1
    fi
    printf '%s\n' "$line"
  done
}
if [[ ! -f $build/build.ninja ]]; then
  echo "First start: building the programs (release build; this takes several minutes)..."
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)"
else
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" 2>&1 | announce_changes
fi
bin=$build/bin

if [[ $# -gt 0 ]]; then
  exec "$bin/zrvctl" "$@"
fi

started=()
cleanup() {
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# zrvctl answers 2 when no mouse is attached.
mouse_status=0
"$bin/zrvctl" devices >/dev/null 2>&1 || mouse_status=$?
if [[ "${ZRV_HID_TRANSPORT:-}" == virtual || $mouse_status -eq 2 ]]; then
  export ZRV_HID_TRANSPORT=virtual
  if "$bin/zrv-virtual-mouse" log >/dev/null 2>&1; then
    echo "No real mouse attached: using the virtual mouse that is already running."
  else
    echo "No real mouse attached: starting the virtual mouse (zrv-virtual-mouse serve)."
    "$bin/zrv-virtual-mouse" serve &
    started+=($!)
    for _ in $(seq 50); do
      "$bin/zrv-virtual-mouse" log >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
  echo "zrvmon and zrvcfg talk to it (ZRV_HID_TRANSPORT=virtual); the window title says VIRTUAL MOUSE."
fi

if [[ -x "$bin/zrvmon" ]]; then
  "$bin/zrvmon" &
  started+=($!)
fi
"$bin/zrvcfg"

if [[ ${#started[@]} -gt 0 && -x "$bin/zrvmon" ]]; then
  echo "zrvmon stays in the tray: choose Exit there, or press Ctrl+C here, to end it."
  wait "${started[-1]}" || true
fi
