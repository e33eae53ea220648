#!/usr/bin/env bash
# Checks what a software centre reads: the menu entry and the AppStream metainfo
# through the validators Debian and the software centres use, and the tree that
# `cmake --install` lays out (metainfo, menu entry and icon found together).
# Any hint or pedantic note fails too, so nothing piles up unnoticed. Also checks
# that the project, the package changelog and the newest release agree on the
# version.
# Usage: metadata_test.sh BUILD_DIR DESKTOP_FILE METAINFO_FILE CHANGELOG VERSION
set -uo pipefail
build=$1 desktop=$2 metainfo=$3 changelog=$4 version=$5

failures=0
passes=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }

# Runs a validator; it passes only when it exits 0 and reports no issue at all.
quiet_pass() {  # name, issue pattern, command...
    local name=$1 issues=$2 output status
    shift 2
    output=$("$@" 2>&1)
    status=$?
    if [ $status -ne 0 ] || grep -qE "$issues" <<<"$output"; then
        fail "$name (exit $status):"
        echo "$output"
    else pass; fi
}

quiet_pass "desktop-file-validate" "." desktop-file-validate "$desktop"
quiet_pass "appstreamcli validate" "^[EWIP]: " appstreamcli validate --no-net --pedantic --explain "$metainfo"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
if DESTDIR=$tree cmake --install "$build" --prefix /usr >/dev/null; then
    quiet_pass "appstreamcli validate-tree" "^[EWIP]: " appstreamcli validate-tree --no-net --pedantic --explain "$tree"
else
    fail "cmake --install into a scratch tree"
fi

changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version) || fail "dpkg-parsechangelog cannot read $changelog"
release_version=$(grep -m1 -oP '<release version="\K[^"]+' "$metainfo")
for pair in "changelog:$changelog_version" "metainfo release:$release_version"; do
    if [ "${pair#*:}" == "$version" ]; then pass; else
        fail "the newest ${pair%%:*} is '${pair#*:}', the project is $version"
    fi
done

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
