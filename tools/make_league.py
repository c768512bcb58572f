#!/usr/bin/env python3
"""Writes the sample league of the home folder: sixteen clubs of one season.

Run by hand from the top of the repository:

    python3 tools/make_league.py [data-folder]

It writes one team file per club (2021Axxx.DAT, 2021Nxxx.DAT) into the data
folder (data/ by default) and puts the season's two league-average lines
(2021A, 2021N) into its BASEBALL.CFG: the totals of the clubs' pitching
lines, league by league, so that a league-average player is average. The
pitching lines meet the league's batting, its pitchers' own batting lines
included in league N. The random numbers come from a fixed seed: a run
writes the same files again.

League A plays with the designated hitter, league N without. The season is
chosen for it: the game's home-team rules give a 2021 league A home team the
designated hitter and a league N one none (league N has it from 2022 on),
and start no extra inning with a runner on second. Each league has an
East and a West division of four clubs. Every club has a strength of its own
(from a cellar club to a pennant winner), and every player a role (power,
contact, speed, glove; aces, long men, set-up men, closers, mop-up men) and
a line drawn for it, scaled by his own and his club's talent.
"""

import math
import os
import random
import sys

SEASON = 2021
SEED = 20240328

# League, division, code, label (at most 10 characters after the year),
# nickname, the drawing its park shares (one of the parks of STADIUM.TXT),
# park factors (batting/pitching, or None), colour, strength rank (1 best ..
# 16 worst, spread over the leagues).
CLUBS = [
    ("A", "E", "HAR", "Harborview", "Gulls", "HARBOR.PNG", "96/97", "BLUE", 3),
    ("A", "E", "ASH", "Ashcombe", "Foxes", "PRAIRIE.PNG", None, "RED", 9),
    ("A", "E", "RED", "Redwater", "Otters", "HARBOR.PNG", "104/103", "BROWN", 14),
    ("A", "E", "STO", "Stonehaven", "Masons", "GRANITE.PNG", None, "GRAY", 6),
    ("A", "W", "DUN", "Dunmore", "Drovers", "PRAIRIE.PNG", None, "GREEN", 11),
    ("A", "W", "COL", "Coldbrook", "Trout", "SUMMIT.PNG", "94/95", "CYAN", 1),
    ("A", "W", "WES", "Westmarch", "Rangers", "PRAIRIE.PNG", "107/106", "MAGENTA", 16),
    ("A", "W", "IRO", "Ironford", "Smiths", "GRANITE.PNG", None, "BLACK", 8),
    ("N", "E", "MIL", "Millbridge", "Wheelers", "PRAIRIE.PNG", None, "BRIGHT BLUE", 5),
    ("N", "E", "BRA", "Brackton", "Badgers", "GRANITE.PNG", "102/102", "YELLOW", 12),
    ("N", "E", "MON", "Montbrae", "Voyageurs", "SUMMIT.PNG", "98/99", "BRIGHT RED", 2),
    ("N", "E", "SAL", "Saltmarsh", "Herons", "HARBOR.PNG", None, "BRIGHT CYAN", 15),
    ("N", "W", "HIG", "Highcrest", "Eagles", "SUMMIT.PNG", "108/106", "WHITE", 7),
    ("N", "W", "PIN", "Pinehurst", "Woodsmen", "PRAIRIE.PNG", None, "BRIGHT GREEN", 13),
    ("N", "W", "RAV", "Ravensford", "Crows", "GRANITE.PNG", None, "BRIGHT MAGENTA", 4),
    ("N", "W", "COP", "Copperton", "Miners", "SUMMIT.PNG", "103/102", "BRIGHT CYAN", 10),
]

