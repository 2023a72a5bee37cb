#!/usr/bin/env bash
# tests/docs-commands-test.sh [FILE.md...]: runs every shell command the documentation shows,
# as written, and fails naming the file and line of each command that fails.
#
# The commands are the lines of the ```sh (or ```bash) fenced blocks of README.md and of every
# docs/**/*.md (or of the files given). Each block runs as one bash script with `set -e`, from
# the repository root, as a reader pasting it into a shell would run it: a `cd` or a variable
# carries over to the block's next lines, never to another block. Blocks run in file order.
# Every block gets the same fresh HOME (so `~/.local/share/groundwork`, the default data
# folder, starts empty, as on a machine that never ran the game), its own TMPDIR, no DISPLAY
# (desktop runs need --headless or the `display` mark below), and a time bound.
#
# Marks: an HTML comment on a line of its own just above a block's fence (any number of them,
# nothing else between them and the fence) changes how the test runs that block. A reader of
# the rendered page sees none of them.
#   <!-- docs-test: skip REASON -->    not run (./test itself: it is what runs this script).
#   <!-- docs-test: sed EXPRESSION --> the block's text goes through `sed -E 'EXPRESSION'`
#                                      first: this is how long runs (an hours-long fuzz, the
#                                      benchmarks) are shortened, or a window game is closed.
#   <!-- docs-test: display -->        runs under a virtual display (xvfb-run), for commands
#                                      that open the game's window.
#   <!-- docs-test: timeout SECONDS --> a bound other than the default of 120 s.
# A command that would write into the checkout (a generator's default output folder, the
# shipped drive re-recorded) is pointed at HOME by a sed mark, so the run leaves the tree as it
# found it. As in any bash script under `set -e`, a command that fails inside an `a && b` list
# fails the block only when the list is the block's last command; write `if` for the others.
# A block that outlives its bound fails. A window game started by a block is closed by
# sending it SIGTERM (`timeout -s TERM`, in a sed mark): the game quits as when its window is
# closed, saving and printing what it prints at the end.
#
# GW_DOCS_TEST_KEEP=1 keeps the work folder (its path is printed) to look at what ran.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  files=(README.md)
  while IFS= read -r f; do files+=("$f"); done < <(find docs -name '*.md' | LC_ALL=C sort)
fi

work="$(mktemp -d)"
if [ "${GW_DOCS_TEST_KEEP:-}" = 1 ]; then echo "work folder: $work"; else trap 'rm -rf "$work"' EXIT; fi
mkdir -p "$work/home"

blocks=0
failures=()
skipped=0

# run_block FILE FIRST_LINE SCRIPT MARKS...: runs one extracted block.
run_block() {
  local file="$1" first="$2" script="$3"; shift 3
  local bound=120 display=0 reason="" mark expr
  for mark in "$@"; do
    case "$mark" in
      skip*) reason="${mark#skip}"; reason="${reason# }" ;;
      display) display=1 ;;
      timeout\ *) bound="${mark#timeout }" ;;
      sed\ *)
        expr="${mark#sed }"
        sed -E -i "$expr" "$script" || { failures+=("$file:$first: bad sed mark: $expr"); return; }
        ;;
      *) failures+=("$file:$first: unknown docs-test mark: $mark"); return ;;
    esac
  done
  if [ -n "$reason" ] || [[ " $* " == *" skip "* ]]; then
    echo "-- $file:$first: skipped (${reason:-no reason given})"
    skipped=$((skipped + 1))
    return
  fi
  blocks=$((blocks + 1))
  echo "-- $file:$first"
  local tmp="$work/tmp-$blocks" log="$work/block-$blocks.log" status=0
  mkdir -p "$tmp"
  local runner=(timeout -k 10 "$bound" env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME
                HOME="$work/home" TMPDIR="$tmp" LC_ALL=C.UTF-8
                bash "$work/wrapper.sh" "$script")
  if [ "$display" = 1 ]; then
    runner=(timeout -k 10 "$bound" env -u XDG_DATA_HOME HOME="$work/home" TMPDIR="$tmp" LC_ALL=C.UTF-8
            xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/wrapper.sh" "$script")
  fi
  "${runner[@]}" > "$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    local at
    at="$(grep -a '^docs-test: failed at line ' "$log" | tail -n 1 | sed -E 's/^docs-test: failed at line ([0-9]+).*/\1/')"
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      failures+=("$file:$first: the block is still running after ${bound} s")
    elif [ -n "$at" ]; then
      failures+=("$file:$at: exit status $status: $(sed -n "${at}p" "$file")")
    else
      failures+=("$file:$first: the block failed with exit status $status")
    fi
    tail -n 25 "$log" | sed 's/^/   | /'
  fi
}

# The wrapper runs a block's script with the line of the failing command reported. The block's
# script keeps each command on the line it has in its file (other lines are blank), so bash's
# LINENO is the line in the documentation. The DEBUG trap notes the line of each command of
# the block as it starts: the failing one is the last noted, also when it fails inside an
# `a && b` list, which stops the block only once the list is done.
cat > "$work/wrapper.sh" <<'EOF'
set -eET -o pipefail
docs_block="$1"
docs_line=0
trap '[ "${BASH_SOURCE[0]}" != "$docs_block" ] || docs_line=$LINENO' DEBUG
trap 'echo "docs-test: failed at line $docs_line: exit status $?" >&2' ERR
source "$docs_block"
EOF

for file in "${files[@]}"; do
  [ -f "$file" ] || { failures+=("$file: no such file"); continue; }
  in_block=0 first=0 n=0 marks=() pending=() script=""
  while IFS= read -r line || [ -n "$line" ]; do
    n=$((n + 1))
    if [ "$in_block" = 1 ]; then
      if [[ "$line" =~ ^[[:space:]]*\`\`\`[[:space:]]*$ ]]; then
        in_block=0
        run_block "$file" "$first" "$script" ${marks[@]+"${marks[@]}"}
        pending=()
      else
        printf '%s\n' "$line" >> "$script"
      fi
      continue
    fi
    if [[ "$line" =~ ^[[:space:]]*\`\`\`(sh|bash)[[:space:]]*$ ]]; then
      in_block=1 first=$((n + 1)) marks=(${pending[@]+"${pending[@]}"})
      script="$work/$(printf '%s' "$file" | tr '/' '_')-$n.sh"
      # Blank lines up to the block, so that the block's lines keep their line numbers.
      for ((i = 0; i < n; i++)); do echo; done > "$script"
      continue
    fi
    if [[ "$line" =~ ^[[:space:]]*\<!--[[:space:]]*docs-test:[[:space:]]*(.*[^[:space:]])[[:space:]]*--\>[[:space:]]*$ ]]; then
      pending+=("${BASH_REMATCH[1]}")
    elif [[ "$line" =~ ^\`\`\` ]]; then
      # Another kind of fence (json, cpp, plain): skip to its end so that its lines are not read.
      while IFS= read -r line; do
        n=$((n + 1))
        [[ "$line" =~ ^[[:space:]]*\`\`\`[[:space:]]*$ ]] && break
      done
      pending=()
    else
      pending=()
    fi
  done < "$file"
  [ "$in_block" = 1 ] && failures+=("$file:$first: the block is not closed")
done

echo "docs commands: $blocks blocks run, $skipped skipped, ${#failures[@]} failed"
if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}"
  exit 1
fi
