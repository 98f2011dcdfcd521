#!/usr/bin/env python3
"""Writes the generated effect data files of rules/data/.

The effect parameter-control rows, the parameter sets, the display layouts,
the tempo relations and the number tables of the formatter are console data
known only by some rows and rules. This script applies those rules so that
every known row comes out exactly:
  * rows with a number of their own (0, 1, 2, 14, 15, 19, 24, 37-39, 48,
    139-142, 169, 170, 172, 185, 186, 206) are fixed;
  * every other row is placed in order of first use, rows of the same name
    and kind being shared between parameter sets; 291-298 stay unused;
  * a row with a formatter table takes its maximum from the table length
    minus its index shift and display offset; a formula row with a stated
    range takes the range (the surround-field types 62, 63 and 64 take the
    ranges of their editors' controls, the LUMEN reverbs 58-60 the ranges
    their graph keeps, as do the diffusion, low ratio and room size rows of
    every other reverb, the ZUD100 mode and the vintage phaser stage their
    four positions, and the WREN601 levels the EQ model's -18 .. +18 dB in
    the gain formatter's 0.5 dB steps); every other row takes the limits
    chosen for it in EffectRowLimits.txt, one line a row with its reason;
  * layouts show the used offsets in address order (second words hidden),
    except the layouts fixed for types 0-3, 41, 43 and 56 and the positions
    the compressors' read-outs name (types 52-55), whose other offsets take
    the free positions in address order;
  * tempo rows pair every note row with the time or frequency it names;
  * the effect library's factory presets hold the values of EffectPresets.txt,
    given as each parameter shows them and converted through its row (Reverb
    Hall comes out as the stated values of the reverb set 0), 0 elsewhere;
    the WREN601 preset holds the EQ model's defaults (bands at 100, 200, 400,
    800, 1600 and 3200 Hz, Q 1, levels 0 dB, switches on, shelving kinds)
    as the EQ graph's value mappings turn them into parameter values (a
    frequency the nearest entry of the graph's table).
Run: python3 rules/data/EffectTablesGen.py [--out DIR] [--limits FILE]
  rewrites the .cpp files in rules/data/ and model/data/EffectPresetValues.cpp,
  or writes them under DIR with the same relative paths (for comparison);
  --limits reads the chosen row limits from FILE (to check the checks).
"""
import argparse, math, os, struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
_args = argparse.ArgumentParser(description='Writes the generated effect data files.')
_args.add_argument('--out', help='folder to write into instead of the source tree')
_args.add_argument('--limits', help='the chosen row limits to read instead of EffectRowLimits.txt')
OUT = os.path.abspath(_args.parse_args().out) if _args.parse_args().out else ROOT
FULL1 = 16383            # one 14-bit word
FULL2 = (1 << 28) - 1    # two 14-bit words

# kind -> (unit, max, offset, format, function)
K = {
    # fixed rows
    'revtime': ('s ', 83, 0, 0x0168, 0),
    'inidly':  ('ms', 5000, 0, 0x0160, 255),
    'hiratio': ('  ', 9, 1, 0x0160, 255),
    'type14':  ('  ', 5, 0, 0x006A, 6),
    'type15':  ('  ', 1, 6, 0x006A, 6),
    'fbgain':  ('% ', 198, -99, 0x0061, 255),
    'delay2':  ('ms', 27300, 0, 0x0160, 255),
    'dnote':   ('  ', 14, 0, 0x0064, 255),
    'mnote':   ('  ', 12, 2, 0x0064, 255),
    'sync':    ('  ', 1, 0, 0x006A, 7),
    'freq':    ('Hz', 799, 1, 0x026B, 8),
    'frz':     ('ms', 262000, 0, 0x016B, 28),
    'sample':  ('  ', 262000, 0, 0x0060, 255),
    'cmprat':  ('  ', 14, 0, 0x006D, 36),
    'xovr':    ('Hz', 103, 0, 0x006B, 39),
    'lumrt':   ('s ', 69, 0, 0x026E, 45),
    'cmpthre': ('dB', 240, -240, 0x0161, 255),
    'limthre': ('dB', 120, -120, 0x0161, 255),
    # plain numeric rows: full stored range
    'plain':   ('  ', FULL1, 0, 0x0060, 255),
    'plain2':  ('  ', FULL2, 0, 0x0060, 255),
    'pct':     ('% ', FULL1, 0, 0x0060, 255),
    'ms1':     ('ms', FULL1, 0, 0x0160, 255),
    'ms0':     ('ms', FULL1, 0, 0x0060, 255),
    'dB1':     ('dB', FULL1, 0, 0x0160, 255),
    'dg':      ('dg', FULL1, 0, 0x0060, 255),
    'hz2':     ('Hz', FULL2, 0, 0x0160, 255),
    's1':      ('s ', FULL1, 0, 0x0160, 255),
    # stated ranges of the surround-field types' parameters
    'dir180':  ('dg', 359, -180, 0x0061, 255),   # 0..359 shown -180..179
    'dir360':  ('dg', 359, 0, 0x0060, 255),
    'scale':   ('  ', 260, 40, 0x0160, 255),     # shown (v + 40) / 10: 4.0..30.0
    'pct100':  ('  ', 100, 0, 0x0060, 255),
    'radius':  ('  ', 62, 1, 0x0060, 255),       # shown 1..63
    'speed64': ('  ', 127, -64, 0x0061, 255),    # 64 = still, shown -64..63
    # formatter rows: maximum from the table or the stated range
    'gatelvl': ('dB', 61, 0, 0x006B, 1),
    'lpf':     ('Hz', 101, 0, 0x006B, 2),
    'hpf':     ('Hz', 132, 0, 0x006B, 3),
    'hold':    ('s ', 215, 0, 0x006A, 4),
    'decay':   ('s ', 159, 0, 0x006A, 5),
    'onoff':   ('  ', 1, 0, 0x006A, 7),
    'wave':    ('  ', 2, 0, 0x006A, 9),
    'eqf':     ('Hz', 104, 0, 0x006B, 10),
    'eqg':     ('dB', 48, -24, 0x016B, 11),
    'weqg':    ('dB', 72, -36, 0x016B, 11),   # WREN601 levels: the EQ model's -18 .. +18 dB
    'eqq':     ('  ', 40, 0, 0x006A, 12),
    'lshf':    ('Hz', 131, 0, 0x006B, 13),
    'hshf':    ('Hz', 116, 0, 0x006B, 14),
    'phase':   ('dg', 63, 0, 0x026B, 15),
    'stage16': ('  ', 7, 0, 0x006A, 16),
    'pandir':  ('  ', 4, 0, 0x006A, 17),
    'updown':  ('  ', 1, 0, 0x006A, 18),
    'lr':      ('  ', 126, 0, 0x006A, 19),
    'rotate':  ('  ', 1, 0, 0x006A, 20),
    'slowfast':('  ', 1, 0, 0x006A, 21),
    'oscself': ('  ', 1, 0, 0x006A, 22),
    'inmidi':  ('  ', 1, 0, 0x006A, 23),
    'ftype':   ('  ', 2, 0, 0x006A, 24),
    'dst':     ('  ', 4, 0, 0x006A, 25),
    'amp':     ('  ', 9, 0, 0x006A, 26),
    'mfreq':   ('Hz', 126, 0, 0x006B, 27),
    'recmode': ('  ', 1, 0, 0x006A, 29),
    'plymode': ('  ', 2, 0, 0x006A, 30),
    'miditrg': ('  ', 62, 0, 0x006A, 31),
    'revtype': ('  ', 3, 0, 0x006A, 32),
    'fr5':     ('  ', 126, 0, 0x006A, 33),
    'ctrl':    ('  ', 2, 0, 0x006A, 34),
    'apsrc':   ('  ', 8, 0, 0x006A, 35),
    'ratio':   ('  ', 15, 0, 0x006D, 36),
    'keylink': ('  ', 3, 0, 0x006A, 37),
    'slope':   ('  ', 1, 0, 0x006A, 38),
    'softhard':('  ', 1, 0, 0x006A, 40),
    'ceiling': ('dB', 31, -30, 0x016B, 41),
    # LUMEN filters: what the reverb graph stores, so that the text names the frequency its
    # curve draws (list B is the graph's frequency table; the graph keeps HPF 0..52, LPF
    # 34..60 stored less 34, LO.FREQ. 1..59 stored less 1)
    'lhpf':    ('Hz', 52, 0, 0x006B, 42),
    'llpf':    ('Hz', 26, 34, 0x006B, 43),
    'lfreq':   ('Hz', 58, 1, 0x006B, 44),
    'vzio':    ('dB', 200, 0, 0x026B, 46),
    'vzratio': ('  ', 4, 0, 0x006A, 47),
    'vzatk':   ('ms', 200, 0, 0x026B, 48),
    'vzrel':   ('ms', 200, 0, 0x0268, 49),
    'tpdeck':  ('  ', 3, 0, 0x006A, 50),
    'bias':    ('  ', 40, -20, 0x026B, 51),
    'tpspeed': ('  ', 1, 0, 0x006A, 52),
    'oldnew':  ('  ', 1, 0, 0x006A, 53),
    'wlotype': ('  ', 3, 0, 0x006A, 54),
    'whitype': ('  ', 3, 0, 0x006A, 55),
    'wf':      ('Hz', 136, 0, 0x006B, 56),
    'wq':      ('  ', 60, 0, 0x006A, 57),
    'rthre':   ('dB', 300, 0, 0x016B, 58),
    'knee3':   ('  ', 2, 0, 0x006A, 59),
    'ratk':    ('ms', 283, 0, 0x026B, 60),
    'rrel':    ('ms', 300, 0, 0x0168, 61),
    'rratio':  ('  ', 120, 0, 0x026B, 62),
    'rout':    ('dB', 300, 0, 0x016B, 63),
    'aspect':  ('  ', 60, 0, 0x006A, 64),
    'srctype': ('  ', 2, 0, 0x006A, 65),
    'srcmode': ('  ', 2, 0, 0x006A, 66),
    'lismode': ('  ', 2, 0, 0x006A, 67),
    'joy3':    ('  ', 2, 0, 0x006A, 68),
    'frames':  ('  ', FULL1, 0, 0x006B, 69),
    'kmh':     ('/h', 127, 0, 0x006A, 70),
    'fade':    ('s ', 99, 1, 0x016B, 71),
    'inflx':   ('m ', 6400, 0, 0x016B, 72),
    'infly':   ('m ', 6400, 0, 0x016B, 73),
    'degstep': ('  ', 10, 0, 0x006A, 74),
    'rrat':    ('  ', 18, 0, 0x006A, 75),
    'loopnum': ('  ', 10, 0, 0x006A, 76),
    'ofsip':   ('  ', 1, 0, 0x006A, 77),
    'rf':      ('  ', 126, 0, 0x006A, 78),
    'autosta': ('  ', 2, 0, 0x006A, 79),
    'pb3':     ('  ', 2, 0, 0x006A, 80),
    'pb2':     ('  ', 1, 0, 0x006A, 81),
    'zspeed':  ('Hz', 251, 0, 0x026B, 82),
    'vspeed':  ('Hz', 251, 0, 0x026B, 83),
    'ten':     ('  ', 250, 0, 0x026B, 84),
    'stage88': ('  ', 3, 0, 0x006B, 88),   # the vintage phaser's four stages (4, 6, 8, 10)
    'rate1':   ('Hz', 251, 0, 0x026B, 89),
    'shape':   ('  ', 1, 0, 0x006A, 90),
    'rate2':   ('Hz', 251, 0, 0x026B, 91),
    'deptha':  ('  ', 250, 0, 0x026B, 92),
    'fb93':    ('  ', 250, 0, 0x026B, 93),
    'lfo':     ('  ', 1, 0, 0x006A, 94),
    'normrev': ('  ', 1, 0, 0x006A, 95),
}

