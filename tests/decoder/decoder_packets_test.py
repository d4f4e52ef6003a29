#!/usr/bin/env python3
# The decoder's Python alone, under a stand-in for libsigrokdecode's module:
# any packet at all, well formed or not, in any order, never raises out of
# decode() (an exception ends sigrok's whole decode session), a packet the
# mechanism cannot read leaves a warning, and decoding goes on afterwards.
#
# Usage: decoder_packets_test.py SIGROKDECODE_DIR
import random
import sys
import types
import unittest

ANN = 'ann'
BINARY = 'binary'


def stand_in_module():
    srd = types.ModuleType('sigrokdecode')
    srd.OUTPUT_ANN, srd.OUTPUT_BINARY, srd.OUTPUT_PYTHON, srd.OUTPUT_META = (
        ANN, BINARY, 'python', 'meta')

    class Decoder:
        def register(self, output):
            return output

        def put(self, ss, es, output, data):
            self.puts.append((ss, es, output, data))

    srd.Decoder = Decoder
    return srd


sys.modules['sigrokdecode'] = stand_in_module()
sys.path.insert(0, sys.argv.pop(1))
from travix import pd  # noqa: E402
from travix.pd import Decoder, ANN_WARNING, ANN_WRITE  # noqa: E402


def decoder(**options):
    d = Decoder()
    d.puts = []
    d.options = {'rdsel': 'unknown', 'sdoff': 'unknown'}
    d.options.update(options)
    d.start()
    return d


def warning_texts(d):
    return [data[1] for _, _, output, data in d.puts
            if output == ANN and data[0] == ANN_WARNING]


def warnings(d):
    return [texts[0] for texts in warning_texts(d)]


