"""What every scheme drawing must be, read with ezdxf: the checks that
check-scheme-dxf.py (the sample) and check-batch-dxf.py (the batch's
drawing of a calculation) share. Each returns a list of faults in words.
"""
import collections
import re

import ezdxf
from ezdxf.tools.text import plain_text

RED = 1
BYLAYER = 256

# The layers, their colours and line types.
LAYERS = {
    "GAS_PE": (30, "DASHED"),
    "GAS_STEEL": (5, "CONTINUOUS"),
    "GAS_USED_STEEL": (6, "DASHDOT"),
    "GAS_OTHER": (8, "DIVIDE"),
    "NODES": (7, "CONTINUOUS"),
    "NODE_NUMBERS": (94, "CONTINUOUS"),
    "PRESSURES": (154, "CONTINUOUS"),
    "SEGMENT_LABELS": (250, "CONTINUOUS"),
    "FRAME": (7, "CONTINUOUS"),
    "TITLE_BLOCK": (7, "CONTINUOUS"),
}
PIPE_LAYERS = {"GAS_PE", "GAS_STEEL", "GAS_USED_STEEL", "GAS_OTHER"}
LABEL_LAYERS = {"NODE_NUMBERS", "PRESSURES", "SEGMENT_LABELS"}
# By the material names the expectations use.
MATERIAL_LAYERS = {"pe": "GAS_PE", "steel": "GAS_STEEL", "used": "GAS_USED_STEEL",
                   "other": "GAS_OTHER"}
# What each line type's pattern is made of: dashes, and dots among them.
PATTERN_DOTS = {"DASHED": 0, "DASHDOT": 1, "DIVIDE": 2}

# The formats of ГОСТ 2.301, short side by long side.
FORMATS = {
    "А4": (210, 297), "А3": (297, 420), "А2": (420, 594), "А1": (594, 841),
    "А0": (841, 1189), "А3x3": (420, 891), "А3x4": (420, 1189), "А4x3": (297, 630),
    "А4x4": (297, 841), "А4x5": (297, 1051), "А0x2": (1189, 1682), "А0x3": (1189, 2523),
    "А1x3": (841, 1783), "А1x4": (841, 2378), "А2x3": (594, 1261), "А2x4": (594, 1682),
    "А2x5": (594, 2102), "А3x5": (420, 1486), "А3x6": (420, 1783), "А3x7": (420, 2080),
    "А4x6": (297, 1261), "А4x7": (297, 1471), "А4x8": (297, 1682), "А4x9": (297, 1892),
}
BLOCK_WIDTH, BLOCK_HEIGHT = 185, 55  # form 3 of ГОСТ Р 21.101
BINDING, MARGIN = 20, 5
MAIN_LINE = 0.5

# The extents of a text, from its height alone: this many heights a
# character, as wide again as the widest common CAD faces draw it over
# ours; descenders under the baseline, accents over the capitals.
CHARACTER_WIDTH = 0.7
CAD_WIDTH = 1.3
DESCENT = 0.3
OVER_CAPITALS = 0.2
EPS = 1e-6


def xy(point):
    return (point[0], point[1])


def drawn(text):
    """What a CAD program draws of a TEXT's value: its control codes read."""
    return plain_text(text)


def text_box(e):
    """The rectangle (x0, y0, x1, y1) a TEXT may take in any common face."""
    h = e.dxf.height
    width = len(drawn(e.dxf.text)) * CHARACTER_WIDTH * CAD_WIDTH * h * e.dxf.get("width", 1.0)
    across, updown = e.dxf.halign, e.dxf.valign
    x, y = xy(e.dxf.align_point if across or updown else e.dxf.insert)
    x0 = {0: x, 1: x - width / 2, 2: x - width, 4: x - width / 2}.get(across, x)
    baseline = {0: y, 1: y + DESCENT * h, 2: y - h / 2, 3: y - h}.get(updown, y)
    return (x0, baseline - DESCENT * h, x0 + width, baseline + (1 + OVER_CAPITALS) * h)


def capitals_box(e):
    """The rectangle a TEXT's capitals and digits take in any common face:
    text_box without the descenders and what stands over the capitals."""
    x0, y0, x1, y1 = text_box(e)
    h = e.dxf.height
    return (x0, y0 + DESCENT * h, x1, y1 - OVER_CAPITALS * h)