FIXED = {  # row number -> (name, kind)
    0: ('REV TIME', 'revtime'), 1: ('INI.DLY', 'inidly'), 2: ('HI.RATIO', 'hiratio'),
    14: ('TYPE', 'type14'), 15: ('TYPE', 'type15'), 19: ('FB.GAIN', 'fbgain'),
    24: ('DELAY', 'delay2'), 37: ('NOTE', 'dnote'), 38: ('NOTE', 'mnote'),
    39: ('SYNC', 'sync'), 48: ('FREQ.', 'freq'),
    139: ('START', 'frz'), 140: ('END', 'frz'), 141: ('LOOP', 'frz'),
    142: ('[SAMPLE]', 'sample'), 169: ('CMP.THRE', 'cmpthre'),
    170: ('LIM.THRE', 'limthre'), 172: ('CMP.RAT', 'cmprat'),
    185: ('L-M XOVR', 'xovr'), 186: ('M-H XOVR', 'xovr'), 206: ('REV TIME', 'lumrt'),
}
UNUSED = set(range(291, 299))

S = '2nd'  # second word of a two-word value (entry 65535)

# stated ranges of the reverb parameters: the values the reverb graph keeps its
# model clamped to, as stored (the low ratio one less). The LUMEN reverbs 58-60
# take all four; every other reverb row of the same name takes the same range
# (diffusion, low ratio, room size); the DECAY rows of the dynamic filters are
# an envelope's decay, not a reverb's, and keep the full stored range.
K.update({
    'revlor':   ('  ', 13, 1, 0x0160, 255),     # low ratio 1..14, shown as the high ratio is
    'revdiff':  ('  ', 10, 0, 0x0060, 255),     # diffusion 0..10
    'revroom':  ('  ', 31, 0, 0x0060, 255),     # room size 0..31
    'revdecay': ('  ', 63, 0, 0x0060, 255),     # decay 0..63
    # the LUMEN initial delay 0.0..125.0 ms in tenths: a row of its own, since row 1
    # (INI.DLY, 0.0..500.0 ms) is the other reverbs'
    'lumdly':   ('ms', 1250, 0, 0x0160, 255),
})

# the ZUD100's four-position mode knob (its editor's knob and pop-up show four frames)
K['zmode'] = ('  ', 3, 0, 0x0060, 255)
# the vintage phaser's two-position mode switch
K['switch'] = ('  ', 1, 0, 0x0060, 255)

# Limits chosen for the rows whose console limits are not given, one line a row with its
# reason (EffectRowLimits.txt): (name, kind) -> (unit, max, offset, format, function).
# A line without its reason stops the generator: a row kept at the full stored width
# passes only with the reason it needs it.
def load_row_limits(path):
    out = {}
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            where = '%s:%d' % (os.path.basename(path), number)
            cells = [c.strip() for c in line.split('|', 7)]
            if len(cells) != 8:
                raise SystemExit('%s: %d columns, 8 expected (name | kind | unit | max | offset | '
                                 'format | func | reason): %s' % (where, len(cells), line.strip()))
            name, kind, unit, mx, off, fmt, fn, reason = cells
            if not reason:
                full = ' at the full stored width' if int(mx) in (FULL1, FULL2) else ''
                raise SystemExit('%s: row %s (%s)%s has no reason' % (where, name, kind, full))
            assert len(unit) == 4 and unit[0] == unit[-1] == '"', line
            assert (name, kind) not in out, line
            out[(name, kind)] = (unit[1:-1], int(mx), int(off), int(fmt, 16), int(fn))
    return out
ROW_LIMITS = load_row_limits(_args.parse_args().limits or os.path.join(HERE, 'EffectRowLimits.txt'))

def cols(name, kind):
    """The columns of the row that (name, kind) names: its chosen limits, else its kind's."""
    return ROW_LIMITS.get((name, kind), K[kind])

# stated ranges of the auto-doppler editor's path controls
K.update({
    'curve128': ('  ', 128, 0, 0x0060, 255),    # curve code, 64 = straight
    'ang360':   ('dg', 360, 0, 0x0060, 255),    # path angle + 180
})

def rev_mod(bal, mod):
    return ([('INI.DLY', 'inidly'), ('REV TIME', 'revtime'), ('HI.RATIO', 'hiratio'),
             ('DIFF.', 'revdiff'), ('DENSITY', 'plain'), ('HPF', 'hpf'), ('LPF', 'lpf'),
             (bal, 'pct')] + mod + [('SYNC', 'sync'), ('NOTE', 'mnote')])

CHO = [('FREQ.', 'freq'), ('AM DEPTH', 'pct'), ('PM DEPTH', 'pct'), ('MOD.DLY', 'ms1'), ('WAVE', 'wave')]
FLG = [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('MOD.DLY', 'ms1'), ('FB.GAIN', 'fbgain'), ('WAVE', 'wave')]
SYM = [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('MOD.DLY', 'ms1'), ('WAVE', 'wave')]
EQ5 = [('LSH F', 'lshf'), ('LSH G', 'eqg'), ('EQ F', 'eqf'), ('EQ G', 'eqg'), ('EQ Q', 'eqq'),
       ('HSH F', 'hshf'), ('HSH G', 'eqg')]
