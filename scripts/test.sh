#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-build}
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$dir" "$@"
cd "$here/$dir"
ctest --output-on-failure -j"$(nproc)"
