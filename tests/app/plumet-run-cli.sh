#!/usr/bin/env bash
# Command-line checks of plumet-run: plumet-run-cli.sh RUNNER CHECK runs the one named check in a
# scratch folder and exits non-zero with a description of the first difference.
set -u
# Absolute, since the checks run in a scratch folder.
runner=$(realpath "$1")
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
  echo "FAIL [$check]: $*"
  exit 1
}

# run ARGS...: runs plumet-run; stdout in ./out, stderr in ./err, the exit status in $status.
run() {
  "$runner" "$@" >out 2>err
  status=$?
}

# run_input TEXT ARGS...: the same with TEXT (printf %b escapes) on standard input.
run_input() {
  local text=$1
  shift
  printf '%b' "$text" | "$runner" "$@" >out 2>err
  status=$?
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "${2:-}exit status $status, expected $1; stderr: $(cat err)"
}

# expect_file FILE TEXT: FILE holds exactly TEXT (printf %b escapes).
expect_file() {
  printf '%b' "$2" >expected
  cmp -s expected "$1" || fail "$1 differs from the expected bytes:
$(od -c expected | head -5)
found:
$(od -c "$1" | head -5)"
}

expect_err_has() {
  grep -q -e "$1" err || fail "stderr does not mention '$1': $(cat err)"
}

expect_usage_error() {
  run "$@"
  expect_status 64 "plumet-run $*: "
  [ -s out ] && fail "plumet-run $*: a usage error printed on stdout: $(cat out)"
  grep -q '^plumet-run: ' err || fail "plumet-run $*: no message on stderr: $(cat err)"
}

printf "PrintLn('hi');\n" >hello.pas

case $check in
help)
  run --help
  expect_status 0
  [ -s err ] && fail "--help wrote on stderr: $(cat err)"
  grep -q '^Usage: plumet-run ' out || fail "--help shows no usage line: $(cat out)"
  for option in '-p PAGE' '-o OUT' '-i' '-n NAME' '-t SECONDS' ' -- ' 'MACRO' '--help' '64' '66' '73'; do
    grep -q -e "$option" out || fail "--help does not mention $option"
  done
  ;;

usage)
  printf 'page\n' >page.md
  expect_usage_error
  expect_usage_error -x hello.pas
  expect_usage_error --verbose hello.pas
  expect_usage_error hello.pas hello.pas
  expect_usage_error hello.pas -p
  expect_usage_error hello.pas -o
  expect_usage_error hello.pas -n
  expect_usage_error -n latex hello.pas
  expect_usage_error -i hello.pas
  expect_usage_error -p - -i hello.pas
  expect_usage_error -p page.md -i -o copy.md hello.pas
  expect_usage_error -p - -
  # An empty argument names no file; -o '' used to write the page nowhere.
  expect_usage_error -p page.md -o '' hello.pas
  expect_usage_error -p '' hello.pas
  for seconds in 0 0.0 -1 abc '' 1e3 inf nan ' 1' 1s . 1.2.3 0x10; do
    expect_usage_error -t "$seconds" hello.pas
  done
  expect_usage_error hello.pas -t
  for megabytes in 0 -1 abc '' 1.5 1048577 99999999999999999999 ' 1' 1M; do
    expect_usage_error -m "$megabytes" hello.pas
  done
  expect_usage_error --highlight -m 10
  expect_usage_error -- hello.pas hello.pas
  [ -e copy.md ] && fail "a usage error wrote the output"
  expect_file page.md 'page\n'
  ;;

missing-input)
  run missing.pas
  expect_status 66 "missing macro: "
  [ -s out ] && fail "missing macro: stdout is not empty: $(cat out)"
  expect_err_has 'missing\.pas'
  run -p missing.md hello.pas
  expect_status 66 "missing page: "
  expect_err_has 'missing\.md'
  ;;

invalid-utf8)
  printf "PrintLn('a');\n\xff\xfe;\n" >bad.pas
  run bad.pas
  expect_status 66 "invalid macro: "
  [ -s out ] && fail "invalid macro: stdout is not empty: $(cat out)"
  expect_err_has 'bad\.pas'
  expect_err_has '\b14\b'
  printf 'caf\xc3\xa9 ok\nbroken \xe3\x81\n' >bad.md
  run -p bad.md -o copy.md hello.pas
  expect_status 66 "invalid page: "
  expect_err_has 'bad\.md'
  expect_err_has '\b16\b'
  [ -e copy.md ] && fail "invalid page: the output was written"
  ;;

