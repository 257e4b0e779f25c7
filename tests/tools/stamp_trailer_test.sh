#!/bin/bash
# The stamping tool from outside: round trip, every refusal, and a stamped
# executable that still starts.
#
#   stamp_trailer_test.sh <stamp-trailer> <pe-file> [wine [<stamp-trailer.exe>]]
#
# <pe-file> is a linked, stripped, unsigned 32-bit executable, with or
# without a trailer. With "wine" the stamped copy is also run under Wine
# (WINEPREFIX and DISPLAY from the caller) and must behave as the original:
# the same exit code, or both still running after STAMP_TEST_RUN_SECONDS;
# and the Windows build of the tool, when given, must refuse the odd files
# as this build does.

set -u

tool=$(realpath "${1:?usage: stamp_trailer_test.sh <stamp-trailer> <pe-file> [wine]}")
input=${2:?usage: stamp_trailer_test.sh <stamp-trailer> <pe-file> [wine]}
run_under_wine=${3:-}
windows_tool=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

checksum() { sha256sum "$1" | cut -d' ' -f1; }

le32_at() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

put_le32_at() {
    local file=$1 offset=$2 value=$3
    printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((value & 255)) $(((value >> 8) & 255)) \
        $(((value >> 16) & 255)) $(((value >> 24) & 255)))" |
        dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

