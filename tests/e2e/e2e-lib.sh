# Shared by the end-to-end runs, which source it.
#
# e2e_home: a home of its own below a fresh work directory (drive C: is this
# home, the profile goes below it), the silent real-time sound output and the
# trace; the work directory goes when the run ends.
#
# wait_trace PATTERN: waits until the trace holds a line that matches, or
# fails after 20 s. The scripts that run on the virtual display source this
# file again to have it there.

e2e_home() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
  export XDG_RUNTIME_DIR=$work/run OMBRELO_PLATFORM_INI=$work/home/config/ombrelo/platform.ini
  export OMBRELO_TRACE=$work/trace.jsonl E2E_NAME
  E2E_NAME=$(basename "$0" .sh)
  unset QT_QPA_PLATFORM
  mkdir -p "$XDG_CONFIG_HOME/ombrelo" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  printf '[Sound]\r\noutput=null\r\n' >"$OMBRELO_PLATFORM_INI"
}

wait_trace() {
  for _ in $(seq 200); do
    grep -q -- "$1" "$OMBRELO_TRACE" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "$E2E_NAME: the trace never showed $1" >&2
  return 1
}
