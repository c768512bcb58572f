#!/usr/bin/env python3
"""Makes the game's own pictures in the home folder (data/): the ballpark
photographs named in STADIUM.TXT, the field photograph behind the main menu
and a logo for every team file.

Run by hand from the project's top folder; the pictures it writes are
committed:

    python3 tools/make_pictures.py [data-folder]

Ballparks. Each park of PARKS, and the park of every team file whose "PH="
photograph has a line in STADIUM.TXT, is drawn as the game's field diagram
sees it:
the camera values are read from the park's own STADIUM.TXT line, and every
pixel is traced back through the same projection the game uses to place the
fielders' names (at 44 x 102, the picture filling rows 6 to 43), so that the
names stand on the drawn infield and outfield. Grass, the infield dirt, the
bases, the foul lines, the outfield wall, the stands and the sky are simple
shapes on the ground plane. A club's park shares the drawing of the park of
PARKS whose camera its line has (the same field, seen from the same place,
under the same sky), with the stands in the club's colour.

Logos. For every *.DAT file a LOGO-<name>.PNG of 96 x 64 pixels: the team's
initials on a badge in its colour (the "COL=" option of the team file).

Only the Python standard library is used (zlib for the PNG files).
"""

import glob
import math
import multiprocessing
import os
import re
import struct
import sys
import zlib

# The console the pictures are drawn for, and the picture sizes.
ROWS, COLS = 44, 102
PARK_SIZE = (306, 228)   # 3 x 6 pixels a cell over 102 x 38 cells
LOGO_SIZE = (96, 64)

# Ballparks: file, the camera it is drawn from comes from STADIUM.TXT; the
# colours of the stands and the sky give each park its own look.
PARKS = {
    "HARBOR.PNG": {"sky": ((120, 170, 230), (200, 225, 245)), "seats": (40, 70, 140)},
    "PRAIRIE.PNG": {"sky": ((235, 150, 90), (250, 210, 150)), "seats": (120, 40, 40)},
    "GRANITE.PNG": {"sky": ((90, 110, 140), (170, 180, 195)), "seats": (90, 90, 95)},
    "SUMMIT.PNG": {"sky": ((20, 30, 70), (60, 80, 140)), "seats": (30, 90, 60)},
    # The field photograph behind the main menu; also the photograph of a
    # game whose home team names none.
    "FIELD.PNG": {"sky": ((110, 160, 225), (190, 220, 245)), "seats": (60, 60, 120)},
}

# Where the fielders play (feet; x toward centre field, y toward right
# field), as the field diagram places them.
FIELDER_SPOTS = [(58, -10), (-3, -3), (73, 53), (128, 32), (73, -63), (128, -38),
                 (250, -150), (350, -15), (250, 150)]

GRASS = (52, 128, 52)
GRASS_LIGHT = (66, 146, 62)
DIRT = (176, 126, 82)
MOUND = (186, 134, 88)
CHALK = (245, 245, 240)
WALL = (28, 70, 44)
WARNING_TRACK = (150, 110, 78)


# --- PNG -------------------------------------------------------------------

