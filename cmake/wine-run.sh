#!/bin/sh
# Runs a Windows program under wine in the wine prefix PREFIX, without wine's
# own messages. The prefix is made on the first run, and a wine server is
# kept up for a minute after the last program, so that the runs of a build or
# a test run do not each start one. A run that keeps a server for longer
# starts it first (wineserver -p), then one program on no streams (see below).
#   wine-run.sh PREFIX PROGRAM [ARGUMENT...]
set -eu
WINEPREFIX=$1
shift
export WINEPREFIX WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
# One run at a time makes the prefix or starts the server. Wine starts its
# services with the first program and they keep that program's streams open,
# so whoever reads them would wait for the server: a new server's services
# start on no streams, before the program. The lock is not theirs to hold
# (-o).
flock -o "$WINEPREFIX/.lock" sh -ec '
    if [ ! -e "$WINEPREFIX/.made" ]; then
        # No prompt for the .NET and HTML runtimes, which nothing here uses.
        WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init </dev/null >/dev/null 2>&1
        touch "$WINEPREFIX/.made"
    fi
    if wineserver -p60 </dev/null >/dev/null 2>&1; then
        wine cmd /c exit </dev/null >/dev/null 2>&1
    fi'
exec wine "$@"
