#!/usr/bin/env python3
"""Reads a scheme's DXF drawing with ezdxf, a reader of its own, and checks it
against what write_sample_scheme_dxf expects: the file audits clean, one
polyline per segment on SEGMENTS, one circle per node on NODES, every label's
text at its place as a CAD program draws it (Cyrillic decoded, escapes and
control codes read), red where marked.
  check-scheme-dxf.py DRAWING.dxf EXPECT.json
"""
import collections
import json
import sys

import ezdxf
from ezdxf.lldxf import const
from ezdxf.tools.text import plain_text

RED = 1
BYLAYER = 256

# AutoCAD draws "%%%" in a TEXT as one percent sign; older ezdxf leaves it
# out of its table of control codes.
const.SPECIAL_CHAR_ENCODING.setdefault("%", "%")


def drawn(text):
    """What a CAD program draws of a TEXT's value: its \\U+ escapes read
    (two UTF-16 halves making one character), then its control codes."""
    text = ezdxf.decode_dxf_unicode(text)
    text = text.encode("utf-16-le", "surrogatepass").decode("utf-16-le")
    return plain_text(text)


def key(point):
    # The file holds four decimals; the sample's coordinates are whole
    # multiples of 0.05 em, 0.175 mm, so three are exact on both sides.
    return (round(point[0], 3), round(point[1], 3))


def main(drawing_path, expect_path):
    with open(expect_path, encoding="utf-8") as f:
        expect = json.load(f)
    doc = ezdxf.readfile(drawing_path)
    faults = []
    auditor = doc.audit()
    for error in auditor.errors:
        faults.append(f"audit: {error.message}")
    if doc.dxfversion != "AC1009":
        faults.append(f"version {doc.dxfversion}, not AC1009")
    if doc.encoding != "cp1251":
        faults.append(f"encoding {doc.encoding}, not cp1251")

    def colour(entity, red):
        want = RED if red else BYLAYER
        return entity.dxf.color == want

    msp = doc.modelspace()
    by_layer = collections.Counter((e.dxftype(), e.dxf.layer) for e in msp)
    wanted = collections.Counter({
        ("CIRCLE", "NODES"): len(expect["circles"]),
        ("POLYLINE", "SEGMENTS"): len(expect["segments"]),
        ("TEXT", "LABELS"): len(expect["labels"]) + 1,
    })
    if by_layer != wanted:
        faults.append(f"entities by layer {dict(by_layer)}, expected {dict(wanted)}")

    circles = collections.Counter(
        (key(e.dxf.center), e.dxf.color) for e in msp.query('CIRCLE[layer=="NODES"]'))
    for c in expect["circles"]:
        k = (key(c["centre"]), RED if c["red"] else BYLAYER)
        if circles[k] == 0:
            faults.append(f"no circle at {k}")
        circles[k] -= 1

    lines = collections.Counter()
    for e in msp.query('POLYLINE[layer=="SEGMENTS"]'):
        lines[(tuple(key(p) for p in e.points()), e.dxf.color)] += 1
    for s in expect["segments"]:
        k = (tuple(key(p) for p in s["points"]), RED if s["red"] else BYLAYER)
        if lines[k] == 0:
            faults.append(f"no polyline through {k}")
        lines[k] -= 1

    texts = collections.Counter()
    for e in msp.query('TEXT[layer=="LABELS"]'):
        text = drawn(e.dxf.text)
        texts[(text, key(e.dxf.insert), e.dxf.color)] += 1
        if text == expect["title"]:
            texts[("title",)] += 1
    if texts[("title",)] != 1:
        faults.append(f"no title \"{expect['title']}\"")
    for label in expect["labels"]:
        k = (label["text"], key(label["at"]), RED if label["red"] else BYLAYER)
        if texts[k] == 0:
            faults.append(f"no text {k}")
        texts[k] -= 1

    for fault in faults[:20]:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"{drawing_path}: {dict(by_layer)}; audit clean; every label found")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