def write_png(path, width, height, pixels):
    """Writes 8-bit RGB pixels (a list of rows of (r, g, b)) as a PNG."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# --- The photograph list -------------------------------------------------

def camera_field(text):
    """A number field of a photograph line, as the game reads it."""
    m = re.match(r"\s*([+-]?(\d+(\.\d*)?|\.\d+))", text)
    return round(float(m.group(1))) if m else 0


def read_cameras(list_path):
    """The camera of every photograph line longer than 45 characters."""
    cameras = {}
    with open(list_path, encoding="cp437") as f:
        for line in f:
            line = line.rstrip("\r\n").upper().rstrip()
            if not line or line.startswith("*") or len(line) <= 45:
                continue
            name = line[0:20].strip()
            cameras[name] = tuple(camera_field(line[a:a + 6]) for a in (20, 26, 32, 38, 44))
    return cameras


# --- The view: the game's projection, run backwards ----------------------

class View:
    """Traces a picture position back to the ground through the camera the
    field diagram projects with: column = centre - 0.68 x cols x tan(h),
    row = middle + 0.8 x rows x tan(v), h and v the camera's pan and tilt
    (0.01745 a degree) plus the angles from the camera to the point."""

    def __init__(self, camera, rows, first_row, last_row):
        self.cx, self.cy, self.ch, tilt, pan = camera
        self.tilt = 0.01745 * tilt
        self.pan = 0.01745 * pan
        self.rows = rows
        self.first_row, self.last_row = first_row, last_row
        self.row_centre = 5 + (ROWS - 6) // 2
        self.col_centre = COLS / 2

    def ray(self, u, v):
        """The ray of the picture position u, v (0..1 across and down): its
        elevation angle below the horizon and its direction on the ground."""
        row = self.first_row - 0.5 + v * (self.last_row - self.first_row + 1)
        col = 0.5 + u * COLS
        v_angle = math.atan((row - self.row_centre) / (0.8 * ROWS))
        h_angle = math.atan((self.col_centre - col) / (0.8 * 0.85 * COLS))
        return v_angle - self.tilt, h_angle - self.pan


def fence_distance(angle):
    return 330 + 70 * math.cos(2 * angle)


def shade(colour, amount):
    return tuple(max(0, min(255, int(c * amount))) for c in colour)


def ground_colour(x, y):
    """The colour of the field at (x, y) feet."""
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    u = (x + y) / math.sqrt(2)  # along the first-base line
    w = (x - y) / math.sqrt(2)  # along the third-base line
    # Foul lines, the bases and the plate.
    if (abs(w) < 1.2 and u > -1) or (abs(u) < 1.2 and w > -1):
        if r < fence_distance(math.pi / 4):
            return CHALK
    for bx, by in ((63.6, 63.6), (127.3, 0.0), (63.6, -63.6)):
        if abs(x - bx) < 2.2 and abs(y - by) < 2.2:
            return CHALK
    if r < 2.5:
        return CHALK
    if abs(a) <= math.pi / 4 + 1e-9:
        fence = fence_distance(a)
        if r > fence - 12:
            return WARNING_TRACK
    # The infield: the mound, the dirt arc, the base paths, the plate circle.
    if math.hypot(x - 60.5, y) < 9:
        return MOUND
    if r < 13:
        return DIRT
    inside = 3 < u < 87 and 3 < w < 87
    if math.hypot(x - 60.5, y) < 95 and abs(a) <= math.pi / 4 + 0.05 and not inside:
        return DIRT
    if (abs(u - 90) < 4 and -2 < w < 92) or (abs(w - 90) < 4 and -2 < u < 92):
        return DIRT
    # The places the fielders have worn in the grass.
    for fx, fy in FIELDER_SPOTS[2:]:
        if math.hypot(x - fx, y - fy) < 6:
            return shade(GRASS, 0.82)
    # Mowed stripes.
    return GRASS_LIGHT if int((x + 400) // 24) % 2 else GRASS


def boundary(x, y):
    """How far (x, y) lies beyond the edge of the field (negative: on it):
    the outfield fence in fair ground, a line 45 feet outside the foul lines
    in foul ground, a backstop 60 feet behind the plate."""
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    if abs(a) <= math.pi / 4:
        return r - fence_distance(a)
    u = (x + y) / math.sqrt(2)
    w = (x - y) / math.sqrt(2)
    beyond_line = max(-u, -w) - 45
    if x < 0:
        beyond_line = max(beyond_line, r - 60)
    return beyond_line


def park_pixel(view, look, u, v):
    elevation, heading = view.ray(u, v)
    sky_top, sky_low = look["sky"]

    def sky():
        t = max(0.0, min(1.0, v * 2.5))
        return tuple(int(a + (b - a) * t) for a, b in zip(sky_top, sky_low))

    # March along the ray over the ground until it meets the ground, the
    # wall or the stands.
    # The game's horizontal angle is atan((camera y - y) / d), d the distance
    # on the ground: the ray's direction has -tan of it across.
    across = max(-0.999, min(0.999, math.tan(heading)))
    dx, dy = math.sqrt(1 - across * across), -across
    drop = math.tan(elevation)
    # The camera may stand in the stands: the wall and the stands count
    # once the ray has come over the field.
    t = 0.0
    over_field = False
    while t < 1400:
        t += 2.0 if t < 300 else 4.0
        x, y = view.cx + dx * t, view.cy + dy * t
        z = view.ch - drop * t
        beyond = boundary(x, y)
        over_field = over_field or beyond <= 0 or x > -45
        if beyond > 0 and over_field:
            # The wall (10 feet) rises at the edge, the stands behind it.
            height = 10 if beyond < 6 else min(10 + 0.55 * (beyond - 6), 90)
            if z <= height:
                if beyond < 6:
                    return WALL
                row = int(z / 3)
                fan = (int(t * 7 + z * 13) * 2654435761) & 0xFF
                if row % 6 == 5:
                    return shade(look["seats"], 0.6)
                if fan < 70:
                    return (200, 190, 170)
                if fan < 110:
                    return (180, 60, 50)
                return shade(look["seats"], 0.85 + (fan % 30) / 100)
            if z > 95:
                return sky()
        elif z <= 0:
            # The ground: where the ray comes down between two steps.
            back = (0 - z) / drop if drop > 0 else 0
            return ground_colour(x - dx * back, y - dy * back)
    return sky()


def render(camera, look, size, first_row, last_row):
    width, height = size
    view = View(camera, ROWS, first_row, last_row)
    return [[park_pixel(view, look, (px + 0.5) / width, (py + 0.5) / height)
             for px in range(width)] for py in range(height)]


# --- Logos ---------------------------------------------------------------

FONT = {
    "A": ".###.#...##...#######...##...##...#", "B": "####.#...#####.#...##...##...#####.",
    "C": ".###.#...##....#....#....#...#.###.", "D": "####.#...##...##...##...##...#####.",
    "E": "######....####.#....#....#....#####", "F": "######....####.#....#....#....#....",
    "G": ".###.#...##....#.####...##...#.####", "H": "#...##...#######...##...##...##...#",
    "I": ".###...#....#....#....#....#...###.", "J": "..###...#....#....#....##...#.###..",
    "K": "#...##..#.###..#.#..#..#.#...##...#", "L": "#....#....#....#....#....#....#####",
    "M": "#...###.###.#.##...##...##...##...#", "N": "#...###..##.#.##..###...##...##...#",
    "O": ".###.#...##...##...##...##...#.###.", "P": "####.#...##...#####.#....#....#....",
    "Q": ".###.#...##...##...##.#.##..#..##.#", "R": "####.#...##...#####.#.#..#..#.#...#",
    "S": ".####.....#.....###.....#....#####.", "T": "#####..#....#....#....#....#....#..",
    "U": "#...##...##...##...##...##...#.###.", "V": "#...##...##...##...#.#.#..#.#...#..",
    "W": "#...##...##...##.#.##.#.##.#.#.#.#.", "X": "#...##...#.#.#...#...#.#.#...##...#",
    "Y": "#...##...#.#.#...#....#....#....#..", "Z": "#####....#...#...#...#...#....#####",
    "0": ".###.#...##..###.#.###..##...#.###.", "1": "..#...##....#....#....#....#...###.",
    "2": ".###.#...#....#...#...#...#...#####", "3": "####.....#....#.###.....#....#####.",
    "4": "...#...##..#.#.#..#.#####...#....#.", "5": "######....####.....#....#...#.###..",
    "6": "..##..#...#....####.#...##...#.###.", "7": "#####....#...#...#...#....#....#...",
    "8": ".###.#...##...#.###.#...##...#.###.", "9": ".###.#...##...#.####....#...#..##..",
}

# The console's colours, as the "COL=" option names them.
TEAM_COLOURS = {
    "BLACK": (20, 20, 20), "BLUE": (30, 60, 170), "GREEN": (30, 130, 50),
    "CYAN": (20, 140, 150), "RED": (180, 30, 30), "MAGENTA": (150, 40, 140),
    "BROWN": (140, 80, 20), "GRAY": (110, 110, 110), "BRIGHT BLUE": (80, 110, 250),
    "BRIGHT GREEN": (80, 220, 90), "BRIGHT CYAN": (80, 230, 240), "BRIGHT RED": (250, 80, 80),
    "BRIGHT MAGENTA": (240, 90, 240), "YELLOW": (245, 220, 40), "WHITE": (240, 240, 240),
}
LIGHT_COLOURS = {"BRIGHT GREEN", "BRIGHT CYAN", "YELLOW", "WHITE"}


def team_of(path):
    """The team's name and colour name from its team file."""
    name, colour = "", "GRAY"
    with open(path, encoding="cp437", errors="replace") as f:
        lines = [line.rstrip("\r\n") for line in f]
    for line in lines:
        m = re.match(r";\s*([^:;]+?)\s*:", line)
        if m and not name:
            name = m.group(1)
        if line.startswith("*"):
            m = re.search(r"(?:^|[*,])\s*COL=([A-Z ]+)", line.upper())
            if m:
                colour = m.group(1).strip()
    if not name:
        for line in lines:
            m = re.match(r"\*.{8}\d{4}(.{1,40})", line)
            if m:
                name = m.group(1).split("  ")[0].strip()
                break
    return name or os.path.splitext(os.path.basename(path))[0], colour


