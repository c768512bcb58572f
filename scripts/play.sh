#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in the shipped home folder data/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" build -DCMAKE_BUILD_TYPE=Release
cd "$here/data"
exec "$here/build/vellamore" "$@"
