#!/usr/bin/env python3
"""Writes windows/addons/data/PedalTableData.cpp: the value texts of the
modulation pedals' pop-ups.

Fixed rows: speed 1 "0.100", 13 "0.125", 126 "1.000", 233 "7.178", 250
"9.817", 251 "10.00"; the two-decimal tables' 5 "0.20", 250 "10.00", depth 0
"1.00", 125 "5.50", 250 "10.00"; the LFO 1 and LFO 2 rate texts are kept
as given, all 251 each. Generated: the speed rates 0.1 x 100^((i - 1) / 250)
Hz (three decimals below 10 Hz, two from 10 Hz on), the level table i x 0.04
and the depth table 1.00 + i x 0.036, both with two decimals, rounded half up.
Run: python3 windows/addons/data/PedalTablesGen.py [--out DIR]
"""
import argparse
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
REL = 'windows/addons/data/PedalTableData.cpp'

LFO1 = """
0.067 0.078 0.085 0.092 0.098 0.104 0.110 0.117 0.123 0.129
0.135 0.141 0.147 0.154 0.160 0.167 0.173 0.180 0.187 0.194
0.201 0.208 0.216 0.223 0.231 0.239 0.247 0.255 0.264 0.272
0.281 0.290 0.299 0.308 0.317 0.327 0.336 0.346 0.356 0.367
0.377 0.388 0.399 0.410 0.421 0.433 0.445 0.457 0.469 0.482
0.494 0.507 0.521 0.534 0.548 0.562 0.576 0.591 0.606 0.621
0.636 0.652 0.668 0.684 0.701 0.718 0.735 0.752 0.770 0.788
0.807 0.826 0.845 0.865 0.884 0.905 0.925 0.946 0.968 0.989
1.012 1.034 1.057 1.081 1.104 1.129 1.153 1.178 1.204 1.230
1.256 1.283 1.310 1.338 1.366 1.395 1.424 1.454 1.484 1.515
1.547 1.579 1.611 1.644 1.677 1.712 1.746 1.781 1.817 1.854
1.891 1.929 1.967 2.006 2.045 2.086 2.127 2.168 2.210 2.253
2.297 2.342 2.387 2.433 2.479 2.527 2.575 2.624 2.673 2.724
2.775 2.827 2.880 2.934 2.989 3.044 3.101 3.158 3.217 3.276
3.336 3.397 3.459 3.522 3.586 3.651 3.717 3.784 3.852 3.921
3.992 4.063 4.135 4.209 4.284 4.359 4.436 4.515 4.594 4.675
4.757 4.840 4.924 5.010 5.097 5.185 5.274 5.365 5.458 5.551
5.647 5.743 5.841 5.941 6.042 6.144 6.248 6.354 6.461 6.569
6.680 6.792 6.905 7.020 7.137 7.256 7.377 7.499 7.623 7.749
7.876 8.006 8.137 8.271 8.406 8.543 8.682 8.823 8.967 9.112
9.259 9.409 9.561 9.714 9.870 10.03 10.19 10.35 10.52 10.69
10.86 11.03 11.20 11.38 11.56 11.74 11.93 12.11 12.30 12.50
12.69 12.89 13.09 13.30 13.50 13.71 13.92 14.14 14.36 14.58
14.80 15.03 15.26 15.50 15.73 15.97 16.22 16.46 16.71 16.97
17.23 17.49 17.75 18.02 18.29 18.57 18.85 19.13 19.42 19.71
20.00
""".split()

LFO2 = """
0.111 0.128 0.139 0.149 0.158 0.167 0.176 0.185 0.193 0.202
0.211 0.220 0.229 0.238 0.247 0.256 0.265 0.275 0.284 0.294
0.304 0.314 0.324 0.334 0.345 0.355 0.366 0.377 0.388 0.400
0.411 0.423 0.435 0.447 0.460 0.472 0.485 0.498 0.511 0.525
0.538 0.552 0.566 0.581 0.595 0.610 0.625 0.641 0.657 0.672
0.689 0.705 0.722 0.739 0.756 0.774 0.792 0.810 0.828 0.847
0.866 0.886 0.906 0.926 0.946 0.967 0.988 1.009 1.031 1.053
1.076 1.099 1.122 1.145 1.169 1.194 1.219 1.244 1.269 1.295
1.322 1.348 1.376 1.403 1.431 1.460 1.489 1.518 1.548 1.579
1.609 1.641 1.672 1.705 1.738 1.771 1.805 1.839 1.874 1.909
1.945 1.982 2.019 2.056 2.094 2.133 2.172 2.212 2.253 2.294
2.336 2.378 2.421 2.465 2.509 2.554 2.599 2.646 2.693 2.740
2.788 2.837 2.887 2.938 2.989 3.041 3.094 3.147 3.201 3.256
3.312 3.369 3.426 3.484 3.544 3.604 3.664 3.726 3.788 3.852
3.916 3.981 4.048 4.115 4.183 4.252 4.322 4.393 4.464 4.537
4.611 4.686 4.762 4.839 4.918 4.997 5.077 5.158 5.241 5.325
5.409 5.495 5.583 5.671 5.760 5.851 5.943 6.036 6.131 6.227
6.324 6.422 6.522 6.623 6.725 6.829 6.934 7.041 7.149 7.258
7.369 7.481 7.595 7.711 7.827 7.946 8.066 8.187 8.311 8.435
8.562 8.690 8.820 8.951 9.084 9.219 9.356 9.494 9.635 9.777
9.921 10.07 10.21 10.36 10.52 10.67 10.82 10.98 11.14 11.30
11.47 11.63 11.80 11.97 12.14 12.32 12.49 12.67 12.85 13.03
13.22 13.41 13.60 13.79 13.99 14.18 14.38 14.59 14.79 15.00
15.21 15.42 15.64 15.85 16.07 16.30 16.52 16.75 16.99 17.22
17.46 17.70 17.94 18.19 18.44 18.69 18.95 19.20 19.47 19.73
20.00
""".split()

