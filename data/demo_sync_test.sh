#!/usr/bin/env bash
# The README's demo: the sample encyclopedia synchronized with the demo edition (scripts/demo-edition)
# on a real kalvoro-server, in the window's default mode (full texts, all missing pictures), ends in
# "Обновление завершено." with status 0. The sample served as it is, which names picture files it
# lacks, ends in "Ошибка HTTP." with a failure status.
# Usage: demo_sync_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

# Starts kalvoro-server on a free port for the folder; sets $server and $site.
serve() {
  [ -n "$server" ] && kill "$server" && wait "$server" 2>/dev/null || true
  "$build/app/kalvoro-server" --port 0 "$1" >"$work/server.txt" 2>&1 &
  server=$!
  for _ in $(seq 100); do
    site=$(sed -n 's/^kalvoro-server: listening on //p' "$work/server.txt")
    [ -n "$site" ] && return 0
    sleep 0.1
  done
  echo "kalvoro-server did not start:" >&2
  cat "$work/server.txt" >&2
  exit 1
}

# A fresh copy of the sample encyclopedia as the client: its database and pictures.
client() {
  rm -rf "$work/client"
  mkdir -p "$work/client"
  cp -r "$build/app/DB" "$build/app/Images" "$work/client/"
}

# Runs the synchronization in the default mode; prints its log, returns its status.
sync_default() {
  "$build/app/kalvoro-tool" sync "$work/client" --site "$site" --texts full --pictures all 2>&1
}

"$root/scripts/demo-edition" "$build" "$work/demo"
serve "$work/demo/app"
client
if ! output=$(sync_default); then
  printf 'The demo synchronization failed:\n%s\n' "$output" >&2
  exit 1
fi
grep -qx "Обновление завершено." <<<"$output" || { printf 'No "Обновление завершено.":\n%s\n' "$output" >&2; exit 1; }
grep -q "^added 1, " <<<"$output" || { printf "No article added:\\n%s\\n" "$output" >&2; exit 1; }

serve "$build/app"
client
if output=$(sync_default); then
  printf 'The sample with missing picture files synchronized without error:\n%s\n' "$output" >&2
  exit 1
fi
grep -qx "Ошибка HTTP." <<<"$output" || { printf 'No "Ошибка HTTP.":\n%s\n' "$output" >&2; exit 1; }
echo "demo synchronization completed; the sample's missing picture file ends in Ошибка HTTP."
