#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests or benchmarks)
# and starts the planner with the given arguments.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
om_install_missing >&2
om_build radarudidizar >&2
# The desktop learns the program's links and project files (once).
bash "$OM_ROOT/scripts/register_desktop.sh" "$OM_BUILD/share" >&2 ||
  echo "The desktop could not be told about the program; it runs all the same." >&2
exec "$OM_BUILD/AppRadaruDidizar/main/radarudidizar" "$@"
