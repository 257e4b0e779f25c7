#!/bin/bash
# The branding tool from outside: a second brand folder, every validation
# fault, the extract round trip, bad clients and outputs, and a signed client.
#
#   brand_test.sh <brand> <stamp-trailer> <client.exe> <skin-folder> [<signed-client> [<brand.exe>]]
#
# <client.exe> is the built, stamped, unsigned client; <skin-folder> the
# repository's skin/, which serves as a brand folder. The signed, branded
# client is left at <signed-client>, when given, for the cases that run it.
# With <brand.exe>, the Windows build of the tool, every broken folder is
# also branded with it under Wine (${WINE:-wine}), which must give the same
# exit code and the same lines.
#
# MAKE_ICON names the tests' icon writer (tests/tools/MakeIconMain.cpp):
# every icon whose bytes or structure a case asserts on is made by it, never
# by an image tool, whose choice of form for a size changes with its version.

set -u

brand=$(realpath "${1:?usage: brand_test.sh <brand> <stamp-trailer> <client.exe> <skin-folder>}")
stamp=$(realpath "${2:?}")
[ -f "${3:?}" ] || { echo "no client at $3 to brand: skipped"; exit 77; }
client=$(realpath "$3")
skin=$(realpath "${4:?}")
signed_client=${5:-}
brand_exe=${6:+$(realpath "$6")}
make_icon=$(realpath "${MAKE_ICON:?MAKE_ICON must name the icon writer of the tests}")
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
	<exitQuestion value="Leave the game?"/>
	<exitCaption value="North Realm 🌲"/>
	<trayShowCommand value="Show the game"/>
	<trayExitCommand value="Leave"/>
	<singleInstance value="true"/>
	<gameWindowSize value="1024,700"/>
</microClient>
XML
    # As Notepad writes it: a byte-order mark and CR LF line ends.
    printf '\357\273\277' >"$1/version.ini"
    printf '%s\r\n' '; North Realm, as Explorer shows it' '[version]' 'Language = 1033' \
        'FileDescription = North Realm Client' 'ProductName = North Realm' 'CompanyName = North Games Ltd.' \
        'LegalCopyright = (c) 2026 North Games Ltd.' 'FileVersion = 2.3.4.5' 'ProductVersion = 2.3.0.0' \
        'OriginalFilename = North.exe' 'InternalName = North' >>"$1/version.ini"
    convert -size 900x600 xc:'#336699' -alpha set "PNG32:$1/loginBg.png"
    # One 64-pixel bitmap with its mask: 16,936 bytes, right after the
    # directory at byte 22 (6 bytes of header, one 16-byte entry).
    "$make_icon" "$1/app.ico" 64
    printf '%s\n%s\n' "$login" "$service" >"$1/addresses.txt"
}

# An icon of every size Windows asks for, the 256-pixel image as a PNG and
# the others as bitmaps, in an order that is not by size, so that the file's
# own order shows in the icon group.
multi_icon_sizes="32 256 16 64 48 40 24 20"
multi_icon() {
    local images=""
    for size in $multi_icon_sizes; do
        images="$images $size$([ "$size" = 256 ] && echo :png)"
    done
    # shellcheck disable=SC2086
    "$make_icon" "$1" $images
}

# Round trip.
make_folder "$work/north"
"$brand" "$client" "$work/north" "$work/north.exe" >"$work/out" 2>"$work/err" || fail "brand: $(cat "$work/err")"
"$brand" inspect "$work/north.exe" >"$work/inspect" 2>"$work/err" || fail "inspect: $(cat "$work/err")"
for line in "config clientName = NorthRealm" "config playGamekeyWord = realm=north" \
    "config loginFrameSize = 900,600" "config closeRect = 840,20,870,50" \
    "entry loginBg.png $(stat -c %s "$work/north/loginBg.png") bytes" \
    "icon 64 x 64, 32 bits per pixel, 0 colours, 16936 bytes, bitmap with mask, image 1" \
    "text windowTitle: not given (each window shows its own title)" "text exitQuestion = Leave the game?" "text exitCaption = North Realm 🌲" \
    "text trayShowCommand = Show the game" "text trayExitCommand = Leave" "text layoutFailureCaption = Duilib" \
    "config singleInstance = true" "config gameWindowSize = 1024,700" \
    "version language 1033, code page 1200" "version fixed file 2.3.4.5, product 2.3.0.0" \
    "version FileDescription = North Realm Client" "version ProductName = North Realm" \
    "version CompanyName = North Games Ltd." "version LegalCopyright = (c) 2026 North Games Ltd." \
    "version FileVersion = 2.3.4.5" "version ProductVersion = 2.3.0.0" \
    "version OriginalFilename = North.exe" "version InternalName = North" \
    "login address $login" "service address $service" "signed no"; do
    grep -qxF -- "$line" "$work/inspect" || fail "inspect lacks \"$line\": $(cat "$work/inspect")"
done
[ "$(grep -c '^entry ' "$work/inspect")" -eq 19 ] || fail "the package does not hold nineteen entries"
[ "$("$stamp" read "$work/north.exe")" = "$login|$service" ] || fail "stamp-trailer does not read the branded trailer"
"$brand" inspect "$client" >"$work/original"
grep -qxF "config clientName = Corvanth" "$work/original" || fail "the input client changed"

# The offline view's layout is optional: a brand without it brands, and its
# package holds the other sixteen entries.
make_folder "$work/no-offline"
rm "$work/no-offline/offline.xml" "$work/no-offline/offlineBg.png" "$work/no-offline/retrybtn.png"
"$brand" "$client" "$work/no-offline" "$work/no-offline.exe" >/dev/null 2>"$work/err" || fail "brand without offline.xml: $(cat "$work/err")"
"$brand" inspect "$work/no-offline.exe" >"$work/inspect-no-offline" 2>&1 || fail "inspect without offline.xml: $(cat "$work/inspect-no-offline")"
[ "$(grep -c '^entry ' "$work/inspect-no-offline")" -eq 16 ] || fail "without offline.xml the package does not hold sixteen entries"
grep -q '^entry offline\.xml ' "$work/inspect-no-offline" && fail "a package without offline.xml carries one"

# The repository's own skin folder, with the addresses as two arguments,
# gives back the package the build made, entry for entry.
"$brand" "$client" "$skin" "$work/same.exe" "$login" "$service" >/dev/null 2>"$work/err" ||
    fail "brand with the repository's skin/: $(cat "$work/err")"
diff <(grep -E '^(entry|config|text|version|icon)' "$work/original") <(grep -E '^(entry|config|text|version|icon)' <("$brand" inspect "$work/same.exe")) >/dev/null ||
    fail "the repository's skin/ does not give back the built client's resources"

