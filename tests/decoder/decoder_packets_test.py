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
from travix.pd import Decoder, ANN_WARNING, ANN_WRITE  # noqa: E402


def decoder(**options):
    d = Decoder()
    d.puts = []
    d.options = {'rdsel': 'unknown', 'sdoff': 'unknown'}
    d.options.update(options)
    d.start()
    return d


def warnings(d):
    return [data[1][0] for _, _, output, data in d.puts
            if output == ANN and data[0] == ANN_WARNING]


def sound_transfer(d, datagram, start=100):
    '''A 24-bit frame as the spi decoder sends it at word size 8.'''
    frame = datagram & 0xFFFFF
    d.decode(start, start, ['CS-CHANGE', 1, 0])
    for word in range(3):
        bits = []
        for i in range(8):
            position = word * 8 + i
            sample = start + 2 + 3 * position
            bits.insert(0, [frame >> (23 - position) & 1, sample, sample + 3])
        d.decode(bits[-1][1], bits[0][2], ['BITS', bits, [[0, s, e] for _, s, e in bits]])
    end = start + 2 + 3 * 24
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


if __name__ == '__main__':
    unittest.main()
