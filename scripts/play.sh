#!/usr/bin/env bash
# Installs what is missing, builds the game (only the game: the tests and
# benchmarks stay configured, and scripts/test.sh builds them in the same
# folder), and starts it in the shipped home folder data/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" >/dev/null
cmake --build "$here/build" --target vellamore -j"$(nproc)"
cd "$here/data"
exec "$here/build/vellamore" "$@"