unwritable-output)
  printf 'line\n' >page.md
  run -p page.md -o missing-folder/page.md hello.pas
  expect_status 73 "output in a missing folder: "
  expect_err_has 'missing-folder/page\.md'
  mkdir folder
  run -p page.md -o folder hello.pas
  expect_status 73 "output onto a folder: "
  expect_err_has 'folder'
  [ -d folder ] || fail "the folder named as output was replaced"
  ;;

page-line-breaks)
  # The macro leaves the page alone: the page written is the page read, byte for byte, whatever
  # mixture of line breaks it has and whichever encoding its byte-order mark names.
  n=0
  for page in 'one\ntwo\nthree\n' 'one\r\ntwo\r\nthree\r\n' 'one\r\ntwo' '\xef\xbb\xbfcaf\xc3\xa9\r\n\xe6\x97\xa5\xe6\x9c\xac\r\n' \
              '\xef\xbb\xbfone\ntwo' 'no line break' '' '\n\n' 'a\r\nb\nc\rd\n' 'x\r\r\ny\r' 'a\xe2\x80\xa8b' \
              '\xff\xfea\x00\r\x00\n\x00\x00\xd8' '\xfe\xff\x00a\x00\n\xd8\x3d\xde\x00'; do
    n=$((n + 1))
    printf '%b' "$page" >"page$n.md"
    run -p "page$n.md" -o "copy$n.md" hello.pas
    expect_status 0 "page $n: "
    expect_file out 'hi\n'
    expect_file "copy$n.md" "$page"
  done
  # '-' writes the page on standard output after the messages.
  printf 'a\r\nb\r\n' >crlf.md
  run -p crlf.md -o - hello.pas
  expect_status 0
  expect_file out 'hi\na\r\nb\r\n'
  ;;

in-place)
  printf '\xef\xbb\xbftitle\r\n\r\nbody \xc3\xa9\r\n' >page.md
  cp page.md before.md
  run -p page.md -i hello.pas
  expect_status 0
  expect_file out 'hi\n'
  cmp -s before.md page.md || fail "-i changed a page the macro left alone"
  ls -A | grep -v -x -e page.md -e before.md -e hello.pas -e out -e err -e expected -e leftovers >leftovers
  [ -s leftovers ] && fail "-i left files behind: $(cat leftovers)"
  printf 'PrintLn(' >broken.pas
  run -p page.md -i broken.pas
  expect_status 1 "compile error with -i: "
  cmp -s before.md page.md || fail "-i changed the page of a macro that did not compile"
  ;;

exit-status)
  run hello.pas
  expect_status 0 "printing macro: "
  expect_file out 'hi\n'
  [ -s err ] && fail "printing macro wrote on stderr: $(cat err)"
  printf "var i := 1;\ni := i;\nexit;\nPrintLn('never');\n" >hints.pas
  run hints.pas
  expect_status 0 "macro with hints and warnings only: "
  expect_file out ''
  printf "PrintLn('a');\nPrintLn(x);\n" >compile.pas
  run compile.pas
  expect_status 1 "compile error: "
  expect_file out 'Syntax Error: Unknown name "x" [line: 2, column: 9]\n'
  printf "var zero := 0;\nPrintLn('before');\nPrintLn(1 div zero);\nPrintLn('after');\n" >runtime.pas
  run runtime.pas
  expect_status 2 "run-time error: "
  expect_file out 'Runtime Error: Division by zero [line: 3, column: 11]\n\nbefore\n'
  ;;

notation)
  for name in markdown pukiwiki text; do
    run -n "$name" hello.pas
    expect_status 0 "-n $name: "
    expect_file out 'hi\n'
  done
  ;;

highlight)
  # One JSON object per line, the terminating NUL token left out; CR LF breaks end lines.
  printf '## T\r\n```\r\nx\r\n' >page.md
  run --highlight page.md
  expect_status 0 "--highlight page.md: "
  expect_file out '{"tokens":[[0,4,"Header"]],"range":[0,0]}\n{"tokens":[[0,3,"Code"]],"range":[1,3]}\n{"tokens":[[0,1,"Code"]],"range":[1,3]}\n{"tokens":[],"range":[1,3]}\n'
  run_input "''e'' http://a\n" --highlight -n pukiwiki
  expect_status 0 "--highlight from standard input: "
  expect_file out '{"tokens":[[0,5,"Emphasis"],[5,1,"Unknown"],[6,8,"Link"]]}\n{"tokens":[]}\n'
  run_input '\xf0\x9f\x98\x80 h' --highlight -n text -
  expect_status 0 "--highlight -: "
  expect_file out '{"tokens":[[0,1,"Unknown"],[1,1,"Unknown"],[2,1,"Unknown"],[3,1,"Unknown"]]}\n'
  expect_usage_error --highlight -o x page.md
  expect_usage_error --highlight -p page.md
  expect_usage_error --highlight page.md other.md
  run --highlight missing.md
  expect_status 66 "--highlight missing.md: "
  ;;

