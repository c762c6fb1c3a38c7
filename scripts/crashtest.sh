#!/usr/bin/env bash
# Kills the program with SIGKILL at random moments during each of its write
# paths, RUNS times per path, and checks the database the path writes after
# each kill: PRAGMA integrity_check, and the data is the state before or after
# the action under way (never a mix, never an action applied twice). The
# upgrade is then reopened and must finish as an uninterrupted one.
#
#   scripts/crashtest.sh RUNS [SCENARIO...]
#
# Scenarios on the player database: disband (a unit), unitinfo (saving the unit
# information page), deleteset (battle and formation sets), deletescenario,
# savebattleset and saveformationset (the builders: new sets and stored ones
# edited), savescenario (the scenario editor: new and edited), importscenario
# (scenario exchange files), importstats (ROZ stat files), upgrade (an old
# player database opened). On the catalog: importset (set exchange files) and
# catalogedit (the catalog editor updating, deleting and adding figures).
# The windows are driven by build/bin/zorv_crashdriver (see tests/crash); work
# files and the logs of failed runs are kept in build/crashtest/ (results.txt
# there lists every run).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

runs="${1:-}"
if ! [[ "$runs" =~ ^[0-9]+$ ]] || ((runs == 0)); then
  echo "usage: scripts/crashtest.sh RUNS [SCENARIO...]" >&2
  exit 2
fi
shift
scenarios=("$@")
if ((${#scenarios[@]} == 0)); then
  scenarios=(disband unitinfo deleteset deletescenario savebattleset saveformationset savescenario importscenario
    importstats importset catalogedit upgrade)
fi

source scripts/setup.sh
zorv_install_packages
zorv_build >/dev/null

driver="$root/build/bin/zorv_crashdriver"
work="$root/build/crashtest"
export QT_QPA_PLATFORM=offscreen

# Milliseconds between the "ready" and "done" lines of a driver log.
duration_of() { awk '/^ready /{r=$2} /^done /{d=$2} END{print (d && r) ? d - r : 0}' "$1"; }

summary=()
total_failures=0
for s in "${scenarios[@]}"; do
  dir="$work/$s"
  rm -rf "$dir"
  mkdir -p "$dir"
  "$driver" prepare "$s" "$dir" >"$dir/prepare.log" 2>&1 || { cat "$dir/prepare.log"; exit 1; }

  # One run to the end gives the length of the actions, over which the kills spread.
  cp -r "$dir/template" "$dir/run"
  "$driver" run "$s" "$dir/run" >"$dir/calibrate.log" 2>&1
  span=$(duration_of "$dir/calibrate.log")
  ((span > 0)) || { echo "$s: the calibration run did not finish" >&2; cat "$dir/calibrate.log"; exit 1; }
  echo "== $s: $runs runs, kills spread over ${span} ms of actions"

  landed=0 inside=0 midwrite=0 failures=0
  for ((i = 1; i <= runs; i++)); do
    rm -rf "$dir/run"
    cp -r "$dir/template" "$dir/run"
    log="$dir/run.log"
    "$driver" run "$s" "$dir/run" >"$log" 2>&1 &
    pid=$!
    for ((w = 0; w < 6000; w++)); do
      grep -q '^ready' "$log" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.01
    done
    delay_ms=$((RANDOM * 32768 + RANDOM))
    delay_ms=$((delay_ms % (span * 11 / 10 + 1)))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # Killed before it had finished its actions.
    grep -q '^done' "$log" || landed=$((landed + 1))
    # A journal left behind (beside the player database or the catalog) means
    # SQLite was inside a write transaction.
    journal=0
    if [ -n "$(find "$dir/run" -name '*-journal' -size +0c -print -quit)" ]; then
      journal=1
      midwrite=$((midwrite + 1))
    fi
    begun=$(grep -c '^begin ' "$log" || true)
    ended=$(grep -c '^end ' "$log" || true)
    ((begun > ended)) && inside=$((inside + 1))
    result=$("$driver" check "$s" "$dir" "$dir/run" "$log" 2>/dev/null | tail -1) || true
    echo "run $i: killed after ${delay_ms} ms, journal $journal: $result" >>"$dir/results.txt"
    if [[ "$result" != ok* ]]; then
      failures=$((failures + 1))
      keep="$dir/failed-$i"
      mkdir -p "$keep"
      cp "$log" "$keep/run.log"
      echo "   run $i (killed after ${delay_ms} ms, journal $journal): $result"
      echo "$result" >"$keep/result"
    fi
  done
  total_failures=$((total_failures + failures))
  summary+=("$(printf '%-17s %5d runs %5d kills landed %5d inside an action %5d mid-write %4d failures' \
    "$s" "$runs" "$landed" "$inside" "$midwrite" "$failures")")
done

echo
echo "Crash test results:"
printf '  %s\n' "${summary[@]}"
exit $((total_failures > 0))
