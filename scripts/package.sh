#!/usr/bin/env bash
# Builds the Debian package as a packager would and checks it:
# - a build of its own in build-package/build, with Debian's compiler and
#   linker flags (dpkg-buildflags, all hardening on), without the tests and
#   without -Werror;
# - CPack makes build-package/ombrelo_<version>_<arch>.deb of what
#   `cmake --install` installs, and lintian checks it (its report goes to
#   build-package/lintian.txt; an error fails the run);
# - unless --no-root is given, tests/package/clean_root.sh installs it with
#   dpkg into a clean Debian 12 root and has a new user install and start
#   the player there (as root: debootstrap, bwrap; logs in
#   build-package/clean-root/logs).
set -euo pipefail
cd "$(dirname "$0")/.."

root_run=yes
case ${1:-} in
"") ;;
--no-root) root_run=no ;;
*) echo "usage: scripts/package.sh [--no-root]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh
[ $root_run = yes ] && bash scripts/install-deps.sh --package-root

out=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS: the preprocessor's flags go with the compiler's.
cppflags=$(dpkg-buildflags --get CPPFLAGS) ldflags=$(dpkg-buildflags --get LDFLAGS)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B $out/build -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DOMBRELO_TESTS=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  "${launcher[@]}" >/dev/null
cmake --build $out/build -j "${OMBRELO_PACKAGE_JOBS:-$(nproc)}"

rm -f $out/build/*.deb
(cd $out/build && cpack -G DEB >/dev/null)
deb=$(ls $out/build/*.deb)
mv "$deb" $out/
deb=$out/$(basename "$deb")
echo "package: $deb"

# lintian marks an error with "E:"; warnings and notes are shown, not fatal.
lintian --pedantic --display-info "$deb" >$out/lintian.txt 2>&1 || true
grep -v '^running with root privileges' $out/lintian.txt || true
if grep -q '^E: ' $out/lintian.txt; then
  echo "package: lintian found errors" >&2
  exit 1
fi

[ $root_run = yes ] && tests/package/clean_root.sh "$deb" $out/clean-root
echo "package: ok"
