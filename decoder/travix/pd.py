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
# The rules the tables cannot carry are kept here, each held to the model's
# reading by a test:
#  - which bits a chip keeps: the last 20 clocked in (after padding, or in a
#    longer frame), in a frame of 40 bits or more the 20 before them for the
#    far chip of a daisy chain, and its reply in the first 20 clocked out
#    (the near chip's after the far chip's): decoder_cross_check_test, whose
#    padded frames and chains are read against the model's conversation and
#    the tool's decode --json;
#  - both readings of a DRVCTRL while SDOFF is unknown, each labelled with
#    its form's caption: decoder_cross_check_test, against the model's
#    step/direction and coil-current readings;
#  - when the spi decoder may have dropped bits (a word left incomplete at
#    CS# release), a fact of the spi decoder and of no model:
#    decoder_annotations_test's cut frames.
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
# The datagram and the reply are as long: the last DATAGRAM_BITS bits clocked
# in, the first DATAGRAM_BITS bits clocked out.
UNIT = tables.DATAGRAM_BITS
TOP = UNIT - 1
DATAGRAM_MASK = (1 << UNIT) - 1
# A frame this long or longer holds a datagram for a second chip of a daisy
# chain: the chip next to MOSI passes on all but the last UNIT bits.
CHAIN_BITS = 2 * UNIT
PADDED_BITS = max(FRAME_BITS)

(ANN_WRITE, ANN_FIELD, ANN_REPLY, ANN_FLAG, ANN_READOUT, ANN_WARNING, ANN_NOTE,
 ANN_OTHER_READING) = range(8)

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
    '''The texts in the order given, each shorter than the one before: a
    text not shorter is left out. PulseView shows the widest text that fits
    (the last one cut short when none does), so only texts of falling width
    keep their order: a setting's full text, then NAME=value, then the
    value, then the name only where it is shorter than the value.'''
    kept = []
    for text in texts:
        if text and (not kept or len(text) < len(kept[-1])):
            kept.append(text)
    return kept

def field_entries(field, made, ann_class, label):
    # One (lsb, mask, annotation by bits, top bit, bottom bit) per piece; the
    # annotations of a field are made once for all the lists it is in.
    name, pieces, texts = field
    key = (id(field), ann_class, label)
    if key not in made:
        made[key] = by_bits(pieces, [[ann_class, narrowing(
            '%s: %s' % (label, text) if label else text, text, text.split('=', 1)[1], name)]
            for text in texts])
    lsb, mask, anns = made[key]
    return tuple((lsb, mask, anns, top, bottom) for top, bottom in spans(pieces))

def chooser_of(form, made, ann_class, label):
    _, chooser, lists = form
    entries = tuple(sum((field_entries(f, made, ann_class, label) for f in fields), ())
                    for fields in lists)
    return by_bits(chooser, entries) if chooser else (0, 0, entries)

# While SDOFF is unknown a register of two forms shows both readings, each in
# a row of its own: the first form's with the settings, the other's below.
READING_CLASSES = (ANN_FIELD, ANN_OTHER_READING)

class Form:
    '''A form of a register: its caption and, by the word's bits, the
    entries of its fields, plain and labelled with the caption.'''
    __slots__ = ('caption', 'chooser', 'labelled')

    def __init__(self, form, made, reading_class):
        self.caption = form[0]
        self.chooser = chooser_of(form, made, ANN_FIELD, '')
        self.labelled = chooser_of(form, made, reading_class, self.caption)

def prepared_registers():
    made = {}
    return tuple((name, tuple(Form(form, made, reading_class)
                              for form, reading_class in zip(forms, READING_CLASSES)))
                 for name, forms in tables.REGISTERS)

REGISTERS = prepared_registers()