# expect_refusal <name> <exit code> <message pattern> <file> <tool arguments...>
expect_refusal() {
    local name=$1 code=$2 pattern=$3 file=$4
    shift 4
    local before after status
    before=$(checksum "$file")
    timeout 60 "$tool" "$@" >"$work/out" 2>"$work/err"
    status=$?
    after=$(checksum "$file")
    if [ "$status" -ne "$code" ]; then fail "$name: exit $status, expected $code"; fi
    if ! grep -Eqi -- "$pattern" "$work/err"; then
        fail "$name: message does not match /$pattern/: $(cat "$work/err")"
    fi
    if [ "$before" != "$after" ]; then fail "$name: the file changed"; fi
    if ls "$work"/*.stamping* >/dev/null 2>&1; then fail "$name: a temporary file was left behind"; fi
}

login=http://game.example.com/client/login
service=http://www.example.com/ServiceCenter

# Round trip.
cp "$input" "$work/client.exe"
if ! "$tool" write "$work/client.exe" "$login" "$service" >"$work/out" 2>"$work/err"; then
    fail "write: $(cat "$work/err")"
fi
offset=$(sed -n 's/.* at offset \([0-9]*\)$/\1/p' "$work/out")
text=$("$tool" read "$work/client.exe")
[ "$text" = "$login|$service" ] || fail "read back \"$text\", expected \"$login|$service\""
[ -n "$offset" ] || { echo "FAIL: write did not report its offset" >&2; exit 1; }
size=$(stat -c %s "$work/client.exe")
expected_size=$((offset + ${#login} + 1 + ${#service} + 1))
[ "$size" -eq "$expected_size" ] || fail "stamped size $size, expected $expected_size"
head -c "$offset" "$input" >"$work/image"
# Only the image's checksum, which covers the trailer, may change there.
checksum_field=$(($(le32_at "$input" 60) + 88))
changed=$(cmp -l -n "$offset" "$work/image" "$work/client.exe" | awk -v f="$checksum_field" '$1 <= f || $1 > f + 4' | wc -l)
[ "$changed" -eq 0 ] || fail "$changed bytes before the trailer changed outside the checksum"
[ "$(tail -c 1 "$work/client.exe" | od -An -tu1 | tr -d ' ')" = 0 ] || fail "the trailer does not end with a zero byte"
cp "$work/client.exe" "$work/stamped.exe"

# Stamping again replaces the trailer and the file shrinks to fit.
"$tool" write "$work/client.exe" http://a/l http://b/s >/dev/null 2>"$work/err" || fail "re-stamp: $(cat "$work/err")"
[ "$("$tool" read "$work/client.exe")" = "http://a/l|http://b/s" ] || fail "re-stamp did not replace the text"
[ "$(stat -c %s "$work/client.exe")" -eq $((offset + 22)) ] || fail "re-stamp left the old trailer's tail"

# The longest text that fits: 255 characters with the bar.
long_login=$(printf 'http://%0120d' 0)
long_service=$(printf 'http://%0120d' 0)
"$tool" write "$work/client.exe" "$long_login" "$long_service" >/dev/null 2>"$work/err" ||
    fail "255 characters refused: $(cat "$work/err")"
[ "$("$tool" read "$work/client.exe")" = "$long_login|$long_service" ] || fail "255 characters not read back"

# Refusals leave the file as it was.
cp "$work/stamped.exe" "$work/client.exe"
expect_refusal "256 characters" 2 "has 256 bytes" "$work/client.exe" write "$work/client.exe" "$long_login" "${long_service}x"
expect_refusal "empty login" 2 "login address is empty" "$work/client.exe" write "$work/client.exe" "" "$service"
expect_refusal "empty service" 2 "service address is empty" "$work/client.exe" write "$work/client.exe" "$login" ""
expect_refusal "bar in login" 2 'login address contains "\|"' "$work/client.exe" write "$work/client.exe" "a|b" "$service"
expect_refusal "bar in service" 2 'service address contains "\|"' "$work/client.exe" write "$work/client.exe" "$login" "|"
expect_refusal "wrong arguments" 2 "usage" "$work/client.exe" write "$work/client.exe" "$login"

# The address rules that brand applies as well: web addresses only, no
# control characters, UTF-8 text.
# name # message pattern # login # service (printf formats)
while IFS='#' read -r name pattern bad_login bad_service; do
    [ -z "$name" ] && continue
    expect_refusal "$name" 2 "$pattern" "$work/client.exe" write "$work/client.exe" \
        "$(printf "$bad_login")" "$(printf "$bad_service")"
done <<'CASES'
script address#login address is not an http:// or https:// address#javascript:alert(1)#http://b/s
file address#service address is not an http:// or https:// address#http://a/l#file:///C:/windows/notepad.exe
no scheme#login address is not an http:// or https:// address \("www\.example\.com/login"\)#www.example.com/login#http://b/s
scheme without a host#service address names no host#http://a/l#https://
line feed#login address holds LF \(0x0A\) at character 11#http://a/l\nx#http://b/s
carriage return#service address holds CR \(0x0D\) at character 11#http://a/l#http://b/s\r
tab#login address holds TAB \(0x09\) at character 8#http://\ta/l#http://b/s
escape#service address holds a control character \(0x1B\) at character 9#http://a/l#http://b\033/s
delete#login address holds DEL \(0x7F\) at character 10#http://a/\177#http://b/s
not UTF-8#login address is not UTF-8 text \(byte 0xE9 at byte 13\)#http://a/caf\351#http://b/s
CASES

# Schemes compare without case, and UTF-8 goes in as it is.
utf8_login=$(printf 'HTTP://game.example.com/\347\231\273\345\275\225/\303\251?q=\303\274')
"$tool" write "$work/client.exe" "$utf8_login" HTTPS://www.example.com/S >/dev/null 2>"$work/err" ||
    fail "scheme in capitals or UTF-8 refused: $(cat "$work/err")"
[ "$("$tool" read "$work/client.exe")" = "$utf8_login|HTTPS://www.example.com/S" ] || fail "the UTF-8 trailer was not read back"
cp "$work/stamped.exe" "$work/client.exe"

nt=$(le32_at "$work/client.exe" 60)
cp "$work/client.exe" "$work/signed.exe"
put_le32_at "$work/signed.exe" $((nt + 152)) "$size"
put_le32_at "$work/signed.exe" $((nt + 156)) 8
expect_refusal "certificate table" 2 "certificate table.*sign" "$work/signed.exe" write "$work/signed.exe" "$login" "$service"
"$tool" read "$work/signed.exe" >/dev/null 2>&1 || fail "read refused a signed file"

cp "$work/client.exe" "$work/overlay.exe"
head -c 300 /dev/zero | tr '\0' 'x' >>"$work/overlay.exe"
expect_refusal "overlay behind the trailer" 2 "other data behind its last section" "$work/overlay.exe" \
    write "$work/overlay.exe" "$login" "$service"
head -c "$offset" "$work/client.exe" >"$work/overlay.exe"
printf 'RSDSdebugdata' >>"$work/overlay.exe"
expect_refusal "overlay without a zero byte" 2 "other data behind its last section" "$work/overlay.exe" \
    write "$work/overlay.exe" "$login" "$service"

# Each run writes through a temporary file of a fresh, unpredictable name:
# a link planted at the name an earlier version used is never written
# through, and what a killed run left (its temporary file, executable bits
# and all) blocks nothing but is named in a warning.
printf 'unrelated file\n' >"$work/victim.txt"
ln -s "$work/victim.txt" "$work/client.exe.stamping"
head -c 2000000 /dev/zero >"$work/client.exe.stamping-3f9a1c0d5e7b2468"
chmod 755 "$work/client.exe.stamping-3f9a1c0d5e7b2468"
victim_before=$(checksum "$work/victim.txt")
"$tool" write "$work/client.exe" "$login" "$service" >"$work/out" 2>"$work/err" ||
    fail "leftovers: the stamp was refused: $(cat "$work/err")"
[ "$("$tool" read "$work/client.exe")" = "$login|$service" ] || fail "leftovers: the file was not stamped"
for leftover in client.exe.stamping client.exe.stamping-3f9a1c0d5e7b2468; do
    grep -q "warning: .*$leftover is left over" "$work/err" || fail "leftovers: $leftover is not named: $(cat "$work/err")"
done
[ "$(checksum "$work/victim.txt")" = "$victim_before" ] || fail "planted link: the link's target was overwritten"
[ -L "$work/client.exe.stamping" ] || fail "planted link: the link was removed"
[ "$(ls "$work" | grep -c 'client\.exe\.stamping')" -eq 2 ] || fail "leftovers: the stamp left a temporary file of its own"
rm -f "$work"/client.exe.stamping*
cp "$work/stamped.exe" "$work/client.exe"

# Two runs never share a temporary name: seen where the system lets strace
# watch the tool's opens.
if strace -o /dev/null true >/dev/null 2>&1; then
    names=$(for run in 1 2; do
        strace -f -e trace=openat "$tool" write "$work/client.exe" "$login" "$service" 2>&1 >/dev/null |
            sed -n 's/.*"\([^"]*client\.exe\.stamping[^"]*\)".*/\1/p'
    done | sort -u | wc -l)
    [ "$names" -eq 2 ] || fail "two runs used $names temporary name(s)"
