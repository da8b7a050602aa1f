#!/usr/bin/env bash
# Builds the programs (release preset) and runs them. For now: zrvctl, the command-line tool.
# Usage: scripts/run.sh [zrvctl arguments]   (default: zrvctl --help)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
bin=build/release/bin
if [[ $# -eq 0 ]]; then
  set -- --help
fi
exec "$bin/zrvctl" "$@"
