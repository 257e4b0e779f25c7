#!/bin/bash
# The branding tool from outside: a round trip with a second brand folder,
# every validation fault, bad clients and outputs, and a signed client.
#
#   brand_test.sh <brand> <stamp-trailer> <client.exe> <skin-folder> [<signed-client> [<brand.exe>]]
#
# <client.exe> is the built, stamped, unsigned client; <skin-folder> the
# repository's skin/, which serves as a brand folder. The signed, branded
# client is left at <signed-client>, when given, for the cases that run it.

set -u

brand=$(realpath "${1:?usage: brand_test.sh <brand> <stamp-trailer> <client.exe> <skin-folder>}")
stamp=$(realpath "${2:?}")
client=$(realpath "${3:?}")
skin=$(realpath "${4:?}")
signed_client=${5:-}
# The Windows build of the tool, run under Wine (WINE from the caller) on the
# odd files as well: both builds give the same verdicts.
windows_brand=${6:-}
# A client left by an earlier run must not stand in for this one's.
[ -n "$signed_client" ] && rm -f "$signed_client"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

checksum() { sha256sum "$1" | cut -d' ' -f1; }

# The login address holds the keyword, so a client that finds it opens the
# game window at once; nothing listens on port 9.
login='http://127.0.0.1:9/client/login?realm=north'
service=https://www.example.com/ServiceCenter

# A second brand: other settings, another background picture and icon.
make_folder() {
    rm -rf "$1"
    cp -r "$skin" "$1"
    rm -rf "$1/art"
    cat >"$1/config.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<microClient>
	<loginFrameSize value="900,600"/>
	<loginWebRect value="300,120,880,560"/>
	<miniRect value="800,20,830,50"/>
	<closeRect value="840,20,870,50"/>
	<playGamekeyWord value="realm=north"/>
	<clientName value="NorthRealm"/>
</microClient>
XML
    convert -size 900x600 xc:'#336699' -alpha set "PNG32:$1/loginBg.png"
    convert -size 64x64 xc:'#cc3300' -alpha set "$1/app.ico"
    printf '%s\n%s\n' "$login" "$service" >"$1/addresses.txt"
}

# Round trip.
make_folder "$work/north"
"$brand" "$client" "$work/north" "$work/north.exe" >"$work/out" 2>"$work/err" || fail "brand: $(cat "$work/err")"
"$brand" inspect "$work/north.exe" >"$work/inspect" 2>"$work/err" || fail "inspect: $(cat "$work/err")"
for line in "config clientName = NorthRealm" "config playGamekeyWord = realm=north" \
    "config loginFrameSize = 900,600" "config closeRect = 840,20,870,50" \
    "entry loginBg.png $(stat -c %s "$work/north/loginBg.png") bytes" \
    "icon 64 x 64, 32 bits per pixel, 0 colours, 16936 bytes, bitmap with mask, image 1" \
    "login address $login" "service address $service" "signed no"; do
    grep -qxF -- "$line" "$work/inspect" || fail "inspect lacks \"$line\": $(cat "$work/inspect")"
done
[ "$(grep -c '^entry ' "$work/inspect")" -eq 16 ] || fail "the package does not hold sixteen entries"
[ "$("$stamp" read "$work/north.exe")" = "$login|$service" ] || fail "stamp-trailer does not read the branded trailer"
"$brand" inspect "$client" >"$work/original"
grep -qxF "config clientName = Corvanth" "$work/original" || fail "the input client changed"

# The repository's own skin folder, with the addresses as two arguments,
# gives back the package the build made, entry for entry.
"$brand" "$client" "$skin" "$work/same.exe" "$login" "$service" >/dev/null 2>"$work/err" ||
    fail "brand with the repository's skin/: $(cat "$work/err")"
diff <(grep -E '^(entry|config|icon)' "$work/original") <(grep -E '^(entry|config|icon)' <("$brand" inspect "$work/same.exe")) >/dev/null ||
    fail "the repository's skin/ does not give back the built client's resources"