# expect_refusal <name> <message pattern> <brand arguments...>: exit 2, the
# message, no output and no temporary file. Run in the work folder, so that
# relative names reach both builds of the tool alike.
expect_refusal() {
    local name=$1 pattern=$2
    shift 2
    rm -f "$work/bad.exe"
    (cd "$work" && timeout 60 "$brand" "$@") >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq 2 ] || fail "$name: exit $status, not 2"
    grep -Eq -- "$pattern" "$work/err" || fail "$name: message does not match /$pattern/: $(cat "$work/err")"
    [ "$(grep -c . "$work/err")" -ge 1 ] || fail "$name: no message"
    [ -e "$work/bad.exe" ] && fail "$name: an output file appeared"
    ls "$work"/*.branding* >/dev/null 2>&1 && fail "$name: a temporary file was left behind"
}

# same_verdict_on_windows <name> <brand arguments...>: the Windows build,
# run on what expect_refusal has just run, exits alike and prints the same.
windows_verdicts=0
same_verdict_on_windows() {
    local name=$1
    shift
    [ -n "$brand_exe" ] || return 0
    windows_verdicts=$((windows_verdicts + 1))
    rm -f "$work/bad.exe"
    (cd "$work" && "${WINE:-wine}" "$brand_exe" "$@") </dev/null >"$work/wout" 2>"$work/werr"
    local status=$?
    [ "$status" -eq 2 ] || fail "$name: brand.exe exits $status, not 2: $(cat "$work/werr")"
    # Wine cannot open a FIFO or a device at all (its open fails with system
    # error 87) where Linux names the kind of file: the same refusal of the
    # same file, in the words each system has. That wording is Wine's own
    # (8.0 here) and may move with its version; the mask is the only place
    # that knows it, and a change shows as this case's diff, not as a pass.
    local odd_file='s/: (is not a regular file \(a FIFO, a device or a socket\)|cannot be read \(system error 87\))/: <not a regular file>/'
    sed -E "$odd_file" "$work/err" >"$work/err.lines"
    tr -d '\r' <"$work/werr" | grep -v 'fixme:\|err:' | sed -E "$odd_file" >"$work/werr.lines"
    diff "$work/err.lines" "$work/werr.lines" >"$work/wdiff" || fail "$name: brand.exe says otherwise: $(cat "$work/wdiff")"
    [ -e "$work/bad.exe" ] && fail "$name: brand.exe wrote an output file"
}

cp "$client" "$work/client.exe"

# Each case changes a fresh copy of the brand folder, then must be refused
# by both builds of the tool alike.
# name # message pattern # shell command run in the folder
while IFS='#' read -r name pattern change; do
    [ -z "$name" ] && continue
    make_folder "$work/case"
    (cd "$work/case" && eval "$change")
    expect_refusal "$name" "$pattern" client.exe case bad.exe
    same_verdict_on_windows "$name" client.exe case bad.exe
done <<'CASES'
no configuration#config\.xml: missing#rm config.xml
a setting missing#config\.xml: gives no clientName#sed -i '/clientName/d' config.xml
a setting in other case#config\.xml: gives no loginFrameSize#sed -i 's/loginFrameSize/LoginFrameSize/' config.xml
single-quoted configuration#config\.xml: is not a document the program can read#sed -i "s/\"900,600\"/'900,600'/" config.xml
frame size of one number#config\.xml: loginFrameSize "900" is not 2 whole numbers#sed -i 's/"900,600"/"900"/' config.xml
rectangle of three numbers#config\.xml: closeRect "840,20,870" is not 4 whole numbers#sed -i 's/"840,20,870,50"/"840,20,870"/' config.xml
rectangle of words#config\.xml: miniRect "a,b,c,d" is not 4 whole numbers#sed -i 's/"800,20,830,50"/"a,b,c,d"/' config.xml
rectangle with a unit#config\.xml: closeRect "840,20,870,50px" is not 4 whole numbers#sed -i 's/"840,20,870,50"/"840,20,870,50px"/' config.xml
number past 32 bits#config\.xml: miniRect "800,20,830,4294967346" is not 4 whole numbers#sed -i 's/"800,20,830,50"/"800,20,830,4294967346"/' config.xml
inverted rectangle#config\.xml: closeRect 870,20,840,50 is inverted or empty#sed -i 's/"840,20,870,50"/"870,20,840,50"/' config.xml
empty rectangle#config\.xml: miniRect 800,20,800,50 is inverted or empty#sed -i 's/"800,20,830,50"/"800,20,800,50"/' config.xml
button outside the window#config\.xml: closeRect 880,20,910,50 reaches outside the login window \(900 x 600, loginFrameSize\)#sed -i 's/"840,20,870,50"/"880,20,910,50"/' config.xml
panel outside the window#config\.xml: loginWebRect 300,120,880,601 reaches outside the login window#sed -i 's/"300,120,880,560"/"300,120,880,601"/' config.xml
button at a negative place#config\.xml: miniRect -10,20,830,50 reaches outside the login window#sed -i 's/"800,20,830,50"/"-10,20,830,50"/' config.xml
empty window#config\.xml: loginFrameSize 0,600 is empty#sed -i 's/"900,600"/"0,600"/' config.xml
window too wide#config\.xml: loginFrameSize 16385,600 is wider or taller than 16384#sed -i 's/"900,600"/"16385,600"/' config.xml
window of too many pixels#config\.xml: loginFrameSize 4000,3000 has 12000000 pixels; a picture has at most 8388608#sed -i 's/"900,600"/"4000,3000"/' config.xml
game window of one number#config\.xml: gameWindowSize "1024" is not 2 whole numbers \(width,height\)#sed -i 's/"1024,700"/"1024"/' config.xml
game window of words#config\.xml: gameWindowSize "wide,tall" is not 2 whole numbers#sed -i 's/"1024,700"/"wide,tall"/' config.xml
game window too narrow#config\.xml: gameWindowSize 464,700 is smaller than 465 x 34, the least the game window takes#sed -i 's/"1024,700"/"464,700"/' config.xml
game window too low#config\.xml: gameWindowSize 1024,33 is smaller than 465 x 34#sed -i 's/"1024,700"/"1024,33"/' config.xml
game window negative#config\.xml: gameWindowSize -1024,700 is smaller than 465 x 34#sed -i 's/"1024,700"/"-1024,700"/' config.xml
game window too wide#config\.xml: gameWindowSize 16385,700 is wider or taller than 16384, the most the game window takes#sed -i 's/"1024,700"/"16385,700"/' config.xml
game window too tall#config\.xml: gameWindowSize 1024,16385 is wider or taller than 16384#sed -i 's/"1024,700"/"1024,16385"/' config.xml
game window past 32 bits#config\.xml: gameWindowSize "4294968320,700" is not 2 whole numbers#sed -i 's/"1024,700"/"4294968320,700"/' config.xml
empty keyword#config\.xml: playGamekeyWord is empty#sed -i 's/"realm=north"/""/' config.xml
setting given twice#config\.xml: clientName is given twice#sed -i 's|<clientName value="NorthRealm"/>|&<clientName value="South"/>|' config.xml
misspelt setting#config\.xml: clientNmae is not a setting#sed -i 's/clientName/clientNmae/' config.xml
setting without value#config\.xml: exitCaption: its first attribute is not value#sed -i 's/<exitCaption value=/<exitCaption text=/' config.xml
text too long#config\.xml: exitQuestion has 256 characters; a text has at most 255#sed -i "s/Leave the game?/$(printf '%0256d' 0)/" config.xml
single instance neither true nor false#config\.xml: singleInstance "yes" is neither true nor false#sed -i 's/<singleInstance value="true"/<singleInstance value="yes"/' config.xml
no icon#app\.ico: missing#rm app.ico
icon that is no icon#app\.ico: is not an icon file#echo 'not an icon' >app.ico
icon without images#app\.ico: holds no image#printf '\0\0\1\0\0\0' >app.ico
image past the end#app\.ico: image 1 \(64 x 64\) runs past the end of the file#truncate -s 10000 app.ico
PNG that does not decode#app\.ico: image 1 \(64 x 64\) is PNG-compressed but does not decode#printf '\211PNG' | dd of=app.ico bs=1 seek=22 conv=notrunc status=none
image without its mask#app\.ico: image 1 \(64 x 64\) has 16424 bytes; a 64 x 64 bitmap at 32 bits with its mask has 16936#printf '\050\100' | dd of=app.ico bs=1 seek=14 conv=notrunc status=none
bitmap narrower than its entry#app\.ico: image 1 \(64 x 64\): its bitmap header does not describe#printf '\040' | dd of=app.ico bs=1 seek=26 conv=notrunc status=none
bad image among several#app\.ico: image 8 \(16 x 16\): its bitmap header does not describe#"$make_icon" app.ico 256:png 64 48 40 32 24 20 16 && printf '\010' | dd of=app.ico bs=1 seek=$(( $(od -An -tu4 -j130 -N4 app.ico) + 14 )) conv=notrunc status=none
PNG of another size than its entry#app\.ico: image 1 \(128 x 128\) is a 256 x 256 PNG#"$make_icon" app.ico 256:png@128
no login layout#login\.xml: missing#rm login.xml
empty layout#login\.xml: has 0 bytes#: >login.xml
layout over 4 MiB#playGameWindow\.xml: has 4194305 bytes#head -c 4194305 /dev/zero | tr '\0' ' ' >playGameWindow.xml
layout of 4097 elements#login\.xml: has 4097 elements; a layout document has at most 4096#{ printf '<Window><VerticalLayout>'; for i in $(seq 4095); do printf '<Control/>'; done; printf '</VerticalLayout></Window>'; } >login.xml
layout nested 257 levels#loginWebWnd\.xml: nests its elements more than 256 levels deep#{ for i in $(seq 257); do printf '<Window>'; done; for i in $(seq 257); do printf '</Window>'; done; } >loginWebWnd.xml
malformed layout#loginWebWnd\.xml: is not a document the program can read#echo '<Window><VerticalLayout>' >loginWebWnd.xml
login layout without a button#login\.xml has no Button named "minbtn"#sed -i 's/name="minbtn"/name="minibtn"/' login.xml
login button of another kind#login\.xml has no Button named "closebtn"#sed -i 's/<Button name="closebtn"/<Label name="closebtn"/' login.xml
empty panel layout#loginWebWnd\.xml builds no control#printf '<Window></Window>' >loginWebWnd.xml
panel without a browser#loginWebWnd\.xml has no WebBrowser named "WebBrowser"#printf '<Window><VerticalLayout/></Window>' >loginWebWnd.xml
browser outside the built tree#loginWebWnd\.xml has no WebBrowser named "WebBrowser"#printf '<Window><VerticalLayout/><WebBrowser name="WebBrowser"/></Window>' >loginWebWnd.xml
game layout without its browser#playGameWindow\.xml has no WebBrowser named "WebBrowser"#sed -i 's/name="WebBrowser"/name="Browser"/' playGameWindow.xml
game layout without a button#playGameWindow\.xml has no Button named "refreshbtn"#sed -i 's/name="refreshbtn"/name="reload"/' playGameWindow.xml
a layout that builds no control#login\.xml builds no control#printf '<Window><Kontainer><Button name="minbtn"/></Kontainer></Window>' >login.xml
offline view without its retry button#offline\.xml has no Button named "retrybtn"#sed -i 's/name="retrybtn"/name="again"/' offline.xml
offline text of another kind#offline\.xml has no Label named "offlineText"#sed -i 's/<Label name="offlineText"/<Button name="offlineText"/' offline.xml
offline view over 4 MiB#offline\.xml: has 4194305 bytes#head -c 4194305 /dev/zero | tr '\0' ' ' >offline.xml
offline view of 4097 elements#offline\.xml: has 4097 elements; a layout document has at most 4096#{ printf '<Window><VerticalLayout>'; for i in $(seq 4095); do printf '<Control/>'; done; printf '</VerticalLayout></Window>'; } >offline.xml
malformed offline view#offline\.xml: is not a document the program can read#echo '<Window><VerticalLayout>' >offline.xml
offline view's picture missing#retrybtn\.png: missing or unreadable \(named by offline\.xml\)#rm retrybtn.png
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
unknown version key#version\.ini: line 5: ProductNmae is not a key of the version file#sed -i 's/^ProductName/ProductNmae/' version.ini
version key twice#version\.ini: line 12: CompanyName is given twice#printf 'CompanyName = Other\r\n' >>version.ini
version of three numbers#version\.ini: line 8: FileVersion "2\.3\.4" is not four numbers from 0 to 65535#sed -i 's/= 2.3.4.5/= 2.3.4/' version.ini
version number past 65535#version\.ini: line 9: ProductVersion "2\.3\.0\.65536" is not four numbers#sed -i 's/= 2.3.0.0/= 2.3.0.65536/' version.ini
language that is no number#version\.ini: line 3: Language "English" is not a decimal language id#sed -i 's/= 1033/= English/' version.ini
key before the section#version\.ini: line 1: ProductName stands before \[version\]#sed -i '1s/^\xef\xbb\xbf.*/ProductName = Early\r/' version.ini
another section#version\.ini: line 12: \[strings\] is not \[version\]#printf '[strings]\r\n' >>version.ini
line without equals#version\.ini: line 12: "Company" is neither a comment, \[version\] nor Key = Value#printf 'Company\r\n' >>version.ini
version without its product#version\.ini: gives no ProductName#sed -i '/^ProductName/d' version.ini
empty version value#version\.ini: line 6: CompanyName is empty#sed -i 's/^CompanyName = .*/CompanyName =\r/' version.ini
version text too long#version\.ini: line 7: LegalCopyright has 256 characters; a version text has at most 255#sed -i "s/^LegalCopyright = .*/LegalCopyright = $(printf '%0256d' 0)\r/" version.ini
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
    if [ -n "$brand_exe" ]; then
        # The host's root is drive Z: there.
        timeout 60 "${WINE:-wine}" "$brand_exe" inspect "Z:$work/$odd" >"$work/out" 2>"$work/err" </dev/null
        status=$?
        [ "$status" -eq 2 ] || fail "Windows inspect $odd: exit $status, expected 2"
        grep -q "$odd: cannot be read: " "$work/err" || fail "Windows inspect $odd: $(cat "$work/err")"
        timeout 60 "${WINE:-wine}" "$brand_exe" "Z:$work/$odd" "Z:$work/north" "Z:$work/bad.exe" >"$work/out" 2>"$work/err" </dev/null
        status=$?
        [ "$status" -eq 2 ] || fail "Windows brand of $odd: exit $status, expected 2"
        grep -q "$odd: cannot be read: " "$work/err" || fail "Windows brand of $odd: $(cat "$work/err")"
        [ -e "$work/bad.exe" ] && fail "Windows brand of $odd: an output file appeared"
    fi
