#!/usr/bin/env bash
# Installs what is missing, checks the layering and formatting, builds
# everything (warnings are errors when CI is set) and runs every test, then
# the screen tests once more on X displays.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
om_install_missing
cd "$OM_ROOT"
python3 scripts/check_layers.py --self-test
python3 scripts/check_layers.py
python3 scripts/check_images.py
python3 scripts/check_guides.py
bash scripts/check_format.sh
om_build
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$OM_BUILD"
ctest --output-on-failure --parallel "$jobs" --timeout 600
bash "$OM_ROOT/scripts/test_xcb.sh"
