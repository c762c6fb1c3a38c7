#!/usr/bin/env bash
# Interrupts the program's write paths and checks what each path wrote:
#  - kills: RUNS times per path, SIGKILL at a random moment of its actions;
#  - faults (--faults): for every write N the path's actions make, a run in
#    which write N and every later one fail (a full disk, an I/O error, a
#    write torn short, in turns);
#  - the real program (--program): zorvmanager itself on a virtual X server,
#    killed RUNS times during its start-up writes (a new catalog, the
#    catalog's backup) and its quit (the preferences).
# After each: PRAGMA integrity_check, and what was written is the state before
# or after the action under way (never a mix, never an action applied twice);
# after a fault the program said so and, the fault gone, the action works.
#
#   scripts/crashtest.sh RUNS [--faults] [--program] [SCENARIO...]
#   scripts/crashtest.sh 20 --faults --program      # the full run
#   scripts/crashtest.sh 0 --faults upgrade         # every fault point of one path
#
# Scenarios are listed by `build/bin/zorv_crashdriver` (tests/crash; see
# docs/BUILDING.md). Work files and the logs of failed runs are kept in
# build/crashtest/SCENARIO (results.txt there lists every run and point).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

runs="${1:-}"
if ! [[ "$runs" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/crashtest.sh RUNS [--faults] [--program] [SCENARIO...]" >&2
  exit 2
fi
shift
faults=0 program=0 scenarios=()
for arg in "$@"; do
  case "$arg" in
  --faults) faults=1 ;;
  --program) program=1 ;;
  *) scenarios+=("$arg") ;;
  esac