done
rm -rf "$work/dir.exe" "$work/fifo.exe" "$work/zero-link.exe"

# An odd file inside the folder, through the Windows build.
if [ -n "$brand_exe" ]; then
    for odd in fifo directory device; do
        make_folder "$work/case"
        rm "$work/case/config.xml"
        case $odd in
        fifo) mkfifo "$work/case/config.xml" ;;
        directory) mkdir "$work/case/config.xml" ;;
        device) ln -s /dev/zero "$work/case/config.xml" ;;
        esac
        timeout 60 "${WINE:-wine}" "$brand_exe" "Z:$client" "Z:$work/case" "Z:$work/bad.exe" >"$work/out" 2>"$work/err" </dev/null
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

# What is merely unusual is a warning, and the brand goes on: a background
# smaller than the login window, a text that the program will not show.
make_folder "$work/case"
convert -size 800x500 xc:'#336699' -alpha set "PNG32:$work/case/loginBg.png"
sed -i 's/"Leave"/""/' "$work/case/config.xml"
rm -f "$work/warned.exe"
"$brand" "$client" "$work/case" "$work/warned.exe" >"$work/out" 2>"$work/err" || fail "warnings: $(cat "$work/err")"
grep -q 'warning: .*loginBg\.png (named by login\.xml) is 800 x 500, smaller than the login window (900 x 600' "$work/err" ||
    fail "no warning of the small background: $(cat "$work/err")"
