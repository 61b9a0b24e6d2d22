#!/usr/bin/env bash
# Runs one test program with a home of its own: fresh HOME, XDG config, data
# and runtime directories and platform.ini path, removed afterwards, and no
# session bus. Tests run in parallel, so no two of them may share a directory.
set -u
base=${OMBRELO_TEST_HOME_BASE:-${TMPDIR:-/tmp}}
mkdir -p "$base"
home=$(mktemp -d "$base/home.XXXXXX")
mkdir -p "$home/config/ombrelo" "$home/data" "$home/run"
chmod 700 "$home/run"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
export OMBRELO_PLATFORM_INI="$home/config/ombrelo/platform.ini"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$home/run/bus"  # which is never there
cd "$home" || exit
"$@"
status=$?
rm -rf "$home"
exit $status