def flag_anns(flags):
    # The annotations of the raised flags, each over its bit, by the reply's
    # flag bits: a clear flag puts nothing, which keeps a reply to a few puts.
    # A flag never reads NAME=value: SG is also a readout's name.
    anns = []
    for name, bit, description in tables.FLAGS:
        if flags >> bit & 1:
            anns.append((bit, [ANN_FLAG, narrowing('%s flag: %s' % (name, description),
                                                  '%s flag' % name, name + '!')]))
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
             tuple([ANN_READOUT, narrowing('%s=%d %s' % (name, code << value_lsb, description),
                                          '%s=%d' % (name, code << value_lsb),
                                          str(code << value_lsb), name)]
                   for code in range(1 << width)))
            for name, lsb, width, value_lsb, description in fields)))
    return tuple(prepared)

READOUTS = readouts()
# The readout's bits: from the lowest bit any readout uses to the top.
READOUT_LSB = min(lsb for _, fields in tables.READOUTS for _, lsb, _, _, _ in fields)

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

class Chip:
    '''One chip of a daisy chain, as its transfers read: what its last
    DRVCONF put in effect (None while unknown) and how its texts name it.'''
    __slots__ = ('rdsel', 'sdoff', 'prefix', 'reply', 'readout_unknown', 'form_hint')

    def __init__(self, name, rdsel_hint, sdoff_hint):
        self.rdsel = self.sdoff = None
        self.prefix = name + ' ' if name else ''
        self.reply = name + ' reply' if name else 'Reply'
        self.readout_unknown = [ANN_READOUT, [
            'Readout unknown: %sRDSEL is not known before a DRVCONF%s'
            % (self.prefix.lower(), rdsel_hint), 'Readout unknown', '?']]
        self.form_hint = sdoff_hint

    def known(self):
        return self.rdsel is not None or self.sdoff is not None

    def forget(self):
        self.rdsel = self.sdoff = None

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
        ('note', 'Note on a frame'),
        ('other-reading', 'Setting of a DRVCTRL in its other form, while SDOFF is unknown'),
    )
    annotation_rows = (
        ('writes', 'Writes', (ANN_WRITE,)),
        ('fields', 'Fields', (ANN_FIELD,)),
        ('other-readings', 'Other form', (ANN_OTHER_READING,)),
        ('replies', 'Replies', (ANN_REPLY,)),
        ('reply-fields', 'Reply fields', (ANN_FLAG, ANN_READOUT)),
        ('warnings', 'Warnings and notes', (ANN_WARNING, ANN_NOTE)),
    )
    binary = (
        ('datagram', 'MOSI datagrams of the chip next to MOSI, 3 bytes each, big-endian'),
    )

    def __init__(self):
        # libsigrokdecode 0.5.3 does not call reset() before decoding.
        self.reset()

    def reset(self):
        self.words = []
        self.no_cs = False
        self.capture_start = None
        # The chip next to MOSI, which the options are about, and the far chip
        # of a daisy chain, known only from frames long enough for both.
        self.near = Chip('', ' (option rdsel)', ' (option sdoff)')
        self.far = Chip('Far chip', '', '')
        self.told = set()
        self.pending = []
        # The frames seen, by length, and the count of the commonest length.
        self.lengths = {}
        self.commonest = 0
        # Whether the spi decoder's word values are first bit highest: its
        # bit order is one option for the whole session.
        self.values_in_order = None

    def start(self):
        self.out_ann = self.register(srd.OUTPUT_ANN)
        self.out_binary = self.register(srd.OUTPUT_BINARY)
        # An option's value is checked here: 0.5.3 checks its type only.
        for key, values in (('rdsel', RDSEL_VALUES), ('sdoff', (0, 1))):
            text = self.options.get(key, UNKNOWN)
            try:
                setattr(self.near, key, option_value(text, values))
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
            self.near.forget()
            self.far.forget()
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

    def warn(self, ss, es, texts, ann_class=ANN_WARNING):
        self.put(ss, es, self.out_ann, [ann_class, [texts] if isinstance(texts, str) else texts])

    def once(self, ss, es, key, text):
        if key not in self.told:
            self.told.add(key)
            self.warn(ss, es, text)

    def forget_state(self, ss, es, texts):
        if isinstance(texts, str):
            texts = [texts]
        if self.near.known() or self.far.known():
            texts = [texts[0] + ' RDSEL and SDOFF are unknown until the next DRVCONF.'] + texts[1:]
        self.near.forget()
        self.far.forget()
        self.warn(ss, es, texts)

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
        if word_size == 1 and count > 1:
            # Each bit is a word of its own, which the spi decoder ends where
            # it starts: a bit ends where the next starts, the last a period on.
            for channel in (mosi, miso):
                if channel:
                    for i in range(count - 1, 0, -1):
                        channel[i][2] = channel[i - 1][1]
                    channel[0][2] = 2 * channel[0][1] - channel[1][1]
        cut_start = ss == self.capture_start
        lost = self.bits_lost(bits, count, word_size, es, cut_start)
        if count < UNIT:
            if lost:
                self.forget_state(ss, es, [
                    'Use word size 4 (or 1): %s; the spi decoder drops a word left incomplete '
                    'at CS# release, so this frame of %d bits in words of %d may have lost its '
                    'end. Not decoded.' % (lost, count, word_size),
                    'Use word size 4 (or 1): bits may be lost', 'Use word size 4 (or 1)',
                    'Word size 4', '!'])
            else:
                self.forget_state(ss, es, ['Frame of %d bits: a datagram has %d. Not decoded.'
                                           % (count, UNIT), 'Frame of %d bits' % count, '!'])
            return
        chain = count >= CHAIN_BITS and not lost and not cut_start
        if cut_start:
            self.warn(ss, es, 'Transfer under way when the capture starts: its reply is '
                      'not decoded.')
        elif have_miso:
            frame = self.frame(miso, words, miso_values, 2, word_size)
            if chain:
                self.reply(miso, frame, count - UNIT, self.far)
                self.reply(miso, frame, count - CHAIN_BITS, self.near)
            else:
                self.reply(miso, frame, count - UNIT, self.near)
        if have_mosi:
            frame = self.frame(mosi, words, mosi_values, 1, word_size)
            if chain:
                self.write(mosi, frame, UNIT, self.far, False)
            self.write(mosi, frame, 0, self.near, not lost)
            if lost:
                self.forget_state(ss, es, [
                    'Use word size 1: %s, so the spi decoder may have dropped bits at its end '
                    '(a word left incomplete at CS# release) and the chip may keep other bits '
                    'than the last %d shown.' % (lost, UNIT),
                    'Use word size 1: bits may be lost', 'Use word size 1', 'Word size 1', '!'])
            elif not cut_start:
                self.note_frame(ss, es, mosi, frame, count, chain)
        else:
            # The write not captured may have been a DRVCONF.
            self.near.forget()
        if not chain:
            self.far.forget()

    def bits_lost(self, bits, count, word_size, end, cut_start):
        '''Why the spi decoder may have dropped the end of the frame, None
        if it cannot have: at word size 1 it drops no bit.'''
        # A length rarer so far than the capture's commonest is unusual; a
        # frame cut at the start of the capture does not count.
        unusual = False
        if not cut_start:
            seen = self.lengths.get(count, 0)
            unusual = seen < self.commonest
            self.lengths[count] = seen + 1
            self.commonest = max(self.commonest, seen + 1)
        if word_size == 1:
            return None
        # Another bit comes a clock period after the last: CS# released later
        # may have cut a word short.
        period = min(bits[i][1] - bits[i + 1][1] for i in range(count - 1))
        if end - bits[0][1] > period:
            return 'CS# rose more than a clock period after the last whole word'
        if unusual:
            return 'a frame of %d bits where most have %d' % (
                count, max(self.lengths, key=self.lengths.get))
        return None

    def note_frame(self, ss, es, mosi, frame, count, chain):
        # A frame the chip takes whole, but for its padding or its length.
        if count not in FRAME_BITS:
            # The tool's words for the same frame, from the table module.
            note = tables.DAISY_CHAIN_NOTE if chain else tables.FRAME_LENGTH_NOTE
            self.warn(ss, es, [note % count, 'Frame of %d bits' % count,
                               '%d bits' % count], ANN_NOTE)
            return
        padding = frame >> UNIT
        if padding:
            width = count - UNIT
            digits = '%0*X' % ((width + 3) // 4, padding)
            self.warn(mosi[count - 1][1], mosi[UNIT][2], [
                tables.PADDING_NOTE % digits, 'Padding %s, not 0' % digits,
                'Padding', 'P'], ANN_NOTE)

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

    def reply(self, miso, frame, first, chip):
        # The reply's bit b is miso[first + b].
        if first < 0:
            raise ValueError('%d MISO bits in a frame of more MOSI bits' % len(miso))
        word = (frame >> first) & DATAGRAM_MASK
        put, out = self.put, self.out_ann
        flags = word & FLAG_MASK
        hex_word = '%06X' % word
        raised = RAISED[flags]
        if raised:
            text = hex_word + raised
            texts = narrowing('%s %s' % (chip.reply, text), chip.prefix + text, hex_word, 'R')
        else:
            texts = narrowing('%s %s no flags' % (chip.reply, hex_word), chip.prefix + hex_word,
                             hex_word, 'R')
        ss = miso[first + TOP][1]
        put(ss, miso[first][2], out, [ANN_REPLY, texts])
        for bit, ann in FLAG_ANNS[flags]:
            at = miso[first + bit]
            put(at[1], at[2], out, ann)
        if chip.rdsel is None:
            put(ss, miso[first + READOUT_LSB][2], out, chip.readout_unknown)
            return
        caption, fields = READOUTS[chip.rdsel]
        if not fields:
            put(ss, miso[first + READOUT_LSB][2], out, [ANN_READOUT, [
                'No readout: RDSEL %d %s' % (chip.rdsel, caption), 'No readout', '-']])
        for lsb, mask, top, bottom, anns in fields:
            put(miso[first + top][1], miso[first + bottom][2], out, anns[(word >> lsb) & mask])

    def fields(self, mosi, first, word, chooser):
        chooser_lsb, chooser_mask, entries = chooser
        put, out = self.put, self.out_ann
        for lsb, mask, anns, top, bottom in entries[(word >> chooser_lsb) & chooser_mask]:
            put(mosi[first + top][1], mosi[first + bottom][2], out, anns[(word >> lsb) & mask])

    def write(self, mosi, frame, first, chip, binary):
        # The datagram's bit b is mosi[first + b]. Only a word the chip next
        # to MOSI surely keeps goes to the binary output, which has no warnings.
        word = (frame >> first) & DATAGRAM_MASK
        put, out = self.put, self.out_ann
        ss, es = mosi[first + TOP][1], mosi[first][2]
        if binary:
            put(ss, es, self.out_binary, [0, word.to_bytes(3, 'big')])
        selected = REGISTER_BY_SELECTOR[word >> SELECTOR_LSB]
        if selected is None:
            put(ss, es, out, [ANN_WRITE, narrowing('%s%06X selects no register'
                                                  % (chip.prefix, word), '%06X' % word, '?')])
            return
        name, forms = REGISTERS[selected]
        head = '%s%s %06X' % (chip.prefix, name, word)
        if len(forms) == 1:
            put(ss, es, out, [ANN_WRITE, narrowing(head, name, name[0])])
            self.fields(mosi, first, word, forms[0].chooser)
        elif chip.sdoff is None:
            put(ss, es, out, [ANN_WRITE, narrowing(
                '%s form unknown: %s%s' % (head, ' or '.join(f.caption for f in forms),
                                           chip.form_hint),
                head + ' form unknown', head, name, name[0])])
            for form in forms:
                self.fields(mosi, first, word, form.labelled)
        else:
            form = forms[chip.sdoff]
            put(ss, es, out, [ANN_WRITE, narrowing('%s %s' % (head, form.caption), head, name,
                                                  name[0])])
            self.fields(mosi, first, word, form.chooser)
        if selected == CONVERSATION_REGISTER:
            lsb, mask, values = RDSEL_BY_BITS
            chip.rdsel = values[(word >> lsb) & mask]
            lsb, mask, values = SDOFF_BY_BITS
            chip.sdoff = values[(word >> lsb) & mask]