grep -q 'warning: .*config\.xml: trayExitCommand is empty; the program shows its own text' "$work/err" ||
    fail "no warning of the empty text: $(cat "$work/err")"
[ -e "$work/warned.exe" ] || fail "a warning stopped the brand"

# The version file's defaults: FileDescription is the program's name, and
# without any version file the source client's own resource stays.
make_folder "$work/case"
sed -i '/^FileDescription/d' "$work/case/version.ini"
sed -i 's|</microClient>|\t<windowTitle value="Ember North"/>\n&|' "$work/case/config.xml"
rm -f "$work/described.exe"
"$brand" "$client" "$work/case" "$work/described.exe" >/dev/null 2>"$work/err" || fail "no FileDescription: $(cat "$work/err")"
"$brand" inspect "$work/described.exe" >"$work/inspect"
grep -qxF "text windowTitle = Ember North" "$work/inspect" || fail "inspect does not print windowTitle"
grep -qxF "version FileDescription = Ember North" "$work/inspect" || fail "FileDescription does not default to windowTitle"
mv "$work/described.exe" "$work/titled.exe"
sed -i '/windowTitle/d' "$work/case/config.xml"
rm -f "$work/described.exe"
"$brand" "$client" "$work/case" "$work/described.exe" >/dev/null 2>"$work/err" || fail "no windowTitle: $(cat "$work/err")"
"$brand" inspect "$work/described.exe" | grep -qxF "version FileDescription = North Realm" ||
    fail "without windowTitle FileDescription does not default to ProductName"
rm "$work/case/version.ini"
rm -f "$work/unversioned.exe"
"$brand" "$work/north.exe" "$work/case" "$work/unversioned.exe" >/dev/null 2>"$work/err" || fail "no version.ini: $(cat "$work/err")"
diff <(grep '^version' <("$brand" inspect "$work/north.exe")) <(grep '^version' <("$brand" inspect "$work/unversioned.exe")) >/dev/null ||
    fail "without version.ini the source's version resource did not stay"

# A full icon: every image into group 103, in the file's order.
make_folder "$work/case"
multi_icon "$work/case/app.ico"
rm -f "$work/icons.exe"
"$brand" "$client" "$work/case" "$work/icons.exe" >/dev/null 2>"$work/err" || fail "multi-image icon: $(cat "$work/err")"
"$brand" inspect "$work/icons.exe" >"$work/inspect"
index=0
for size in $multi_icon_sizes; do
    index=$((index + 1))
    grep -qE "^icon $size x $size, 32 bits per pixel, 0 colours, [0-9]+ bytes, $([ $size = 256 ] && echo PNG || echo 'bitmap with mask'), image $index\$" "$work/inspect" ||
        fail "the icon group lacks the $size-pixel image: $(grep ^icon "$work/inspect")"
done
[ "$(grep -c '^icon ' "$work/inspect")" -eq 8 ] || fail "the icon group does not hold eight images"

# The usage is asked for, not a fault.
"$brand" --help >"$work/out" 2>&1 || fail "--help: exit $?"
grep -q "usage: brand" "$work/out" || fail "--help prints no usage: $(cat "$work/out")"
grep -q "brand extract" "$work/out" || fail "--help does not name extract"

# Extract: the shipped client's brand folder, branded back onto the same
# client, gives a client that inspect cannot tell from it; and the same for
# the second brand.
for source in client north titled; do
    case $source in
    client) from=$client ;;
    *) from=$work/$source.exe ;;
    esac
    rm -rf "$work/extracted-$source"
    "$brand" extract "$from" "$work/extracted-$source" >"$work/out" 2>"$work/err" || fail "extract $source: $(cat "$work/err")"
    for file in config.xml app.ico login.xml loginWebWnd.xml playGameWindow.xml loginBg.png addresses.txt; do
        [ -f "$work/extracted-$source/$file" ] || fail "extract $source wrote no $file"
    done
    grep -q '<exitQuestion value=' "$work/extracted-$source/config.xml" || fail "extract $source: the texts are not written out"
    rm -f "$work/again-$source.exe"
    "$brand" "$client" "$work/extracted-$source" "$work/again-$source.exe" >/dev/null 2>"$work/err" ||
        fail "brand of the extracted $source: $(cat "$work/err")"
    diff <("$brand" inspect "$from") <("$brand" inspect "$work/again-$source.exe") >"$work/diff" ||
        fail "the round trip of $source changed: $(cat "$work/diff")"
