##
## This file is part of the Travix Configurator.
##
## Copyright (C) 2026 The Travix Configurator developers
##
## Permission is hereby granted, free of charge, to any person obtaining a
## copy of this software and associated documentation files (the "Software"),
## to deal in the Software without restriction, including without limitation
## the rights to use, copy, modify, merge, publish, distribute, sublicense,
## and/or sell copies of the Software, and to permit persons to whom the
## Software is furnished to do so, subject to the following conditions:
##
## The above copyright notice and this permission notice shall be included in
## all copies or substantial portions of the Software.
##
## THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
## IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
## FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
## AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
## LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING
## FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER
## DEALINGS IN THE SOFTWARE.
##

'''
This decoder stacks on top of the 'spi' PD and decodes the conversation with a
Travix stepper-motor driver chip: every register write with its settings, and
every reply with its status flags and readout.

Each transfer (CS# asserted to CS# released) is assembled from the spi
decoder's bits. Give the spi decoder word size 1: at any other it drops a
word left incomplete at CS# release. The datagram is the last 20 bits
clocked in on MOSI, the reply the first 20 bits clocked out on MISO; a note
says when a 24-bit frame's padding is not 0. A longer frame (a daisy chain,
or one cut short) shows the datagram of the chip next to MOSI with a note;
from 40 bits on also the far chip's datagram and reply, labelled so.

A reply carries the readout that the RDSEL of the last DRVCONF written before
its transfer selects, and a DRVCTRL datagram is in its coil-current form while
the last DRVCONF written had SDOFF set. Before the first DRVCONF of a capture
both are unknown (the capture may start mid-session): a reply then shows its
flags only and a DRVCTRL datagram both readings, each labelled with its form
(the coil-current one in the row 'Other form'). The options 'rdsel' and 'sdoff'
give them for such captures. A transfer that cannot be read makes them
unknown again, since it may have been a DRVCONF write.

The decoder never guesses: without a CS# channel or for a frame shorter than
a datagram it puts a warning instead, and where the spi decoder may have
dropped the end of a frame (CS# released more than a clock period after the
last whole word, or a frame of a length rarer than the capture's commonest)
it puts a warning beside the word, naming word size 1.

Settings read as the configurator's window shows them (TBL=16 clocks, HEND=0),
each over exactly its bits; each raised flag of a reply over its bit.
The binary class 'datagram' holds each MOSI datagram of the chip next to
MOSI as 3 bytes, big-endian; a word that may have lost bits is left out.

These are the tables of Travix Configurator @PROJECT_VERSION@, generated from its
register model and its window's form.
'''

from .pd import Decoder