done
if ((${#scenarios[@]} == 0)); then
  scenarios=(disband unitinfo deleteset deletescenario savebattleset saveformationset savescenario importscenario
    importstats addunit figurecount ranking fixcards unitabilities playerinfo trading newplayer emptyfile upgrade
    importset catalogedit catalogsets catalogtypes catalogarmies catalogmaps catalogformations catalogabilities
    catalogqa restore catalogbackup catalogcreate webexport tradeexport textexport statexport scenarioexport
    scenariopages setexport prefsagree prefsquit)
fi

source scripts/setup.sh
zorv_install_packages
zorv_build >/dev/null

driver="$root/build/bin/zorv_crashdriver"
work="$root/build/crashtest"
export QT_QPA_PLATFORM=offscreen
# Points per driver process in the fault scan (a fresh copy for each point).
batch=25

# Milliseconds between the "ready" and "done" lines of a driver log.
duration_of() { awk '/^ready /{r=$2} /^done /{d=$2} END{print (d && r) ? d - r : 0}' "$1"; }

random_delay() { # a random number of milliseconds in [0, $1]
  local d=$((RANDOM * 32768 + RANDOM))
  echo $((d % ($1 + 1)))
}

sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

keep_failure() { # dir name log result
  mkdir -p "$1/$2"
  cp "$3" "$1/$2/run.log"
  echo "$4" >"$1/$2/result"
}

kill_runs() { # scenario dir
  local s="$1" dir="$2"
  # One run to the end gives the length of the actions, over which the kills spread.
  rm -rf "$dir/run"
  cp -r "$dir/template" "$dir/run"
  "$driver" run "$s" "$dir/run" >"$dir/calibrate.log" 2>&1 || true
  local span
  span=$(duration_of "$dir/calibrate.log")
  if ((span <= 0)); then
    echo "   $s: the calibration run did not finish (see $dir/calibrate.log)"
    kill_summary+=("$(printf '%-18s calibration run failed' "$s")")
    total_failures=$((total_failures + 1))
    return
  fi
  local landed=0 inside=0 midwrite=0 failures=0 i
  for ((i = 1; i <= runs; i++)); do
    rm -rf "$dir/run"
    cp -r "$dir/template" "$dir/run"
    local log="$dir/run.log"
    "$driver" run "$s" "$dir/run" >"$log" 2>&1 &
    local pid=$! w
    for ((w = 0; w < 6000; w++)); do
      grep -q '^ready' "$log" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.01
    done
    local delay_ms
    delay_ms=$(random_delay $((span * 11 / 10)))
    sleep_ms "$delay_ms"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    grep -q '^done' "$log" || landed=$((landed + 1))
    # A journal left behind means SQLite was inside a write transaction.
    local journal=0
    if [ -n "$(find "$dir/run" -name '*-journal' -size +0c -print -quit)" ]; then
      journal=1
      midwrite=$((midwrite + 1))
    fi
    local begun ended
    begun=$(grep -c '^begin ' "$log" || true)
    ended=$(grep -c '^end ' "$log" || true)
    ((begun > ended)) && inside=$((inside + 1))
    local result
    result=$("$driver" check "$s" "$dir" "$dir/run" "$log" 2>/dev/null | tail -1) || true
    echo "kill $i: after ${delay_ms} ms, journal $journal: $result" >>"$dir/results.txt"
    if [[ "$result" != ok* ]]; then
      failures=$((failures + 1))
      keep_failure "$dir" "failed-$i" "$log" "$result"
      echo "   kill $i (after ${delay_ms} ms, journal $journal): $result"
    fi
  done
  total_failures=$((total_failures + failures))
  kill_summary+=("$(printf '%-18s %4d kills %4d landed %4d inside an action %4d mid-write %4d failures' \
    "$s" "$runs" "$landed" "$inside" "$midwrite" "$failures")")
}

fault_runs() { # scenario dir
  local s="$1" dir="$2" points
  points=$("$driver" count "$s" "$dir" 2>"$dir/count.log" | awk '/^points /{print $2}')
  if [ -z "$points" ]; then
    echo "   $s: the writes could not be counted (see $dir/count.log)"
    fault_summary+=("$(printf '%-18s counting failed' "$s")")
    total_failures=$((total_failures + 1))
    return
  fi
  local from=1 ok=0 failures=0 untouched=0 kinds="" log="$dir/faults.log"
  while ((from <= points)); do
    local to=$((from + batch - 1))
    ((to > points)) && to=$points
    "$driver" faults "$s" "$dir" "$from" "$to" rotate >"$log" 2>&1 || true
    local last=$((from - 1)) line
    while IFS= read -r line; do
      local n=${line#point }
      n=${n%% *}
      last=$n
      echo "$line" >>"$dir/results.txt"
      case "$line" in
      *": ok no write at this point") untouched=$((untouched + 1)) ;;
      *": ok "*) ok=$((ok + 1)) ;;
      *)
        failures=$((failures + 1))
        keep_failure "$dir" "fault-$n" "$log" "$line"
        echo "   $line"
        ;;
      esac
    done < <(grep '^point ' "$log")
    if ((last < to)); then
      # The driver ended inside a point: that point failed (a crash, or it gave up).
      local n=$((last + 1)) why
      why=$(grep -m1 -e '^gave up: ' -e 'AddressSanitizer' -e 'Segmentation' "$log" || true)
      failures=$((failures + 1))
      keep_failure "$dir" "fault-$n" "$log" "point $n: FAIL the driver ended: ${why:-see the log}"
      echo "   point $n: FAIL the driver ended: ${why:-see $dir/fault-$n/run.log}"
      echo "point $n: FAIL the driver ended: ${why:-}" >>"$dir/results.txt"
      from=$((n + 1))
    else
      from=$((to + 1))
    fi
  done
  total_failures=$((total_failures + failures))
  fault_summary+=("$(printf '%-18s %5d fault points %5d ok %4d failures %4d after the last write' \
    "$s" "$points" "$ok" "$failures" "$untouched")")
}

# ---- the real program on a virtual X server

program_runs() { # scenario (of the driver, whose check is used) what(start|quit)
  local s="$1" what="$2" dir="$work/program-$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  "$driver" prepare "$s" "$dir" >"$dir/prepare.log" 2>&1 || {
    cat "$dir/prepare.log"
    exit 1
  }
  local landed=0 failures=0 span=0 i
  for ((i = 0; i <= runs; i++)); do
    # Run 0 measures how long the writes take; the kills spread over that.
    local run="$dir/run" log="$dir/run.log"
    rm -rf "$run"
    cp -r "$dir/template" "$run"
    cp "$root/build/bin/zorvmanager" "$run/zorvmanager"
    mkdir -p "$run/home" "$run/xdg-run"
    chmod 700 "$run/xdg-run"
    local start_ms pid
    start_ms=$(date +%s%3N)
    (cd "$run" && env QT_QPA_PLATFORM=xcb DISPLAY="$display" HOME="$run/home" XDG_CONFIG_HOME="$run/config" \
      XDG_RUNTIME_DIR="$run/xdg-run" ./zorvmanager >"$dir/program.log" 2>&1) &
    pid=$!
    : >"$log"
    if [ "$what" = quit ]; then
      # Quit once the start screen is up: Ctrl+Q.
      local window=""
      for ((w = 0; w < 300 && -z "$window"; w++)); do
        window=$(DISPLAY="$display" xdotool search --onlyvisible --name '^Zorv Manager' 2>/dev/null | head -1 || true)
        [ -z "$window" ] && sleep 0.05
      done
      [ -n "$window" ] || { echo "   the start screen did not show"; failures=$((failures + 1)); kill -9 "$pid"; continue; }
      start_ms=$(date +%s%3N)
      echo "begin 1" >>"$log"
      DISPLAY="$display" xdotool windowactivate --sync "$window" key ctrl+q 2>/dev/null || true
    else
      echo "begin 1" >>"$log"
    fi
    if ((i == 0)); then
      # Until the start screen shows (start) or the program has ended (quit).
      for ((w = 0; w < 600; w++)); do
        if [ "$what" = start ]; then
          DISPLAY="$display" xdotool search --onlyvisible --name '^Zorv Manager' >/dev/null 2>&1 && break
        else
          kill -0 "$pid" 2>/dev/null || break
        fi
        sleep 0.02
      done
      span=$(($(date +%s%3N) - start_ms))
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      echo "== program $what ($s): kills spread over ${span} ms"
      continue
    fi
    local delay_ms
    delay_ms=$(random_delay $((span * 11 / 10)))
    sleep_ms "$delay_ms"
    if kill -9 "$pid" 2>/dev/null; then
      landed=$((landed + 1))
    else
      echo "end 1" >>"$log"
    fi
    wait "$pid" 2>/dev/null || true
    local result
    result=$("$driver" check "$s" "$dir" "$run" "$log" 2>/dev/null | tail -1) || true
    echo "kill $i: after ${delay_ms} ms: $result" >>"$dir/results.txt"
    if [[ "$result" != ok* ]]; then
      failures=$((failures + 1))
      keep_failure "$dir" "failed-$i" "$log" "$result"
      echo "   kill $i (after ${delay_ms} ms): $result"
    fi
  done
  total_failures=$((total_failures + failures))
  program_summary+=("$(printf '%-18s %4d kills %4d landed %4d failures' "program $what" "$runs" "$landed" \
    "$failures")")
}

kill_summary=() fault_summary=() program_summary=()
total_failures=0
for s in "${scenarios[@]}"; do
  dir="$work/$s"
  rm -rf "$dir"
  mkdir -p "$dir"
  echo "== $s"
  "$driver" prepare "$s" "$dir" >"$dir/prepare.log" 2>&1 || {
    echo "   $s: prepare failed"
    cat "$dir/prepare.log"
    total_failures=$((total_failures + 1))
    continue
  }
  ((runs > 0)) && kill_runs "$s" "$dir"
  ((faults)) && fault_runs "$s" "$dir"
done

if ((program)); then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  sleep 1
  program_runs catalogcreate start
  program_runs catalogbackup start
  program_runs prefsquit quit
fi

echo
if ((${#kill_summary[@]})); then
  echo "Kills (per path):"
  printf '  %s\n' "${kill_summary[@]}"
fi
if ((${#fault_summary[@]})); then
  echo "Injected faults (per path):"
  printf '  %s\n' "${fault_summary[@]}"
fi
if ((${#program_summary[@]})); then
  echo "The real program:"
  printf '  %s\n' "${program_summary[@]}"
fi
echo "Failures: $total_failures"
exit $((total_failures > 0))