done
[ -f "$work/extracted-north/version.ini" ] || fail "extract wrote no version.ini of the second brand"
grep -q '<windowTitle value="Ember North"/>' "$work/extracted-titled/config.xml" || fail "extract lost windowTitle"
grep -q '<!-- <windowTitle' "$work/extracted-north/config.xml" || fail "extract does not name the absent windowTitle"
grep -q '<gameWindowSize value="1024,700"/>' "$work/extracted-north/config.xml" || fail "extract lost gameWindowSize"
grep -q '<gameWindowSize value="1286,768"/>' "$work/extracted-client/config.xml" ||
    fail "extract of the shipped client does not write the default gameWindowSize"
grep -qxF "config gameWindowSize = 1286,768" "$work/original" || fail "inspect of the shipped client: no default gameWindowSize"
# The bounds themselves brand.
for size in 465,34 16384,16384; do
    make_folder "$work/case"
    sed -i "s/\"1024,700\"/\"$size\"/" "$work/case/config.xml"
    rm -f "$work/sized.exe"
    "$brand" "$client" "$work/case" "$work/sized.exe" >/dev/null 2>"$work/err" || fail "gameWindowSize $size: $(cat "$work/err")"
    "$brand" inspect "$work/sized.exe" | grep -qxF "config gameWindowSize = $size" || fail "inspect of gameWindowSize $size"
done
cmp -s "$work/north/loginBg.png" "$work/extracted-north/loginBg.png" || fail "extract changed a picture"
for file in loginBg.png kefubtn.png login.xml loginWebWnd.xml playGameWindow.xml; do
    cmp -s "$skin/$file" "$work/extracted-client/$file" || fail "extract of the shipped client changed $file"
done
mkdir -p "$work/taken"
"$brand" extract "$client" "$work/taken" >/dev/null 2>"$work/err" && fail "extract into an existing folder: exit 0"
grep -q "taken: already exists" "$work/err" || fail "extract into an existing folder: $(cat "$work/err")"
[ -z "$(ls -A "$work/taken")" ] || fail "extract wrote into an existing folder"

# Where the windows that pages ask for open, newWindows: inspect prints it
# (the program's default where the document gives none), extract writes it
# out, and a value other than browser or inside is refused by both builds
# of the tool with one line.
grep -qxF "config newWindows = browser" "$work/original" || fail "inspect does not print the default newWindows"
make_folder "$work/case"
sed -i 's|</microClient>|\t<newWindows value="inside"/>\n&|' "$work/case/config.xml"
rm -f "$work/inside.exe"
"$brand" "$client" "$work/case" "$work/inside.exe" >/dev/null 2>"$work/err" || fail "newWindows inside: $(cat "$work/err")"
"$brand" inspect "$work/inside.exe" >"$work/inspect"
grep -qxF "config newWindows = inside" "$work/inspect" || fail "inspect does not print newWindows inside"
rm -rf "$work/extracted-inside"
"$brand" extract "$work/inside.exe" "$work/extracted-inside" >/dev/null 2>"$work/err" || fail "extract of newWindows: $(cat "$work/err")"
grep -q '<newWindows value="inside"/>' "$work/extracted-inside/config.xml" || fail "extract lost newWindows inside"
for value in popup Inside ""; do
    make_folder "$work/case"
    sed -i "s|</microClient>|\t<newWindows value=\"$value\"/>\n&|" "$work/case/config.xml"
    expect_refusal "newWindows \"$value\"" "config\.xml: newWindows \"$value\" is neither browser nor inside" client.exe case bad.exe
    # One fault line; the warnings of this folder (its shipped titles) are not faults.
    [ "$(grep -vc 'warning:' "$work/err")" -eq 1 ] || fail "newWindows \"$value\": not one line: $(cat "$work/err")"
    same_verdict_on_windows "newWindows \"$value\"" client.exe case bad.exe
done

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
# As the operator's guide verifies a throwaway certificate's signature.
osslsigncode verify -CAfile "$work/cert.pem" -in "$work/signed.exe" >"$work/out" 2>&1 ||
    fail "osslsigncode verify: $(cat "$work/out")"
"$brand" inspect "$work/signed.exe" >"$work/inspect" 2>&1 || fail "inspect of the signed client: $(cat "$work/inspect")"
grep -qxF "signed yes" "$work/inspect" || fail "inspect does not see the signature"
grep -qxF "login address $login" "$work/inspect" || fail "the signed client's login address is lost"
grep -qxF "service address $service" "$work/inspect" || fail "the signed client's service address is lost"
signed=$(checksum "$work/signed.exe")
"$stamp" write "$work/signed.exe" http://a/l http://b/s >/dev/null 2>"$work/err" && fail "stamp-trailer stamped a signed file"
grep -q "signed" "$work/err" || fail "stamp-trailer's refusal does not say why: $(cat "$work/err")"
expect_refusal "signed client" "signed\.exe: is signed; brand an unsigned client \(or remove the signature with osslsigncode remove-signature\) and sign after branding" "$work/signed.exe" "$work/north" "$work/bad.exe"
rm -rf "$work/extracted-signed"
"$brand" extract "$work/signed.exe" "$work/extracted-signed" >/dev/null 2>"$work/err" || fail "extract of the signed client: $(cat "$work/err")"
tr -d '\r' <"$work/extracted-signed/addresses.txt" | grep -qxF "$login" || fail "extract of the signed client lost the login address"
[ "$(checksum "$work/signed.exe")" = "$signed" ] || fail "the signed file changed"
if [ -n "$signed_client" ]; then
    mkdir -p "$(dirname "$signed_client")" && cp "$work/signed.exe" "$signed_client" ||
        fail "cannot leave the signed client at $signed_client"
fi

