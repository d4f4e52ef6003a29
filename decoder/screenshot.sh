#!/usr/bin/env bash
# The README's picture of the decoder: PulseView, headless under Xvfb, with
# spi and travix stacked on a capture written by the tests' capture writer,
# grabbed into docs/decoder-pulseview.png. PulseView has no option for
# decoders; it loads the stack from the setup file (.pvs) that sits beside the
# capture with the same base name.
#
# Usage: decoder/screenshot.sh [OUTPUT.png]
# Needs pulseview, xvfb, xdotool and imagemagick (scripts/ensure-packages.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/default
output=${1:-$root/docs/decoder-pulseview.png}

"$root/scripts/ensure-packages.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build --preset default --target travix_decoder travix_spi_capture_tool >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A DRVCONF that turns the step/direction input off and selects the
# microstep readout, a DRVCTRL then in its coil-current form, a CHOPCONF and a
# SMARTEN whose CS# rose after 22 of its 24 clocks, with flags raised in the
# replies: 24-bit frames in SPI mode 0.
printf '%s\n' '0E0080 000C0' '03E1F0 80480' '080180 80405' '0A8202 00401 22' |
    "$build/tests/decoder/travix_spi_capture" --bits 24 >"$tmp/capture.vcd"

# The spi decoder's rows are hidden but for its transfers; at word size 1 it
# drops no bit of any frame.
rows=""
for row in 0 1 3 4 6; do
    rows+="decoder0\\row$row\\visible=false"$'\n'
done
cat >"$tmp/capture.pvs" <<PVS
[General]
decode_signals=1

[decode_signal0]
name=Driver SPI
decoders=2
decoder0\\id=spi
decoder0\\options=1
decoder0\\option0\\name=wordsize
decoder0\\option0\\type=x
decoder0\\option0\\value=@ByteArray(\\x1\\0\\0\\0\\0\\0\\0\\0)
$rows
decoder1\\id=travix
decoder1\\options=0
channels=4
channel0\\assigned_signal_name=clk
channel1\\assigned_signal_name=miso
channel2\\assigned_signal_name=mosi
channel3\\assigned_signal_name=cs
PVS

# A temporary HOME keeps PulseView's settings away from the user's.
mkdir -m 700 -p "$tmp/home/run"
cd "$tmp"
HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/home/run SIGROKDECODE_DIR=$build/sigrok-decoders \
    PYTHONDONTWRITEBYTECODE=1 xvfb-run -a -s "-screen 0 1600x900x24" sh -c '
  pulseview -c -i capture.vcd -I vcd >pulseview.log 2>&1 & p=$!
  w=$(xdotool search --sync --name " - PulseView" | head -1)
  xdotool windowmove $w 0 0 windowsize $w 1600 540
  sleep 5; xdotool windowfocus $w key f; sleep 3
  import -window $w shot.png
  kill $p; wait $p || true'
mv "$tmp/shot.png" "$output"
echo "Wrote $output"