# Every club plays in a park of its own: its photograph (the club's label in
# capitals, ".PNG") has a line of its own in STADIUM.TXT, with the camera of
# the drawing it shares and its own caption: the park and the town (caption
# part 1), the source (part 2) and the occasion (part 3). Parts 1 and 2, with
# the ", " between them, leave a blank at the end of the photograph picker's
# 35 columns, so that part 3 does not run into them.
PARK_NAMES = {
    "HAR": ("PIER FIELD", "EVENING GAME"),
    "ASH": ("FOXGLOVE PARK", "HARVEST TIME"),
    "RED": ("RIVERSIDE PARK", "SUNDAY MATINEE"),
    "STO": ("QUARRY YARD", "OVERCAST DAY"),
    "DUN": ("DROVERS FIELD", "DUSTY AFTERNOON"),
    "COL": ("TROUT FIELD", "NIGHT GAME"),
    "WES": ("FRONTIER PARK", "SUMMER SUNSET"),
    "IRO": ("FOUNDRY YARD", "RAIN DELAY"),
    "MIL": ("MILLRACE PARK", "LATE AFTERNOON"),
    "BRA": ("BADGER YARD", "GREY SKIES"),
    "MON": ("VOYAGEUR FIELD", "NIGHT GAME"),
    "SAL": ("HERON BAY PARK", "SEA BREEZE"),
    "HIG": ("EAGLE HEIGHTS", "UNDER THE LIGHTS"),
    "PIN": ("TIMBER PARK", "SUMMER EVENING"),
    "RAV": ("ROOKERY YARD", "CLOUDY DAY"),
    "COP": ("MINERS FIELD", "NIGHT GAME"),
}
PHOTO_SOURCE = "VLM ART"
PICKER_CAPTION_WIDTH = 35


def park_photo(club):
    return club[3].upper() + ".PNG"


FIRST_NAMES = [
    "Aldo", "Ansel", "Arlo", "Avery", "Bram", "Brody", "Calder", "Cass", "Colby", "Corwin",
    "Dace", "Dario", "Davin", "Deacon", "Del", "Dex", "Eamon", "Efren", "Elias", "Ellis",
    "Emory", "Esteban", "Ezra", "Faron", "Felix", "Fenn", "Flint", "Gable", "Garrick",
    "Gideon", "Grady", "Hale", "Hollis", "Idris", "Ira", "Jace", "Jonah", "Jory", "Jules",
    "Kade", "Kellan", "Knox", "Lando", "Lars", "Leif", "Linus", "Lorne", "Luca", "Mace",
    "Marco", "Marlow", "Mateo", "Milo", "Nash", "Nico", "Niles", "Nolan", "Oren", "Osric",
    "Otis", "Pablo", "Perrin", "Quill", "Quint", "Rafe", "Ramon", "Reed", "Remy", "Rhett",
    "Rowan", "Ruben", "Sandro", "Saul", "Silas", "Soren", "Sully", "Tate", "Teo", "Thane",
    "Tobin", "Trent", "Ulric", "Vance", "Virgil", "Wade", "Ward", "Wells", "Wes", "Yates",
    "Zane", "Zeke", "Abel", "Benito", "Casimir", "Dorian", "Emil", "Fabian", "Hector",
    "Ignacio", "Joaquin", "Kasimir", "Lazaro", "Matias", "Octavio", "Rafael", "Tomas",
]

SURNAME_HEADS = [
    "Ash", "Black", "Thorn", "Hart", "Wynd", "Kings", "Oak", "Fern", "Elm", "Birch", "Dun",
    "Mar", "Hol", "Pen", "Cor", "Bram", "Whit", "Red", "Stan", "Gar", "Col", "Lang", "Wel",
    "Brad", "Ald", "Hawk", "Pike", "Rook", "Sedge", "Tal", "Win", "Brook", "Cald", "Hadd",
    "Mel", "North", "South", "West", "East", "Rad", "Stock", "Wat", "Hay", "Fair", "Gold",
]
SURNAME_TAILS = [
    "by", "ton", "ford", "well", "combe", "ley", "more", "ham", "field", "wick", "stead",
    "worth", "den", "ridge", "low", "brook", "croft", "gate", "ing", "mere", "ston", "wood",
    "hurst", "shaw", "cott", "land", "ey", "ard", "win",
]
SURNAMES_WHOLE = [
    "Quarles", "Tregear", "Moberly", "Penhallow", "Trask", "Kedge", "Inglis", "Yeoman",
    "Orme", "Zook", "Frome", "Dimmock", "Tolliver", "Pendry", "Oldroyd", "Sallow",
]
# Surnames of another sound, built from syllables like the ones above.
LATIN_HEADS = ["Al", "Bel", "Cas", "Del", "Es", "Fer", "Gal", "Lor", "Mar", "Nav", "Ol", "Pe",
               "Quin", "Ros", "Ser", "Tor", "Val", "Zar", "Ar", "Ben", "Cor", "Mon"]
LATIN_TAILS = ["vareno", "carra", "teval", "orio", "trada", "mendi", "vano", "edo", "illa",
               "anza", "ueza", "ondo", "ero", "asco", "uente", "ardo"]

POS_LETTER = {2: "2", 3: "3", 4: "4", 5: "5", 6: "6", 7: "7", 8: "8", 9: "9", 10: "D"}

