#!/usr/bin/env bash
# Runs a test program against a private CUPS server with one cups-pdf queue.
#
# The server has its own configuration, spool, logs and socket under a
# temporary folder, so it never touches a system cupsd; it is stopped and the
# folder removed when the test ends. Exits 77 (test skipped) when cupsd or the
# cups-pdf back end cannot be used here.
#
#   with-private-cupsd.sh <test program> [arguments...]
#
# The test program finds the server in CUPS_SERVER and the queue's name in
# PELVARO_TEST_QUEUE.
set -u

skip() { echo "SKIP: $*" >&2; exit 77; }

[ $# -ge 1 ] || { echo "usage: $0 <test program> [arguments...]" >&2; exit 2; }

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x "$cupsd" ] || skip "cupsd is not installed (package cups-daemon)"
[ -x "$lpadmin" ] || skip "lpadmin is not installed (package cups-client)"
[ -e "$backend" ] && [ -r "$ppd" ] || skip "cups-pdf is not installed (package printer-driver-cups-pdf)"
# cups-pdf only runs as root (its back end is not executable by others), and
# cupsd runs back ends as root only when it runs as root itself.
[ "$(id -u)" -eq 0 ] || skip "cups-pdf needs cupsd to run as root"

root=$(mktemp -d /tmp/pelvaro-cups.XXXXXX) || skip "no temporary folder"
chmod 755 "$root"
mkdir -p "$root/etc/ppd" "$root/spool/tmp" "$root/cache" "$root/state" "$root/log"
chgrp lp "$root/spool" "$root/spool/tmp" "$root/cache" 2>/dev/null || true
chmod 710 "$root/spool"
chmod 1770 "$root/spool/tmp"
chmod 770 "$root/cache"
socket="$root/cupsd.sock"
queue=PelvaroPDF

cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice No
CONF

cat >"$root/etc/cupsd.conf" <<CONF
Listen $socket
Browsing No
BrowseLocalProtocols none
LogLevel debug
MaxLogSize 0
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
chmod 640 "$root/etc/cups-files.conf" "$root/etc/cupsd.conf"

pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    if [ -n "${PELVARO_KEEP_CUPS:-}" ]; then
        echo "private CUPS folder kept: $root" >&2
    else
        rm -rf "$root"
    fi
}
trap cleanup EXIT

"$cupsd" -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" \
    >"$root/log/cupsd.out" 2>&1 &
pid=$!

export CUPS_SERVER="$socket"
for _ in $(seq 100); do
    [ -S "$socket" ] && lpstat -r >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
    cat "$root/log/cupsd.out" "$root/log/error_log" >&2 2>/dev/null
    skip "the private cupsd did not start"
fi

# The queue turns the job into PostScript with pdftocairo, which keeps the
# text's character codes, so that the PDF cups-pdf makes of it can be read
# back with pdftotext.
if ! "$lpadmin" -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo \
        >"$root/log/lpadmin.out" 2>&1; then
    cat "$root/log/lpadmin.out" >&2
    skip "the cups-pdf queue could not be created"
fi
"$lpadmin" -d "$queue" >/dev/null 2>&1 || true

export PELVARO_TEST_QUEUE="$queue"
export PELVARO_TEST_CUPS_LOG="$root/log/error_log"
"$@"
status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    echo "---- private cupsd log (last lines) ----" >&2
    tail -n 60 "$root/log/error_log" >&2 2>/dev/null
fi
exit "$status"