# [Hostile packages] A client whose package's directory entries all point
# at its first entry: refused by extract with nothing written, shown by
# inspect with the cause, by both builds alike.
# point_entries_at_first <in.exe> <out.exe>
point_entries_at_first() {
    python3 - "$1" "$2" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
end = data.rfind(b'PK\x05\x06')
count, size, offset = struct.unpack_from('<HII', data, end + 10)
start = end - size - offset  # the package: its directory ends where its end record begins
record = start + offset
first = None
for i in range(count):
    assert data[record:record + 4] == b'PK\x01\x02'
    if first is None:
        first = struct.unpack_from('<I', data, record + 42)[0]
    else:
        struct.pack_into('<I', data, record + 42, first)
    name, extra, comment = struct.unpack_from('<HHH', data, record + 28)
    record += 46 + name + extra + comment
open(sys.argv[2], 'wb').write(data)
PY
}
# run_both <name> <expected exit> <brand arguments...>: the Linux build's
# lines in $work/err, and the Windows build's, when given, the same.
run_both() {
    local name=$1 code=$2
    shift 2
    (cd "$work" && timeout 120 "$brand" "$@") >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq "$code" ] || fail "$name: exit $status, not $code: $(cat "$work/err")"
    [ -n "$brand_exe" ] || return 0
    rm -rf "$work/hostile-out"
    (cd "$work" && timeout 120 "${WINE:-wine}" "$brand_exe" "$@") </dev/null >"$work/wout" 2>"$work/werr"
    status=$?
    [ "$status" -eq "$code" ] || fail "$name: brand.exe exits $status, not $code: $(cat "$work/werr")"
    diff "$work/err" <(tr -d '\r' <"$work/werr" | grep -v 'fixme:\|err:') >"$work/wdiff" ||
        fail "$name: brand.exe says otherwise: $(cat "$work/wdiff")"
    diff "$work/out" <(tr -d '\r' <"$work/wout") >"$work/wdiff" ||
        fail "$name: brand.exe prints otherwise: $(cat "$work/wdiff")"
}
point_entries_at_first "$client" "$work/overlap.exe"
rm -rf "$work/hostile-out"
run_both "extract of overlapping entries" 2 extract overlap.exe hostile-out
grep -qxF "brand: overlap.exe: its skin package does not open: two of its entries share bytes of the archive" "$work/err" ||
    fail "extract of overlapping entries: $(cat "$work/err")"
[ -e "$work/hostile-out" ] && fail "extract of overlapping entries wrote a folder"
run_both "inspect of overlapping entries" 0 inspect overlap.exe
grep -qxF "package: none the program can open: two of its entries share bytes of the archive" "$work/out" ||
    fail "inspect of overlapping entries: $(grep package "$work/out")"

# A write that fails half-way (here the file size limit, past the first
# files) takes away what extract wrote and its folder.
rm -rf "$work/half"
(trap '' XFSZ; ulimit -f 64; exec "$brand" extract "$client" "$work/half") >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "extract that cannot write: exit $status, not 1: $(cat "$work/err")"
grep -q "nothing is left of $work/half" "$work/err" || fail "extract that cannot write: $(cat "$work/err")"
[ -e "$work/half" ] && fail "extract that cannot write left $(ls -A "$work/half" | wc -l) files"

# [Printed texts] What inspect prints from a client is escaped: a text,
# a version string, an entry name or an address cannot forge a line of its
# own (a "signed yes" before the real "signed no") nor reach the terminal
# as a control.
make_folder "$work/loud"
python3 -c 'import sys; p = sys.argv[1]; t = open(p, "rb").read()
open(p, "wb").write(t.replace(b"Leave the game?", b"Leave?\nsigned yes\x1b[2J\\"))' "$work/loud/config.xml"
printf 'CompanyName = Loud\a Games \302\233\r\n' >>"$work/loud/version.ini"
sed -i '/^CompanyName = North/d' "$work/loud/version.ini"
rm -f "$work/loud.exe"
"$brand" "$client" "$work/loud" "$work/loud.exe" >/dev/null 2>"$work/err" || fail "brand of loud texts: $(cat "$work/err")"
python3 - "$work/loud.exe" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
# The entry's name, in its local header and its directory record alike.
assert data.count(b'minibtn.png') == 2
data = data.replace(b'minibtn.png', b'mini\x1b]0;x.png'[:11])
# The trailer: two pieces behind the last section, the second holding a line of its own.
end = data.rfind(b'http://127.0.0.1:9/client/login')
data = data[:end] + b'http://a/\x1b[2J\xe2\x80\xae|http://b/\nsigned yes\x00'
open(path, 'wb').write(data)
PY
run_both "inspect of loud texts" 0 inspect loud.exe
for line in 'text exitQuestion = Leave?\nsigned yes\x1b[2J\\' 'version CompanyName = Loud\x07 Games \u009b' \
    "entry mini\\x1b]0;x.p $(stat -c %s "$skin/minibtn.png") bytes (a name that extract refuses: it holds a control character (0x1B))" 'login address http://a/\x1b[2J\u202e' 'service address http://b/\nsigned yes'; do
    grep -qxF -- "$line" "$work/out" || fail "inspect of loud texts lacks \"$line\": $(grep -a 'exitQuestion\|Company\|mini\|address' "$work/out")"
done
[ "$(grep -c '^signed ' "$work/out")" -eq 1 ] || fail "inspect of loud texts prints $(grep -c '^signed ' "$work/out") signed lines"
# What stamp-trailer read says of the same trailer.
grep -qxF "trailer in the stamping tool's form; the program takes the login address http://a/\x1b[2J\u202e and the service address http://b/\nsigned yes" "$work/out" ||
    fail "inspect of loud texts: $(grep '^trailer' "$work/out")"
grep -qF "trailer breaks a rule: the login address holds a control character (0x1B) at character 10" "$work/out" ||
    fail "inspect does not name the rule the trailer breaks: $(grep '^trailer' "$work/out")"
# A trailer not of the tool's form still gives the program its addresses.
python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); e = d.rfind(b"http://127.0.0.1:9/client/login")
open(sys.argv[2], "wb").write(d[:e] + b"|http://x/|http://y/\x00")' "$work/north.exe" "$work/odd-trailer.exe"
run_both "inspect of a trailer not of the tool's form" 0 inspect odd-trailer.exe
for line in "login address http://x/" "service address http://y/" \
    "trailer not in the stamping tool's form; the program takes the login address http://x/ and the service address http://y/"; do
    grep -qxF "$line" "$work/out" || fail "inspect of a trailer not of the tool's form lacks \"$line\": $(grep 'address\|^trailer' "$work/out")"
done
(cd "$work" && "$stamp" read odd-trailer.exe) >"$work/out" 2>"$work/err"
[ $? -eq 3 ] && grep -qxF "the program takes the login address http://x/ and the service address http://y/" "$work/out" ||
    fail "stamp-trailer read of a trailer not of the tool's form: $(cat "$work/out" "$work/err")"
LC_ALL=C grep -q "$(printf '[\001-\010\013-\037\177]')" "$work/out" && fail "inspect of loud texts prints a control character"

# [Running-copy names] With singleInstance true the running copy is found
# by objects named after clientName: a name the system cannot give them is
# refused, by both builds alike.
# name # message pattern # shell command run in the folder
while IFS='#' read -r name pattern change; do
    [ -z "$name" ] && continue
    make_folder "$work/case"
    (cd "$work/case" && eval "$change")
    expect_refusal "$name" "$pattern" client.exe case bad.exe
    same_verdict_on_windows "$name" client.exe case bad.exe