# Batting rates per at-bat of a league-average hitter of this season.
BASE = {"h": 0.252, "d": 0.050, "t": 0.0048, "hr": 0.033, "bb": 0.090, "so": 0.225}

# Roles of hitters: multipliers of the base rates, steals per time on first.
ROLES = {
    "power": {"h": 0.96, "d": 1.05, "t": 0.5, "hr": 1.65, "bb": 1.25, "so": 1.30, "sb": 0.01},
    "contact": {"h": 1.12, "d": 1.05, "t": 1.1, "hr": 0.55, "bb": 0.85, "so": 0.60, "sb": 0.04},
    "speed": {"h": 1.05, "d": 0.95, "t": 2.6, "hr": 0.45, "bb": 0.90, "so": 0.85, "sb": 0.16},
    "balanced": {"h": 1.00, "d": 1.00, "t": 0.9, "hr": 1.00, "bb": 1.00, "so": 1.00, "sb": 0.04},
    "glove": {"h": 0.92, "d": 0.90, "t": 0.8, "hr": 0.65, "bb": 0.85, "so": 0.95, "sb": 0.05},
}
POSITION_ROLES = {
    2: ["glove", "balanced", "glove"], 3: ["power", "power", "balanced"],
    4: ["contact", "speed", "balanced"], 5: ["power", "balanced", "glove"],
    6: ["glove", "speed", "contact"], 7: ["power", "balanced", "contact"],
    8: ["speed", "speed", "balanced"], 9: ["power", "balanced", "contact"],
    10: ["power", "power", "balanced"],
}
# Errors per game at each position (a regular's season is about 150 games).
ERRORS_PER_GAME = {2: 0.045, 3: 0.040, 4: 0.060, 5: 0.085, 6: 0.095, 7: 0.025, 8: 0.022,
                   9: 0.028, 10: 0.0}

# Pitching rates per inning of a league-average pitcher.
PBASE = {"h": 0.94, "d": 0.188, "t": 0.017, "hr": 0.124, "bb": 0.345, "so": 0.98}


class Names:
    def __init__(self, rng):
        self.rng = rng
        self.used = set()

    def surname(self):
        while True:
            u = self.rng.random()
            if u < 0.1:
                s = self.rng.choice(SURNAMES_WHOLE)
            elif u < 0.4:
                s = self.rng.choice(LATIN_HEADS) + self.rng.choice(LATIN_TAILS)
            else:
                s = self.rng.choice(SURNAME_HEADS) + self.rng.choice(SURNAME_TAILS)
            if s not in self.used:
                self.used.add(s)
                return s

    def full(self):
        while True:
            s = self.surname()
            f = self.rng.choice(FIRST_NAMES)
            name = s + "," + f
            if len(name) <= 17:
                return name
            self.used.discard(s)


def rnd(x):
    return int(math.floor(x + 0.5))


def field(line, col, width, value, right=True):
    """Puts value into the 1-based columns col..col+width-1 of line (a list)."""
    text = str(value)
    if len(text) > width:
        raise ValueError(f"{text!r} does not fit {width} columns at {col}")
    text = text.rjust(width) if right else text.ljust(width)
    for i, ch in enumerate(text):
        line[col - 1 + i] = ch


def new_line():
    return [" "] * 100


def finish(line):
    return "".join(line).rstrip()


class Batter:
    pass


def draw_batter(rng, names, pos, role, ab, talent, club_off, bats=None):
    b = Batter()
    b.name = names.full()
    b.pos = pos
    b.role = role
    b.ab = ab
    m = ROLES[role]
    q = 1.0 + 0.045 * club_off + 0.07 * talent
    jitter = lambda: rng.gauss(1.0, 0.06)
    b.h = min(rnd(ab * BASE["h"] * m["h"] * q ** 0.9 * jitter()), ab)
    b.d = rnd(ab * BASE["d"] * m["d"] * q * jitter())
    b.t = rnd(ab * BASE["t"] * m["t"] * jitter())
    b.hr = rnd(ab * BASE["hr"] * m["hr"] * q ** 1.6 * jitter())
    while b.d + b.t + b.hr > b.h * 0.6:
        b.d = max(0, b.d - 1)
        b.hr = max(0, b.hr - 1)
    b.bb = rnd(ab * BASE["bb"] * m["bb"] * q ** 1.2 * jitter())
    b.so = rnd(ab * BASE["so"] * m["so"] / q ** 0.5 * jitter())
    on_first = b.h - b.d - b.t - b.hr + b.bb
    speed_share = m["sb"] * rng.uniform(0.5, 1.5)
    b.sb = rnd(on_first * speed_share)
    b.cs = rnd(b.sb * rng.uniform(0.18, 0.38)) if b.sb > 0 else rng.choice([0, 0, 1])
    b.rbi = rnd(b.hr * 1.55 + (b.h - b.hr) * 0.27 + b.d * 0.12 + b.bb * 0.03)
    b.rbi = rnd(b.rbi * rng.uniform(0.9, 1.1))
    b.hbp = rng.choice("ABCDEEFFFGGGGHHHHIIJ" if role == "power" else "CDEFFGGGGHHHHIIIJJ")
    b.bats = bats or rng.choice("RRRRRLLLS")
    b.games = 0
    b.pairs = []
    b.mark = " "
    return b


