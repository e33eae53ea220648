#!/usr/bin/env bash
# Renders each manual page as man does and fails on any warning from groff or a
# missing standard section. In the page written from --help every
# option must keep its description: help2man drops to a bare hanging entry (.HP)
# when it cannot tell an option from its description, as when the description
# starts with "-".
# Usage: man_pages_test.sh GENERATED_FROM_HELP.1.gz [PAGE.1.gz...]
set -uo pipefail
failures=0
passes=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }

for page in "$@"; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then fail "$page renders with warnings:"; echo "$warnings"; else pass; fi
    if [ "$(MANWIDTH=80 man -l "$page" 2>/dev/null | grep -cE '^(NAME|SYNOPSIS|DESCRIPTION|SEE ALSO)$')" -eq 4 ]; then
        pass
    else
        fail "$page lacks one of NAME, SYNOPSIS, DESCRIPTION, SEE ALSO"
    fi
done
if zgrep -n -A1 '^\.HP' "$1"; then fail "$1: the options above lost their descriptions"; else pass; fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