done <<'CASES'
empty name#config\.xml: clientName is empty with singleInstance true; the system cannot name#sed -i 's/"NorthRealm"/""/' config.xml
blank name#config\.xml: clientName "  " is blank with singleInstance true#sed -i 's/"NorthRealm"/"  "/' config.xml
backslashed name#config\.xml: clientName "Local\\\\North" holds a backslash#sed -i 's/"NorthRealm"/"Local\\North"/' config.xml
name too long for the notice#config\.xml: clientName has 253 characters; with " window" the running copy's name would have 260, more than the 259#sed -i "s/\"NorthRealm\"/\"$(printf 'N%.0s' $(seq 253))\"/" config.xml
CASES
# The longest name that fits, and any name without the setting, brand.
for change in "s/\"NorthRealm\"/\"$(printf 'N%.0s' $(seq 252))\"/" 's/"NorthRealm"/""/;s/<singleInstance value="true"/<singleInstance value="false"/'; do
    make_folder "$work/case"
    sed -i "$change" "$work/case/config.xml"
    rm -f "$work/named.exe"
    "$brand" "$client" "$work/case" "$work/named.exe" >/dev/null 2>"$work/err" || fail "brand after $change: $(cat "$work/err")"
done

# [Names Windows cannot hold] One rule for picture names and package
# entries: brand refuses such a picture name, extract such an entry before
# it writes anything, and inspect flags it; both builds alike.
# name # message pattern # shell command run in the folder
while IFS='#' read -r name pattern change; do
    [ -z "$name" ] && continue
    make_folder "$work/case"
    (cd "$work/case" && eval "$change")
    expect_refusal "$name" "$pattern" client.exe case bad.exe
    same_verdict_on_windows "$name" client.exe case bad.exe
done <<'CASES'
wildcards in a picture name#playGameWindow\.xml: the picture name "a\*b\?\.png" holds "\*", which Windows does not allow#sed -i 's/kefubtn\.png/a*b?.png/g' playGameWindow.xml
device as a picture name#playGameWindow\.xml: the picture name "NUL\.png" is a device name on Windows \(NUL\)#sed -i 's/kefubtn\.png/NUL.png/g' playGameWindow.xml
drive in a picture name#playGameWindow\.xml: the picture name "C:x\.png" holds ":"#sed -i 's/kefubtn\.png/C:x.png/g' playGameWindow.xml
picture name with a trailing dot#playGameWindow\.xml: the picture name "kefubtn\.png\." ends with a dot or a space#sed -i 's/kefubtn\.png/kefubtn.png./g' playGameWindow.xml
CASES
python3 - "$client" "$work/names.exe" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
for old, new in [(b'refreshbtn.png', b'addresses.txt.'), (b'kefubtn.png', b'CONOUT$.png'), (b'minibtn.png', b'a*b?c<d.png'),
                 (b'maxbtn.png', b'COM\xc2\xb9 .png'), (b'closebtn.png', b'NUL..txt.png'), (b'close_h.png', b'C:close.png')]:
    assert len(old) == len(new) and data.count(old) == 2, old  # its local header and its directory record
    data = data.replace(old, new)
open(sys.argv[2], 'wb').write(data)
PY
rm -rf "$work/hostile-out"
run_both "extract of names Windows cannot hold" 2 extract names.exe hostile-out
for line in 'addresses.txt." ends with a dot or a space' 'CONOUT$.png" is a device name on Windows (CONOUT$)' \
    'a*b?c<d.png" holds "*"' 'COM¹ .png" is a device name on Windows (COM¹)' 'NUL..txt.png" is a device name on Windows (NUL)' \
    'C:close.png" holds ":"'; do
    grep -qF "brand: names.exe: the package entry \"$line" "$work/err" || fail "extract does not refuse \"$line\": $(cat "$work/err")"
done
[ -e "$work/hostile-out" ] && fail "extract of names Windows cannot hold wrote a folder"
run_both "inspect of names Windows cannot hold" 0 inspect names.exe
grep -qxF "entry NUL..txt.png $(stat -c %s "$skin/closebtn.png") bytes (a name that extract refuses: it is a device name on Windows (NUL))" "$work/out" ||
    fail "inspect does not flag the device name: $(grep '^entry' "$work/out")"
grep -qxF "entry login.xml $(stat -c %s "$skin/login.xml") bytes" "$work/out" || fail "inspect flags a good name: $(grep '^entry' "$work/out")"

# [Named causes] A fault says what went wrong, not only a number: an entry
# whose data do not match their CRC, and (on Windows) a folder that cannot
# be made because one on the way is missing.
python3 - "$client" "$work/crc.exe" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
record = data.find(b'PK\x01\x02')
while data[record + 46:record + 46 + 9] != b'login.xml':
    record = data.find(b'PK\x01\x02', record + 4)
struct.pack_into('<I', data, record + 16, struct.unpack_from('<I', data, record + 16)[0] ^ 1)
open(sys.argv[2], 'wb').write(data)
PY
rm -rf "$work/hostile-out"
run_both "extract of an entry with a bad CRC" 2 extract crc.exe hostile-out
grep -qxF "brand: crc.exe: the package entry login.xml cannot be extracted: its data do not match their CRC" "$work/err" ||
    fail "extract of an entry with a bad CRC: $(cat "$work/err")"
if [ -n "$brand_exe" ]; then
    (cd "$work" && "${WINE:-wine}" "$brand_exe" extract "$client" "missing/out") </dev/null >"$work/wout" 2>"$work/werr"
    [ $? -eq 1 ] && grep -q "missing/out: cannot be made: a folder on the way does not exist, system error 3" "$work/werr" ||
        fail "Windows extract below a missing folder: $(cat "$work/werr")"
fi

# [Raw bytes of the text files] config.xml and version.ini are UTF-8: a
# byte that is not, or a bidirectional control, is refused with its line,
# as is such a control in an address; by both builds alike.
# name # message pattern # shell command run in the folder
while IFS='#' read -r name pattern change; do
    [ -z "$name" ] && continue
    make_folder "$work/case"
    (cd "$work/case" && eval "$change")
    expect_refusal "$name" "$pattern" client.exe case bad.exe
    same_verdict_on_windows "$name" client.exe case bad.exe
