#!/usr/bin/env bash
# Installs what is missing, builds and starts Kelvarinth 3.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
scripts/build.sh
# The world place atlas (fetched once, rebuilt only when its converter changes).
scripts/atlas.sh >/dev/null
B=${BUILD_DIR:-build}
if [ -x "$B/app/kelvarinth" ]; then
  exec "$B/app/kelvarinth" "$@"
fi
# Until the main window exists, show a demonstration chart.
exec "$B/cli/kelvarinth-cli" chart --ut 1990-05-17T14:30:00 --lat 48N52 --lon 2E20 "$@"
