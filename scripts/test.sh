#!/usr/bin/env bash
# Builds the sanitizer build (AddressSanitizer + UBSan) and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (default: asan; "default" for a plain debug build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-asan}
jobs=$(nproc)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" --timeout 300
