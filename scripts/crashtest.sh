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
#   scripts/crashtest.sh RUNS [--faults] [--program|--program-only] [SCENARIO...]
#   scripts/crashtest.sh 20 --faults --program      # the full run
#   scripts/crashtest.sh 20 --program-only          # only the real program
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
faults=0 program=0 only_program=0 scenarios=()
for arg in "$@"; do
  case "$arg" in
  --faults) faults=1 ;;
  --program) program=1 ;;
  --program-only) program=1 only_program=1 ;;
  *) scenarios+=("$arg") ;;
  esac
done
if ((${#scenarios[@]} == 0 && !only_program)); then
  scenarios=(disband unitinfo deleteset deletescenario savebattleset saveformationset savescenario importscenario
    importstats addunit figurecount ranking fixcards unitabilities playerinfo trading newplayer emptyfile upgrade
    importset catalogedit catalogsets catalogtypes catalogarmies catalogmaps catalogformations catalogabilities
    catalogqa restore catalogbackup catalogcreate webexport tradeexport textexport statexport scenarioexport
    scenariopages setexport prefsagree prefsquit quit)
fi

source scripts/setup.sh
zorv_install_packages
# The driver and the program (the first time, everything).
if [ -f build/CMakeCache.txt ]; then
  cmake --build build --target zorv_crashdriver zorvmanager >/dev/null
else
  zorv_build >/dev/null
fi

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
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    grep -q '^done' "$log" || landed=$((landed + 1))
    # Ended on its own before the kill without finishing: a crash, or it gave up.
    local ended_early=""
    if ((status != 137 && status != 0)) && ! grep -q '^done' "$log"; then
      ended_early="FAIL the driver ended with status $status before the kill: $(grep -m1 '^gave up: ' "$log" || true)"
    fi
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
    if [ -n "$ended_early" ]; then
      result="$ended_early"
    else
      result=$("$driver" check "$s" "$dir" "$dir/run" "$log" 2>/dev/null | tail -1) || true
    fi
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

now_ms() { date +%s%3N; }
start_screen_shown() { DISPLAY="$display" xdotool search --onlyvisible --name '^Zorv Manager' 2>/dev/null | head -1 || true; }
# A fingerprint of the files in a folder (names, sizes and times).
folder_state() { find "$1" -maxdepth 1 -type f -printf '%f %s %T@\n' 2>/dev/null | sort | md5sum; }

program_runs() { # scenario (of the driver, whose check is used) what(start|quit) watched-folder
  local s="$1" what="$2" watched="$3" dir="$work/program-$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  "$driver" prepare "$s" "$dir" >"$dir/prepare.log" 2>&1 || {
    cat "$dir/prepare.log"
    exit 1
  }
  local landed=0 failures=0 from=0 to=0 i
  for ((i = 0; i <= runs; i++)); do
    local run="$dir/run" log="$dir/run.log"
    rm -rf "$run"
    cp -r "$dir/template" "$run"
    cp "$root/build/bin/zorvmanager" "$run/zorvmanager"
    mkdir -p "$run/home" "$run/xdg-run" "$run/$watched"
    chmod 700 "$run/xdg-run"
    local before start pid w keyer=""
    before=$(folder_state "$run/$watched")
    start=$(now_ms)
    (cd "$run" && exec env QT_QPA_PLATFORM=xcb DISPLAY="$display" HOME="$run/home" XDG_CONFIG_HOME="$run/config" \
      XDG_RUNTIME_DIR="$run/xdg-run" ./zorvmanager >"$dir/program.log" 2>&1) &
    pid=$!
    : >"$log"
    if [ "$what" = quit ]; then
      # Ctrl+Q once the start screen is up; the writes come as it ends.
      local window=""
      for ((w = 0; w < 600; w++)); do
        window=$(start_screen_shown)
        [ -n "$window" ] && break
        sleep 0.05
      done
      if [ -z "$window" ]; then
        echo "   the start screen did not show (see $dir/program.log)"
        failures=$((failures + 1))
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        continue
      fi
      before=$(folder_state "$run/$watched")
      # No window manager runs: the window is raised and given the focus itself.
      DISPLAY="$display" timeout 5 xdotool windowraise "$window" >/dev/null 2>&1 || true
      DISPLAY="$display" timeout 5 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
      # The quit's writes follow the key within milliseconds: the key goes out
      # while the kill is timed, from the moment it is sent.
      start=$(now_ms)
      (DISPLAY="$display" timeout 5 xdotool key --clearmodifiers ctrl+q >/dev/null 2>&1 || true) &
      keyer=$!
    fi
    echo "begin 1" >>"$log"
    if ((i == 0)); then
      # Run 0 measures when the writes begin (the watched folder changes) and
      # when the work is over (the start screen shows; the program has ended).
      local first=-1
      for ((w = 0; w < 3000; w++)); do
        if [ "$what" = start ]; then
          ((first < 0)) && [ "$(folder_state "$run/$watched")" != "$before" ] && first=$(($(now_ms) - start))
          [ -n "$(start_screen_shown)" ] && break
          sleep 0.005
        else
          # The quit is over within a few milliseconds: only the end is timed.
          first=0
          kill -0 "$pid" 2>/dev/null || break
          sleep 0.001
        fi
      done
      to=$(($(now_ms) - start))
      ((first < 0)) && first=0
      # Around the writes: from just before them to a little after (or the end).
      from=$((first > 100 ? first - 100 : 0))
      ((to > first + 400)) && to=$((first + 400))
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      [ -n "$keyer" ] && { wait "$keyer" 2>/dev/null || true; }
      echo "== program $what ($s): writes from ${first} ms, done at ${to} ms; kills spread over ${from}..${to} ms"
      continue
    fi
    local delay_ms
    delay_ms=$((from + $(random_delay $((to - from)))))
    local wait_ms=$((delay_ms - ($(now_ms) - start)))
    ((wait_ms > 0)) && sleep_ms "$wait_ms"
    if kill -9 "$pid" 2>/dev/null; then
      landed=$((landed + 1))
    else
      echo "end 1" >>"$log"
    fi
    wait "$pid" 2>/dev/null || true
    [ -n "$keyer" ] && { wait "$keyer" 2>/dev/null || true; }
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
  program_summary+=("$(printf '%-22s %4d kills %4d landed before it ended %4d failures' "$what ($s)" "$runs" \
    "$landed" "$failures")")
}

kill_summary=() fault_summary=() program_summary=()
total_failures=0
for s in "${scenarios[@]+"${scenarios[@]}"}"; do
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
  # A display of our own; the program and xdotool talk to it.
  for ((d = 90; d < 200; d++)); do [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] || break; done
  display=":$d"
  Xvfb "$display" -screen 0 1280x1024x24 -noreset >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  for ((w = 0; w < 100; w++)); do
    DISPLAY="$display" xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
  done
  program_runs catalogcreate start data
  program_runs catalogbackup start data
  program_runs quit quit config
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