standard-input)
  run_input "PrintLn('from stdin');\n" -
  expect_status 0 "macro on stdin: "
  expect_file out 'from stdin\n'
  run_input 'x\r\ny\r\n' -p - -o copy.md hello.pas
  expect_status 0 "page on stdin: "
  expect_file copy.md 'x\r\ny\r\n'
  ;;

options-end)
  # After '--' every argument is the macro file, even one that looks like an option.
  printf "PrintLn('dash');\n" >-x.pas
  run -- -x.pas
  expect_status 0 "-- -x.pas: "
  expect_file out 'dash\n'
  run -n text -- -x.pas
  expect_status 0 "-n text -- -x.pas: "
  expect_file out 'dash\n'
  run -x.pas
  expect_status 64 "-x.pas without --: "
  ;;

time-limit)
  # A macro that never ends is stopped with a run-time error; one that ends in time is not.
  printf "PrintLn('start');\nwhile True do ;\n" >forever.pas
  run -t 0.3 forever.pas
  expect_status 2 "-t 0.3 on an endless loop: "
  grep -q '^start$' out || fail "the output printed before the stop is missing: $(cat out)"
  grep -q '^Runtime Error: Script was stopped' out || fail "no run-time error for the stop: $(cat out)"
  expect_err_has 'time limit'
  # Neither a handler nor a finally part can hold the stop up.
  printf "try\n  while True do ;\nexcept\n  PrintLn('caught');\nend;\ntry\n  while True do ;\nfinally\n  PrintLn('finally');\nend;\n" >guarded.pas
  run -t 0.3 guarded.pas
  expect_status 2 "-t 0.3 on an endless loop inside try: "
  grep -q '^Runtime Error: Script was stopped \[line: 2' out || fail "the stop was not reported in the loop: $(cat out)"
  grep -q 'caught\|finally' out && fail "a handler ran for the stop: $(cat out)"
  run -t 30 hello.pas
  expect_status 0 "-t 30 on a short macro: "
  expect_file out 'hi\n'
  [ -s err ] && fail "a macro within its time limit wrote on stderr: $(cat err)"
  ;;

memory-limit)
  # -m bounds what a macro allocates, whichever kind of data grows: past it the run ends with a
  # run-time error with the place it was reached; within it the macro runs.
  printf "var s := 'x';\nwhile True do\n  s := s + s;\n" >strings.pas
  printf "var a: array of Integer;\nwhile True do\n  a.Add(1);\n" >arrays.pas
  printf "type TNode = class Next: TNode; end;\nvar head: TNode;\nwhile True do begin\n  var n := new TNode;\n  n.Next := head;\n  head := n;\nend;\n" >objects.pas
  printf "while True do\n  Editor.InsertLine(1, 'a line of the page');\n" >page.pas
  for macro in strings arrays objects page; do
    run -m 64 "$macro.pas"
    expect_status 2 "$macro beyond -m 64: "
    grep -q '^Runtime Error: Memory limit exceeded (64 MB) \[line: [1-4], column: [0-9]*\]' out ||
      fail "$macro beyond -m 64: $(head -c 300 out)"
  done
  run -m 64 hello.pas
  expect_status 0 "hello within -m 64: "
  expect_file out 'hi\n'
  ;;

stdout-errors)
  # A full disk or a reader that went away is an output that cannot be written: exit 73 and a
  # message, never a silent 0. The page still goes to its own file.
  printf 'page\n' >page.md
  for args in 'hello.pas' '--help' '-p page.md -o - hello.pas'; do
    # shellcheck disable=SC2086
    "$runner" $args >/dev/full 2>err
    status=$?
    expect_status 73 "plumet-run $args >/dev/full: "
    expect_err_has 'standard output'
  done
  "$runner" -p page.md -o copy.md hello.pas >/dev/full 2>err
  status=$?
  expect_status 73 "messages to /dev/full with -o copy.md: "
  expect_file copy.md 'page\n'
  # A pipe whose reader is gone, made without a race: the read end is closed before the start.
  python3 -c '
import os, subprocess, sys
read, write = os.pipe()
os.close(read)
with open("err", "wb") as err:
    sys.exit(subprocess.run(sys.argv[1:], stdout=write, stderr=err).returncode)
' "$runner" hello.pas
  status=$?
  expect_status 73 "standard output without a reader: "
  expect_err_has 'standard output'
  ;;

