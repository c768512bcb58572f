#!/usr/bin/env python3
"""Writes the season schedule and a series list of the sample league.

Run by hand from the top of the repository, after tools/make_league.py:

    python3 tools/make_schedule.py [data-folder]

SEASON.SCH: 162 games for each of the sixteen clubs, in series of two to four
games: 18 against each club of its own division, 15 against each club of the
other division of its league, and 6 (two series of three) against each club
of the other league. Between series some days are off for everybody, there is
a break in July, and a few series open with a doubleheader. The file is the
game's schedule file: a header record and one 430-byte record per date with
up to fifteen games of visiting team, home team and options.

SEASON.SER: a short list of series for a run of a few weeks.

The random numbers come from a fixed seed: a run writes the same files again.
"""

import datetime
import os
import random
import sys

SEASON = 2021
SEED = 20240401
RECORD = 430
SLOT = 28

# The clubs by league and division (team file names without ".DAT").
DIVISIONS = {
    ("A", "E"): ["HAR", "ASH", "RED", "STO"],
    ("A", "W"): ["DUN", "COL", "WES", "IRO"],
    ("N", "E"): ["MIL", "BRA", "MON", "SAL"],
    ("N", "W"): ["HIG", "PIN", "RAV", "COP"],
}


def name(league, code):
    return f"{SEASON}{league}{code}"


def rounds():
    """Rounds of series in which every club plays one series: (series, length)."""
    out = []
    # Division play: the three pairings of four clubs, six series each.
    pairings = [((0, 1), (2, 3)), ((0, 2), (1, 3)), ((0, 3), (1, 2))]
    for k, pairing in enumerate(pairings):
        for j, length in enumerate([4, 3, 2, 2, 3, 4]):
            series = []
            for (league, div), clubs in DIVISIONS.items():
                for a, b in pairing:
                    home, away = (a, b) if j % 2 == 0 else (b, a)
                    series.append((name(league, clubs[away]), name(league, clubs[home])))
            out.append((("div", k), series, length))
    # The other division of the league: four shifts, four series each.
    for s in range(4):
        for j, length in enumerate([4, 4, 3, 4]):
            series = []
            for league in "AN":
                east, west = DIVISIONS[(league, "E")], DIVISIONS[(league, "W")]
                for i in range(4):
                    e, w = name(league, east[i]), name(league, west[(i + s) % 4])
                    series.append((w, e) if (j + s) % 2 == 0 else (e, w))
            out.append((("cross", s), series, length))
    # The other league: eight shifts, a series at each park.
    a_clubs = DIVISIONS[("A", "E")] + DIVISIONS[("A", "W")]
    n_clubs = DIVISIONS[("N", "E")] + DIVISIONS[("N", "W")]
    for s in range(8):
        for j in range(2):
            series = []
            for i in range(8):
                a, n = name("A", a_clubs[i]), name("N", n_clubs[(i + s) % 8])
                series.append((a, n) if (j + i) % 2 == 0 else (n, a))
            out.append((("inter", s), series, 3))
    return out


def order_rounds(rng, all_rounds):
    """A random order in which no pairing plays two rounds in a row."""
    while True:
        pool = all_rounds[:]
        rng.shuffle(pool)
        ordered = []
        ok = True
        while pool:
            choices = [r for r in pool if not ordered or r[0] != ordered[-1][0]]
            if not choices:
                ok = False
                break
            pick = choices[0]
            pool.remove(pick)
            ordered.append(pick)
        if ok:
            return ordered


def date_text(d):
    return d.strftime("%m/%d/%y")


def record(date, games):
    rec = bytearray(b" " * RECORD)
    rec[2:10] = date_text(date).encode("ascii")
    if len(games) > 15:
        raise ValueError("more than fifteen games on " + date_text(date))
    for k, (visitor, home, options) in enumerate(games):
        at = 10 + SLOT * k
        rec[at:at + 8] = visitor.ljust(8).encode("ascii")
        rec[at + 8:at + 16] = home.ljust(8).encode("ascii")
        rec[at + 16:at + 28] = options.ljust(12).encode("ascii")
    return bytes(rec)


def header():
    rec = bytearray(b" " * RECORD)
    rec[0:1] = b"D"
    rec[2:10] = b"\0" * 8
    return bytes(rec)


def schedule(rng):
    ordered = order_rounds(rng, rounds())
    doubleheaders = set(rng.sample([i for i, r in enumerate(ordered) if r[2] >= 3], 5))
    day = datetime.date(SEASON, 3, 28)
    days = []
    for i, (_, series, length) in enumerate(ordered):
        dh_pair = rng.randrange(len(series)) if i in doubleheaders else None
        for g in range(length):
            games = []
            for p, (visitor, home) in enumerate(series):
                if p == dh_pair:
                    if g == 0:
                        games.append((visitor, home, "/N:2"))
                        continue
                    if g == length - 1:
                        continue  # the game was played in the doubleheader
                games.append((visitor, home, ""))
            days.append((day, games))
            day += datetime.timedelta(days=1)
        if i == len(ordered) // 2 + 3:
            day += datetime.timedelta(days=3)  # the break in July
        elif rng.random() < 0.3:
            day += datetime.timedelta(days=1)
    return days


def series_list():
    lines = [
        f"/V:{name('A', 'COL')} /H:{name('A', 'HAR')} /N:3",
        f"/V:{name('N', 'MON')} /H:{name('N', 'RAV')} /N:3",
        f"/V:{name('A', 'STO')} /H:{name('N', 'MIL')} /N:2",
        f"/V:{name('N', 'HIG')} /H:{name('A', 'IRO')} /N:2",
        f"/V:{name('A', 'WES')} /H:{name('A', 'DUN')} /N:4",
        f"/V:{name('N', 'SAL')} /H:{name('N', 'BRA')} /N:3",
        f"/V:{name('A', 'HAR')} /H:{name('A', 'COL')} /N:3",
        f"/V:{name('N', 'RAV')} /H:{name('N', 'MON')} /N:3",
        f"/V:{name('N', 'COP')} /H:{name('N', 'PIN')}",
        f"/V:{name('A', 'ASH')} /H:{name('A', 'RED')}",
    ]
    return "".join(l + "\r\n" for l in lines)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data"
    rng = random.Random(SEED)
    days = schedule(rng)
    with open(os.path.join(folder, "SEASON.SCH"), "wb") as f:
        f.write(header())
        for day, games in days:
            f.write(record(day, games))
    with open(os.path.join(folder, "SEASON.SER"), "wb") as f:
        f.write(series_list().encode("ascii"))
    games = {}
    for _, day_games in days:
        for visitor, home, options in day_games:
            n = 2 if options else 1
            games[visitor] = games.get(visitor, 0) + n
            games[home] = games.get(home, 0) + n
    print(f"{len(days)} dates from {date_text(days[0][0])} to {date_text(days[-1][0])}")
    print("games per club:", sorted(set(games.values())))


if __name__ == "__main__":
    main()
