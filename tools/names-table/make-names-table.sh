#!/usr/bin/env bash
# Makes the built-in names table anew: runs TOOL against the service at BASE (when
# given) or against the local stand-in that serves the sample of the service's answers,
# which this script starts on a free port and stops again, and writes OUTPUT.
#
#   make-names-table.sh TOOL OUTPUT [BASE]
#
# FAKE_POKEAPI names the stand-in (default: ../shared/tools/fake-pokeapi beside the
# project).
set -euo pipefail

tool=$1
output=$2
base=${3:-}

if [[ -n $base ]]; then
    exec "$tool" "$base" "$output"
fi

root=$(cd "$(dirname "$0")/../.." && pwd)
fake=${FAKE_POKEAPI:-$root/../shared/tools/fake-pokeapi}
if [[ ! -x $fake ]]; then
    echo "make-names-table: no stand-in service at $fake (set FAKE_POKEAPI or NAMES_BASE)" >&2
    exit 1
fi

# A port no one listens on now; the stand-in takes it a moment later.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
log=$(mktemp)
"$fake" --port "$port" --host 127.0.0.1 >"$log" 2>&1 &
fake_pid=$!
stop_fake() {
    kill "$fake_pid" 2>/dev/null || true
    wait "$fake_pid" 2>/dev/null || true
    rm -f "$log"
}
trap stop_fake EXIT

base=http://127.0.0.1:$port/api/v2/
for _ in $(seq 100); do
    if python3 -c "import urllib.request, sys; urllib.request.urlopen(sys.argv[1], timeout=1)" \
        "${base}type/1/" 2>/dev/null; then
        break
    fi
    if ! kill -0 "$fake_pid" 2>/dev/null; then
        echo "make-names-table: the stand-in service stopped:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.1
done

"$tool" "$base" "$output"
