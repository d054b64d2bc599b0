#!/usr/bin/env python3
"""Reads the batch's scheme drawing with ezdxf and checks it against the
calculation it was made from: the file audits clean, one polyline per
segment, one circle per node, and every expected label text (Cyrillic
decoded), red where the calculation marks it.
  check-batch-dxf.py DRAWING.dxf EXPECT.json
"""
import collections
import json
import sys

import ezdxf


def main(drawing_path, expect_path):
    with open(expect_path, encoding="utf-8") as f:
        expect = json.load(f)
    doc = ezdxf.readfile(drawing_path)
    faults = [f"audit: {error.message}" for error in doc.audit().errors]
    msp = doc.modelspace()
    counts = collections.Counter((e.dxftype(), e.dxf.layer) for e in msp)
    if counts[("POLYLINE", "SEGMENTS")] != expect["segments"]:
        faults.append(f"{counts[('POLYLINE', 'SEGMENTS')]} polylines, not {expect['segments']}")
    if counts[("CIRCLE", "NODES")] != expect["nodes"]:
        faults.append(f"{counts[('CIRCLE', 'NODES')]} circles, not {expect['nodes']}")
    texts = collections.Counter(
        (ezdxf.decode_dxf_unicode(e.dxf.text), e.dxf.color == 1)
        for e in msp.query('TEXT[layer=="LABELS"]'))
    for text, red in expect["texts"]:
        if texts[(text, red)] == 0:
            faults.append(f"no {'red ' if red else ''}text \"{text}\"")
        texts[(text, red)] -= 1
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