def scale_batter(b, f):
    """The same hitter over f times the playing time."""
    for k in ("ab", "h", "d", "t", "hr", "bb", "so", "rbi", "sb", "cs", "games"):
        setattr(b, k, rnd(getattr(b, k) * f))
    b.games = min(162, b.games)
    b.pairs = [(min(162, rnd(g * f)), p) for g, p in b.pairs]


def batter_line(b):
    line = new_line()
    field(line, 5, 1, b.mark)
    field(line, 7, 2, b.pos)
    field(line, 10, 18, b.name, right=False)
    field(line, 28, 3, b.ab)
    field(line, 32, 3, b.h)
    field(line, 36, 3, b.d)
    field(line, 40, 3, b.t)
    field(line, 44, 3, b.hr)
    field(line, 48, 3, b.bb)
    field(line, 51, 1, b.hbp)
    field(line, 52, 3, b.so)
    field(line, 56, 3, b.rbi)
    field(line, 60, 1, b.bats)
    field(line, 62, 3, b.errors)
    field(line, 65, 3, b.sb)
    field(line, 68, 3, b.cs)
    field(line, 72, 3, b.games)
    col = 76
    for games, pos in b.pairs[:4]:
        field(line, col, 3, games)
        field(line, col + 4, 1, POS_LETTER[pos])
        col += 6
    return finish(line)


class Pitcher:
    pass


# Staff roles: (role, innings range, games started, games range, quality shift).
STAFF = [
    ("ace", (195, 215), 33, (33, 33), 0.9),
    ("starter", (175, 195), 32, (32, 32), 0.4),
    ("starter", (165, 185), 32, (32, 32), 0.1),
    ("starter", (155, 175), 31, (31, 32), -0.2),
    ("starter", (140, 160), 30, (30, 31), -0.4),
    ("long", (90, 110), 3, (40, 48), -0.3),
    ("long", (75, 95), 1, (36, 44), -0.5),
    ("setup", (65, 75), 0, (62, 72), 0.5),
    ("setup", (60, 70), 0, (58, 68), 0.2),
    ("setup", (55, 65), 0, (55, 64), 0.0),
    ("closer", (62, 70), 0, (60, 68), 0.8),
    ("mopup", (40, 55), 0, (30, 40), -1.0),
]


def draw_pitcher(rng, names, role, ip, gs, games, talent, club_pit):
    p = Pitcher()
    p.name = names.full()
    p.role = role
    p.ip = ip
    p.gs = gs
    p.games = max(games, gs)
    q = 1.0 + 0.045 * club_pit + 0.09 * talent
    jitter = lambda: rng.gauss(1.0, 0.05)
    style = rng.choice(["power", "finesse", "sinker", "plain"])
    so_m = {"power": 1.25, "finesse": 0.80, "sinker": 0.90, "plain": 1.0}[style]
    hr_m = {"power": 1.05, "finesse": 1.10, "sinker": 0.70, "plain": 1.0}[style]
    bb_m = {"power": 1.15, "finesse": 0.75, "sinker": 1.0, "plain": 1.0}[style]
    if role in ("setup", "closer"):
        so_m *= 1.12
    p.h = rnd(ip * PBASE["h"] / q ** 0.8 * jitter())
    p.d = rnd(p.h * PBASE["d"] / PBASE["h"] * jitter())
    p.t = rnd(p.h * PBASE["t"] / PBASE["h"] * rng.uniform(0.6, 1.4))
    p.hr = rnd(ip * PBASE["hr"] * hr_m / q ** 1.5 * jitter())
    p.bb = rnd(ip * PBASE["bb"] * bb_m / q ** 1.0 * jitter())
    p.so = rnd(ip * PBASE["so"] * so_m * q ** 1.2 * jitter())
    p.throws = rng.choice("RRRL")
    if rng.random() < 0.08:
        p.throws = p.throws.lower()  # bats from the other side
    p.hbp = rng.choice("CDEEFFGGGHHHIIJ")
    p.grade = rng.choice("CDDEEE")
    p.w = p.l = p.sv = 0
    p.era = 0
    p.bat = None
    return p