EQ4 = [('LSH F', 'lshf'), ('LSH G', 'eqg'), ('HSH F', 'hshf'), ('HSH G', 'eqg')]
ER = [('TYPE', 'type14'), ('ROOMSIZE', 'revroom'), ('LIVENESS', 'plain'), ('INI.DLY', 'inidly'),
      ('DIFF.', 'revdiff'), ('DENSITY', 'plain'), ('ER NUM.', 'plain'), ('FB.GAIN', 'fbgain'),
      ('HI.RATIO', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf')]
DYN_EQ = [('LOW GAIN', 'dB1'), ('MID GAIN', 'dB1'), ('HI. GAIN', 'dB1'), ('PRESENCE', 'plain')]
REV51 = [('REV TIME', 'revtime'), ('REV TYPE', 'revtype'), ('INI.DLY', 'inidly'),
         ('HI.RATIO', 'hiratio'), ('LO.RATIO', 'revlor'), ('DIFF.', 'revdiff'), ('DENSITY', 'plain'),
         ('HPF', 'hpf'), ('LPF', 'lpf'), ('E/R BAL.', 'pct')]
MOD51_TAIL = [('WAVE', 'wave'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('SYNC', 'sync'), ('NOTE', 'mnote')]
DLY_ER_REV = [('DELAY L', 'ms1'), ('DELAY R', 'ms1'), ('FB.DLY', 'ms1'), ('FB.GAIN', 'fbgain')]

SETS = [
    # 0 types 0-3
    [('INI.DLY', 'inidly'), ('REV TIME', 'revtime'), ('HI.RATIO', 'hiratio'), ('LO.RATIO', 'revlor'),
     ('DIFF.', 'revdiff'), ('DENSITY', 'plain'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('E/R DLY', 'ms1'),
     ('E/R BAL.', 'pct'), ('GATE LVL', 'gatelvl'), ('ATTACK', 'ms0'), ('HOLD', 'hold'), ('DECAY', 'decay')],
    # 1 type 4, 2 types 5-6
    ER,
    [('TYPE', 'type15')] + ER[1:],
    # 3 type 7
    [('DELAY', 'delay2'), ('', S), ('FB.GAIN', 'fbgain'), ('HI.RATIO', 'hiratio'), ('HPF', 'hpf'),
     ('LPF', 'lpf'), ('SYNC', 'sync'), ('NOTE', 'dnote')],
    # 4 type 8
    [('DELAY L', 'ms1'), ('DELAY R', 'ms1'), ('FB.G L', 'fbgain'), ('FB.G R', 'fbgain'),
     ('HI.RATIO', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('SYNC', 'sync'), ('NOTE L', 'dnote'),
     ('NOTE R', 'dnote')],
    # 5 type 9
    [('DELAY', 'delay2'), ('', S), ('FB.GAIN', 'fbgain'), ('HI.RATIO', 'hiratio'), ('FREQ.', 'freq'),
     ('DEPTH', 'pct'), ('WAVE', 'wave'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('SYNC', 'sync'),
     ('DLY.NOTE', 'dnote'), ('MOD.NOTE', 'mnote')],
    # 6 type 10
    [('DELAY L', 'delay2'), ('', S), ('DELAY C', 'delay2'), ('', S), ('DELAY R', 'delay2'), ('', S),
     ('FB.DLY', 'delay2'), ('', S), ('LEVEL L', 'fbgain'), ('LEVEL C', 'fbgain'), ('LEVEL R', 'fbgain'),
     ('FB.GAIN', 'fbgain'), ('HI.RATIO', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('SYNC', 'sync'),
     ('NOTE L', 'dnote'), ('NOTE C', 'dnote'), ('NOTE R', 'dnote'), ('NOTE FB', 'dnote')],
    # 7 type 11
    [('DELAY L', 'ms1'), ('DELAY R', 'ms1'), ('FB.DLY L', 'ms1'), ('FB.DLY R', 'ms1'),
     ('FB.G L', 'fbgain'), ('FB.G R', 'fbgain'), ('L->R FBG', 'fbgain'), ('R->L FBG', 'fbgain'),
     ('HI.RATIO', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('SYNC', 'sync'), ('NOTE L', 'dnote'),
     ('NOTE R', 'dnote'), ('NOTE FBL', 'dnote'), ('NOTE FBR', 'dnote')],
    # 8-13 types 12-17
    CHO[:4] + [('WAVE', 'wave')] + EQ5 + [('SYNC', 'sync'), ('NOTE', 'mnote')],
    [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('MOD.DLY', 'ms1'), ('FB.GAIN', 'fbgain'), ('WAVE', 'wave')]
    + EQ5 + [('SYNC', 'sync'), ('NOTE', 'mnote')],
    SYM + EQ5 + [('SYNC', 'sync'), ('NOTE', 'mnote')],
    [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('FB.GAIN', 'fbgain'), ('OFFSET', 'plain'), ('PHASE', 'phase'),
     ('STAGE', 'stage16')] + EQ4 + [('SYNC', 'sync'), ('NOTE', 'mnote')],
    [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('DIR.', 'pandir'), ('WAVE', 'wave')] + EQ5
    + [('SYNC', 'sync'), ('NOTE', 'mnote')],
    [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('WAVE', 'wave')] + EQ5 + [('SYNC', 'sync'), ('NOTE', 'mnote')],
    # 14 type 18
    [('PITCH', 'plain'), ('FINE', 'plain'), ('DELAY', 'ms1'), ('FB.GAIN', 'fbgain'), ('MODE', 'plain'),
     ('SYNC', 'sync'), ('NOTE', 'dnote')],
    # 15 type 19
    [('PITCH 1', 'plain'), ('FINE 1', 'plain'), ('LEVEL 1', 'pct'), ('PAN 1', 'lr'), ('DELAY 1', 'ms1'),
     ('FB.G 1', 'fbgain'), ('PITCH 2', 'plain'), ('FINE 2', 'plain'), ('LEVEL 2', 'pct'), ('PAN 2', 'lr'),
     ('DELAY 2', 'ms1'), ('FB.G 2', 'fbgain'), ('MODE', 'plain'), ('SYNC', 'sync'), ('NOTE 1', 'dnote'),
     ('NOTE 2', 'dnote')],
    # 16 type 20
    [('ROTATE', 'rotate'), ('SPEED', 'slowfast'), ('SLOW', 'freq'), ('FAST', 'freq'), ('DRIVE', 'plain'),
     ('ACCEL', 'plain'), ('LOW', 'plain'), ('HIGH', 'plain')],
    # 17 type 21
    [('SOURCE', 'oscself'), ('OSC FREQ', 'hz2'), ('', S), ('FM FREQ.', 'freq'), ('FM DEPTH', 'pct'),
     ('SYNC', 'sync'), ('NOTE FM', 'mnote')],
    # 18 type 22
    [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('PHASE', 'phase'), ('TYPE', 'ftype'), ('OFFSET', 'plain'),
     ('RESO.', 'plain'), ('LEVEL', 'plain'), ('SYNC', 'sync'), ('NOTE', 'mnote')],
    # 19 type 23
    [('DST TYPE', 'dst'), ('DRIVE', 'plain'), ('MASTER', 'plain'), ('TONE', 'plain'), ('N.GATE', 'plain')],
    # 20 type 24
    [('AMP TYPE', 'amp'), ('DST TYPE', 'dst'), ('DRIVE', 'plain'), ('MASTER', 'plain'), ('BASS', 'plain'),
     ('MIDDLE', 'plain'), ('TREBLE', 'plain'), ('CAB DEP', 'pct'), ('EQ F', 'eqf'), ('EQ G', 'eqg'),
     ('EQ Q', 'eqq'), ('N.GATE', 'plain')],
    # 21-23 types 25-27
    [('SOURCE', 'inmidi'), ('SENSE', 'plain'), ('DIR.', 'updown'), ('DECAY', 'plain'), ('TYPE', 'ftype'),
     ('OFFSET', 'plain'), ('RESO.', 'plain'), ('LEVEL', 'plain')],
    [('SOURCE', 'inmidi'), ('SENSE', 'plain'), ('DIR.', 'updown'), ('DECAY', 'plain'), ('OFFSET', 'plain'),
     ('FB.GAIN', 'fbgain')] + EQ5,
    [('SOURCE', 'inmidi'), ('SENSE', 'plain'), ('DIR.', 'updown'), ('DECAY', 'plain'), ('OFFSET', 'plain'),
     ('FB.GAIN', 'fbgain'), ('STAGE', 'stage16')] + EQ4,
    # 24-29 types 28-33
    rev_mod('REV/CHO', CHO), rev_mod('REV.BAL', CHO), rev_mod('REV/FLG', FLG), rev_mod('REV.BAL', FLG),
    rev_mod('REV/SYM', SYM), rev_mod('REV.BAL', SYM),
    # 30 type 34
    [('INI.DLY', 'inidly'), ('REV TIME', 'revtime'), ('HI.RATIO', 'hiratio'), ('DIFF.', 'revdiff'),
     ('DENSITY', 'plain'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('REV.BAL', 'pct'), ('FREQ.', 'freq'),
     ('DEPTH', 'pct'), ('DIR.', 'pandir'), ('WAVE', 'wave'), ('SYNC', 'sync'), ('NOTE', 'mnote')],
    # 31, 32 types 35, 36
    DLY_ER_REV + [('HI.RATIO', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('DLY/ER', 'pct')]
    + [('TYPE', 'type14'), ('ROOMSIZE', 'revroom'), ('LIVENESS', 'plain'), ('INI.DLY', 'inidly'),
       ('DIFF.', 'revdiff'), ('DENSITY', 'plain'), ('ER NUM.', 'plain')]
    + [('SYNC', 'sync'), ('NOTE L', 'dnote'), ('NOTE R', 'dnote'), ('NOTE FB', 'dnote')],
    DLY_ER_REV + [('HI.RATIO', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('DLY.BAL', 'pct')]
    + [('TYPE', 'type14'), ('ROOMSIZE', 'revroom'), ('LIVENESS', 'plain'), ('INI.DLY', 'inidly'),
       ('DIFF.', 'revdiff'), ('DENSITY', 'plain'), ('ER NUM.', 'plain')]
    + [('SYNC', 'sync'), ('NOTE L', 'dnote'), ('NOTE R', 'dnote'), ('NOTE FB', 'dnote')],
    # 33, 34 types 37, 38
    DLY_ER_REV + [('DELAY HI', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('DLY/REV', 'pct'),
                  ('INI.DLY', 'inidly'), ('REV TIME', 'revtime'), ('REV HI', 'hiratio'), ('DIFF.', 'revdiff'),
                  ('DENSITY', 'plain'), ('SYNC', 'sync'), ('NOTE L', 'dnote'), ('NOTE R', 'dnote'),
                  ('NOTE FB', 'dnote')],
    DLY_ER_REV + [('DELAY HI', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('DLY.BAL', 'pct'),
                  ('INI.DLY', 'inidly'), ('REV TIME', 'revtime'), ('REV HI', 'hiratio'), ('DIFF.', 'revdiff'),
                  ('DENSITY', 'plain'), ('SYNC', 'sync'), ('NOTE L', 'dnote'), ('NOTE R', 'dnote'),
                  ('NOTE FB', 'dnote')],
    # 35 type 39
    [('DST TYPE', 'dst'), ('DRIVE', 'plain'), ('MASTER', 'plain'), ('TONE', 'plain'), ('N.GATE', 'plain'),
     ('DELAY', 'delay2'), ('', S), ('FB.GAIN', 'fbgain'), ('HI.RATIO', 'hiratio'), ('FREQ.', 'freq'),
     ('DEPTH', 'pct'), ('DLY.BAL', 'pct'), ('SYNC', 'sync'), ('DLY.NOTE', 'dnote'), ('MOD.NOTE', 'mnote')],
    # 36 type 40
    [('TYPE 1', 'ftype'), ('TYPE 2', 'ftype'), ('TYPE 3', 'ftype'), ('FREQ. 1', 'mfreq'),
     ('FREQ. 2', 'mfreq'), ('FREQ. 3', 'mfreq'), ('LEVEL 1', 'plain'), ('LEVEL 2', 'plain'),
     ('LEVEL 3', 'plain'), ('RESO. 1', 'plain'), ('RESO. 2', 'plain'), ('RESO. 3', 'plain')],
    # 37 type 41
    [('REC MODE', 'recmode'), ('REC DLY', 'ms0'), ('TRG LVL', 'plain'), ('TRG MASK', 'ms0'),
     ('PLY MODE', 'plymode'), ('START', 'frz'), ('[SAMPLE]', 'sample'), ('END', 'frz'),
     ('[SAMPLE]', 'sample'), ('LOOP', 'frz'), ('[SAMPLE]', 'sample'), ('LOOP NUM', 'loopnum'),
     ('PITCH', 'plain'), ('FINE', 'plain'), ('MIDI TRG', 'miditrg')],
    # 38 type 42
    REV51,
    # 39 type 43
    [('REV TIME', 'revtime'), ('REV TYPE', 'revtype'), ('HI.RATIO', 'hiratio'), ('DIFF.', 'revdiff'),
     ('DENSITY', 'plain'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('DIV.', 'plain'), ('ROOMSIZE', 'revroom'),
     ('POS L/R', 'lr'), ('POS F/R', 'fr5'), ('POS CTRL', 'ctrl'), ('ER L/R', 'lr'), ('ER F/R', 'fr5'),
     ('ER LVL', 'plain'), ('ER CTRL', 'ctrl'), ('REV L/R', 'lr'), ('REV F/R', 'fr5'), ('REV LVL', 'plain'),
     ('REV CTRL', 'ctrl'), ('POS RAD.', 'plain'), ('ER RAD.', 'plain'), ('REV RAD.', 'plain')],
    # 40 type 44
    REV51,
    # 41 type 45
    [('SOURCE', 'apsrc'), ('TRG LVL', 'plain'), ('TRG MASK', 'ms0'), ('TIME', 'ms0'), ('SPEED', 'plain'),
     ('DIR.', 'plain'), ('OFFSET', 'plain'), ('HPF', 'hpf'), ('LPF', 'lpf')],
    # 42-44 types 46-48
    [('FREQ.', 'freq'), ('AM DEPTH', 'pct'), ('PM DEPTH', 'pct'), ('MOD.DLY', 'ms1')] + MOD51_TAIL,
    [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('MOD.DLY', 'ms1'), ('FB.GAIN', 'fbgain')] + MOD51_TAIL,
    [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('MOD.DLY', 'ms1')] + MOD51_TAIL,
    # 45 type 49
    DYN_EQ + [('EXP.THRE', 'dB1'), ('EXP.RAT', 'ratio'), ('EXP.REL', 'decay'), ('EXP.BYP', 'onoff'),
              ('CMP.THRE', 'cmpthre'), ('CMP.RAT', 'cmprat'), ('CMP.REL', 'decay'), ('CMP.ATK', 'ms0'),
              ('CMP.KNEE', 'plain'), ('CMP.BYP', 'onoff'), ('LIM.THRE', 'limthre'), ('LIM.REL', 'decay'),
              ('LIM.ATK', 'ms0'), ('LIM.KNEE', 'plain'), ('LIM.BYP', 'onoff'), ('LOOKUP', 'ms1'),
              ('L-M XOVR', 'xovr'), ('M-H XOVR', 'xovr'), ('SLOPE', 'slope'), ('CEILING', 'ceiling')],
    # 46 type 50
    DYN_EQ + [('THRE.', 'dB1'), ('RATIO', 'ratio'), ('ATTACK', 'ms0'), ('RELEASE', 'decay'),
              ('KNEE', 'plain'), ('LOOKUP', 'ms1'), ('CEILING', 'ceiling'), ('L-M XOVR', 'xovr'),
              ('M-H XOVR', 'xovr'), ('SLOPE', 'slope'), ('KEY LINK', 'keylink')],
    # 47 type 51
    DYN_EQ + [('THRE.', 'dB1'), ('RATIO', 'ratio'), ('ATTACK', 'ms0'), ('RELEASE', 'decay'),
              ('WIDTH', 'dB1'), ('TYPE', 'softhard'), ('LOOKUP', 'ms1'), ('CEILING', 'ceiling'),
              ('L-M XOVR', 'xovr'), ('M-H XOVR', 'xovr'), ('SLOPE', 'slope'), ('KEY LINK', 'keylink')],
    # 48 type 52
    [('INPUT 1', 'vzio'), ('RATIO 1', 'vzratio'), ('ATTACK 1', 'vzatk'), ('RELEASE1', 'vzrel'),
     ('OUTPUT 1', 'vzio'), ('MAKE UP1', 'onoff'), ('SIDEHPF1', 'onoff'),
     ('INPUT 2', 'vzio'), ('RATIO 2', 'vzratio'), ('ATTACK 2', 'vzatk'), ('RELEASE2', 'vzrel'),
     ('OUTPUT 2', 'vzio'), ('MAKE UP2', 'onoff'), ('SIDEHPF2', 'onoff')],
    # 49 type 53
    [('INPUT', 'vzio'), ('RATIO', 'vzratio'), ('ATTACK', 'vzatk'), ('RELEASE', 'vzrel'),
     ('OUTPUT', 'vzio'), ('MAKE UP', 'onoff'), ('SIDE HPF', 'onoff')],
    # 50 type 54
    [('THRE. 1', 'rthre'), ('KNEE 1', 'knee3'), ('ATTACK 1', 'ratk'), ('RELEASE1', 'rrel'),
     ('RATIO 1', 'rratio'), ('OUTPUT 1', 'rout'), ('THRE. 2', 'rthre'), ('KNEE 2', 'knee3'),
     ('ATTACK 2', 'ratk'), ('RELEASE2', 'rrel'), ('RATIO 2', 'rratio'), ('OUTPUT 2', 'rout'),
     ('ST LINK', 'onoff')],
    # 51 type 55
    [('THRE.', 'rthre'), ('KNEE', 'knee3'), ('ATTACK', 'ratk'), ('RELEASE', 'rrel'), ('RATIO', 'rratio'),
     ('OUTPUT', 'rout')],
    # 52 type 56
    [('LO  TYPE', 'wlotype'), ('LO   F', 'wf'), ('LO   G', 'weqg'), ('LO   SW', 'onoff')]
    + sum([[('MID%d Q' % i, 'wq'), ('MID%d F' % i, 'wf'), ('MID%d G' % i, 'weqg'), ('MID%d SW' % i, 'onoff')]
           for i in range(1, 5)], [])
    + [('HI  TYPE', 'whitype'), ('HI   F', 'wf'), ('HI   G', 'weqg'), ('HI   SW', 'onoff'),
       ('INPUT', 'weqg'), ('OUTPUT', 'weqg'), ('ALGOTYPE', 'plain')],
    # 53 type 57
    # (the two decks take the four machine names, the tape kind old or new: as
    # the tape deck's editor shows them)
    [('REC DEC', 'tpdeck'), ('REC LVL', 'plain'), ('REC HI', 'plain'), ('REC BIAS', 'bias'),
     ('REPR DEC', 'tpdeck'), ('REPR LVL', 'plain'), ('REPR HI', 'plain'), ('REPR LO', 'plain'),
     ('TP SPEED', 'tpspeed'), ('TP KIND', 'oldnew'), ('MAKE UP', 'onoff')],
    # 54 types 58-60
    [('REV TIME', 'lumrt'), ('INI.DLY', 'lumdly'), ('HI.RATIO', 'hiratio'), ('LO.RATIO', 'revlor'),
     ('DIFF.', 'revdiff'), ('ROOMSIZE', 'revroom'), ('DECAY', 'revdecay'), ('LO.FREQ.', 'lfreq'),
     ('HPF', 'lhpf'), ('LPF', 'llpf')],
    # 55 type 61: no rows
    [],
    # 56 type 62 (ranges of the room early-reflection editor's controls)
    [('SRC L/R', 'lr'), ('SRC F/R', 'rf'), ('SRC DIR', 'dir180'), ('SRC TYPE', 'srctype'), ('LIS L/R', 'lr'),
     ('LIS F/R', 'rf'), ('LIS DIR', 'dir180'), ('JOYSTICK', 'joy3'), ('SCALE', 'scale'), ('ASPECT', 'aspect'),
     ('WALL REF', 'pct100'), ('REF LPF', 'lpf'), ('SRC MODE', 'srcmode'), ('LIS MODE', 'lismode'),
     ('DELAY', 'onoff'), ('AIR ABS', 'pct100'), ('AUTO STA', 'autosta'), ('INI.DIR', 'dir180'),
     ('AUTO', 'joy3'), ('PB MODE', 'pb3'), ('FRM LEN', 'frames'), ('KEY1FRM', 'frames'),
     ('KEY2FRM', 'frames'), ('SMOOTH', 'onoff'), ('DIV F', 'pct100'), ('DIV R', 'pct100'),
     ('F/R LINK', 'onoff')],
    # 57 type 63 (ranges of the auto-doppler editor's controls)
    [('SPEED', 'kmh'), ('DOPPLER', 'onoff'), ('AIR ABS', 'pct100'), ('DISTANCE', 'pct100'),
     ('INFL L/R', 'inflx'), ('INFL F/R', 'infly'), ('ANGLE', 'ang360'), ('CURVE', 'curve128'),
     ('AUTO STA', 'autosta'), ('AUTOMUTE', 'onoff'), ('PB MODE', 'pb3'), ('FADETIME', 'fade'),
     ('DIV F', 'pct100'), ('DIV R', 'pct100'), ('F/R LINK', 'onoff'), ('JOYSTICK', 'onoff')],
    # 58 type 64 (ranges of the field-rotation editor's controls)
    [('DEGREE', 'dir360'), ('DEG STEP', 'degstep'), ('DISTANCE', 'loopnum'), ('JOYSTICK', 'onoff'),
     ('RADIUS', 'radius'), ('R.RATIO', 'rrat'), ('X OFFSET', 'lr'), ('Y OFFSET', 'rf'),
     ('AUTO STA', 'autosta'), ('DEG  SPD', 'speed64'), ('DEG  PB', 'pb3'), ('RADI KY1', 'radius'),
     ('RADI KY2', 'radius'), ('RADI SPD', 'speed64'), ('RADI PB', 'pb3'), ('RRAT KY1', 'rrat'),
     ('RRAT KY2', 'rrat'), ('RRAT SPD', 'speed64'), ('RRAT PB', 'pb3'), ('XOFS KY1', 'lr'),
     ('YOFS KY1', 'rf'), ('OFS  SPD', 'speed64'), ('OFS  PB', 'pb3'), ('XOFS KY2', 'lr'),
     ('YOFS KY2', 'rf'), ('OFS  IP', 'ofsip'), ('DIV F', 'pct100'), ('DIV R', 'pct100'),
     ('F/R LINK', 'onoff')],
    # 59 type 65
    [('MODE', 'zmode'), ('SPEED', 'zspeed')],
    # 60 type 66
    [('SPEED', 'vspeed'), ('MANUAL', 'ten'), ('DEPTH', 'ten'), ('FEEDBACK', 'ten'), ('COLOR', 'ten'),
     ('MODE', 'switch'), ('STAGE', 'stage88')],
    # 61 type 67
    [('RATE 1', 'rate1'), ('SHAPE 1', 'shape'), ('RATE 2', 'rate2'), ('SHAPE 2', 'shape'),
     ('DEPTH A', 'deptha'), ('FB A', 'fb93'), ('SW A', 'normrev'), ('DEPTH B', 'deptha'),
     ('FB B', 'fb93'), ('SW B', 'normrev'), ('SWEEP B', 'lfo'), ('SYNC B', 'onoff'), ('IN MODE', 'plain')],
]
assert len(SETS) == 62

# fx_type columns: set, n, tempo index
TYPES = []
def add(sets, ns, tempos):
    for s, n, t in zip(sets, ns, tempos):
        TYPES.append((s, n, t))
add([0] * 4, [14] * 4, [255] * 4)
add([1, 2, 2], [11] * 3, [255] * 3)
add([3, 4, 5, 6, 7], [8, 10, 12, 20, 16], [0, 1, 2, 3, 4])
add(range(8, 14), [14, 14, 13, 12, 13, 12], range(5, 11))
add([14, 15, 16, 17, 18], [7, 16, 8, 7, 9], [11, 12, 255, 13, 14])
add([19, 20], [5, 12], [255, 255])
add([21, 22, 23], [8, 13, 11], [255] * 3)
add(range(24, 36), [15, 15, 15, 15, 14, 14, 14, 19, 19, 17, 17, 15],
    [15, 15, 16, 16, 17, 17, 18, 19, 19, 20, 20, 21])
add([36, 37, 38, 39, 40, 41], [12, 15, 10, 23, 10, 9], [255] * 6)
add([42, 43, 44], [9, 9, 8], [22, 23, 24])
add([45, 46, 47], [24, 15, 16], [255] * 3)
add([48, 49, 50, 51, 52, 53, 54, 54, 54, 55, 56, 57, 58], [14, 7, 13, 6, 27, 11, 10, 10, 10, 16, 27, 16, 29],
    [255] * 13)
add([59, 60, 61], [2, 7, 13], [25, 26, 27])
assert len(TYPES) == 68
for t, (s, n, _) in enumerate(TYPES):
    assert len(SETS[s]) == n or s == 55, (t, s, n, len(SETS[s]))

# ---- rows
rows = {}
key_to_row = {}
for r, (name, kind) in FIXED.items():
    rows[r] = (name, kind)
    key_to_row[(name, kind)] = r
nxt = 0
def alloc(name, kind):
    global nxt
    key = (name, kind)
    if key in key_to_row:
        return key_to_row[key]
    while nxt in rows or nxt in UNUSED:
        nxt += 1
    rows[nxt] = key
    key_to_row[key] = nxt
    return nxt

set_rows = []
for s, entries in enumerate(SETS):
    out = []
    for name, kind in entries:
        out.append(65535 if kind == S else alloc(name, kind))
    out += [65535] * (32 - len(out))
    set_rows.append(out)
nrows = max(rows) + 1
# Every row a type uses has limits of its own: none keeps the stored width unless its line
# in EffectRowLimits.txt says why, and every line there names a row in use.
used_keys = {rows[r] for rr in set_rows for r in rr if r != 65535}
assert set(ROW_LIMITS) <= used_keys, set(ROW_LIMITS) - used_keys
assert all(cols(*k)[1] not in (FULL1, FULL2) or k in ROW_LIMITS for k in used_keys), \
    sorted(k for k in used_keys if cols(*k)[1] in (FULL1, FULL2) and k not in ROW_LIMITS)
assert nrows <= 383, nrows

def cstr(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'

def two_word(name, kind):
    return cols(name, kind)[1] >= 16384

# ---- layouts
FIXED_LAYOUT = {
    0: [1, 0, 2, 3, 4, 5, 8, 9, 6, 7, 255, 255, 10, 11, 12, 13],
    41: [0, 1, 2, 3, 4, 5, 7, 9, 11, 6, 8, 10, 12, 13, 14],
}
for t in (1, 2, 3):
    FIXED_LAYOUT[t] = FIXED_LAYOUT[0]
# WREN601: positions 2, 6, 10, 14, 18, 19, 22 and 23 show offsets 6, 10, 14, 18, 2, 3, 22 and 23
# (the four middle bands first, then the low and the high band, then the rest).
FIXED_LAYOUT[56] = list(range(4, 20)) + [0, 1, 2, 3] + list(range(20, 27))
assert [FIXED_LAYOUT[56][p] for p in (2, 6, 10, 14, 18, 19, 22, 23)] == [6, 10, 14, 18, 2, 3, 22, 23]

# The compressors' read-outs name the positions of their knobs' parameters: REDE260 (54, 55)
# threshold 0, output 1, attack 2, release 3, ratio 4 (channel 2 at 8-12); VUZE276 (52, 53)
# input 0, output 1, attack 2, release 3 (channel 2 at 8-11). The offsets no editor places
# take the free positions in address order.
PLACED = {
    54: {0: 0, 1: 5, 2: 2, 3: 3, 4: 4, 8: 6, 9: 11, 10: 8, 11: 9, 12: 10},
    55: {0: 0, 1: 5, 2: 2, 3: 3, 4: 4},
    52: {0: 0, 1: 4, 2: 2, 3: 3, 8: 7, 9: 11, 10: 9, 11: 10},
    53: {0: 0, 1: 4, 2: 2, 3: 3},
}
for t, placed in PLACED.items():
    s_, n_, _ = TYPES[t]
    lay = [255] * 32
    for p, a in placed.items():
        lay[p] = a
    free = [a for a in range(n_) if a not in placed.values() and set_rows[s_][a] not in (65535, 142)]
    holes = [p for p in range(32) if lay[p] == 255]
    for p, a in zip(holes, free):
        lay[p] = a
    while lay and lay[-1] == 255:
        lay.pop()
    FIXED_LAYOUT[t] = lay
assert FIXED_LAYOUT[54] == [0, 5, 2, 3, 4, 1, 7, 12, 6, 11, 8, 9, 10]
assert FIXED_LAYOUT[52] == [0, 4, 2, 3, 1, 5, 6, 8, 7, 11, 9, 10, 12, 13]
disp = []
rev = []
for t, (s, n, _) in enumerate(TYPES):
    d = [255] * 32
    if t in FIXED_LAYOUT:
        lay = FIXED_LAYOUT[t]
    else:
        lay = [a for a in range(n) if set_rows[s][a] not in (65535, 142)]
    for p, a in enumerate(lay):
        d[p] = a
    r = [255] * 32
    for p in range(32):
        a = d[p]
        if a != 255 and r[a] == 255:
            r[a] = p
    # second words map to the position of their first word
    for a in range(1, n):
        if set_rows[s][a] in (65535, 142) and r[a - 1] != 255:
            r[a] = r[a - 1]
    disp.append(d)
    rev.append(r)
assert disp[43][:23] == list(range(23))
assert rev[41][5] == rev[41][6] == 5 and rev[41][7] == rev[41][8] == 6 and rev[41][9] == rev[41][10] == 7

# ---- tempo rows
PAIR = {'NOTE L': 'DELAY L', 'NOTE R': 'DELAY R', 'NOTE C': 'DELAY C', 'NOTE FB': 'FB.DLY',
        'NOTE FBL': 'FB.DLY L', 'NOTE FBR': 'FB.DLY R', 'NOTE 1': 'DELAY 1', 'NOTE 2': 'DELAY 2',
        'DLY.NOTE': 'DELAY', 'MOD.NOTE': 'FREQ.', 'NOTE FM': 'FM FREQ.'}
tempo = [[0] * 32 for _ in range(28)]
done = set()
for t, (s, n, ti) in enumerate(TYPES):
    if ti == 255 or ti in done:
        continue
    done.add(ti)
    ents = SETS[s]
    names = [e[0] for e in ents]
    for a, (name, kind) in enumerate(ents):
        if kind not in ('dnote', 'mnote'):
            continue
        if name in PAIR:
            partner = names.index(PAIR[name])
        else:
            want = ('delay2', 'ms1') if kind == 'dnote' else ('freq',)
            cands = [i for i, e in enumerate(ents) if e[1] in want and e[0] not in ('MOD.DLY',)]
            if kind == 'dnote':
                cands = [i for i in cands if ents[i][0].startswith('DELAY')]
            assert len(cands) == 1, (t, name, cands)
            partner = cands[0]
        pk = ents[partner][1]
        two = two_word(ents[partner][0], pk)
        if kind == 'dnote':
            tempo[ti][partner] = ((2 if two else 1) << 8) | a
            if two:
                tempo[ti][partner + 1] = (3 << 8) | a
            tempo[ti][a] = ((5 if two else 4) << 8) | partner
        else:
            tempo[ti][partner] = ((7 if two else 6) << 8) | a
            if two:
                tempo[ti][partner + 1] = (8 << 8) | a
            tempo[ti][a] = ((10 if two else 9) << 8) | partner
assert tempo[0][0] == 0x0207 and tempo[0][1] == 0x0307 and tempo[0][7] == 0x0500
assert tempo[2][0] == 0x020A and tempo[2][1] == 0x030A and tempo[2][4] == 0x060B
assert tempo[2][10] == 0x0500 and tempo[2][11] == 0x0904
assert all(v == 0 for r in tempo[25:] for v in r)

HEADER = '// Generated by rules/data/EffectTablesGen.py; edit the script, not this file.\n'

def write(name, text, folder='rules/data'):
    path = os.path.join(OUT, folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(HEADER + text)

# EffectControlTable.cpp
o = ['// Rows 0, 1, 2, 14, 15, 19, 24, 37-39, 48, 139-142, 169, 170, 172, 185, 186 and 206 are fixed;',
     '// the other rows and the parameter sets are generated by the rules of the script.',
     '#include "rules/fx/EffectTables.h"', '', 'namespace fx {', '',
     'const FxCtlRow fx_prmCtl[kNumCtlRows] = {']
for r in range(383):
    if r in rows:
        name, kind = rows[r]
        u, mx, off, fmt, fn = cols(name, kind)
        o.append('    {%s, %s, %d, %d, 0x%04X, %d},  // %d' % (cstr(name.ljust(8)), cstr(u), mx, off, fmt, fn, r))
    else:
        o.append('    {"        ", "  ", 0, 0, 0x0060, 255},  // %d unused' % r)
o.append('};')
o.append('')
o.append('const uint16_t fx_prmTypeNum[kNumParamSets][kNumOffsets] = {')
for s, rr in enumerate(set_rows):
    o.append('    {' + ', '.join(str(v) for v in rr) + '},  // %d' % s)
o += ['};', '', '}  // namespace fx', '']
write('EffectControlTable.cpp', '\n'.join(o))

# EffectLayoutTable.cpp
o = ['// Layouts of types 0-3, 41 and 43, eight positions of type 56 and the read-out positions of types 52-55',
     '// are fixed; the others show the used',
     '// offsets in address order.',
     '#include "rules/fx/EffectTables.h"', '', 'namespace fx {', '',
     'const uint8_t fxDispToAdrOfsTbl[kNumTypes][kNumOffsets] = {']
for t in range(68):
    o.append('    {' + ', '.join(str(v) for v in disp[t]) + '},  // %d' % t)
o += ['};', '', 'const uint8_t fxAdrOfsToPosTbl[kNumTypes][kNumOffsets] = {']
for t in range(68):
    o.append('    {' + ', '.join(str(v) for v in rev[t]) + '},  // %d' % t)
o += ['};', '', '}  // namespace fx', '']
write('EffectLayoutTable.cpp', '\n'.join(o))

# EffectTempoTable.cpp
o = ['// Entries of rows 0, 2 and 25-27 quoted by the console are fixed; the others pair each note with its time.',
     '#include "rules/fx/EffectTables.h"', '', 'namespace fx {', '',
     'const uint16_t fx_prmAdrTempo[kNumTempoRows][kNumOffsets] = {']
for i in range(28):
    o.append('    {' + ', '.join('0x%04X' % v for v in tempo[i]) + '},  // %d' % i)
o += ['};', '', '}  // namespace fx', '']
write('EffectTempoTable.cpp', '\n'.join(o))

# ---- number tables of the formatter
def geo(a, b, n):
    """n strictly increasing integers from a to b, geometric in between."""
    out = []
    for i in range(n):
        v = int(round(a * (b / a) ** (i / (n - 1))))
        if out and v <= out[-1]:
            v = out[-1] + 1
        out.append(v)
    out[-1] = b
    for i in range(n - 2, -1, -1):   # keep strictly increasing near the top
        if out[i] >= out[i + 1]:
            out[i] = out[i + 1] - 1
    assert out[0] == a and out[-1] == b
    return out

# REV TIME: 0.3-4.9 s in 0.1 s steps, 5.0-10.0 s in 0.5 s steps, 11-20 s in 1 s
# steps, 25 and 30 s (the 70 values the LUMEN REV TIME row reads); the rest
# rises geometrically to the last value, 99.0 s.
revtime = (list(range(3, 50)) + list(range(50, 101, 5)) + list(range(110, 201, 10)) + [250, 300]
           + geo(300, 990, 15)[1:])
assert len(revtime) == 84 and revtime[46] == 49 and revtime[69] == 300
hold48 = geo(2, 42000, 216)      # hundredths of a millisecond at 48 kHz
hold44 = [int(round(v * 48000 / 44100)) for v in hold48]
decay48 = geo(6, 46000, 160)     # milliseconds at 48 kHz
decay44 = [int(round(v * 48000 / 44100)) for v in decay48]
vz_io = [1800, 1380, 1200, 1094, 1019] + geo(13, 9612, 195)[::-1] + [0]
vz_atk_us = geo(22, 50400, 201)
vz_atk = [v if i < 105 else int(round(v / 10)) for i, v in enumerate(vz_atk_us)]
vz_atk[-1] = 5040
vz_rel = geo(1088, 54422, 201)
rd_atk_us = geo(10, 80000, 284)
rd_atk = [v if i < 214 else int(round(v / 10)) for i, v in enumerate(rd_atk_us)]
rd_atk[-1] = 8000
rd_rel = geo(62, 9990, 301)
rd_ratio = ([100 + 10 * i for i in range(86)] + list(range(100, 210, 10)) + list(range(220, 420, 20))
            + [500, 550, 600, 650, 700, 750, 800, 900] + [100, 150, 200, 300, 500])
assert len(rd_ratio) == 120
# Speeds in thousandths of a hertz: 0 is SYNC, then 0.1 x 100^((i - 1) / 250) Hz.
zud = [0] + [int(round(100 * 100 ** ((i - 1) / 250))) for i in range(1, 252)]
vntg = list(zud)
assert zud[13] == 125 and zud[126] == 1000 and zud[233] == 7178 and zud[251] == 10000
# LFO rates in thousandths of a hertz, 0 is SYNC (texts below 10 Hz have three
# decimals, from 10 Hz two).
LFO1 = """
    0.067 0.078 0.085 0.092 0.098 0.104 0.110 0.117 0.123 0.129 0.135 0.141 0.147 0.154
    0.160 0.167 0.173 0.180 0.187 0.194 0.201 0.208 0.216 0.223 0.231 0.239 0.247 0.255
    0.264 0.272 0.281 0.290 0.299 0.308 0.317 0.327 0.336 0.346 0.356 0.367 0.377 0.388
    0.399 0.410 0.421 0.433 0.445 0.457 0.469 0.482 0.494 0.507 0.521 0.534 0.548 0.562
    0.576 0.591 0.606 0.621 0.636 0.652 0.668 0.684 0.701 0.718 0.735 0.752 0.770 0.788
    0.807 0.826 0.845 0.865 0.884 0.905 0.925 0.946 0.968 0.989 1.012 1.034 1.057 1.081
    1.104 1.129 1.153 1.178 1.204 1.230 1.256 1.283 1.310 1.338 1.366 1.395 1.424 1.454
    1.484 1.515 1.547 1.579 1.611 1.644 1.677 1.712 1.746 1.781 1.817 1.854 1.891 1.929
    1.967 2.006 2.045 2.086 2.127 2.168 2.210 2.253 2.297 2.342 2.387 2.433 2.479 2.527
    2.575 2.624 2.673 2.724 2.775 2.827 2.880 2.934 2.989 3.044 3.101 3.158 3.217 3.276
    3.336 3.397 3.459 3.522 3.586 3.651 3.717 3.784 3.852 3.921 3.992 4.063 4.135 4.209
    4.284 4.359 4.436 4.515 4.594 4.675 4.757 4.840 4.924 5.010 5.097 5.185 5.274 5.365
    5.458 5.551 5.647 5.743 5.841 5.941 6.042 6.144 6.248 6.354 6.461 6.569 6.680 6.792
    6.905 7.020 7.137 7.256 7.377 7.499 7.623 7.749 7.876 8.006 8.137 8.271 8.406 8.543
    8.682 8.823 8.967 9.112 9.259 9.409 9.561 9.714 9.870 10.03 10.19 10.35 10.52 10.69
    10.86 11.03 11.20 11.38 11.56 11.74 11.93 12.11 12.30 12.50 12.69 12.89 13.09 13.30
    13.50 13.71 13.92 14.14 14.36 14.58 14.80 15.03 15.26 15.50 15.73 15.97 16.22 16.46
    16.71 16.97 17.23 17.49 17.75 18.02 18.29 18.57 18.85 19.13 19.42 19.71 20.00
"""
LFO2 = """
    0.111 0.128 0.139 0.149 0.158 0.167 0.176 0.185 0.193 0.202 0.211 0.220 0.229 0.238
    0.247 0.256 0.265 0.275 0.284 0.294 0.304 0.314 0.324 0.334 0.345 0.355 0.366 0.377
    0.388 0.400 0.411 0.423 0.435 0.447 0.460 0.472 0.485 0.498 0.511 0.525 0.538 0.552
    0.566 0.581 0.595 0.610 0.625 0.641 0.657 0.672 0.689 0.705 0.722 0.739 0.756 0.774
    0.792 0.810 0.828 0.847 0.866 0.886 0.906 0.926 0.946 0.967 0.988 1.009 1.031 1.053
    1.076 1.099 1.122 1.145 1.169 1.194 1.219 1.244 1.269 1.295 1.322 1.348 1.376 1.403
    1.431 1.460 1.489 1.518 1.548 1.579 1.609 1.641 1.672 1.705 1.738 1.771 1.805 1.839
    1.874 1.909 1.945 1.982 2.019 2.056 2.094 2.133 2.172 2.212 2.253 2.294 2.336 2.378
    2.421 2.465 2.509 2.554 2.599 2.646 2.693 2.740 2.788 2.837 2.887 2.938 2.989 3.041
    3.094 3.147 3.201 3.256 3.312 3.369 3.426 3.484 3.544 3.604 3.664 3.726 3.788 3.852
    3.916 3.981 4.048 4.115 4.183 4.252 4.322 4.393 4.464 4.537 4.611 4.686 4.762 4.839
    4.918 4.997 5.077 5.158 5.241 5.325 5.409 5.495 5.583 5.671 5.760 5.851 5.943 6.036
    6.131 6.227 6.324 6.422 6.522 6.623 6.725 6.829 6.934 7.041 7.149 7.258 7.369 7.481
    7.595 7.711 7.827 7.946 8.066 8.187 8.311 8.435 8.562 8.690 8.820 8.951 9.084 9.219
    9.356 9.494 9.635 9.777 9.921 10.07 10.21 10.36 10.52 10.67 10.82 10.98 11.14 11.30
    11.47 11.63 11.80 11.97 12.14 12.32 12.49 12.67 12.85 13.03 13.22 13.41 13.60 13.79
    13.99 14.18 14.38 14.59 14.79 15.00 15.21 15.42 15.64 15.85 16.07 16.30 16.52 16.75
    16.99 17.22 17.46 17.70 17.94 18.19 18.44 18.69 18.95 19.20 19.47 19.73 20.00
"""
rate1 = [0] + [int(round(float(t) * 1000)) for t in LFO1.split()]
rate2 = [0] + [int(round(float(t) * 1000)) for t in LFO2.split()]
assert len(rate1) == len(rate2) == 252 and rate1[206] == 10030 and rate2[202] == 10070
ten = [4 * i for i in range(251)]                             # 0.00-10.00 in 0.04 steps
depth_a = [(1000 + 36 * i + 5) // 10 for i in range(251)]     # 1.00 + 0.036 i, two decimals
assert depth_a[1] == 104 and depth_a[2] == 107 and depth_a[125] == 550 and depth_a[250] == 1000
for kind, table in (('zspeed', zud), ('vspeed', vntg), ('rate1', rate1), ('rate2', rate2), ('ten', ten),
                    ('fb93', ten), ('deptha', depth_a), ('revtime', revtime), ('lumrt', revtime[:70])):
    assert K[kind][1] == len(table) - 1, (kind, K[kind][1], len(table))

def arr(ctype, name, vals, per=16):
    lines = ['const %s %s[%d] = {' % (ctype, name, len(vals))]
    for i in range(0, len(vals), per):
        lines.append('    ' + ', '.join(str(v) for v in vals[i:i + per]) + ',')
    lines.append('};')
    return lines

o = ['// Fixed: REV TIME entries 0-69 and 83, the VUZE276 and REDE260 end entries, the ratio rows and the speed,',
     '// LFO rate, depth and level tables in full; generated: the other entries, geometrically between fixed ones.',
     '#include "rules/fx/EffectFormatTables.h"', '', 'namespace fx {', '']
o += arr('uint16_t', 'fxRevTimeTable', revtime) + ['']
o += arr('uint32_t', 'fxHoldTable44', hold44) + arr('uint32_t', 'fxHoldTable48', hold48) + ['']
o += arr('uint32_t', 'fxDecayTable44', decay44) + arr('uint32_t', 'fxDecayTable48', decay48) + ['']
o += arr('uint16_t', 'fxVuzeIoTable', vz_io) + arr('uint16_t', 'fxVuzeAttackTable', vz_atk) + ['']
o += arr('uint16_t', 'fxVuzeReleaseTable', vz_rel) + arr('uint16_t', 'fxRedeAttackTable', rd_atk) + ['']
o += arr('uint16_t', 'fxRedeReleaseTable', rd_rel) + arr('uint16_t', 'fxRedeRatioTable', rd_ratio) + ['']
o += arr('uint16_t', 'fxZudSpeedTable', zud) + arr('uint16_t', 'fxVntgSpeedTable', vntg) + ['']
o += arr('uint16_t', 'fxRate1Table', rate1) + arr('uint16_t', 'fxRate2Table', rate2) + ['']
o += arr('uint16_t', 'fxTenTable', ten) + arr('uint16_t', 'fxDepthATable', depth_a)
o += ['', '}  // namespace fx', '']
write('EffectNumberTables.cpp', '\n'.join(o))
print('rows used:', len(rows), 'highest:', nrows - 1)

# ---- text tables of the formatter (all quoted; the long lists follow their stated patterns)
def pos_texts(lo, hi):
    return ['%6s' % (lo + str(i)) for i in range(63, 0, -1)] + ['CENTER'] + ['%6s' % (hi + str(i)) for i in range(1, 64)]
NOTES = ['C ', 'C#', 'D ', 'D#', 'E ', 'F ', 'F#', 'G ', 'G#', 'A ', 'A#', 'B ']
notes = ['   OFF'] + ['   %s%d' % (NOTES[i % 12], 1 + i // 12) for i in range(61)] + ['   ALL']
KM = [3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
      32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76, 78, 80, 82, 84,
      86, 88, 90, 93, 95, 97, 100, 103, 105, 107, 110, 113, 115, 117, 120, 123, 125, 127, 130, 133, 135, 137,
      140, 143, 145, 147, 150, 153, 155, 157, 160, 163, 165, 167, 170, 175, 180, 190, 200, 210, 220, 230, 240,
      250, 260, 270, 280, 290, 300, 330, 350, 370, 400, 430, 450, 470, 500, 530, 550, 570, 600, 630, 650, 670,
      700, 730, 750, 770, 800, 850, 900, 950, 1000]
assert len(KM) == 128
aspect = [' 1/%3.1f' % (4.0 - 0.1 * i) for i in range(30)] + ['   1/1'] + [' %3.1f/1' % (1.1 + 0.1 * i) for i in range(30)]
TXT = {
    6: ['S-Hall', 'L-Hall', 'Random', 'Revers', ' Plate', 'Spring', 'Type-A', 'Type-B'],
    7: ['   OFF', '    ON'],
    9: ['  Sine', '   Tri', 'Square'],
    16: ['%6d' % v for v in range(2, 17, 2)],
    17: [' L<->R', ' L-->R', ' L<--R', 'Turn L', 'Turn R'],
    18: ['    UP', '  DOWN'],
    19: pos_texts('L', 'R'),
    20: ['  STOP', ' START'], 21: ['  SLOW', '  FAST'], 22: ['   OSC', '  SELF'], 23: [' INPUT', '  MIDI'],
    24: ['   LPF', '   HPF', '   BPF'],
    25: ['  DST1', '  DST2', '  OVD1', '  OVD2', 'CRUNCH'],
    26: ['STK-M1', 'STK-M2', 'THRASH', 'MIDBST', 'CMB-PG', 'CMB-VR', 'CMB-DX', 'CMB-TW', '  MINI', '  FLAT'],
    29: ['MANUAL', ' INPUT'], 30: ['MOMENT', 'CONTI.', ' INPUT'],
    31: notes,
    32: ['  Hall', '  Room', ' Stage', ' Plate'],
    33: pos_texts('F', 'R'),
    34: ['   OFF', 'NORMAL', 'INVERT'],
    35: ['   OFF', '  HOLD'] + ['INPUT%d' % i for i in range(1, 7)] + ['  MIDI'],
    36: ['   1:1', ' 1.1:1', ' 1.3:1', ' 1.5:1', ' 1.7:1', '   2:1', ' 2.5:1', '   3:1', ' 3.5:1', '   4:1',
         '   5:1', '   6:1', '   8:1', '  10:1', '  20:1', '  oo:1'],
    37: ['   5.1', '   5.0', '   3+2', '   2+2'],
    38: ['-  6dB', '- 12dB'],
    40: ['  Soft', '  Hard'],
    47: ['   2:1', '   4:1', '   8:1', '  12:1', '  20:1'],
    50: ['Swss70', 'Swss78', 'Swss85', 'Amer70'],
    52: ['   15i', '   30i'], 53: ['   Old', '   New'],
    54: [' HPF-2', ' HPF-1', ' LSH-1', ' LSH-2'], 55: [' LPF-2', ' LPF-1', ' HSH-1', ' HSH-2'],
    57: ['%6.2f' % (round(0.5 * 2 ** (i / 12) + 1e-9, 2)) for i in range(61)],
    59: ['  SOFT', 'MEDIUM', '  HARD'],
    64: aspect,
    65: ['  OMNI', '  WIDE', 'NARROW'], 66: ['MANUAL', 'FORWRD', '   LIS'], 67: ['MANUAL', 'FORWRD', '   SRC'],
    68: ['   SRC', '   OFF', '   LIS'],
    70: ['%4dkm' % v for v in KM],
    74: ['%6d' % v for v in (1, 2, 3, 6, 10, 20, 30, 45, 60, 90, 120)],
    75: ['%6.2f' % (0.1 * i) for i in range(1, 11)] + ['  1.11', '  1.25', '  1.43', '  1.67', '  2.00', '  2.50',
                                                      '  3.33', '  5.00', '  10.0'],
    76: ['   OFF'] + ['%6d' % i for i in range(1, 11)],
    77: ['LINEAR', 'CIRCLE'],
    78: pos_texts('R', 'F'),
    79: ['  STOP', '  PLAY', '   RTZ'], 80: ['  ONCE', 'GO&REV', '  LOOP'], 81: ['  ONCE', 'GO&REV'],
    90: ['  Sine', 'Square'], 94: ['  LFO1', '  LFO2'], 95: ['  NORM', '   REV'],
}
for f, lst in TXT.items():
    assert all(len(s) == 6 for s in lst), (f, [s for s in lst if len(s) != 6])
assert len(TXT[19]) == 127 and len(TXT[31]) == 63 and len(TXT[57]) == 61 and len(TXT[64]) == 61
assert TXT[57][12] == '  1.00' and TXT[57][60] == ' 16.00' and TXT[64][0] == ' 1/4.0' and TXT[64][60] == ' 4.0/1'
assert len(TXT[75]) == 19

LOW = [16.0, 17.0, 18.0, 19.0, 20.0, 21.2, 22.4, 23.6, 25.0, 26.5, 28.0, 30.0, 31.5, 33.5, 35.5, 37.5, 40.0, 42.5,
       45.0, 47.5, 50.0, 53.0, 56.0, 60.0, 63.0, 67.0, 71.0, 75.0, 80.0, 85.0, 90.0, 95.0]
HUN = [100, 106, 112, 118, 125, 132, 140, 150, 160, 170, 180, 190, 200, 212, 224, 236, 250, 265, 280, 300, 315, 335,
       355, 375, 400, 425, 450, 475, 500, 530, 560, 600, 630, 670, 710, 750, 800, 850, 900, 950]
listA = (['%4.1f ' % v for v in LOW] + [' %3d ' % v for v in HUN] + ['%4.2fk' % (v / 100) for v in HUN]
         + ['%4.1fk' % (v / 10) for v in HUN[:24]] + ['40.0k'])
listB = (['%4.1f ' % v for v in [20, 22, 25, 28, 32, 36, 40, 45, 50, 56, 63, 70, 80, 90]]
         + [' %3d ' % v for v in [100, 110, 125, 140, 160, 180, 200, 225, 250, 280, 315, 355, 400, 450, 500, 560,
                                  630, 700, 800, 900]]
         + ['%4.2fk' % (v / 100) for v in [100, 110, 120, 140, 160, 180, 200, 220, 250, 280, 320, 360, 400, 450,
                                           500, 560, 630, 700, 800, 900]]
         + ['%4.1fk' % v for v in [10, 11, 12, 14, 16, 18, 20]])
assert len(listA) == 137 and len(listB) == 61 and all(len(s) == 5 for s in listA + listB)
EQQ = ['  10.0', '   9.0', '   8.0', '   7.0', '   6.3', '   5.6', '   5.0', '   4.5', '   4.0', '   3.5', '   3.2',
       '   2.8', '   2.5', '   2.2', '   2.0', '   1.8', '   1.6', '   1.4', '   1.2', '   1.1', '   1.0', '  0.90',
       '  0.80', '  0.70', '  0.63', '  0.56', '  0.50', '  0.45', '  0.40', '  0.35', '  0.32', '  0.28', '  0.25',
       '  0.22', '  0.20', '  0.18', '  0.16', '  0.14', '  0.12', '  0.11', '  0.10']
assert len(EQQ) == 41

def strs(name, vals, per=8):
    lines = ['const char *const %s[%d] = {' % (name, len(vals))]
    for i in range(0, len(vals), per):
        lines.append('    ' + ', '.join(cstr(v) for v in vals[i:i + per]) + ',')
    lines.append('};')
    return lines

o = ['// All texts are fixed; long lists are written out from their stated patterns.',
     '#include "rules/fx/EffectFormatTables.h"', '', 'namespace fx {', '', 'namespace {']
for f in sorted(TXT):
    o += strs('kText%d' % f, TXT[f])
o += ['', 'const FxTextTable kTextTables[96] = {']
for f in range(96):
    o.append('    {kText%d, %d},' % (f, len(TXT[f])) if f in TXT else '    {nullptr, 0},')
o += ['};', '}  // namespace', '',
      'const FxTextTable &TextTableOf(int func)', '{',
      '    static const FxTextTable none{nullptr, 0};',
      '    return (func >= 0 && func < 96) ? kTextTables[func] : none;', '}', '']
o += strs('fxFreqListA', listA) + [''] + strs('fxFreqListB', listB) + [''] + strs('fxEqQTexts', EQQ)
o += ['', '}  // namespace fx', '']
write('EffectTextTables.cpp', '\n'.join(o))

# ---- effect type table (every column quoted)
NAMES = ["REVERB HALL", "REVERB ROOM", "REVERB STAGE", "REVERB PLATE", "EARLY REF.", "GATE REVERB",
         "REVERSE GATE", "MONO DELAY", "STEREO DELAY", "MOD.DELAY", "DELAY LCR", "ECHO", "CHORUS", "FLANGE",
         "SYMPHONIC", "PHASER", "AUTO PAN", "TREMOLO", "HQ.PITCH", "DUAL PITCH", "ROTARY", "RING MOD.",
         "MOD.FILTER", "DISTORTION", "AMP SIMULATE", "DYNA.FILTER", "DYNA.FLANGE", "DYNA.PHASER", "REV+CHORUS",
         "REV->CHORUS", "REV+FLANGE", "REV->FLANGE", "REV+SYMPHO.", "REV->SYMPHO.", "REV->PAN", "DELAY+ER.",
         "DELAY->ER.", "DELAY+REV", "DELAY->REV", "DIST->DELAY", "MULTI FILTER", "FREEZE", "ST REVERB",
         "REVERB 5.1", "OCTA REVERB", "AUTO PAN 5.1", "CHORUS 5.1", "FLANGE 5.1", "SYMPHO. 5.1",
         "M.BAND DYNA.", "COMP 5.1", "COMPAND 5.1", "VUZE276", "VUZE276S", "REDE260", "REDE260S", "WREN601",
         "TAPETWIN", "LUMEN HALL", "LUMEN ROOM", "LUMEN PLATE", "M.BAND COMP.", "ROOM ER", "AUTO DOPPLER",
         "FLD ROTATION", "ZUD100", "VNTG PHASER", "DUAL PHASER"]
IO = {}
for t in range(68):
    IO[t] = (0x11, 0x02)
for t in [8, 11, 12, 13, 14, 15, 16, 17, 21, 22, 25, 26, 27, 40, 42, 49, 53, 55, 56, 57, 58, 59, 60, 61, 67]:
    IO[t] = (0x02, 0x02)
IO.update({19: (0x12, 0x02), 43: (0x11, 0x06), 44: (0x18, 0x18), 45: (0x06, 0x06), 46: (0x06, 0x06),
           47: (0x06, 0x06), 48: (0x06, 0x06), 50: (0x06, 0x06), 51: (0x06, 0x06), 52: (0x12, 0x12),
           54: (0x12, 0x12), 62: (0x11, 0xD6), 63: (0x11, 0xD6), 64: (0xE7, 0xE7), 65: (0x11, 0x11),
           66: (0x11, 0x11)})
LAST4 = {43, 44, 50, 51}
o = ['// Every column of the effect type table is fixed.', '#include "rules/fx/EffectTables.h"', '',
     'namespace fx {', '', 'const FxTypeRow fx_type[kNumTypes] = {']
for t in range(68):
    s, n, ti = TYPES[t]
    i, oc = IO[t]
    o.append('    {%s, %d, %d, %d, 0x%02X, 0x%02X, %d},  // %d' % (cstr(NAMES[t].ljust(16)), s, n, ti, i, oc,
                                                              4 if t in LAST4 else 1, t))
o += ['};', '', '}  // namespace fx', '']
write('EffectTypeTable.cpp', '\n'.join(o))

# ---- factory presets of the effect library (model/data)
PRESET_TYPES = list(range(0, 43)) + [49] + list(range(52, 61)) + [65, 66, 67]
assert len(PRESET_TYPES) == 56
# The stated factory values of the effect element are those of the reverb set 0.
REVERB_SET0 = [360, 29, 2, 13, 8, 100, 0, 85, 20, 44, 0, 4, 172, 12]

# WREN601: the EQ model's defaults by parameter (band kinds, frequencies in Hz, levels and
# gains in dB, Q, switches), turned into values as the EQ graph's mappings do over each row's
# range: a frequency takes the entry of the 40-per-decade table nearest to it (so that the band
# reads its default frequency), a level or gain its linear place in -18 .. +18 dB, a Q its
# logarithmic place in 0.5 .. 16.
def wren601_preset():
    n = TYPES[56][1]
    freq = [10 ** (1.2 + i / 40) for i in range(137)]
    def f32(x):
        return struct.unpack('f', struct.pack('f', x))[0]
    def hz(v):
        return min(range(137), key=lambda i: abs(math.log(f32(freq[i]) / v)))
    def lin(v, lo, hi, mx):
        return int(mx * ((v - lo) / (hi - lo)))
    def q(v, mx):
        return int(mx * (math.log(v / 0.5) / math.log(16 / 0.5)) + 1e-6)
    gmax, qmax = K['weqg'][1], K['wq'][1]
    vals = [0] * 32
    bands = [(2, 100), (1, 200), (1, 400), (1, 800), (1, 1600), (2, 3200)]  # (kind or Q, Hz)
    for b, (first, f) in enumerate(bands):
        a = 4 * b
        vals[a] = first if b in (0, 5) else q(first, qmax)
        vals[a + 1] = hz(f)
        vals[a + 2] = lin(0.0, -18.0, 18.0, gmax)
        vals[a + 3] = 1
    vals[24] = vals[25] = lin(0.0, -18.0, 18.0, gmax)
    assert n == 27 and vals[1] == 32 and vals[4] == 12 and vals[2] == 36
    return vals

# What a row shows for raw value r, as the formatter shows it: a number in the row's unit, or
# a text (blanks removed). Rows whose text depends on more than the value (the LUMEN reverb
# time, frames) answer None and take stored values.
LIST_A_HZ = LOW + HUN + [10 * v for v in HUN] + [100 * v for v in HUN[:24]] + [40000]
LIST_B_HZ = [float(t[:-1]) * (1000 if t.endswith('k') else 1) for t in listB]
FREQ_FN = {2: (LIST_A_HZ, 20), 3: (LIST_A_HZ, 4), 10: (LIST_A_HZ, 32), 13: (LIST_A_HZ, 5),
           39: (LIST_A_HZ, 5), 14: (LIST_A_HZ, 20), 27: (LIST_A_HZ, 10), 56: (LIST_A_HZ, 0),
           42: (LIST_B_HZ, 0), 43: (LIST_B_HZ, 0), 44: (LIST_B_HZ, 0)}
SPEED_FN = {82: zud, 83: vntg, 89: rate1, 91: rate2}

def shown(c, r):
    u, mx, off, fmt, fn = c
    v = r + off
    kind, dec = fmt & 7, (fmt >> 8) & 15
    if kind in (0, 1) and not fmt & 8:
        return v / 10 ** dec
    if kind == 0 and fn == 0:
        return revtime[v] / 10
    if kind == 4:                     # a note, shown as its picture: the stored index
        return r
    if fn in TXT:
        return ''.join(TXT[fn][v].split())
    if fn in FREQ_FN:
        hz, shift = FREQ_FN[fn]
        thru = {2: mx + off, 3: 0, 42: 0, 43: 60}.get(fn)
        return 'Thru' if v == thru else hz[v + shift]
    if fn in SPEED_FN:
        return 'SYNC' if v == 0 else SPEED_FN[fn][v] / 1000
    formula = {
        1: lambda: 'OFF' if v == 0 else v - 61, 4: lambda: hold48[v] / 100, 5: lambda: decay48[v],
        8: lambda: v * 0.05, 11: lambda: v * 0.5, 12: lambda: float(EQQ[v]), 15: lambda: v * 5.625,
        28: lambda: v / 48, 41: lambda: 'OFF' if v == 1 else v / 10, 51: lambda: v * 0.05,
        46: lambda: 0.0 if v == 200 else -vz_io[v] / (10 if v < 5 else 100),
        48: lambda: vz_atk[v] / (1000 if v < 105 else 100), 49: lambda: vz_rel[v] / 100,
        58: lambda: (2 * v - 600) / 10, 60: lambda: rd_atk[v] / (1000 if v < 214 else 100),
        61: lambda: rd_rel[v] / 10, 62: lambda: 'INF' if v == 120 else rd_ratio[v] / 100,
        63: lambda: (2 * v - 200) / 10, 84: lambda: ten[v] / 100, 93: lambda: ten[v] / 100,
        92: lambda: depth_a[v] / 100, 88: lambda: 2 * v + 4,
    }.get(fn)
    return formula() if formula else None

def stored(c, text):
    """The raw value of a row whose shown value is text: a number in the row's unit (the nearest
    shown value within 3 %), a text of the row, or '#n' for a stored value."""
    if text.startswith('#'):
        return int(text[1:])
    want = words = ''.join(text.split())
    try:
        want = float(words[:-1]) * 1000 if words.endswith('k') else float(words)
    except ValueError:
        pass
    best, err = None, None
    for r in range(c[1] + 1):
        got = shown(c, r)
        if isinstance(want, str) or not isinstance(got, (int, float)):
            if got == words:
                return r
            continue
        e = abs(got - want)
        if err is None or e < err:
            best, err = r, e
    assert best is not None and err <= 0.03 * abs(want) + 1e-9, (c, text, best, err)
    return best

# The factory presets of the effect library in engineering units, one line a preset
# (EffectPresets.txt): type -> [(parameter name, shown value)].
def load_presets(path):
    out = {}
    with open(path) as f:
        for line in f:
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            t, _title, params = [c.strip() for c in line.split('|', 2)]
            out[int(t)] = [tuple(x.strip() for x in p.split('=', 1)) for p in params.split(';') if p.strip()]
    return out
PRESETS = load_presets(os.path.join(HERE, 'EffectPresets.txt'))

def preset_values(t):
    if t == 56:
        assert t not in PRESETS
        return wren601_preset()
    s, n, _ = TYPES[t]
    given = dict(PRESETS[t])
    assert len(given) == len(PRESETS[t]), t
    vals = [0] * 32
    second = False
    for a in range(n):
        r = set_rows[s][a]
        if r == 65535 or second:      # second word of the value at a - 1
            second = False
            continue
        name, kind = rows[r]
        c = cols(name, kind)
        v = stored(c, given.pop(name))
        assert 0 <= v <= c[1], (t, name, v)
        if c[1] >= 16384:             # two words: high bits first
            vals[a], vals[a + 1] = v >> 14, v & 0x3FFF
            second = True
        else:
            vals[a] = v
    assert not given, (t, given)      # every value names a parameter of the type
    return vals

assert preset_values(0)[:len(REVERB_SET0)] == REVERB_SET0

o = ['// The 32 parameter values of each effect library preset, in preset order (types 0-42, 49,',
     '// 52-60, 65-67), converted from rules/data/EffectPresets.txt through each parameter\'s row.',
     '// Reverb Hall keeps the stated factory values and the WREN601 the EQ model\'s defaults;',
     '// unused parameters are 0.',
     '#include "model/data/LibraryPresets.h"', '',
     'const uint16_t gEffectPresetValues[56][32] = {']
for i, t in enumerate(PRESET_TYPES):
    o.append('    {' + ', '.join(str(v) for v in preset_values(t)) + '},  // %d type %d' % (i, t))
o += ['};', '']
write('EffectPresetValues.cpp', '\n'.join(o), 'model/data')
