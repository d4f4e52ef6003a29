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

# The mechanism only: every layout, caption, flag and readout comes from the
# generated module `tables`, written from the register model at build time.
#
# A transfer's bits are kept as the spi decoder sends them, last bit first,
# its words joined last word first: bit b of a datagram (0 its lowest, the
# last clocked) is then item b of the MOSI bits, and bit b of a reply item
# b of the MISO bits from the 20th-last on. The bits give where each field
# lies; the frame's number comes from the words' values in the transfer,
# one step a word instead of one a bit, once a word has shown that the spi
# decoder makes them first bit highest (its bit order option), and from the
# bits themselves until then or otherwise. Every text is made at start-up
# and every field is one look-up, so a transfer costs little beside the
# annotations themselves.

from operator import itemgetter
import sigrokdecode as srd
from . import tables

# Frames of the chip: a 20-bit datagram alone, or after 4 bits of padding.
FRAME_BITS = tables.FRAME_BITS
# By (bits seen, word size): whether no frame of the chip is a few bits
# longer, so that the spi decoder cannot have dropped the end of one.
WHOLE_BY_LENGTH = {}
# The datagram and the reply are as long: the last DATAGRAM_BITS bits clocked
# in, the first DATAGRAM_BITS bits clocked out.
UNIT = tables.DATAGRAM_BITS
TOP = UNIT - 1
DATAGRAM_MASK = (1 << UNIT) - 1

ANN_WRITE, ANN_FIELD, ANN_REPLY, ANN_FLAG, ANN_READOUT, ANN_WARNING = range(6)

UNKNOWN = 'unknown'

BIT = itemgetter(0)
DIGITS = bytes.maketrans(b'\x00\x01', b'01')

def value_of(bits):
    '''The number the bits [bit, ss, es] make, the last bit first.'''
    # In C throughout: the bits as bytes 0 and 1, turned first bit first,
    # then read as the digits of a binary number. A bit other than 0 or 1
    # makes int() raise.
    return int(bytes(map(BIT, bits))[::-1].translate(DIGITS), 2)

def first_bit_highest(words, values, index):
    '''Whether the words' values (Data(ss, es, val) of the TRANSFER packet)
    read their bits first bit highest, by the first word whose bits read
    otherwise the other way round; None while no word tells.'''
    for word, value in zip(words, values):
        bits = word[index]
        forwards = value_of(bits)
        backwards = value_of(bits[::-1])
        if forwards != backwards:
            return isinstance(value, tuple) and len(value) == 3 and value[2] == forwards
    return None

def code_of(pieces, word):
    code = 0
    for lsb, width, code_lsb in pieces:
        code |= ((word >> lsb) & ((1 << width) - 1)) << code_lsb
    return code

def by_bits(pieces, values):
    '''(lsb, mask, table): table[(word >> lsb) & mask] is values[code of
    the pieces in word], so that a code in pieces apart is one look-up too.'''
    lsb = min(piece[0] for piece in pieces)
    width = max(piece[0] + piece[1] for piece in pieces) - lsb
    if len(pieces) == 1 and not pieces[0][2]:
        return lsb, (1 << width) - 1, tuple(values)
    return lsb, (1 << width) - 1, tuple(values[code_of(pieces, bits << lsb)]
                                        for bits in range(1 << width))

def spans(pieces):
    # (top bit, bottom bit) of each piece: where its annotation starts and ends.
    return tuple((lsb + width - 1, lsb) for lsb, width, _ in pieces)

def narrowing(*texts):
    '''The texts longest first, as PulseView takes the first that fits.'''
    unique = []
    for text in texts:
        if text not in unique:
            unique.append(text)
    return sorted(unique, key=len, reverse=True)

def field_entries(field, made):
    # One (lsb, mask, annotation by bits, top bit, bottom bit) per piece; the
    # annotations of a field are made once for all the lists it is in.
    name, pieces, texts = field
    key = id(field)
    if key not in made:
        made[key] = by_bits(pieces, [[ANN_FIELD, narrowing(text, name, text.split('=', 1)[1])]
                                     for text in texts])
    lsb, mask, anns = made[key]
    return tuple((lsb, mask, anns, top, bottom) for top, bottom in spans(pieces))

class Form:
    '''A form of a register: its caption and, by the word's bits, the
    entries of its fields.'''
    __slots__ = ('caption', 'chooser')

    def __init__(self, form, made):
        caption, chooser, lists = form
        self.caption = ' ' + caption if caption else ''
        entries = tuple(sum((field_entries(f, made) for f in fields), ()) for fields in lists)
        self.chooser = by_bits(chooser, entries) if chooser else (0, 0, entries)

