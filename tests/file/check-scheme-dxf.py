#!/usr/bin/env python3
"""Reads a scheme's DXF drawing with ezdxf, a reader of its own, and checks it
against what write_sample_scheme_dxf expects: the file audits clean, R12 in
Windows-1251 with no escape in any text; the layers with their colours and
line types; one polyline per segment on its material's layer, one circle per
node, every node's number in the middle of its circle and every other
label's text anchored by its alignment point on the side that faces what
it names, red (and a marked line wide) where marked; the frame
and the title block with its texts; and the labels clear of each other, of
the circles and of the lines when the widest common CAD faces draw them.
  check-scheme-dxf.py DRAWING.dxf EXPECT.json
"""
import collections
import json
import os
import sys

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import scheme_dxf_checks as checks  # noqa: E402

MM_PER_EM = 3.5


def key(point):
    # The file holds four decimals; the sample's coordinates are whole
    # multiples of 0.05 em, 0.175 mm, so three are exact on both sides.
    return (round(point[0], 3), round(point[1], 3))


def main(drawing_path, expect_path):
    with open(expect_path, encoding="utf-8") as f:
        expect = json.load(f)
    doc = ezdxf.readfile(drawing_path)
    faults = [f"audit: {error.message}" for error in doc.audit().errors]
    if doc.dxfversion != "AC1009":
        faults.append(f"version {doc.dxfversion}, not AC1009")
    if doc.encoding != "cp1251":
        faults.append(f"encoding {doc.encoding}, not cp1251")
    faults += checks.raw_faults(drawing_path)
    faults += checks.layer_faults(doc)
    faults += checks.alignment_faults(doc)
    faults += checks.sheet_faults(doc, expect["block"])
    faults += checks.clearance_faults(doc)

    msp = doc.modelspace()
    by_layer = collections.Counter((e.dxftype(), e.dxf.layer) for e in msp)
    wanted = collections.Counter({("CIRCLE", "NODES"): len(expect["circles"])})
    for s in expect["segments"]:
        wanted[("POLYLINE", checks.MATERIAL_LAYERS[s["material"]])] += 1
    for label in expect["labels"]:
        wanted[("TEXT", label["layer"])] += 1
    for k, count in wanted.items():
        if by_layer[k] != count:
            faults.append(f"{by_layer[k]} of {k[0]} on {k[1]}, expected {count}")

    # The layout's em to the sheet's millimetres: a translation found from
    # the first node, y turned upwards.
    circles = list(msp.query('CIRCLE[layer=="NODES"]'))
    first = expect["circles"][0]["centre"]
    origin = (circles[0].dxf.center[0] - MM_PER_EM * first[0],
              circles[0].dxf.center[1] + MM_PER_EM * first[1])

    def sheet(point):
        return (origin[0] + MM_PER_EM * point[0], origin[1] - MM_PER_EM * point[1])

    def colour(red):
        return checks.RED if red else checks.BYLAYER

    found = collections.Counter((key(e.dxf.center), e.dxf.color) for e in circles)
    for c in expect["circles"]:
        k = (key(sheet(c["centre"])), colour(c["red"]))
        if found[k] == 0:
            faults.append(f"no circle at {k}")
        found[k] -= 1

    lines = collections.Counter()
    for e in msp.query("POLYLINE"):
        if e.dxf.layer in checks.PIPE_LAYERS:
            lines[(tuple(key(p) for p in e.points()), e.dxf.layer, e.dxf.color,
                   e.dxf.default_start_width >= checks.MAIN_LINE)] += 1
    for s in expect["segments"]:
        k = (tuple(key(sheet(p)) for p in s["points"]), checks.MATERIAL_LAYERS[s["material"]],
             colour(s["red"]), s["red"])
        if lines[k] == 0:
            faults.append(f"no polyline {k}")
        lines[k] -= 1

    # A node's number stands in the middle of its circle; its pressure ends
    # at its side, a segment's labels begin there; a label over its line
    # stands on its foot, one under it hangs from its capitals at most a
    # millimetre under its box's top.
    texts = collections.defaultdict(list)
    for e in msp.query("TEXT"):
        texts[(checks.drawn(e.dxf.text), e.dxf.layer)].append(e)
    for label in expect["labels"]:
        candidates = texts[(label["text"], label["layer"])]
        x, y = sheet(label["side"])
        centred = label["centred"]
        across = 1 if centred else 0 if label["layer"] == "SEGMENT_LABELS" else 2
        updown = 2 if centred else 1 if label["over"] else 3

        def placed(e):
            ax, ay = checks.xy(e.dxf.align_point)
            exact = centred or label["over"]
            return (e.dxf.halign == across and e.dxf.valign == updown and
                    e.dxf.color == colour(label["red"]) and abs(ax - x) < 1e-3 and
                    (abs(ay - y) < 1e-3 if exact else y - 1 - 1e-3 <= ay <= y + 1e-3))

        match = next((e for e in candidates if placed(e)), None)
        if match is None:
            faults.append(f"no text {label}")
        else:
            candidates.remove(match)
    if not texts[(expect["title"], "FRAME")]:
        faults.append(f"no \"{expect['title']}\" over the scheme")

    for fault in faults[:30]:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"{drawing_path}: {dict(by_layer)}; audit clean; every item found; labels clear")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
