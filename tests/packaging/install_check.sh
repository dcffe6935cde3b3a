#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what landed there: the three
# programs answer --version with the project version from the installed place, the desktop
# entry passes desktop-file-validate, and the icon and the man pages are where the desktop
# and man(1) look for them.
#   install_check.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
check() { if ! "$@"; then echo "FAILED: $*" >&2; fail=1; fi; }

for program in kvlwriter kvlwriter-cli kvlwriter-sim; do
  answer="$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version)"
  check test "$answer" = "$program $version"
  page="$prefix/share/man/man1/$program.1"
  check test -s "$page"
  check grep -q "\"$program $version\"" "$page"  # the version in the page's header
done
check desktop-file-validate "$prefix/share/applications/kvlwriter.desktop"
check grep -qx 'Exec=kvlwriter' "$prefix/share/applications/kvlwriter.desktop"
check test -s "$prefix/share/icons/hicolor/scalable/apps/kvlwriter.svg"
check test -s "$prefix/share/doc/kvlwriter/README.md"  # the manual the link label opens
exit $fail
