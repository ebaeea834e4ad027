#!/usr/bin/env bash
# Installs what is missing, builds, and starts the planner with the given arguments.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
om_install_missing
om_build >&2
exec "$OM_BUILD/AppRadaruDidizar/main/radarudidizar" "$@"