fi

# Where a file is expected: a directory, a FIFO, a device or a link to one,
# a file larger than any executable. Each is refused at once as a file the
# tool cannot read; nothing is written.
mkdir "$work/dir.exe"
mkfifo "$work/fifo.exe"
ln -s /dev/zero "$work/zero-link.exe"
truncate -s 300M "$work/huge.exe"
# name # message pattern # path
while IFS='#' read -r name pattern odd; do
    [ -z "$name" ] && continue
    for command in write read; do
        if [ "$command" = write ]; then set -- write "$odd" "$login" "$service"; else set -- read "$odd"; fi
        timeout 20 "$tool" "$@" >"$work/out" 2>"$work/err"
        status=$?
        [ "$status" -eq 1 ] || fail "$command $name: exit $status, expected 1"
        grep -Eq "cannot read .*: it $pattern" "$work/err" || fail "$command $name: $(cat "$work/err")"
        ls "$work"/*.stamping* >/dev/null 2>&1 && fail "$command $name: a temporary file was left behind"
        if [ "$run_under_wine" = wine ] && [ -n "$windows_tool" ]; then
            # The Windows tool sees the host's root as drive Z:.
            shift 2 && set -- "$command" "Z:$odd" "$@"
            timeout 60 "${WINE:-wine}" "$windows_tool" "$@" >"$work/out" 2>"$work/err" </dev/null
            status=$?
            [ "$status" -eq 1 ] || fail "Windows $command $name: exit $status, expected 1"
            grep -q "cannot read Z:$odd: it " "$work/err" || fail "Windows $command $name: $(cat "$work/err")"
        fi
    done
done <<CASES
directory#is a directory#$work/dir.exe
FIFO#is not a regular file#$work/fifo.exe
device#is not a regular file#/dev/zero
link to a device#is not a regular file#$work/zero-link.exe
larger than any executable#has 314572800 bytes, more than the 268435456#$work/huge.exe
CASES
[ -d "$work/dir.exe" ] && [ -p "$work/fifo.exe" ] || fail "an odd file was replaced"
rm -rf "$work/dir.exe" "$work/fifo.exe" "$work/zero-link.exe" "$work/huge.exe"

printf 'MZ but nothing more' >"$work/text.exe"
expect_refusal "not a PE file" 2 "not a readable PE32" "$work/text.exe" write "$work/text.exe" "$login" "$service"
expect_refusal "missing file" 1 "cannot read" "$work/client.exe" write "$work/absent.exe" "$login" "$service"

head -c "$offset" "$work/client.exe" >"$work/bare.exe"
expect_refusal "read without a trailer" 3 "no address trailer" "$work/bare.exe" read "$work/bare.exe"

# Data behind the last section that is not a trailer of the tool's form
# (two pieces joined by one bar, then a zero byte) is no trailer either:
# an unstripped executable's symbol table begins with ".file".
# name # bytes behind the last section (printf format)
while IFS='#' read -r name behind; do
    [ -z "$name" ] && continue
    cp "$work/bare.exe" "$work/other.exe"
    printf "$behind" >>"$work/other.exe"
    expect_refusal "read of $name" 3 "no address trailer: [0-9]+ bytes that are no trailer" "$work/other.exe" read "$work/other.exe"
done <<'CASES'
a symbol table#.file\0\0\0\0\0\0\0\0\0\0\0\376\377\0\0g\1crt1.c\0
text without a bar#http://a/l\0
one piece before the bar#http://a/l|\0
one piece after the bar#|http://b/s\0
three pieces#http://a/l|http://b/s|x\0
two bars together#http://a/l||http://b/s\0
no zero byte within the field#http://a/l|http://b/s%0250d
CASES

# [One reading of the trailer] read says what the program takes from any
# bytes behind the last section; for a text of the tool's form whose pieces
# break the address rules it names the piece and the rule (exit 4); the
# text is escaped. The Windows build, when given, answers alike.
# name # bytes behind the last section (printf format) # exit # line on standard output # standard error pattern
while IFS='#' read -r name behind code said pattern; do
    [ -z "$name" ] && continue
    cp "$work/bare.exe" "$work/other.exe"
    printf "$behind" >>"$work/other.exe"
    expect_refusal "read of $name" "$code" "$pattern" "$work/other.exe" read "$work/other.exe"
    [ "$(cat "$work/out")" = "$said" ] || fail "read of $name prints \"$(cat "$work/out")\", not \"$said\""
    if [ "$run_under_wine" = wine ] && [ -n "$windows_tool" ]; then
        timeout 60 "${WINE:-wine}" "$windows_tool" read "Z:$work/other.exe" >"$work/wout" 2>"$work/werr" </dev/null
        status=$?
        [ "$status" -eq "$code" ] || fail "Windows read of $name: exit $status, expected $code"
        [ "$(tr -d '\r' <"$work/wout")" = "$said" ] || fail "Windows read of $name prints \"$(cat "$work/wout")\""
    fi
done <<'CASES'
an empty first piece#|http://x/|http://y/\0#3#the program takes the login address http://x/ and the service address http://y/#no address trailer: 21 bytes that are no trailer
three pieces#http://a/l|http://b/s|x\0#3#the program takes the login address http://a/l and the service address http://b/s#no address trailer
no bar#http://a/l\0#3#the program takes no login address and no service address#no address trailer
a piece that is not UTF-8#|http://a/caf\351|http://b/s\0#3#the program takes no login address (its piece is not UTF-8) and the service address http://b/s#no address trailer
pieces without a scheme#a|b\0#4#a|b#: its trailer breaks a rule: the login address is not an http:// or https:// address \("a"\)
a script address#javascript:alert(1)|http://b/s\0#4#javascript:alert(1)|http://b/s#: its trailer breaks a rule: the login address is not an http:// or https:// address \("javascript:alert\(1\)"\)
a piece that is not UTF-8 in the tool's form#http://a/caf\351|http://b/s\0#4#http://a/caf\xe9|http://b/s#: its trailer breaks a rule: the login address is not UTF-8 text \(byte 0xE9 at byte 13\)
a forged line#http://a/\033[2J|http://b/\nsigned yes\0#4#http://a/\x1b[2J|http://b/\nsigned yes#its trailer breaks a rule: the login address holds a control character \(0x1B\) at character 10.*
CASES

# The usage is asked for, not a fault.
"$tool" --help >"$work/out" 2>&1 || fail "--help: exit $?"
grep -q "usage: stamp-trailer write" "$work/out" || fail "--help prints no usage: $(cat "$work/out")"

# Both tools write the image's checksum as the system computes it, also
# where the source's field was zero; under Wine the Windows test checks it
# against imagehlp, here the field must at least change from zero.
cp "$work/stamped.exe" "$work/zeroed.exe"
put_le32_at "$work/zeroed.exe" $((nt + 88)) 0
"$tool" write "$work/zeroed.exe" "$login" "$service" >/dev/null 2>&1 || fail "checksum: the stamp was refused"
[ "$(le32_at "$work/zeroed.exe" $((nt + 88)))" != 0 ] || fail "checksum: stamping left a zero checksum"

# [Symbolic links] Stamping replaces the file at the name given: through a
# link it would make the link a file of its own and leave the target
# unstamped, so a link is refused, naming its target. (The Windows build
# refuses a reparse point alike; under Wine a host link looks like its
# target, so that refusal is not shown here.)
cp "$work/stamped.exe" "$work/target.exe"
ln -s "$work/target.exe" "$work/link.exe"
expect_refusal "symbolic link" 2 "refused: $work/link\.exe is a symbolic link to $work/target\.exe; stamp that file itself" \
    "$work/target.exe" write "$work/link.exe" http://a/l http://b/s
[ -L "$work/link.exe" ] || fail "symbolic link: the link was replaced"
rm -f "$work/link.exe" "$work/target.exe"

if [ "$run_under_wine" = wine ]; then
    seconds=${STAMP_TEST_RUN_SECONDS:-5}
    timeout "$seconds" "${WINE:-wine}" "$input" </dev/null >/dev/null 2>&1
    original_status=$?
    timeout "$seconds" "${WINE:-wine}" "$work/stamped.exe" </dev/null >/dev/null 2>&1
    stamped_status=$?
    [ "$original_status" -eq "$stamped_status" ] ||
        fail "under Wine the original gave $original_status and the stamped copy $stamped_status"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "stamp-trailer: all checks passed"