def initials(name):
    words = [w for w in re.split(r"[^A-Za-z0-9]+", name.upper()) if w]
    if not words:
        return "?"
    if len(words) == 1:
        return words[0][:2]
    return words[0][0] + words[-1][0]


def render_logo(letters, colour_name):
    width, height = LOGO_SIZE
    badge = TEAM_COLOURS.get(colour_name, TEAM_COLOURS["GRAY"])
    ink = (20, 20, 20) if colour_name in LIGHT_COLOURS else (250, 250, 250)
    rim = (230, 200, 60) if colour_name != "YELLOW" else (120, 80, 20)
    background = (20, 60, 30)
    pixels = [[background] * width for _ in range(height)]
    # An oval badge with a rim.
    for y in range(height):
        for x in range(width):
            d = ((x + 0.5 - width / 2) / (width / 2 - 1)) ** 2 + \
                ((y + 0.5 - height / 2) / (height / 2 - 1)) ** 2
            if d <= 1:
                pixels[y][x] = rim if d > 0.78 else badge
    # The letters, 5 x 7 font pixels each, scaled to fill the badge.
    glyphs = [FONT.get(c, FONT["0"]) for c in letters]
    span = len(glyphs) * 6 - 1
    sx = min(8, (width * 0.62) / span)
    sy = (height * 0.6) / 7
    left = (width - span * sx) / 2
    top = (height - 7 * sy) / 2
    for i, glyph in enumerate(glyphs):
        for gy in range(7):
            for gx in range(5):
                if glyph[gy * 5 + gx] != "#":
                    continue
                x0 = int(left + (i * 6 + gx) * sx)
                y0 = int(top + gy * sy)
                for y in range(y0, int(top + (gy + 1) * sy)):
                    for x in range(x0, int(left + (i * 6 + gx + 1) * sx)):
                        pixels[y][x] = ink
    return pixels