def component_runs(p):
    """Runs a pitcher's line is worth (a simple base-runs estimate)."""
    singles = p.h - p.d - p.t - p.hr
    a = p.h + p.bb - p.hr
    b = (1.4 * (singles + 2 * p.d + 3 * p.t + 4 * p.hr) - 0.6 * p.h - 3 * p.hr + 0.1 * p.bb) * 1.02
    c = 3 * p.ip
    return a * b / (b + c) + p.hr


def pitcher_line(p, own_bat):
    line = new_line()
    field(line, 8, 1, 1)
    field(line, 10, 18, p.name, right=False)
    field(line, 28, 3, p.ip)
    field(line, 32, 3, p.h)
    field(line, 36, 3, p.d)
    field(line, 40, 3, p.t)
    field(line, 44, 3, p.hr)
    field(line, 48, 3, p.bb)
    field(line, 51, 1, p.hbp)
    field(line, 52, 3, p.so)
    field(line, 56, 3, p.era)
    field(line, 60, 1, p.throws)
    field(line, 62, 3, p.w)
    field(line, 65, 3, p.l)
    field(line, 68, 3, p.sv)
    field(line, 72, 3, p.games)
    field(line, 76, 3, p.gs)
    field(line, 81, 1, p.grade)
    if own_bat and p.bat:
        ab, h, hr, bb, so = p.bat
        field(line, 83, 3, ab)
        field(line, 87, 3, h)
        field(line, 91, 2, hr)
        field(line, 94, 3, bb)
        field(line, 98, 3, so)
    return finish(line)


