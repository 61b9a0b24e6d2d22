#!/usr/bin/env bash
# Installs the build into a scratch prefix, as a packager's `cmake --install`
# does, and checks what lands there:
# - the whole distribution directory under lib/ombrelo, byte for byte;
# - bin/ombrelo and bin/ombrelo-setup answer --help and --version on standard
#   output with status 0, without a display and before starting anything;
#   ombrelo refuses an unknown option or argument on standard error with
#   status 2, and ombrelo-setup hands any other command line to the
#   installer as it is;
# - both menu entries pass desktop-file-validate and name icons that are
#   installed, drawn from the programs' icon resources, at every size;
# - the AppStream metainfo passes appstreamcli validate;
# - the metainfo and the copyright file give the MIT (Expat) licence;
# - the manual pages are compressed and render without a warning.
#
#   install_tree.sh <build directory> <scratch directory> <version>
set -euo pipefail

build=$1 scratch=$2 prefix=$2/usr version=$3
fail() { echo "install_tree: $*" >&2; exit 1; }

rm -rf "$scratch"
cmake --install "$build" --prefix "$prefix" >/dev/null

disk=$build/disk
for file in "$disk"/*; do
  cmp -s "$file" "$prefix/lib/ombrelo/$(basename "$file")" || fail "$(basename "$file") is not installed in lib/ombrelo"
done
[ "$(ls "$disk")" = "$(ls "$prefix/lib/ombrelo")" ] || fail "lib/ombrelo holds $(ls "$prefix/lib/ombrelo")"

# expect COMMAND STATUS STDOUT-PATTERN STDERR-PATTERN ARGS...: runs the
# installed command with no display and checks its status and both outputs
# (an empty pattern: that output is empty).
expect() {
  local command=$1 status=$2 out_pattern=$3 err_pattern=$4
  shift 4
  local out err code=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/$command" "$@" 2>"$scratch/stderr") || code=$?
  err=$(cat "$scratch/stderr")
  [ "$code" = "$status" ] || fail "$command $* ended with $code, not $status"
  if [ -z "$out_pattern" ]; then
    [ -z "$out" ] || fail "$command $* wrote to standard output: $out"
  else
    printf '%s\n' "$out" | grep -qE "$out_pattern" || fail "$command $* wrote \"$out\", not /$out_pattern/"
  fi
  if [ -z "$err_pattern" ]; then
    [ -z "$err" ] || fail "$command $* wrote to standard error: $err"
  else
    printf '%s\n' "$err" | grep -qE "$err_pattern" || fail "$command $* complained \"$err\", not /$err_pattern/"
  fi
}
for command in ombrelo ombrelo-setup; do
  expect $command 0 "^Usage: $command \\[OPTION\\]" "" --help
  expect $command 0 "^$command \\(Ombrelo\\) $version\$" "" --version
done
expect ombrelo 2 "" "^ombrelo: unrecognized option '--bogus'\$" --bogus
expect ombrelo 2 "" "^Try 'ombrelo --help' for more information.\$" -x
expect ombrelo 2 "" "^ombrelo: too many arguments\$" --help --version
expect ombrelo 2 "" "takes no file names" list.omb
# Every other command line of ombrelo-setup is the installer's, whole: a
# stand-in for the installer shows what it was given.
mv "$prefix/lib/ombrelo/setup.exe" "$scratch/setup.exe"
printf '#!/bin/sh\nprintf "[%%s]" "$@"\n' >"$prefix/lib/ombrelo/setup.exe"
chmod +x "$prefix/lib/ombrelo/setup.exe"
expect ombrelo-setup 0 "^\\[-d\\]\$" "" -d
expect ombrelo-setup 0 "^\\[/d\\]\$" "" /d
expect ombrelo-setup 0 "^\\[-dx\\]\$" "" -dx
expect ombrelo-setup 0 "^\\[--help\\]\\[--version\\]\$" "" --help --version
expect ombrelo-setup 0 "^\\[a b\\]\\[x\\]\$" "" "a b" x
mv "$scratch/setup.exe" "$prefix/lib/ombrelo/setup.exe"

sizes="32 48 64 128 256"
for entry in org.ombrelo.Ombrelo org.ombrelo.Ombrelo.Setup; do
  desktop=$prefix/share/applications/$entry.desktop
  desktop-file-validate "$desktop" || fail "$entry.desktop is not valid"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  for size in $sizes; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ -f "$png" ] || fail "the icon $icon is missing at $size pixels"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] \
      || fail "$png is not $size x $size"
  done
done
# The two programs carry different icons, and the scaled copies are made of
# square blocks: the 64-pixel picture is the 32-pixel one, doubled.
cmp -s "$prefix/share/icons/hicolor/32x32/apps/org.ombrelo.Ombrelo.png" \
  "$prefix/share/icons/hicolor/32x32/apps/org.ombrelo.Ombrelo.Setup.png" && fail "both programs have the same icon"
if command -v convert >/dev/null; then
  for icon in org.ombrelo.Ombrelo org.ombrelo.Ombrelo.Setup; do
    small=$prefix/share/icons/hicolor/32x32/apps/$icon.png large=$prefix/share/icons/hicolor/64x64/apps/$icon.png
    [ "$(convert "$small" -sample 200% RGBA:- | md5sum)" = "$(convert "$large" RGBA:- | md5sum)" ] \
      || fail "the 64-pixel $icon is not the 32-pixel one doubled"
    [ "$(convert "$small" -alpha extract -format '%[fx:mean]' info:)" != 0 ] || fail "the $icon picture is empty"
  done
fi

appstreamcli validate --no-net "$prefix/share/metainfo/org.ombrelo.Ombrelo.metainfo.xml" >/dev/null \
  || fail "the metainfo is not valid: $(appstreamcli validate --no-net "$prefix/share/metainfo/org.ombrelo.Ombrelo.metainfo.xml")"
metainfo=$prefix/share/metainfo/org.ombrelo.Ombrelo.metainfo.xml
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo does not give the MIT licence"
copyright=$prefix/share/doc/ombrelo/copyright
{ [ "$(grep -c '^License: Expat$' "$copyright")" -eq 2 ] && grep -q '^ Permission is hereby granted, free of charge' "$copyright"; } \
  || fail "the copyright file does not give the Expat licence with its text"
for command in ombrelo ombrelo-setup; do
  page=$prefix/share/man/man1/$command.1.gz
  gzip -t "$page" || fail "$page is not compressed"
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page of $command warns: $warnings"
  MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -q "^NAME" || fail "the manual page of $command does not render"
done
echo "install_tree: ok"
