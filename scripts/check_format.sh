#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it.
# Mend with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
if ! echo "$files" | xargs clang-format --dry-run --Werror 2>/tmp/om_format.$$; then
  grep -E '^[^ ].*(warning|error):' /tmp/om_format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/om_format.$$
  echo "Format with: git ls-files '*.cpp' '*.h' | xargs clang-format -i" >&2
  exit 1
fi
rm -f /tmp/om_format.$$
echo "format check passed"