def pitcher_batting_entry(p):
    """The pitcher's batting-order line of a club without the designated hitter."""
    ab, h, hr, bb, so = p.bat
    line = new_line()
    field(line, 8, 1, 1)
    field(line, 10, 18, p.name, right=False)
    field(line, 28, 3, ab)
    field(line, 32, 3, h)
    field(line, 36, 3, max(0, h // 6))
    field(line, 40, 3, 0)
    field(line, 44, 3, hr)
    field(line, 48, 3, bb)
    field(line, 51, 1, "J")
    field(line, 52, 3, so)
    field(line, 56, 3, max(0, h // 2))
    hand = p.throws if p.throws.isupper() else ("L" if p.throws == "r" else "R")
    field(line, 60, 1, hand)
    field(line, 72, 3, p.games)
    return finish(line)


def make_club(rng, names, club, strength):
    league, div, code, label, nick, _drawing, park, colour, _rank = club
    off = strength + rng.gauss(0, 0.25)
    pit = 2 * strength - off
    dh = league == "A"

    # The line-up: a player at each position (and the designated hitter in A).
    positions = [2, 3, 4, 5, 6, 7, 8, 9] + ([10] if dh else [])
    regulars = []
    talents = [rng.gauss(0, 1) for _ in positions]
    mean_t = sum(talents) / len(talents)
    for pos, t in zip(positions, talents):
        role = rng.choice(POSITION_ROLES[pos])
        ab = rnd(rng.uniform(480, 610) if pos != 2 else rng.uniform(400, 480))
        b = draw_batter(rng, names, pos, role, ab, t - mean_t, off)
        b.games = min(162, rnd(ab / rng.uniform(3.7, 3.95)))
        b.pairs = [(b.games, pos)]
        regulars.append(b)
    # A second position for a few regulars.
    for b in rng.sample(regulars, 3):
        other = {3: 9, 4: 6, 5: 3, 6: 4, 7: 9, 8: 7, 9: 7, 2: 3, 10: 3}[b.pos]
        extra = rng.randint(4, 18)
        b.pairs.append((extra, other))
        b.games = min(162, b.games + extra // 2)

    # The bench: a catcher, two infielders, two outfielders, a utility man in N.
    bench_spec = [(2, [(2, 55, 70)], "glove"), (4, [(4, 35, 50), (6, 15, 30), (5, 8, 15)], "glove"),
                  (3, [(3, 30, 45), (5, 20, 35)], "power"), (7, [(7, 30, 50), (9, 15, 30)], "balanced"),
                  (8, [(8, 30, 45), (7, 15, 30), (9, 5, 15)], "speed")]
    if not dh:
        bench_spec.append((5, [(5, 25, 40), (4, 10, 20), (3, 5, 12)], "contact"))
    bench = []
    for pos, pairs, role in bench_spec:
        ab = rnd(rng.uniform(110, 210))
        b = draw_batter(rng, names, pos, role, ab, rng.gauss(-0.6, 0.5), off)
        b.pairs = [(rng.randint(lo, hi), p) for p, lo, hi in pairs]
        b.games = min(162, sum(g for g, _ in b.pairs) + rng.randint(5, 20))
        bench.append(b)

    # A platoon pair: a left-handed corner regular and a right-handed bench
    # man who plays the same position; a few clubs mark a weak hitter "X".
    if rng.random() < 0.6:
        corner = [b for b in regulars if b.pos in (3, 7, 9)]
        reg = rng.choice(corner)
        reg.bats = "L"
        partner = [b for b in bench if any(p == reg.pos for _, p in b.pairs)] or [bench[3]]
        mate = partner[0]
        mate.bats = "R"
        if not any(p == reg.pos for _, p in mate.pairs):
            mate.pairs = (mate.pairs + [(rng.randint(20, 40), reg.pos)])[:4]
        reg.mark = mate.mark = "1"
        # The regular sits against left-handers: his partner bats then.
        scale_batter(reg, 0.78)
        scale_batter(mate, 1.6)
    if rng.random() < 0.35:
        rng.choice(bench).mark = "X"

    for b in regulars + bench:
        b.errors = rnd(sum(g * ERRORS_PER_GAME[p] for g, p in b.pairs) * rng.uniform(0.6, 1.5))

    # The staff.
    staff = []
    ptalents = [rng.gauss(0, 0.6) for _ in STAFF]
    pmean = sum(ptalents) / len(ptalents)
    for (role, (lo, hi), gs, (glo, ghi), shift), t in zip(STAFF, ptalents):
        ip = rnd(rng.uniform(lo, hi))
        games = rng.randint(glo, ghi)
        staff.append(draw_pitcher(rng, names, role, ip, gs, games, shift * 0.5 + t - pmean, pit))
    # Games started add up to the season.
    starts = sum(p.gs for p in staff)
    staff[4].gs += 162 - starts
    staff[4].games = max(staff[4].games, staff[4].gs)
    for p in staff:
        ab = rnd(p.gs * 2.0 + p.games * 0.1) if not dh else rnd(p.gs * 0.15)
        h = rnd(ab * rng.uniform(0.09, 0.17))
        hr = 1 if ab > 40 and rng.random() < 0.15 else 0
        p.bat = (ab, h, hr, rnd(ab * 0.05), rnd(ab * rng.uniform(0.35, 0.45)))

    return {"club": club, "off": off, "pit": pit, "regulars": regulars, "bench": bench,
            "staff": staff, "dh": dh}


def batting_order(rng, regulars):
    """Leadoff a fast or contact man, the best hitters third to fifth."""
    def value(b):
        return (b.h + b.bb) / (b.ab + b.bb) + (b.h + b.d + 2 * b.t + 3 * b.hr) / b.ab

    def leadoff(b):
        return (b.h + b.bb) / (b.ab + b.bb) + b.sb / 200

    order = sorted(regulars, key=value, reverse=True)
    lead = max(order[2:], key=leadoff)
    order.remove(lead)
    second = max([b for b in order[2:] if b.role in ("contact", "speed", "balanced")] or order[2:],
                 key=leadoff)
    order.remove(second)
    return [lead, second] + order


def settle_league(rng, clubs, wins):
    """Pitching totals meet the batting totals of the league; records, ERAs."""
    bat = {k: 0 for k in ("h", "d", "t", "hr", "bb", "so", "ab")}
    pit = {k: 0 for k in ("h", "d", "t", "hr", "bb", "so", "ip")}
    for c in clubs:
        for b in c["regulars"] + c["bench"]:
            for k in bat:
                bat[k] += getattr(b, k)
        for p in c["staff"]:
            for k in pit:
                pit[k] += getattr(p, k)
            if not c["dh"]:  # the pitchers bat too
                ab, h, hr, bb, so = p.bat
                for k, v in (("ab", ab), ("h", h), ("hr", hr), ("bb", bb), ("so", so)):
                    bat[k] += v
    # Innings: the outs of the league's at-bats, and a few more.
    ip_scale = (bat["ab"] - bat["h"]) / 3 * 1.07 / pit["ip"]
    for c in clubs:
        for p in c["staff"]:
            p.ip = rnd(p.ip * ip_scale)
    for k in ("h", "d", "t", "hr", "bb", "so"):
        scale = bat[k] / pit[k]
        for c in clubs:
            for p in c["staff"]:
                setattr(p, k, rnd(getattr(p, k) * scale))
    for c in clubs:
        for p in c["staff"]:
            p.d = min(p.d, p.h)
            p.t = min(p.t, max(0, p.h - p.d))
            p.hr = min(p.hr, max(0, p.h - p.d - p.t))

    # ERAs from the lines: a pitcher's runs per inning against the league's,
    # spread a little (earned runs follow the hits and walks more than
    # linearly), then scaled to an earned-run average of 4.25 for the league.
    staff = [p for c in clubs for p in c["staff"]]
    league_rate = sum(component_runs(p) for p in staff) / sum(p.ip for p in staff)
    raw = {id(p): (component_runs(p) / p.ip / league_rate) ** 1.5 for p in staff}
    scale = 4.25 * sum(p.ip for p in staff) / sum(raw[id(p)] * p.ip for p in staff)
    for p in staff:
        p.era = min(999, rnd(100 * scale * raw[id(p)]))

    # Won-lost records of the staff add up to the club's.
    for c in clubs:
        w = wins[c["club"][2]]
        lost = 162 - w
        c["wins"], c["losses"] = w, lost
        staff = c["staff"]
        starters = [p for p in staff if p.gs >= 25]
        pen = [p for p in staff if p.gs < 25]
        def share(ps, total, key):
            weights = [key(p) for p in ps]
            s = sum(weights)
            got = [int(total * x / s) for x in weights]
            rest = total - sum(got)
            order = sorted(range(len(ps)), key=lambda i: -(total * weights[i] / s - got[i]))
            for i in order[:rest]:
                got[i] += 1
            return got
        sw = rnd(w * 0.70)
        sl = rnd(lost * 0.72)
        for p, x in zip(starters, share(starters, sw, lambda p: p.gs * max(50, 800 - p.era))):
            p.w = x
        for p, x in zip(starters, share(starters, sl, lambda p: p.gs * p.era)):
            p.l = x
        for p, x in zip(pen, share(pen, w - sw, lambda p: p.ip * max(50, 800 - p.era))):
            p.w = x
        for p, x in zip(pen, share(pen, lost - sl, lambda p: p.ip * p.era)):
            p.l = x
        saves = rnd(w * rng.uniform(0.45, 0.55))
        closer = next(p for p in staff if p.role == "closer")
        closer.sv = rnd(saves * 0.78)
        setups = [p for p in staff if p.role == "setup"]
        left = saves - closer.sv
        for i, p in enumerate(setups):
            p.sv = left // len(setups) + (1 if i < left % len(setups) else 0)
        for p in staff:
            if p.role == "long":
                p.sv = rng.randint(0, 2)


def team_file(c):
    league, div, code, label, nick, _drawing, park, colour, _rank = c["club"]
    lines = [f"; {label} {nick}: {SEASON} season, {league} league, division {div}.",
             "; A club of the sample league, made by tools/make_league.py."]
    header = new_line()
    field(header, 1, 1, "*")
    field(header, 2, 1, league)
    field(header, 10, 1, div)
    field(header, 11, 14, f"{SEASON}{label}", right=False)
    field(header, 62, 9, "ER SB CS", right=False)
    lines.append(finish(header))
    order = c["order"]
    first = c["staff"][0]
    for b in order:
        lines.append(batter_line(b))
    if not c["dh"]:
        lines.append(pitcher_batting_entry(first))
    for p in c["staff"]:
        lines.append(pitcher_line(p, not c["dh"]))
    lines.append("*")
    for b in c["bench"]:
        lines.append(batter_line(b))
    options = [f"WL={c['wins']}-{c['losses']}"]
    if park:
        options.append(f"PE={park}")
    options += [f"COL={colour}", f"PH={park_photo(c['club'])}", f"LOGO=LOGO-{SEASON}{league}{code}.PNG"]
    lines.append("*" + ",".join(options))
    return "\r\n".join(lines) + "\r\n"


def league_line(key, clubs):
    totals = {k: 0 for k in ("ip", "h", "d", "t", "hr", "bb", "so")}
    for c in clubs:
        for p in c["staff"]:
            for k in totals:
                totals[k] += getattr(p, k)
    line = new_line()
    field(line, 1, 5, key, right=False)
    for col, k in zip((11, 18, 25, 32, 39, 46, 53), ("ip", "h", "d", "t", "hr", "bb", "so")):
        field(line, col, 6, totals[k])
    field(line, 60, 6, len(clubs))
    field(line, 74, 3, 100)
    return finish(line)


def put_league_lines(cfg_path, lines):
    with open(cfg_path, "rb") as f:
        text = f.read().decode("ascii")
    rows = text.split("\r\n")
    keys = [l[:5] for l in lines]
    kept = [r for r in rows if r[:5] not in keys]
    # The new lines go after the sample league's comment, else after the last
    # league-average line.
    marker = next((i for i, r in enumerate(kept) if r.startswith(f"; The {SEASON} season")), None)
    if marker is None:
        last = max(i for i, r in enumerate(kept) if r[:4].isdigit() or r.startswith("DEF "))
        comment = [f"; The {SEASON} season of the sample league: the totals of its clubs'",
                   "; pitching lines, league by league (tools/make_league.py writes them)."]
        kept[last + 1:last + 1] = comment
        marker = last + 1
    at = marker + 1
    while at < len(kept) and kept[at].startswith(";"):
        at += 1
    kept[at:at] = lines
    with open(cfg_path, "wb") as f:
        f.write("\r\n".join(kept).encode("ascii"))


def park_line(club, cameras):
    """The club's photograph line of STADIUM.TXT: the camera columns 21-50 of
    the line of the drawing it shares, and the club's caption."""
    name, occasion = PARK_NAMES[club[2]]
    part1 = f"{name}, {club[3].upper()}"
    if len(part1) > 26 or len(part1) + 2 + len(PHOTO_SOURCE) >= PICKER_CAPTION_WIDTH:
        raise ValueError(f"the caption {part1!r} does not fit the photograph picker")
    line = new_line() + [" "] * 20
    field(line, 1, 20, park_photo(club), right=False)
    for i, ch in enumerate(cameras[club[5]]):
        line[20 + i] = ch
    field(line, 53, 26, part1, right=False)
    field(line, 80, 19, PHOTO_SOURCE, right=False)
    field(line, 100, 16, occasion, right=False)
    return finish(line)


def put_park_lines(list_path):
    """Puts the clubs' photograph lines into STADIUM.TXT after its other
    photograph lines, in place of the ones an earlier run wrote."""
    with open(list_path, "rb") as f:
        rows = f.read().decode("ascii").split("\r\n")
    ending = rows[-1] == ""
    if ending:
        rows.pop()
    own = {park_photo(c) for c in CLUBS}
    kept = [r for r in rows if r[:20].strip().upper() not in own]
    cameras = {r[:20].strip().upper(): r[20:50] for r in kept if r and not r.startswith("*")}
    missing = sorted({c[5] for c in CLUBS} - set(cameras))
    if missing:
        raise SystemExit(f"STADIUM.TXT has no line for the drawings {', '.join(missing)}")
    lines = [park_line(c, cameras) for c in CLUBS]
    with open(list_path, "wb") as f:
        f.write("\r\n".join(kept + lines + ([""] if ending else [])).encode("ascii"))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data"
    rng = random.Random(SEED)
    names = Names(rng)
    # Strength from +1 (rank 1) to -1 (rank 16), evenly spread.
    strength = {c[2]: 1.0 - 2.0 * (c[8] - 1) / 15 for c in CLUBS}
    wins = {code: rnd(81 + 17 * s) for code, s in strength.items()}
    built = []
    for club in CLUBS:
        built.append(make_club(rng, names, club, strength[club[2]]))
    for league in "AN":
        settle_league(rng, [c for c in built if c["club"][0] == league], wins)
    for c in built:
        c["order"] = batting_order(rng, c["regulars"])
        league, code = c["club"][0], c["club"][2]
        path = os.path.join(folder, f"{SEASON}{league}{code}.DAT")
        with open(path, "wb") as f:
            f.write(team_file(c).encode("ascii"))
    lines = [league_line(f"{SEASON}{lg}", [c for c in built if c["club"][0] == lg]) for lg in "AN"]
    put_league_lines(os.path.join(folder, "BASEBALL.CFG"), lines)
    put_park_lines(os.path.join(folder, "STADIUM.TXT"))
    for l in lines:
        print(l)


if __name__ == "__main__":
    main()