SYNC = 'SYNC ON'


def rate_text(hz):
    return '%.2f' % hz if hz >= 9.9995 else '%.3f' % hz


def speed_table():
    return [SYNC] + [rate_text(0.1 * 100 ** ((i - 1) / 250)) for i in range(1, 252)]


def hundredths(thousandths):
    """Two decimals of a value given in thousandths, rounded half up."""
    h = (thousandths + 5) // 10
    return '%d.%02d' % (h // 100, h % 100)


def level_table():
    return [hundredths(40 * i) for i in range(251)]


def depth_table():
    return [hundredths(1000 + 36 * i) for i in range(251)]


def check(tables):
    speed, level, depth, lfo1, lfo2 = tables
    fixed = [(speed, 1, '0.100'), (speed, 13, '0.125'), (speed, 126, '1.000'),
             (speed, 233, '7.178'), (speed, 249, '9.638'), (speed, 250, '9.817'),
             (speed, 251, '10.00'), (level, 5, '0.20'), (level, 249, '9.96'),
             (level, 250, '10.00'), (depth, 0, '1.00'), (depth, 1, '1.04'), (depth, 2, '1.07'),
             (depth, 125, '5.50'), (depth, 249, '9.96'), (depth, 250, '10.00'),
             (lfo1, 206, '10.03'), (lfo2, 202, '10.07'), (lfo1, 251, '20.00'),
             (lfo2, 251, '20.00')]
    for table, i, text in fixed:
        assert table[i] == text, (i, table[i], text)
    assert len(speed) == len(lfo1) == len(lfo2) == 252
    assert len(level) == len(depth) == 251


def emit(name, entries):
    out = ['const char* const %s[] = {' % name]
    for i in range(0, len(entries), 10):
        out.append('    ' + ' '.join('"%s",' % e for e in entries[i:i + 10]))
    out.append('};')
    return '\n'.join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', default=ROOT)
    args = ap.parse_args()
    lfo1 = [SYNC] + LFO1
    lfo2 = [SYNC] + LFO2
    tables = (speed_table(), level_table(), depth_table(), lfo1, lfo2)
    check(tables)
    speed, level, depth, _, _ = tables
    parts = [
        '// Fixed rows: speed 1, 13, 126, 233, 250, 251, the two-decimal rows 5 and 250, depth 0, '
        '125, 250 and every LFO 1 and LFO 2 rate; generated by '
        'windows/addons/data/PedalTablesGen.py: the other speed and two-decimal rows.',
        '#include "windows/addons/PedalTables.h"',
        '',
        'namespace NS_PedalTables {',
        '',
        '// Speed of the Zud100 and the vintage phaser: sync, then 0.1 Hz to 10 Hz.',
        emit('kSpeedTexts', speed),
        '',
        '// Manual, depth, feedback and colour of the vintage phaser; the dual phaser\'s feedback.',
        emit('kLevelTexts', level),
        '',
        '// Depth of the dual phaser.',
        emit('kDepthTexts', depth),
        '',
        '// The dual phaser\'s LFO 1 rate: sync, then 0.067 Hz to 20 Hz.',
        emit('kLfo1Texts', lfo1),
        '',
        '// The dual phaser\'s LFO 2 rate: sync, then 0.111 Hz to 20 Hz.',
        emit('kLfo2Texts', lfo2),
        '',
        '}  // namespace NS_PedalTables',
        '',
    ]
    path = os.path.join(args.out, REL)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write('\n'.join(parts))


if __name__ == '__main__':
    main()
