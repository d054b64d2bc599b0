#!/usr/bin/env python3
"""Reads the batch's scheme drawing with ezdxf and checks it against the
calculation it was made from: the file audits clean with no escape in any
text, the layers with their colours and line types, one polyline per
segment on its material's layer, one circle per node, every expected label
text (Cyrillic decoded) on its layer, red where the calculation marks it,
each placed by its alignment point; the title block says exactly what the
calculation's document data and signers say, and the labels stay clear of
each other and of the lines in the widest common CAD faces.
  check-batch-dxf.py DRAWING.dxf EXPECT.json
"""
import collections
import json
import os
import sys

import ezdxf

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import scheme_dxf_checks as checks  # noqa: E402


def main(drawing_path, expect_path):
    with open(expect_path, encoding="utf-8") as f:
        expect = json.load(f)
    doc = ezdxf.readfile(drawing_path)
    faults = [f"audit: {error.message}" for error in doc.audit().errors]
    faults += checks.raw_faults(drawing_path)
    faults += checks.layer_faults(doc)
    faults += checks.alignment_faults(doc)
    faults += checks.sheet_faults(doc, expect["block"], exact=True)
    faults += checks.clearance_faults(doc)
    msp = doc.modelspace()
    counts = collections.Counter((e.dxftype(), e.dxf.layer) for e in msp)
    for material, count in expect["pipes"].items():
        layer = checks.MATERIAL_LAYERS[material]
        if counts[("POLYLINE", layer)] != count:
            faults.append(f"{counts[('POLYLINE', layer)]} polylines on {layer}, not {count}")
    if counts[("CIRCLE", "NODES")] != expect["nodes"]:
        faults.append(f"{counts[('CIRCLE', 'NODES')]} circles, not {expect['nodes']}")
    texts = collections.Counter(
        (checks.drawn(e.dxf.text), e.dxf.layer, e.dxf.color == checks.RED)
        for e in msp.query("TEXT") if e.dxf.layer in checks.LABEL_LAYERS)
    for text, layer, red in expect["texts"]:
        if texts[(text, layer, red)] == 0:
            faults.append(f"no {'red ' if red else ''}text \"{text}\" on {layer}")
        texts[(text, layer, red)] -= 1
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