special-targets)
  # A pipe or a device named as the page's target is written through; renaming a file over it
  # would take it away from whoever uses it.
  printf 'one\r\ntwo\r\n' >page.md
  mkfifo pipe
  timeout 10 cat pipe >got &
  run -p page.md -o pipe hello.pas
  wait
  expect_status 0 "-o pipe: "
  [ -p pipe ] || fail "-o replaced the pipe"
  expect_file got 'one\r\ntwo\r\n'
  # -i on a pipe: the page is read from it and written back into it.
  { printf 'x\ny\n' >pipe; timeout 10 cat pipe >got; } &
  run -p pipe -i hello.pas
  wait
  expect_status 0 "-i on a pipe: "
  [ -p pipe ] || fail "-i replaced the pipe"
  expect_file got 'x\ny\n'
  # A symbolic link to a pipe reaches the pipe.
  ln -s pipe link
  timeout 10 cat pipe >got &
  run -p page.md -o link hello.pas
  wait
  expect_status 0 "-o link-to-pipe: "
  [ -L link ] && [ -p pipe ] || fail "-o replaced the link or the pipe"
  expect_file got 'one\r\ntwo\r\n'
  # /dev/stdout redirected to a file: the page follows the messages there, as with -o -.
  run -p page.md -o /dev/stdout hello.pas
  expect_status 0 "-o /dev/stdout: "
  expect_file out 'hi\none\r\ntwo\r\n'
  ;;

out-of-memory)
  # Running out of memory outside the macro is a clear failure of the stage it happens in, never
  # an abort. The limit is on address space, which a sanitizer takes a great deal of at start: a
  # runner that cannot start within it is a sanitizer build, and the check is skipped (77); run it
  # by hand against the release build.
  limit=150000 # KiB
  if ! (ulimit -v $limit && "$runner" hello.pas >/dev/null 2>&1); then
    echo "SKIP: $runner cannot start within $limit KiB of address space (a sanitizer build?)"
    exit 77
  fi
  # An endless page on standard input: reading it runs out of memory.
  yes | (ulimit -v $limit && "$runner" -p - hello.pas >out 2>err)
  status=$?
  expect_status 66 "endless page: "
  expect_err_has 'memory'
  [ -s out ] && fail "endless page: stdout is not empty: $(cat out)"
  # A macro too large to compile within the limit, though small enough to read.
  yes 'PrintLn(1);' | head -n 1000000 >big.pas
  (ulimit -v $limit && "$runner" big.pas >out 2>err)
  status=$?
  expect_status 2 "macro too large to compile: "
  expect_err_has 'memory'
  ;;

printed-before-out-of-memory)
  # A macro that prints until memory runs out: the run-time error with its position, then
  # everything printed up to that point. A sanitizer build is limited per allocation instead of
  # by address space, which it cannot start within.
  cat >grow.pas <<'PAS'
procedure Grow(s: String);
begin
  Print(s);
  Grow(s + s);
end;
Grow('xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx');
PAS
  if ldd "$runner" 2>/dev/null | grep -q libasan; then
    ASAN_OPTIONS=max_allocation_size_mb=64:allocator_may_return_null=1 "$runner" grow.pas >out 2>err
  else
    (ulimit -v 400000 && "$runner" grow.pas >out 2>err)
  fi
  status=$?
  expect_status 2 "printing until out of memory: "
  head -n 1 out | grep -q '^Runtime Error: Out of memory in Grow \[line: [0-9]*, column: [0-9]*\]$' ||
    fail "first line: $(head -c 200 out)"
  [ "$(tail -c 32 out)" = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx" ] || fail "the printed text is missing"
  [ "$(wc -c <out)" -gt 1000000 ] || fail "only $(wc -c <out) bytes shown"
  ;;

string-list-files)
  # A string list is saved as UTF-16 little-endian code units without a byte-order mark, each
  # string ending in CR LF, and read back the same way; a file that cannot be opened is a run-time
  # error of the call.
  cat >files.pas <<'PAS'
var list := TStringList.Create;
list.Add('a');
list.Add('é€');
list.SaveToFile('list.txt');
var back := TStringList.Create;
back.LoadFromFile('list.txt');
PrintLn(back.Count);
PrintLn(back[1] = list[1]);
back.LoadFromFile('missing/none.txt');
PAS
  run files.pas
  expect_status 2
  expect_file list.txt 'a\000\r\000\n\000\351\000\254\040\r\000\n\000'
  tail -n 2 out | tr -d '\r' | paste -sd' ' | grep -qx '2 True' || fail "read back: $(cat out)"
  grep -q '^Runtime Error: .*missing/none.txt.* \[line: 9, column: 6\]$' out || fail "missing file: $(cat out)"
  ;;

*)
  fail "no such check"
  ;;
esac
exit 0
