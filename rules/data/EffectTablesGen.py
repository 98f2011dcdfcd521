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
    range takes the range; a plain numeric row takes the full stored range;
  * layouts show the used offsets in address order (second words hidden),
    except the layouts fixed for types 0-3, 41 and 43;
  * tempo rows pair every note row with the time or frequency it names.
Run: python3 rules/data/EffectTablesGen.py  (rewrites the .cpp files here)
"""
import math, os

HERE = os.path.dirname(os.path.abspath(__file__))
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
    'lhpf':    ('Hz', 60, 0, 0x006B, 42),
    'llpf':    ('Hz', 60, 0, 0x006B, 43),
    'lfreq':   ('Hz', 60, 0, 0x006B, 44),
    'vzio':    ('dB', 200, 0, 0x026B, 46),
    'vzratio': ('  ', 4, 0, 0x006A, 47),
    'vzatk':   ('ms', 200, 0, 0x026B, 48),
    'vzrel':   ('ms', 200, 0, 0x0268, 49),
    'tpkind':  ('  ', 3, 0, 0x006A, 50),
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
    'rout':    ('dB', 120, 0, 0x016B, 63),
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
    'zspeed':  ('Hz', 100, 0, 0x026B, 82),
    'vspeed':  ('Hz', 100, 0, 0x026B, 83),
    'ten':     ('  ', 100, 0, 0x026B, 84),
    'stage88': ('  ', 6, 0, 0x006B, 88),
    'rate1':   ('Hz', 127, 0, 0x026B, 89),
    'shape':   ('  ', 1, 0, 0x006A, 90),
    'rate2':   ('Hz', 127, 0, 0x026B, 91),
    'deptha':  ('  ', 90, 0, 0x026B, 92),
    'fb93':    ('  ', 100, 0, 0x026B, 93),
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

def rev_mod(bal, mod):
    return ([('INI.DLY', 'inidly'), ('REV TIME', 'revtime'), ('HI.RATIO', 'hiratio'),
             ('DIFF.', 'plain'), ('DENSITY', 'plain'), ('HPF', 'hpf'), ('LPF', 'lpf'),
             (bal, 'pct')] + mod + [('SYNC', 'sync'), ('NOTE', 'mnote')])

CHO = [('FREQ.', 'freq'), ('AM DEPTH', 'pct'), ('PM DEPTH', 'pct'), ('MOD.DLY', 'ms1'), ('WAVE', 'wave')]
FLG = [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('MOD.DLY', 'ms1'), ('FB.GAIN', 'fbgain'), ('WAVE', 'wave')]
SYM = [('FREQ.', 'freq'), ('DEPTH', 'pct'), ('MOD.DLY', 'ms1'), ('WAVE', 'wave')]
EQ5 = [('LSH F', 'lshf'), ('LSH G', 'eqg'), ('EQ F', 'eqf'), ('EQ G', 'eqg'), ('EQ Q', 'eqq'),
       ('HSH F', 'hshf'), ('HSH G', 'eqg')]
EQ4 = [('LSH F', 'lshf'), ('LSH G', 'eqg'), ('HSH F', 'hshf'), ('HSH G', 'eqg')]
ER = [('TYPE', 'type14'), ('ROOMSIZE', 'plain'), ('LIVENESS', 'plain'), ('INI.DLY', 'inidly'),
      ('DIFF.', 'plain'), ('DENSITY', 'plain'), ('ER NUM.', 'plain'), ('FB.GAIN', 'fbgain'),
      ('HI.RATIO', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf')]
DYN_EQ = [('LOW GAIN', 'dB1'), ('MID GAIN', 'dB1'), ('HI. GAIN', 'dB1'), ('PRESENCE', 'plain')]
REV51 = [('REV TIME', 'revtime'), ('REV TYPE', 'revtype'), ('INI.DLY', 'inidly'),
         ('HI.RATIO', 'hiratio'), ('LO.RATIO', 'plain'), ('DIFF.', 'plain'), ('DENSITY', 'plain'),
         ('HPF', 'hpf'), ('LPF', 'lpf'), ('E/R BAL.', 'pct')]
MOD51_TAIL = [('WAVE', 'wave'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('SYNC', 'sync'), ('NOTE', 'mnote')]
DLY_ER_REV = [('DELAY L', 'ms1'), ('DELAY R', 'ms1'), ('FB.DLY', 'ms1'), ('FB.GAIN', 'fbgain')]

SETS = [
    # 0 types 0-3
    [('INI.DLY', 'inidly'), ('REV TIME', 'revtime'), ('HI.RATIO', 'hiratio'), ('LO.RATIO', 'plain'),
     ('DIFF.', 'plain'), ('DENSITY', 'plain'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('E/R DLY', 'ms1'),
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
    [('INI.DLY', 'inidly'), ('REV TIME', 'revtime'), ('HI.RATIO', 'hiratio'), ('DIFF.', 'plain'),
     ('DENSITY', 'plain'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('REV.BAL', 'pct'), ('FREQ.', 'freq'),
     ('DEPTH', 'pct'), ('DIR.', 'pandir'), ('WAVE', 'wave'), ('SYNC', 'sync'), ('NOTE', 'mnote')],
    # 31, 32 types 35, 36
    DLY_ER_REV + [('HI.RATIO', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('DLY/ER', 'pct')]
    + [('TYPE', 'type14'), ('ROOMSIZE', 'plain'), ('LIVENESS', 'plain'), ('INI.DLY', 'inidly'),
       ('DIFF.', 'plain'), ('DENSITY', 'plain'), ('ER NUM.', 'plain')]
    + [('SYNC', 'sync'), ('NOTE L', 'dnote'), ('NOTE R', 'dnote'), ('NOTE FB', 'dnote')],
    DLY_ER_REV + [('HI.RATIO', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('DLY.BAL', 'pct')]
    + [('TYPE', 'type14'), ('ROOMSIZE', 'plain'), ('LIVENESS', 'plain'), ('INI.DLY', 'inidly'),
       ('DIFF.', 'plain'), ('DENSITY', 'plain'), ('ER NUM.', 'plain')]
    + [('SYNC', 'sync'), ('NOTE L', 'dnote'), ('NOTE R', 'dnote'), ('NOTE FB', 'dnote')],
    # 33, 34 types 37, 38
    DLY_ER_REV + [('DELAY HI', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('DLY/REV', 'pct'),
                  ('INI.DLY', 'inidly'), ('REV TIME', 'revtime'), ('REV HI', 'hiratio'), ('DIFF.', 'plain'),
                  ('DENSITY', 'plain'), ('SYNC', 'sync'), ('NOTE L', 'dnote'), ('NOTE R', 'dnote'),
                  ('NOTE FB', 'dnote')],
    DLY_ER_REV + [('DELAY HI', 'hiratio'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('DLY.BAL', 'pct'),
                  ('INI.DLY', 'inidly'), ('REV TIME', 'revtime'), ('REV HI', 'hiratio'), ('DIFF.', 'plain'),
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
    [('REV TIME', 'revtime'), ('REV TYPE', 'revtype'), ('HI.RATIO', 'hiratio'), ('DIFF.', 'plain'),
     ('DENSITY', 'plain'), ('HPF', 'hpf'), ('LPF', 'lpf'), ('DIV.', 'plain'), ('ROOMSIZE', 'plain'),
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
    [('LO  TYPE', 'wlotype'), ('LO   F', 'wf'), ('LO   G', 'eqg'), ('LO   SW', 'onoff')]
    + sum([[('MID%d Q' % i, 'wq'), ('MID%d F' % i, 'wf'), ('MID%d G' % i, 'eqg'), ('MID%d SW' % i, 'onoff')]
           for i in range(1, 5)], [])
    + [('HI  TYPE', 'whitype'), ('HI   F', 'wf'), ('HI   G', 'eqg'), ('HI   SW', 'onoff'),
       ('INPUT', 'dB1'), ('OUTPUT', 'dB1'), ('ALGOTYPE', 'plain')],
    # 53 type 57
    [('REC DEC', 'oldnew'), ('REC LVL', 'plain'), ('REC HI', 'plain'), ('REC BIAS', 'bias'),
     ('REPR DEC', 'oldnew'), ('REPR LVL', 'plain'), ('REPR HI', 'plain'), ('REPR LO', 'plain'),
     ('TP SPEED', 'tpspeed'), ('TP KIND', 'tpkind'), ('MAKE UP', 'onoff')],
    # 54 types 58-60
    [('REV TIME', 'lumrt'), ('INI.DLY', 'inidly'), ('HI.RATIO', 'hiratio'), ('LO.RATIO', 'plain'),
     ('DIFF.', 'plain'), ('ROOMSIZE', 'plain'), ('DECAY', 'plain'), ('LO.FREQ.', 'lfreq'),
     ('HPF', 'lhpf'), ('LPF', 'llpf')],
    # 55 type 61: no rows
    [],
    # 56 type 62
    [('SRC L/R', 'lr'), ('SRC F/R', 'rf'), ('SRC DIR', 'dg'), ('SRC TYPE', 'srctype'), ('LIS L/R', 'lr'),
     ('LIS F/R', 'rf'), ('LIS DIR', 'dg'), ('JOYSTICK', 'joy3'), ('SCALE', 'plain'), ('ASPECT', 'aspect'),
     ('WALL REF', 'plain'), ('REF LPF', 'plain'), ('SRC MODE', 'srcmode'), ('LIS MODE', 'lismode'),
     ('DELAY', 'onoff'), ('AIR ABS', 'onoff'), ('AUTO STA', 'autosta'), ('INI.DIR', 'dg'),
     ('AUTO', 'onoff'), ('PB MODE', 'pb2'), ('FRM LEN', 'frames'), ('KEY1FRM', 'frames'),
     ('KEY2FRM', 'frames'), ('SMOOTH', 'plain'), ('DIV F', 'plain'), ('DIV R', 'plain'),
     ('F/R LINK', 'onoff')],
    # 57 type 63
    [('SPEED', 'kmh'), ('DOPPLER', 'plain'), ('AIR ABS', 'onoff'), ('DISTANCE', 'plain'),
     ('INFL L/R', 'inflx'), ('INFL F/R', 'infly'), ('ANGLE', 'dg'), ('CURVE', 'plain'),
     ('AUTO STA', 'autosta'), ('AUTOMUTE', 'onoff'), ('PB MODE', 'pb3'), ('FADETIME', 'fade'),
     ('DIV F', 'plain'), ('DIV R', 'plain'), ('F/R LINK', 'onoff'), ('JOYSTICK', 'onoff')],
    # 58 type 64
    [('DEGREE', 'dg'), ('DEG STEP', 'degstep'), ('DISTANCE', 'plain'), ('JOYSTICK', 'onoff'),
     ('RADIUS', 'plain'), ('R.RATIO', 'rrat'), ('X OFFSET', 'lr'), ('Y OFFSET', 'rf'),
     ('AUTO STA', 'autosta'), ('DEG  SPD', 'plain'), ('DEG  PB', 'pb3'), ('RADI KY1', 'plain'),
     ('RADI KY2', 'plain'), ('RADI SPD', 'plain'), ('RADI PB', 'pb3'), ('RRAT KY1', 'rrat'),
     ('RRAT KY2', 'rrat'), ('RRAT SPD', 'plain'), ('RRAT PB', 'pb3'), ('XOFS KY1', 'lr'),
     ('YOFS KY1', 'rf'), ('OFS  SPD', 'plain'), ('OFS  PB', 'pb3'), ('XOFS KY2', 'lr'),
     ('YOFS KY2', 'rf'), ('OFS  IP', 'ofsip'), ('DIV F', 'plain'), ('DIV R', 'plain'),
     ('F/R LINK', 'onoff')],
    # 59 type 65
    [('MODE', 'plain'), ('SPEED', 'zspeed')],
    # 60 type 66
    [('SPEED', 'vspeed'), ('MANUAL', 'ten'), ('DEPTH', 'ten'), ('FEEDBACK', 'ten'), ('COLOR', 'ten'),
     ('MODE', 'plain'), ('STAGE', 'stage88')],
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
assert nrows <= 383, nrows

def cstr(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'

def two_word(kind):
    return K[kind][1] >= 16384

# ---- layouts
FIXED_LAYOUT = {
    0: [1, 0, 2, 3, 4, 5, 8, 9, 6, 7, 255, 255, 10, 11, 12, 13],
    41: [0, 1, 2, 3, 4, 5, 7, 9, 11, 6, 8, 10, 12, 13, 14],
}
for t in (1, 2, 3):
    FIXED_LAYOUT[t] = FIXED_LAYOUT[0]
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
        two = two_word(pk)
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

def write(name, text):
    with open(os.path.join(HERE, name), 'w') as f:
        f.write(HEADER + text)

# EffectControlTable.cpp
o = ['// Rows 0, 1, 2, 14, 15, 19, 24, 37-39, 48, 139-142, 169, 170, 172, 185, 186 and 206 are fixed;',
     '// the other rows and the parameter sets are generated by the rules of the script.',
     '#include "rules/fx/EffectTables.h"', '', 'namespace fx {', '',
     'const FxCtlRow fx_prmCtl[kNumCtlRows] = {']
for r in range(383):
    if r in rows:
        name, kind = rows[r]
        u, mx, off, fmt, fn = K[kind]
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
o = ['// Layouts of types 0-3, 41 and 43 are fixed; the others show the used offsets in address order.',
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

revtime = geo(3, 990, 84)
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
zud = [0] + geo(100, 10000, 100)
vntg = [0] + geo(100, 10000, 100)
rate1 = [0] + geo(67, 20000, 127)
rate2 = [0] + geo(111, 20000, 127)
ten = [10 * i for i in range(101)]
depth_a = [100 + 10 * i for i in range(91)]

def arr(ctype, name, vals, per=16):
    lines = ['const %s %s[%d] = {' % (ctype, name, len(vals))]
    for i in range(0, len(vals), per):
        lines.append('    ' + ', '.join(str(v) for v in vals[i:i + per]) + ',')
    lines.append('};')
    return lines

o = ['// Quoted end entries are fixed (REV TIME 3/990, VUZE276 and REDE260 ranges, ratio rows); the rest is generated.',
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