def sound_transfer(d, datagram, start=100, bits=24, word_size=8, hold=0):
    '''A frame as the spi decoder sends it: its whole words only, CS#
    released a clock period after its last bit, and `hold` samples later.'''
    frame = datagram & 0xFFFFF
    d.decode(start, start, ['CS-CHANGE', 1, 0])
    for word in range(bits // word_size):
        word_bits = []
        for i in range(word_size):
            position = word * word_size + i
            sample = start + 2 + 3 * position
            word_bits.insert(0, [frame >> (bits - 1 - position) & 1, sample, sample + 3])
        d.decode(word_bits[-1][1], word_bits[0][2],
                 ['BITS', word_bits, [[0, s, e] for _, s, e in word_bits]])
    end = start + 2 + 3 * bits + hold
    d.decode(end, end, ['CS-CHANGE', 0, 1])
    d.decode(start, end, ['TRANSFER', [], []])


def writes(d):
    return [data[1][0] for _, _, output, data in d.puts
            if output == ANN and data[0] == ANN_WRITE]


class Packets(unittest.TestCase):
    def test_random_packets_never_raise(self):
        dice = random.Random(20)
        shapes = [None, 0, 1, -1, 'x', [], [None], [[1, 2]], [[1, 2, 3]], [[2, 0, 0]] * 20,
                  [[dice.randint(0, 1), i, i + 1] for i in range(24)], object(), (1, 2, 3)]
        kinds = ['BITS', 'TRANSFER', 'CS-CHANGE', 'DATA', 'OTHER', None, 5]
        for round in range(200):
            d = decoder(rdsel=dice.choice(['unknown', '0', '3', '7', 3]),
                        sdoff=dice.choice(['unknown', '1', 'yes']))
            for _ in range(100):
                packet = [dice.choice(kinds)] + [dice.choice(shapes) for _ in range(
                    dice.randint(0, 3))]
                if dice.random() < 0.1:
                    packet = dice.choice(shapes)
                d.decode(dice.randint(-5, 500), dice.randint(-5, 500), packet)

    def test_a_packet_it_cannot_read_warns_and_decoding_goes_on(self):
        d = decoder(sdoff='0')
        d.decode(0, 0, ['CS-CHANGE', None, 1])
        d.decode(5, 9, ['BITS', 7, None])
        d.decode(5, 9, ['TRANSFER', [], []])
        self.assertTrue(any(w.startswith('Decoder fault') for w in warnings(d)), warnings(d))
        sound_transfer(d, 0x080180)
        self.assertEqual(writes(d), ['CHOPCONF 080180'])

    def test_a_bad_option_warns_and_counts_as_unknown(self):
        for options in ({'rdsel': '4'}, {'rdsel': 2}, {'sdoff': 'on'}):
            d = decoder(**options)
            d.decode(0, 0, ['CS-CHANGE', None, 1])
            self.assertTrue(any(w.startswith('Option') for w in warnings(d)), options)
            sound_transfer(d, 0x000204)
            self.assertTrue(writes(d)[0].startswith('DRVCTRL 000204 form unknown'), writes(d))


def annotation_texts(ann_class):
    '''Every text list of the class that the decoder made at start-up.'''
    found = []

    def walk(item):
        if isinstance(item, list) and len(item) == 2 and item[0] == ann_class:
            found.append(item[1])
        elif isinstance(item, (list, tuple)):
            for inner in item:
                walk(inner)

    walk(pd.FLAG_ANNS)
    walk(pd.READOUTS)
    walk([(form.chooser, form.labelled) for _, forms in pd.REGISTERS for form in forms])
    return found


class Texts(unittest.TestCase):
    def test_a_flag_never_reads_as_a_readout(self):
        flags = annotation_texts(pd.ANN_FLAG)
        readouts = annotation_texts(pd.ANN_READOUT)
        self.assertTrue(flags and readouts)
        flag_texts = {text for texts in flags for text in texts}
        readout_texts = {text for texts in readouts for text in texts}
        self.assertEqual(flag_texts & readout_texts, set())
        self.assertEqual([text for text in flag_texts if '=' in text], [])

    def test_every_setting_and_readout_gives_name_and_value_then_value_then_name(self):
        # Full text, NAME=value, the value, the name, each narrower than the
        # one before: PulseView shows the widest that fits, so zoomed out a
        # field shows its value, and its name only where that is narrower.
        for ann_class in (pd.ANN_FIELD, pd.ANN_OTHER_READING, pd.ANN_READOUT):
            lists = annotation_texts(ann_class)
            self.assertTrue(lists, ann_class)
            for texts in lists:
                lengths = [len(text) for text in texts]
                self.assertEqual(lengths, sorted(set(lengths), reverse=True), texts)
                pair = next(text for text in reversed(texts) if '=' in text)
                name, value = pair.split('=', 1)
                at = texts.index(pair)
                self.assertEqual(texts[at + 1:], [value, name] if len(name) < len(value)
                                 else [value], texts)

    def test_a_lost_bit_warning_gives_its_action_first_then_shorter_texts(self):
        # (frame bits, word size, hold, warning's start, a write shown)
        cases = [
            (20, 8, 0, 'Use word size 4 (or 1)', False),   # PulseView's default
            (20, 20, 9, 'Use word size 1', True),          # CS# raised late
            (24, 20, 0, 'Use word size 1', True),          # 24 bits in a word of 20
            (20, 4, 9, 'Use word size 1', True),
        ]
        for bits, word_size, hold, action, shown in cases:
            d = decoder(sdoff='0')
            d.decode(0, 0, ['CS-CHANGE', None, 1])
            sound_transfer(d, 0x0A8202, bits=bits, word_size=word_size, hold=hold)
            texts = warning_texts(d)
            self.assertEqual(len(texts), 1, (bits, word_size, texts))
            self.assertTrue(texts[0][0].startswith(action + ':'), texts)
            self.assertIn(action, texts[0][1:], texts)
            self.assertEqual([len(t) for t in texts[0]],
                             sorted((len(t) for t in texts[0]), reverse=True), texts)
            self.assertLessEqual(len(texts[0][-1]), 2, texts)
            self.assertEqual(bool(writes(d)), shown, (bits, word_size, writes(d)))

    def test_no_warning_where_no_bit_can_be_lost(self):
        for bits, word_size in ((20, 4), (24, 4), (24, 8), (20, 20), (24, 24), (20, 1)):
            d = decoder(sdoff='0')
            d.decode(0, 0, ['CS-CHANGE', None, 1])
            sound_transfer(d, 0x0A8202, bits=bits, word_size=word_size)
            self.assertEqual(warnings(d), [], (bits, word_size))
            self.assertEqual(writes(d), ['SMARTEN 0A8202'], (bits, word_size))


if __name__ == '__main__':
    unittest.main()