done <<'CASES'
Latin-1 in the configuration#config\.xml: line 11: is not UTF-8 text \(byte 0xE9 at character 38\)#sed -i 's/Show the game/Show the gam\xe9/' config.xml
an overlong form in the configuration#config\.xml: line 10: is not UTF-8 text \(byte 0xC0 at character 22\)#sed -i 's/North Realm/\xc0\xafNorth/' config.xml
a reordering control in a text#config\.xml: line 12: holds the bidirectional control U\+202E at character 31#sed -i 's/"Leave"/"Leave\xe2\x80\xaeevael"/' config.xml
Latin-1 in the version file#version\.ini: line 6: is not UTF-8 text \(byte 0xE9 at character 24\)#sed -i 's/North Games Ltd\./North Gam\xe9s/' version.ini
an isolate in the version file#version\.ini: line 5: holds the bidirectional control U\+2066 at character 15#sed -i 's/^ProductName = North/ProductName = \xe2\x81\xa6North/' version.ini
a reordering control in an address#addresses\.txt: the login address holds the bidirectional control U\+202E at character 19#printf 'http://127.0.0.1/a\342\200\256b\nhttp://b/s\n' >addresses.txt
a C1 control in an address#addresses\.txt: the service address holds the control character U\+009B at character 10#printf 'http://a/l\nhttp://b/\302\233s\n' >addresses.txt
CASES

# [The new operator's warnings] A changed clientName without windowTitle
# keeps the shipped titles; loginURL is read by nothing: brand says so, and
# extract writes loginURL only as a comment, so that a folder written out
# from the shipped client brands without that warning.
make_folder "$work/case"
sed -i 's|</microClient>|\t<loginURL value="http://www.example.com/login"/>\n&|' "$work/case/config.xml"
rm -f "$work/warned.exe"
"$brand" "$client" "$work/case" "$work/warned.exe" >/dev/null 2>"$work/err" || fail "warnings of the trial: $(cat "$work/err")"
grep -qF 'warning: case/config.xml: clientName is "NorthRealm" but windowTitle is not given: the windows will still be titled "Corvanth" and "Quilvar"' \
    <(sed "s|$work/||" "$work/err") || fail "no warning of the shipped titles: $(cat "$work/err")"
grep -q 'warning: .*config\.xml: loginURL is read by nothing' "$work/err" || fail "no warning of loginURL: $(cat "$work/err")"
sed -i 's|</microClient>|\t<windowTitle value="North Realm"/>\n&|; /loginURL/d' "$work/case/config.xml"
rm -f "$work/warned.exe"
"$brand" "$client" "$work/case" "$work/warned.exe" >/dev/null 2>"$work/err" || fail "a titled brand: $(cat "$work/err")"
grep -q 'windowTitle is not given\|loginURL' "$work/err" && fail "a titled brand without loginURL is warned of: $(cat "$work/err")"
grep -q '<!-- loginURL "http://www.example.com/game/kvlm/pc.phtml" was carried and is read by nothing' "$work/extracted-client/config.xml" ||
    fail "extract does not name loginURL as unread: $(grep -a loginURL "$work/extracted-client/config.xml")"
grep -q '^[[:space:]]*<loginURL' "$work/extracted-client/config.xml" && fail "extract writes loginURL as a setting"
rm -f "$work/again.exe"
"$brand" "$client" "$work/extracted-client" "$work/again.exe" >/dev/null 2>"$work/err" || fail "brand of the extracted client: $(cat "$work/err")"
grep -q 'loginURL' "$work/err" && fail "the extracted folder is warned of loginURL: $(cat "$work/err")"

# [Shipped texts left in a layout] A layout that still holds a tooltip of
# the shipped layouts is warned of, one line per control naming the file,
# the control and the text, and the brand goes on; a tooltip the operator
# changed is not. Both builds alike.
# warned_alike <name> <output>: brands case/ into <output> (and, with
# brand.exe, into w-<output>), leaving the warning lines in $work/warnings.
warned_alike() {
    local name=$1 output=$2
    rm -f "$work/$output" "$work/w-$output"
    (cd "$work" && "$brand" client.exe case "$output") >/dev/null 2>"$work/err" || fail "$name: $(cat "$work/err")"
    [ -e "$work/$output" ] || fail "$name: a warning stopped the brand"
    grep 'still has the shipped' "$work/err" >"$work/warnings"
    [ -n "$brand_exe" ] || return 0
    (cd "$work" && "${WINE:-wine}" "$brand_exe" client.exe case "w-$output") </dev/null >/dev/null 2>"$work/werr" ||
        fail "$name: brand.exe: $(cat "$work/werr")"
    diff "$work/warnings" <(tr -d '\r' <"$work/werr" | grep 'still has the shipped') >"$work/wdiff" ||
        fail "$name: brand.exe warns otherwise: $(cat "$work/wdiff")"
}
make_folder "$work/case"
warned_alike "the shipped tooltips" tooltips.exe
tail='; players see it there, and screen readers say it (give it one in the players'"'"' language)'
for kept in 'login.xml: the Button "minbtn" still has the shipped tooltip "最小化"' \
    'login.xml: the Button "closebtn" still has the shipped tooltip "关闭"' \
    'playGameWindow.xml: the Button "kefubtn" still has the shipped tooltip "客服"' \
    'playGameWindow.xml: the Button "refreshbtn" still has the shipped tooltip "刷新"' \
    'playGameWindow.xml: the Button "minbtn" still has the shipped tooltip "最小化"' \
    'playGameWindow.xml: the Button "restorebtn" still has the shipped tooltip "还原"' \
    'playGameWindow.xml: the Button "maxbtn" still has the shipped tooltip "最大化"' \
    'playGameWindow.xml: the Button "closebtn" still has the shipped tooltip "关闭"'; do
    grep -qxF "brand: warning: case/$kept$tail" "$work/warnings" || fail "no warning \"$kept\": $(cat "$work/err")"
done
[ "$(grep -c . "$work/warnings")" -eq 8 ] || fail "not one warning for each of the eight tooltips: $(cat "$work/warnings")"
sed -i 's/tooltip="客服"/tooltip="Customer service"/' "$work/case/playGameWindow.xml"
warned_alike "a changed tooltip" tooltips.exe
grep -q 'kefubtn' "$work/warnings" && fail "the changed tooltip is warned of: $(cat "$work/warnings")"
[ "$(grep -c . "$work/warnings")" -eq 7 ] || fail "the other seven are not warned of: $(cat "$work/warnings")"
sed -i 's/tooltip="最小化"/tooltip="Minimise"/; s/tooltip="关闭"/tooltip="Close"/; s/tooltip="刷新"/tooltip="Reload"/; s/tooltip="还原"/tooltip="Restore"/; s/tooltip="最大化"/tooltip="Maximise"/' \
    "$work/case/login.xml" "$work/case/playGameWindow.xml"
warned_alike "every tooltip changed" tooltips.exe
[ -s "$work/warnings" ] && fail "a brand in the players' language is warned of: $(cat "$work/warnings")"
"$brand" inspect "$work/tooltips.exe" >/dev/null || fail "inspect of the brand in the players' language"

[ -n "$brand_exe" ] && echo "brand.exe gave its verdict on $windows_verdicts broken folders"
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "brand: all checks passed"