def overlap(a, b):
    return a[0] < b[2] - EPS and b[0] < a[2] - EPS and a[1] < b[3] - EPS and b[1] < a[3] - EPS


def inside(box, outer):
    return (box[0] >= outer[0] - EPS and box[1] >= outer[1] - EPS and
            box[2] <= outer[2] + EPS and box[3] <= outer[3] + EPS)


def where(box):
    return "(%.2f, %.2f)-(%.2f, %.2f)" % box


class Grid:
    """Boxes by the square cells they touch, for finding neighbours fast."""

    def __init__(self, cell=20.0):
        self.cell = cell
        self.cells = collections.defaultdict(list)

    def keys(self, box):
        c = self.cell
        for x in range(int(box[0] // c), int(box[2] // c) + 1):
            for y in range(int(box[1] // c), int(box[3] // c) + 1):
                yield (x, y)

    def add(self, box, item):
        for k in self.keys(box):
            self.cells[k].append((box, item))

    def near(self, box):
        seen = set()
        for k in self.keys(box):
            for other_box, item in self.cells.get(k, ()):
                if id(item) not in seen:
                    seen.add(id(item))
                    yield other_box, item


def raw_faults(path):
    """No code in any text value of the file: no \\U+ or \\M+, no
    backslash at all (which starts \\P and the like in some programs), no
    two percent signs in a row (%%d, and AutoCAD's %%% that others draw as
    it stands), no caret but "^ "."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    faults = []
    for i in range(0, len(lines) - 1, 2):
        if lines[i].strip() not in (b"1", b"3"):
            continue
        value = lines[i + 1]
        if b"\\" in value or b"%%" in value or re.search(rb"\^[^ ]|\^$", value):
            faults.append(f"line {i + 2}: a code in {value!r}")
    if re.search(rb"\\[UuMm]\+", b"\r\n".join(lines)):
        faults.append("an escape \\U+ or \\M+ in the file")
    return faults[:10]


def layer_faults(doc):
    """The layers with their colours and line types; the line types'
    patterns; polyethylene and steel apart by both."""
    faults = []
    for name, (colour, linetype) in LAYERS.items():
        if name not in doc.layers:
            faults.append(f"no layer {name}")
            continue
        layer = doc.layers.get(name)
        if (layer.color, layer.dxf.linetype.upper()) != (colour, linetype):
            faults.append(f"layer {name}: colour {layer.color}, {layer.dxf.linetype}; "
                          f"expected {colour}, {linetype}")
    for name, dots in PATTERN_DOTS.items():
        if name not in doc.linetypes:
            faults.append(f"no line type {name}")
            continue
        pattern = [t.value for t in doc.linetypes.get(name).pattern_tags.tags if t.code == 49]
        if len(pattern) < 2 or sum(1 for p in pattern if p == 0) != dots or \
                not any(p > 0 for p in pattern) or not any(p < 0 for p in pattern):
            faults.append(f"line type {name}: pattern {pattern}")
    pe, steel = LAYERS["GAS_PE"], LAYERS["GAS_STEEL"]
    if pe[0] == steel[0] or pe[1] == steel[1]:
        faults.append("polyethylene and steel not apart by colour and line type")
    for e in doc.modelspace():
        if e.dxf.layer not in LAYERS:
            faults.append(f"{e.dxftype()} on layer {e.dxf.layer}")
        elif e.dxf.layer in PIPE_LAYERS and e.dxftype() != "POLYLINE":
            faults.append(f"{e.dxftype()} on pipe layer {e.dxf.layer}")
        elif e.dxf.layer in LABEL_LAYERS and e.dxftype() != "TEXT":
            faults.append(f"{e.dxftype()} on label layer {e.dxf.layer}")
    return faults[:10]


def alignment_faults(doc):
    """Every text placed by its alignment point (72/73 with 11)."""
    faults = []
    for e in doc.modelspace().query("TEXT"):
        if (e.dxf.halign, e.dxf.valign) == (0, 0) or not e.dxf.hasattr("align_point"):
            faults.append(f"text \"{drawn(e.dxf.text)}\" placed by its insertion point only")
    return faults[:10]


def closed_rectangles(msp, layer):
    """(x0, y0, x1, y1, width) of each closed four-cornered polyline on a layer."""
    out = []
    for e in msp.query(f'POLYLINE[layer=="{layer}"]'):
        points = [xy(p) for p in e.points()]
        if e.is_closed and len(points) == 4:
            xs, ys = [p[0] for p in points], [p[1] for p in points]
            out.append((min(xs), min(ys), max(xs), max(ys), e.dxf.default_start_width))
    return out


def sheet(doc):
    """The sheet's size and its frame from the FRAME layer, or None."""
    msp = doc.modelspace()
    rectangles = closed_rectangles(msp, "FRAME")
    edges = [r for r in rectangles if abs(r[0]) < EPS and abs(r[1]) < EPS]
    if len(edges) != 1:
        return None
    w, h = edges[0][2], edges[0][3]
    return w, h, (BINDING, MARGIN, w - MARGIN, h - MARGIN)


def sheet_faults(doc, block_texts, exact=False):
    """The sheet of a format of ГОСТ 2.301 named under the frame, or one
    sized to the drawing; the frame 20 mm from the left edge and 5 mm from
    the others in a main line; the title block 185×55 in its bottom right
    corner holding `block_texts` (`exact`: and nothing else), each text
    inside the block and clear of its lines (its cell's borders) at the
    widest faces."""
    msp = doc.modelspace()
    found = sheet(doc)
    if not found:
        return ["no sheet's edge on FRAME"]
    w, h, frame = found
    faults = []
    rectangles = closed_rectangles(msp, "FRAME")
    if not any(all(abs(r[i] - frame[i]) < EPS for i in range(4)) and r[4] >= MAIN_LINE - EPS
               for r in rectangles):
        faults.append(f"no frame {where(frame)} in a main line")
    captions = [drawn(e.dxf.text) for e in msp.query('TEXT[layer=="FRAME"]')]
    format_names = [c[len("Формат "):] for c in captions if c.startswith("Формат ")]
    if len(format_names) != 1:
        faults.append(f"not one format's name under the frame: {captions}")
    else:
        name = format_names[0]
        if name in FORMATS:
            if sorted((w, h)) != list(FORMATS[name]) or (name == "А4" and w > h):
                faults.append(f"sheet {w}x{h} is not {name}")
        elif name != f"{w:.0f}x{h:.0f}" or max(w, h) <= 2523:
            faults.append(f"sheet {w}x{h} named {name}")

    block = (frame[2] - BLOCK_WIDTH, frame[1], frame[2], frame[1] + BLOCK_HEIGHT)
    pieces = []
    for e in msp.query('LINE POLYLINE[layer=="TITLE_BLOCK"]'):
        points = [xy(p) for p in e.points()] if e.dxftype() == "POLYLINE" else \
            [xy(e.dxf.start), xy(e.dxf.end)]
        for a, b in zip(points, points[1:]):
            piece = (min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1]))
            pieces.append(piece)
            if not inside(piece, block):
                faults.append(f"title block line {where(piece)} outside {where(block)}")
    if pieces:
        extent = (min(p[0] for p in pieces), min(p[1] for p in pieces),
                  max(p[2] for p in pieces), max(p[3] for p in pieces))
        if any(abs(extent[i] - block[i]) > EPS for i in range(4)):
            faults.append(f"title block {where(extent)}, expected {where(block)}")
    else:
        faults.append("no title block")
    texts = collections.Counter()
    for e in msp.query('TEXT[layer=="TITLE_BLOCK"]'):
        text = drawn(e.dxf.text)
        texts[text] += 1
        box = text_box(e)
        if not inside(box, block):
            faults.append(f"title block text \"{text}\" at {where(box)} outside the block")
        for piece in pieces:
            if overlap(box, piece):
                faults.append(f"title block text \"{text}\" at {where(box)} over a line")
                break
    for text in block_texts:
        if texts[text] == 0:
            faults.append(f"no \"{text}\" in the title block; there are {sorted(texts)}")
        texts[text] -= 1
    if exact and any(count > 0 for count in texts.values()):
        faults.append(f"more in the title block: {sorted(t for t, n in texts.items() if n > 0)}")
    return faults[:20]


def clearance_faults(doc):
    """The labels, the circles and the pipes inside the frame and clear of
    the title block; each node's number in the middle of its circle with its
    capitals inside it; the labels clear of each other, of the circles (a
    number of all but its own) and of the pipes when each is as wide as the
    widest common faces draw it."""
    msp = doc.modelspace()
    found = sheet(doc)
    if not found:
        return ["no sheet's edge on FRAME"]
    _, _, frame = found
    block = (frame[2] - BLOCK_WIDTH, frame[1], frame[2], frame[1] + BLOCK_HEIGHT)
    faults = []

    # The nodes' numbers first, so that a number's index in `numbers` is its
    # index in `labels`.
    numbers = list(msp.query('TEXT[layer=="NODE_NUMBERS"]'))
    labels = [(text_box(e), drawn(e.dxf.text)) for e in numbers]
    for e in msp.query("TEXT"):
        if e.dxf.layer in LABEL_LAYERS - {"NODE_NUMBERS"} or (
                e.dxf.layer == "FRAME" and not drawn(e.dxf.text).startswith("Формат ")):
            labels.append((text_box(e), drawn(e.dxf.text)))
    circles = []
    by_millimetre = collections.defaultdict(list)
    for c, e in enumerate(msp.query('CIRCLE[layer=="NODES"]')):
        (x, y), r = xy(e.dxf.center), e.dxf.radius
        circles.append(((x - r, y - r, x + r, y + r), "circle at (%.2f, %.2f)" % (x, y)))
        by_millimetre[(int(x // 1), int(y // 1))].append((x, y, r, len(labels) + c))

    def circle_at(x, y):
        """The radius and index of the circle centred at (x, y), or None."""
        for kx in (int(x // 1) - 1, int(x // 1), int(x // 1) + 1):
            for ky in (int(y // 1) - 1, int(y // 1), int(y // 1) + 1):
                for cx, cy, r, index in by_millimetre.get((kx, ky), ()):
                    if abs(cx - x) < 1e-3 and abs(cy - y) < 1e-3:
                        return r, index
        return None
    pieces = []
    for e in msp.query("POLYLINE"):
        if e.dxf.layer not in PIPE_LAYERS:
            continue
        half = e.dxf.default_start_width / 2
        points = [xy(p) for p in e.points()]
        for a, b in zip(points, points[1:]):
            pieces.append(((min(a[0], b[0]) - half, min(a[1], b[1]) - half,
                            max(a[0], b[0]) + half, max(a[1], b[1]) + half),
                           "line (%.2f, %.2f)-(%.2f, %.2f)" % (a + b)))

    for box, name in labels + circles + pieces:
        if not inside(box, frame):
            faults.append(f"{name} at {where(box)} outside the frame {where(frame)}")
        elif overlap(box, block):
            faults.append(f"{name} at {where(box)} over the title block")

    # A node's number in the middle of its circle, its capitals inside it
    # at the widest faces: a number and its own circle overlap.
    own = {}
    for i, e in enumerate(numbers):
        x, y = xy(e.dxf.align_point)
        circle = circle_at(x, y)
        if circle is None or (e.dxf.halign, e.dxf.valign) != (1, 2):
            faults.append(f"number \"{drawn(e.dxf.text)}\" not in the middle of a circle")
            continue
        own[i] = circle[1]
        body = capitals_box(e)
        corners = [(body[0], body[1]), (body[0], body[3]), (body[2], body[1]), (body[2], body[3])]
        if any((cx - x) ** 2 + (cy - y) ** 2 > (circle[0] + EPS) ** 2 for cx, cy in corners):
            faults.append(f"number \"{drawn(e.dxf.text)}\" at {where(body)} runs out of its circle")

    # Each pair once: a label against the labels after it and every circle.
    grid = Grid()
    for i, (box, name) in enumerate(labels):
        grid.add(box, (name, i))
    for c, (box, name) in enumerate(circles):
        grid.add(box, (name, len(labels) + c))
    for i, (box, text) in enumerate(labels):
        for other_box, (other, j) in grid.near(box):
            if j > i and j != own.get(i) and overlap(box, other_box):
                faults.append(f"\"{text}\" at {where(box)} and {other} at "
                              f"{where(other_box)} overlap")
    label_grid = Grid()
    for item in labels:
        label_grid.add(item[0], item)
    for box, name in pieces:
        for other_box, other in label_grid.near(box):
            if overlap(box, other_box):
                faults.append(f"{name} crosses \"{other[1]}\" at {where(other_box)}")
    return faults[:20]