def prepared_registers():
    made = {}
    return tuple((name, tuple(Form(form, made) for form in forms))
                 for name, forms in tables.REGISTERS)

REGISTERS = prepared_registers()

def flag_anns(flags):
    # The annotations of the raised flags, each over its bit, by the reply's
    # flag bits: a clear flag puts nothing, which keeps a reply to a few puts.
    anns = []
    for name, bit, description in tables.FLAGS:
        if flags >> bit & 1:
            anns.append((bit, [ANN_FLAG, narrowing('%s=1 %s' % (name, description),
                                                   '%s=1' % name, name, '1')]))
    return tuple(anns)

FLAG_BITS = max(bit for _, bit, _ in tables.FLAGS) + 1
FLAG_MASK = (1 << FLAG_BITS) - 1
FLAG_ANNS = tuple(flag_anns(flags) for flags in range(1 << FLAG_BITS))

def raised_texts():
    # What a reply's text says after its word, by the reply's flag bits:
    # the raised flags' names from the top bit down, as on the wire.
    by_bit = sorted(tables.FLAGS, key=lambda flag: -flag[1])
    return tuple(' '.join([''] + [name for name, bit, _ in by_bit if flags >> bit & 1])
                 for flags in range(1 << FLAG_BITS))

RAISED = raised_texts()

def readouts():
    # By RDSEL: (caption, fields), a field (lsb, mask, top bit, bottom bit,
    # annotation by the code in its bits).
    prepared = []
    for caption, fields in tables.READOUTS:
        prepared.append((caption, tuple(
            (lsb, (1 << width) - 1, lsb + width - 1, lsb,
             tuple([ANN_READOUT, narrowing('%s=%d' % (name, code << value_lsb), name,
                                           str(code << value_lsb))]
                   for code in range(1 << width)))
            for name, lsb, width, value_lsb, _ in fields)))
    return tuple(prepared)

READOUTS = readouts()
# The readout's bits: from the lowest bit any readout uses to the top.
READOUT_LSB = min(lsb for _, fields in tables.READOUTS for _, lsb, _, _, _ in fields)
READOUT_UNKNOWN = [ANN_READOUT, ['Readout unknown: RDSEL is not known before a DRVCONF '
                                 '(option rdsel)', 'Readout unknown', '?']]

REGISTER_BY_SELECTOR = tables.REGISTER_BY_SELECTOR
SELECTOR_LSB = tables.SELECTOR_LSB
CONVERSATION_REGISTER = tables.CONVERSATION_REGISTER
RDSEL_BY_BITS = by_bits(*tables.RDSEL)
SDOFF_BY_BITS = by_bits(*tables.SDOFF)
RDSEL_VALUES = tuple(range(len(tables.READOUTS)))

def option_value(text, values):
    '''The option's value, None for unknown; raises ValueError for a bad one.'''
    if text == UNKNOWN:
        return None
    if text in tuple(str(v) for v in values):
        return int(text)
    raise ValueError(text)