# expect_refusal <name> <message pattern> <brand arguments...>: non-zero, the
# message, no output and no temporary file.
expect_refusal() {
    local name=$1 pattern=$2
    shift 2
    rm -f "$work/bad.exe"
    timeout 60 "$brand" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -ne 0 ] || fail "$name: exit 0"
    grep -Eq -- "$pattern" "$work/err" || fail "$name: message does not match /$pattern/: $(cat "$work/err")"
    [ "$(grep -c . "$work/err")" -ge 1 ] || fail "$name: no message"
    [ -e "$work/bad.exe" ] && fail "$name: an output file appeared"
    ls "$work"/*.branding* >/dev/null 2>&1 && fail "$name: a temporary file was left behind"
}

# Each case changes a fresh copy of the brand folder, then must be refused.
# name # message pattern # shell command run in the folder
while IFS='#' read -r name pattern change; do
    [ -z "$name" ] && continue
    make_folder "$work/case"
    (cd "$work/case" && eval "$change")
    expect_refusal "$name" "$pattern" "$client" "$work/case" "$work/bad.exe"
done <<'CASES'
no configuration#config\.xml: missing#rm config.xml
a setting missing#config\.xml: gives no clientName#sed -i '/clientName/d' config.xml
a setting in other case#config\.xml: gives no loginFrameSize#sed -i 's/loginFrameSize/LoginFrameSize/' config.xml
single-quoted configuration#config\.xml: is not a document the program can read#sed -i "s/\"900,600\"/'900,600'/" config.xml
no icon#app\.ico: missing#rm app.ico
icon of another size#app\.ico: its image is 32 x 32#convert -size 32x32 xc:red -alpha set app.ico
icon with two images#app\.ico: holds 2 images#convert -size 64x64 xc:red -alpha set \( +clone -resize 32x32 \) app.ico
PNG icon#app\.ico: its image is PNG-compressed#printf '\211PNG' | dd of=app.ico bs=1 seek=22 conv=notrunc status=none
icon without its mask#app\.ico: its image is not a 16936-byte bitmap#printf '\050\100' | dd of=app.ico bs=1 seek=14 conv=notrunc status=none
no login layout#login\.xml: missing#rm login.xml
empty layout#login\.xml: has 0 bytes#: >login.xml
layout over 4 MiB#playGameWindow\.xml: has 4194305 bytes#head -c 4194305 /dev/zero | tr '\0' ' ' >playGameWindow.xml
layout of 4097 elements#login\.xml: has 4097 elements; a layout document has at most 4096#{ printf '<Window><VerticalLayout>'; for i in $(seq 4095); do printf '<Control/>'; done; printf '</VerticalLayout></Window>'; } >login.xml
layout nested 257 levels#loginWebWnd\.xml: nests its elements more than 256 levels deep#{ for i in $(seq 257); do printf '<Window>'; done; for i in $(seq 257); do printf '</Window>'; done; } >loginWebWnd.xml
malformed layout#loginWebWnd\.xml: is not a document the program can read#echo '<Window><VerticalLayout>' >loginWebWnd.xml
missing picture#minibtn\.png: missing or unreadable \(named by playGameWindow\.xml\)#rm minibtn.png
picture that is no picture#refreshbtn\.png \(named by playGameWindow\.xml\) does not decode#echo 'not a picture' >refreshbtn.png
picture in a subfolder#the picture name "art/x\.png" is not a flat name#sed -i 's/file=&apos;kefubtn.png&apos;/file=\&apos;art\/x.png\&apos;/' playGameWindow.xml
one address#addresses\.txt: must hold two lines#echo http://a/l >addresses.txt
bar in an address#addresses\.txt: the login address contains "[|]"#printf 'http://a/l|x\nhttp://b/s\n' >addresses.txt
not a web address#addresses\.txt: the service address is not an http#printf 'http://a/l\nftp://b/s\n' >addresses.txt
addresses too long#addresses\.txt: the trailer text .* has 256 bytes#printf 'http://%0121d\nhttp://%0120d\n' 0 0 >addresses.txt
script address#addresses\.txt: the login address is not an http#printf 'javascript:alert(1)\nhttp://b/s\n' >addresses.txt
file address#addresses\.txt: the service address is not an http#printf 'http://a/l\nfile:///C:/windows/notepad.exe\n' >addresses.txt
control character#addresses\.txt: the service address holds a control character \(0x01\) at character 9#printf 'http://a/l\nhttp://b\001/s\n' >addresses.txt
tab inside an address#addresses\.txt: the login address holds TAB \(0x09\) at character 10#printf 'http://a/\tl\nhttp://b/s\n' >addresses.txt
configuration over 1 MiB#config\.xml: has 1048577 bytes, more than the 1048576#{ cat config.xml; head -c $((1048577 - $(stat -c %s config.xml))) /dev/zero | tr '\0' ' '; } >config.xml.new && mv config.xml.new config.xml
configuration a directory#config\.xml: is a directory, not a file#rm config.xml && mkdir config.xml
configuration a FIFO#config\.xml: is not a regular file#rm config.xml && mkfifo config.xml
icon a device#app\.ico: is not a regular file#rm app.ico && ln -s /dev/zero app.ico
layout a link to a device#login\.xml: is not a regular file#rm login.xml && ln -s /dev/zero login.xml
layout a FIFO#loginWebWnd\.xml: is not a regular file#rm loginWebWnd.xml && mkfifo loginWebWnd.xml
picture a FIFO#kefubtn\.png: is not a regular file.*named by playGameWindow\.xml#rm kefubtn.png && mkfifo kefubtn.png
picture a directory#minibtn\.png: is a directory#rm minibtn.png && mkdir minibtn.png
addresses a FIFO#addresses\.txt: is not a regular file#rm addresses.txt && mkfifo addresses.txt
addresses a directory#addresses\.txt: is a directory#rm addresses.txt && mkdir addresses.txt
CASES

# The address arguments follow the same rules.
make_folder "$work/case"
expect_refusal "control character in an argument" "the address arguments: the login address holds LF \(0x0A\) at character 11" \
    "$client" "$work/case" "$work/bad.exe" "$(printf 'http://a/l\nx')" "$service"

# Odd files where the client is expected, for brand and brand inspect alike.
mkdir "$work/dir.exe"
mkfifo "$work/fifo.exe"
ln -s /dev/zero "$work/zero-link.exe"
for odd in dir.exe fifo.exe zero-link.exe; do
    expect_refusal "client $odd" "$odd: cannot be read: (is a directory|is not a regular file)" "$work/$odd" "$work/north" "$work/bad.exe"
    timeout 20 "$brand" inspect "$work/$odd" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "inspect $odd: exit $status, expected 2"
    grep -Eq "$odd: cannot be read: (is a directory|is not a regular file)" "$work/err" || fail "inspect $odd: $(cat "$work/err")"
    if [ -n "$windows_brand" ]; then
        # The host's root is drive Z: there.
        timeout 60 "${WINE:-wine}" "$windows_brand" inspect "Z:$work/$odd" >"$work/out" 2>"$work/err" </dev/null
        status=$?
        [ "$status" -eq 2 ] || fail "Windows inspect $odd: exit $status, expected 2"
        grep -q "$odd: cannot be read: " "$work/err" || fail "Windows inspect $odd: $(cat "$work/err")"
        timeout 60 "${WINE:-wine}" "$windows_brand" "Z:$work/$odd" "Z:$work/north" "Z:$work/bad.exe" >"$work/out" 2>"$work/err" </dev/null
        status=$?
        [ "$status" -eq 2 ] || fail "Windows brand of $odd: exit $status, expected 2"
        grep -q "$odd: cannot be read: " "$work/err" || fail "Windows brand of $odd: $(cat "$work/err")"
        [ -e "$work/bad.exe" ] && fail "Windows brand of $odd: an output file appeared"
    fi
done
rm -rf "$work/dir.exe" "$work/fifo.exe" "$work/zero-link.exe"

# An odd file inside the folder, through the Windows build.
if [ -n "$windows_brand" ]; then
    for odd in fifo directory device; do
        make_folder "$work/case"
        rm "$work/case/config.xml"
        case $odd in
        fifo) mkfifo "$work/case/config.xml" ;;
        directory) mkdir "$work/case/config.xml" ;;
        device) ln -s /dev/zero "$work/case/config.xml" ;;
        esac
        timeout 60 "${WINE:-wine}" "$windows_brand" "Z:$client" "Z:$work/case" "Z:$work/bad.exe" >"$work/out" 2>"$work/err" </dev/null
        status=$?
        [ "$status" -eq 2 ] || fail "Windows brand with config.xml a $odd: exit $status, expected 2"
        grep -q "config\.xml: .*(the configuration document)" "$work/err" ||
            fail "Windows brand with config.xml a $odd: $(cat "$work/err")"
        [ -e "$work/bad.exe" ] && fail "Windows brand with config.xml a $odd: an output file appeared"
    done
fi

# addresses.txt as Notepad writes it: a byte-order mark, CR LF, blanks
# around the addresses; schemes in any case.
make_folder "$work/notepad"
printf '\357\273\277  HTTP://127.0.0.1:9/client/login?realm=north \r\n\r\n\tHTTPS://www.example.com/ServiceCenter\t\r\n' \
    >"$work/notepad/addresses.txt"
"$brand" "$client" "$work/notepad" "$work/notepad.exe" >/dev/null 2>"$work/err" || fail "Notepad's addresses.txt: $(cat "$work/err")"
[ "$("$stamp" read "$work/notepad.exe")" = "HTTP://127.0.0.1:9/client/login?realm=north|HTTPS://www.example.com/ServiceCenter" ] ||
    fail "Notepad's addresses.txt: the trailer is \"$("$stamp" read "$work/notepad.exe")\""

# Without addresses.txt and without arguments the client's trailer stays,
# and brand says so.
make_folder "$work/keep"
rm "$work/keep/addresses.txt"
"$brand" "$work/north.exe" "$work/keep" "$work/keep.exe" >"$work/out" 2>"$work/err" || fail "no addresses: $(cat "$work/err")"
grep -q "keeping the client's trailer $login|$service" "$work/out" || fail "no addresses: brand does not say it keeps the trailer: $(cat "$work/out")"
[ "$("$stamp" read "$work/keep.exe")" = "$login|$service" ] || fail "no addresses: the client's trailer was not kept"
cp "$work/north.exe" "$work/bare-client.exe"
bare_end=$("$stamp" write "$work/bare-client.exe" http://a/l http://b/s | sed -n 's/.* at offset \([0-9]*\)$/\1/p')
truncate -s "${bare_end:-0}" "$work/bare-client.exe"
expect_refusal "no addresses and no trailer to keep" "carries no trailer with two addresses to keep" \
    "$work/bare-client.exe" "$work/keep" "$work/bad.exe"

# Every fault is reported, not only the first.
make_folder "$work/case"
rm "$work/case/config.xml" "$work/case/app.ico"
expect_refusal "two faults" "app\.ico: missing" "$client" "$work/case" "$work/bad.exe"
grep -q "config\.xml: missing" "$work/err" || fail "two faults: the first fault is not reported"

# Bad clients.
head -c 5000 "$client" >"$work/truncated.exe"
expect_refusal "truncated client" "truncated\.exe: is not a readable PE32 executable" "$work/truncated.exe" "$work/north" "$work/bad.exe"
printf 'MZ this is no program at all, only text\n' >"$work/text.exe"
expect_refusal "foreign file" "text\.exe: is not a readable PE32" "$work/text.exe" "$work/north" "$work/bad.exe"
expect_refusal "another program" "stamp-trailer: is not a readable PE32|not a 32-bit|has no" "$stamp" "$work/north" "$work/bad.exe"
expect_refusal "missing client" "absent\.exe: cannot be read" "$work/absent.exe" "$work/north" "$work/bad.exe"
expect_refusal "wrong arguments" "usage" "$client" "$work/north"

# Outputs that are there already are never written through or replaced.
printf 'keep me\n' >"$work/victim.txt"
victim=$(checksum "$work/victim.txt")
for target in existing link dangling; do
    case $target in
    existing) cp "$work/victim.txt" "$work/target.exe" ;;
    link) ln -s "$work/victim.txt" "$work/target.exe" ;;
    dangling) ln -s "$work/nowhere.exe" "$work/target.exe" ;;
    esac
    "$brand" "$client" "$work/north" "$work/target.exe" >/dev/null 2>"$work/err" && fail "$target output: exit 0"
    grep -q "target\.exe: already exists" "$work/err" || fail "$target output: $(cat "$work/err")"
    [ "$(checksum "$work/victim.txt")" = "$victim" ] || fail "$target output: the link's target changed"
    [ -e "$work/nowhere.exe" ] && fail "$target output: the dangling link's target was created"
    rm -f "$work/target.exe"
done
# A link planted at the temporary name an earlier version used is never
# written through, and a killed run's leftover blocks nothing but is named.
ln -s "$work/victim.txt" "$work/planted.exe.branding"
: >"$work/planted.exe.branding-0123456789abcdef"
"$brand" "$client" "$work/north" "$work/planted.exe" >/dev/null 2>"$work/err" || fail "leftovers: $(cat "$work/err")"
[ -e "$work/planted.exe" ] || fail "leftovers: no output"
[ "$(checksum "$work/victim.txt")" = "$victim" ] || fail "planted temporary: the link's target changed"
for leftover in planted.exe.branding planted.exe.branding-0123456789abcdef; do
    grep -q "warning: .*$leftover is left over" "$work/err" || fail "leftovers: $leftover is not named: $(cat "$work/err")"
done
[ "$(ls "$work" | grep -c 'planted\.exe\.branding')" -eq 2 ] || fail "leftovers: brand left a temporary file of its own"
rm -f "$work"/planted.exe*

# Signing: after stamping, with a throwaway certificate. The signature
# follows the trailer, which the program and the tools still find.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 \
    -subj "/CN=Brand test" >/dev/null 2>&1 || fail "openssl could not make a certificate"
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -n NorthRealm \
    -in "$work/north.exe" -out "$work/signed.exe" >/dev/null 2>"$work/err" || fail "osslsigncode: $(cat "$work/err")"
"$brand" inspect "$work/signed.exe" >"$work/inspect" 2>&1 || fail "inspect of the signed client: $(cat "$work/inspect")"
grep -qxF "signed yes" "$work/inspect" || fail "inspect does not see the signature"
grep -qxF "login address $login" "$work/inspect" || fail "the signed client's login address is lost"
grep -qxF "service address $service" "$work/inspect" || fail "the signed client's service address is lost"
signed=$(checksum "$work/signed.exe")
"$stamp" write "$work/signed.exe" http://a/l http://b/s >/dev/null 2>"$work/err" && fail "stamp-trailer stamped a signed file"
grep -q "signed" "$work/err" || fail "stamp-trailer's refusal does not say why: $(cat "$work/err")"
expect_refusal "signed client" "signed.exe: .*certificate table \(it is signed\)" "$work/signed.exe" "$work/north" "$work/bad.exe"
[ "$(checksum "$work/signed.exe")" = "$signed" ] || fail "the signed file changed"
if [ -n "$signed_client" ]; then
    mkdir -p "$(dirname "$signed_client")" && cp "$work/signed.exe" "$signed_client" ||
        fail "cannot leave the signed client at $signed_client"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "brand: all checks passed"
