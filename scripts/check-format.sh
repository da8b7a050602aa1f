#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as the repository's .clang-format says.
# Prints each file that differs and exits non-zero; changes nothing. Fix with
# `clang-format -i FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is not installed (bash scripts/setup.sh installs it)" >&2
    exit 2
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
    mapfile -d '' files < <(find src tools tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
if ((${#files[@]} == 0)); then
    echo "check-format: no C++ files found" >&2
    exit 2
fi
status=0
for file in "${files[@]}"; do
    if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file" >&2
        status=1
    fi
done
if ((status == 0)); then
    echo "check-format: ${#files[@]} files formatted"
fi
exit $status