class Decoder(srd.Decoder):
    api_version = 3
    id = 'travix'
    name = 'Travix'
    longname = 'Travix stepper-motor driver (tables %s)' % tables.VERSION
    desc = 'Register writes, their settings and the replies of a Travix driver chip.'
    license = 'mit'
    inputs = ['spi']
    outputs = []
    tags = ['Embedded/industrial']
    options = (
        {'id': 'rdsel', 'desc': 'RDSEL in effect at the start',
            'default': UNKNOWN, 'values': (UNKNOWN,) + tuple(str(v) for v in RDSEL_VALUES)},
        {'id': 'sdoff', 'desc': 'SDOFF in effect at the start',
            'default': UNKNOWN, 'values': (UNKNOWN, '0', '1')},
    )
    annotations = (
        ('write', 'Register write'),
        ('field', 'Setting of a write'),
        ('reply', 'Reply of the chip'),
        ('flag', 'Status flag of a reply'),
        ('readout', 'Readout of a reply'),
        ('warning', 'Warning'),
    )
    annotation_rows = (
        ('writes', 'Writes', (ANN_WRITE,)),
        ('fields', 'Fields', (ANN_FIELD,)),
        ('replies', 'Replies', (ANN_REPLY,)),
        ('reply-fields', 'Reply fields', (ANN_FLAG, ANN_READOUT)),
        ('warnings', 'Warnings', (ANN_WARNING,)),
    )
    binary = (
        ('datagram', 'MOSI datagrams, 3 bytes each, big-endian'),
    )

    def __init__(self):
        # libsigrokdecode 0.5.3 does not call reset() before decoding.
        self.reset()

    def reset(self):
        self.words = []
        self.no_cs = False
        self.capture_start = None
        self.rdsel = None
        self.sdoff = None
        self.told = set()
        self.pending = []
        # Whether the spi decoder's word values are first bit highest: its
        # bit order is one option for the whole session.
        self.values_in_order = None

    def start(self):
        self.out_ann = self.register(srd.OUTPUT_ANN)
        self.out_binary = self.register(srd.OUTPUT_BINARY)
        # An option's value is checked here: 0.5.3 checks its type only.
        for key, values, attr in (('rdsel', RDSEL_VALUES, 'rdsel'), ('sdoff', (0, 1), 'sdoff')):
            text = self.options.get(key, UNKNOWN)
            try:
                setattr(self, attr, option_value(text, values))
            except Exception:
                self.pending.append('Option %s=%s is not one of %s: taken as unknown.'
                                    % (key, text, ', '.join((UNKNOWN,) + tuple(map(str, values)))))

    def decode(self, ss, es, data):
        # An exception would end the whole decode session: none leaves here.
        try:
            ptype = data[0]
            # Most packets are words: their values come again with the transfer.
            if ptype == 'DATA':
                return
            if ptype == 'BITS':
                if self.no_cs:
                    self.once(ss, es, 'no-cs', 'No CS# channel: transfers cannot be told '
                              'apart, so nothing is decoded. Give the spi decoder its CS# '
                              'channel.')
                else:
                    self.words.append(data)
            else:
                self.handle(ss, es, data, ptype)
        except Exception as error:
            self.words = []
            self.rdsel = self.sdoff = None
            try:
                self.warn(ss, es, 'Decoder fault (%s: %s): this part is skipped; RDSEL and '
                          'SDOFF are unknown until a DRVCONF.' % (type(error).__name__, error))
            except Exception:
                pass

    def handle(self, ss, es, data, ptype):
        if self.pending:
            for text in self.pending:
                self.warn(ss, es, text)
            self.pending = []
        if ptype == 'TRANSFER':
            words, self.words = self.words, []
            self.transfer(ss, es, words, *data[1:3])
        elif ptype == 'CS-CHANGE' and data[1] is None:
            if data[2] is None:
                self.no_cs = True
            else:
                self.capture_start = ss

    def warn(self, ss, es, text):
        self.put(ss, es, self.out_ann, [ANN_WARNING, [text]])

    def once(self, ss, es, key, text):
        if key not in self.told:
            self.told.add(key)
            self.warn(ss, es, text)

    def forget_state(self, ss, es, why):
        known = self.rdsel is not None or self.sdoff is not None
        self.rdsel = self.sdoff = None
        if known:
            why += ' RDSEL and SDOFF are unknown until the next DRVCONF.'
        self.warn(ss, es, why)

    def transfer(self, ss, es, words, mosi_values=None, miso_values=None):
        if not words:
            self.forget_state(ss, es, 'CS# asserted without a whole word of the spi decoder: '
                              'nothing to decode.')
            return
        # Each word is a BITS packet; the spi decoder gives each channel's bits
        # (last bit first), or None, for every word alike.
        have_mosi = words[0][1] is not None
        have_miso = words[0][2] is not None
        if not have_mosi:
            self.once(ss, es, 'no-mosi', 'No MOSI channel: writes are not decoded, so RDSEL '
                      'and SDOFF are unknown after each transfer.')
        if not have_miso:
            self.once(ss, es, 'no-miso', 'No MISO channel: replies are not decoded.')
        if not have_mosi and not have_miso:
            self.forget_state(ss, es, 'Neither MOSI nor MISO bits: nothing to decode.')
            return
        word_size = len(words[0][1 if have_mosi else 2])
        # The words joined last word first, as their bits come last bit first.
        if len(words) == 1:
            mosi, miso = words[0][1], words[0][2]
        else:
            mosi = miso = None
            if have_mosi:
                mosi = []
                for word in reversed(words):
                    mosi += word[1]
            if have_miso:
                miso = []
                for word in reversed(words):
                    miso += word[2]
        bits = mosi or miso
        count = len(bits)
        cut_start = ss == self.capture_start
        whole = (not cut_start and WHOLE_BY_LENGTH.get((count, word_size))
                 or self.whole(bits, count, word_size, es, cut_start))
        if count >= UNIT:
            if cut_start:
                self.warn(ss, es, 'Transfer under way when the capture starts: its reply is '
                          'not decoded.')
            elif have_miso:
                self.reply(miso, self.frame(miso, words, miso_values, 2, word_size))
        if not whole:
            self.forget_state(ss, es, 'Frame of %d bits in words of %d: the spi decoder drops '
                              'a word left incomplete at CS# release, so the frame may be '
                              'longer; its datagram is not decoded. Use word size 4 (or 1).'
                              % (count, word_size))
        elif count < UNIT:
            self.forget_state(ss, es, 'Frame of %d bits: a datagram has %d. Not decoded.'
                              % (count, UNIT))
        elif not have_mosi:
            self.rdsel = self.sdoff = None
        else:
            self.write(mosi, self.frame(mosi, words, mosi_values, 1, word_size))

    def frame(self, bits, words, values, index, word_size):
        '''The frame of one channel (bits, words[...][index]) as a number, its
        first bit highest.'''
        if type(values) is list:
            if self.values_in_order and len(values) == len(words):
                number = 0
                for value in values:
                    number = number << word_size | value[2]
                return number
            if self.values_in_order is None:
                self.values_in_order = first_bit_highest(words, values, index)
        return value_of(bits)

    @staticmethod
    def whole(bits, count, word_size, end, cut_start):
        '''Whether the frame ends with its last whole word.'''
        if word_size == 1:
            return True
        # The frames the chip takes: none can have lost the end of a word.
        if not cut_start:
            key = (count, word_size)
            whole = WHOLE_BY_LENGTH.get(key)
            if whole is None:
                whole = WHOLE_BY_LENGTH[key] = not any(
                    count < n < count + word_size for n in FRAME_BITS)
            if whole:
                return True
        # Or CS# was released before another clock edge could sample a bit.
        period = min(bits[i][1] - bits[i + 1][1] for i in range(count - 1))
        return end - bits[0][1] < period

    def reply(self, miso, frame):
        # The reply's bit b is miso[first + b].
        first = len(miso) - UNIT
        if first < 0:
            raise ValueError('%d MISO bits in a frame of more MOSI bits' % len(miso))
        word = frame >> first
        put, out = self.put, self.out_ann
        flags = word & FLAG_MASK
        hex_word = '%06X' % word
        raised = RAISED[flags]
        if raised:
            text = hex_word + raised
            texts = ['Reply ' + text, text, hex_word, 'R']
        else:
            texts = ['Reply %s no flags' % hex_word, hex_word, 'R']
        ss = miso[-1][1]
        put(ss, miso[first][2], out, [ANN_REPLY, texts])
        for bit, ann in FLAG_ANNS[flags]:
            at = miso[first + bit]
            put(at[1], at[2], out, ann)
        if self.rdsel is None:
            put(ss, miso[first + READOUT_LSB][2], out, READOUT_UNKNOWN)
            return
        caption, fields = READOUTS[self.rdsel]
        if not fields:
            put(ss, miso[first + READOUT_LSB][2], out, [ANN_READOUT, [
                'No readout: RDSEL %d %s' % (self.rdsel, caption), 'No readout', '-']])
        for lsb, mask, top, bottom, anns in fields:
            put(miso[first + top][1], miso[first + bottom][2], out, anns[(word >> lsb) & mask])

    def write(self, mosi, frame):
        # The datagram's bit b is mosi[b].
        word = frame & DATAGRAM_MASK
        put, out = self.put, self.out_ann
        ss, es = mosi[TOP][1], mosi[0][2]
        put(ss, es, self.out_binary, [0, word.to_bytes(3, 'big')])
        selected = REGISTER_BY_SELECTOR[word >> SELECTOR_LSB]
        if selected is None:
            put(ss, es, out, [ANN_WRITE, ['%06X selects no register' % word, '%06X' % word, '?']])
            return
        name, forms = REGISTERS[selected]
        head = '%s %06X' % (name, word)
        if len(forms) == 1:
            form = forms[0]
        elif self.sdoff is None:
            put(ss, es, out, [ANN_WRITE, [head + ' form unknown', head, name, name[0]]])
            self.warn(ss, es, '%s form unknown: SDOFF is not known before a DRVCONF, so the '
                      'settings are not read (option sdoff).' % name)
            return
        else:
            form = forms[self.sdoff]
        if form.caption:
            put(ss, es, out, [ANN_WRITE, [head + form.caption, head, name, name[0]]])
        else:
            put(ss, es, out, [ANN_WRITE, [head, name, name[0]]])
        chooser_lsb, chooser_mask, entries = form.chooser
        for lsb, mask, anns, top, bottom in entries[(word >> chooser_lsb) & chooser_mask]:
            put(mosi[top][1], mosi[bottom][2], out, anns[(word >> lsb) & mask])
        if selected == CONVERSATION_REGISTER:
            lsb, mask, values = RDSEL_BY_BITS
            self.rdsel = values[(word >> lsb) & mask]
            lsb, mask, values = SDOFF_BY_BITS
            self.sdoff = values[(word >> lsb) & mask]