# --- Main ----------------------------------------------------------------

def team_parks(folder, cameras):
    """The parks of the team files that PARKS does not draw: the photograph
    of each file's "PH=" option that has a line in STADIUM.TXT, with the look
    of the park of PARKS that has its camera and stands in the club's colour."""
    parks = {}
    for team_file in sorted(glob.glob(os.path.join(folder, "*.DAT"))):
        with open(team_file, encoding="cp437", errors="replace") as f:
            options = [line.rstrip("\r\n").upper() for line in f if line.startswith("*")]
        photo = next((m.group(1).strip() for line in options
                      for m in [re.search(r"(?:^|[*,])\s*PH=([^,]+)", line)] if m), None)
        if not photo or photo in PARKS or photo not in cameras:
            continue
        shared = next((name for name in PARKS if cameras.get(name) == cameras[photo]), None)
        if shared is None:
            sys.exit(f"{photo}: no park of PARKS has the camera of its STADIUM.TXT line")
        _, colour = team_of(team_file)
        seats = TEAM_COLOURS.get(colour, PARKS[shared]["seats"])
        parks[photo] = {"sky": PARKS[shared]["sky"], "seats": seats}
    return parks


def draw_park(job):
    name, camera, look, path = job
    pixels = render(camera, look, PARK_SIZE, 6, ROWS - 1)
    write_png(path, PARK_SIZE[0], PARK_SIZE[1], pixels)
    return f"{name}: camera {camera}"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data"
    cameras = read_cameras(os.path.join(folder, "STADIUM.TXT"))
    for name in PARKS:
        if name not in cameras:
            sys.exit(f"STADIUM.TXT has no camera line for {name}")
    parks = dict(PARKS)
    parks.update(team_parks(folder, cameras))
    jobs = [(name, cameras[name], look, os.path.join(folder, name)) for name, look in parks.items()]
    # Each drawing takes a while: they are drawn side by side.
    with multiprocessing.Pool() as pool:
        for line in pool.map(draw_park, jobs):
            print(line)
    for team_file in sorted(glob.glob(os.path.join(folder, "*.DAT"))):
        base = os.path.splitext(os.path.basename(team_file))[0].upper()
        name, colour = team_of(team_file)
        logo = f"LOGO-{base}.PNG"
        write_png(os.path.join(folder, logo), LOGO_SIZE[0], LOGO_SIZE[1],
                  render_logo(initials(name), colour))
        print(f"{logo}: {initials(name)} on {colour.lower()} ({name})")


if __name__ == "__main__":
    main()
