#!/usr/bin/env bash
# One macro golden case: NAME.pas is run through plumet-run (on NAME.page when present); the
# exit status must be the one NAME.exit states (0, 1 or 2), the message text must equal
# NAME.expect and, when NAME.page-expect exists, the page after the run must equal it. NAME.tz,
# when present, names the time zone the case runs in.
#
# The case runs from its own folder, so that units beside it are found and messages name them by
# a path that does not depend on where the sources are checked out.
set -u
runner=$1
case_file=$2
cd "$(dirname "$case_file")" || exit 1
base=$(basename "$case_file" .pas)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Locale-dependent texts (date patterns, day names) are those of the C locale; a case that needs
# a particular time zone names it in NAME.tz.
export LC_ALL=C.UTF-8
[ -f "$base.tz" ] && TZ=$(tr -d '[:space:]' < "$base.tz") && export TZ

args=()
if [ -f "$base.page" ]; then
  args+=(-p "$base.page" -o "$work/page")
fi
"$runner" "${args[@]}" "$base.pas" > "$work/messages"
status=$?
if [ ! -f "$base.exit" ]; then
  echo "$base.exit is missing: every case states its exit status"
  exit 1
fi
expected_status=$(tr -d '[:space:]' < "$base.exit")
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  cat "$work/messages"
  exit 1
fi
if ! diff -u "$base.expect" "$work/messages"; then
  echo "message text differs from $base.expect"
  exit 1
fi
if [ -f "$base.page-expect" ] && ! diff -u "$base.page-expect" "$work/page"; then
  echo "page differs from $base.page-expect"
  exit 1
fi
exit 0
