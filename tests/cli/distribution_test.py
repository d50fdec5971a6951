#!/usr/bin/env python3
"""kelvarinth-cli distribution and comparison against charts given by "chart --json",
counted here apart.

Usage: distribution_test.py CLI WORKDIR distribution UT LAT LON HOUSES MODE
       distribution_test.py CLI WORKDIR comparison UT LAT LON B-UT B-LAT B-LON"""
import json
import os
import subprocess
import sys

cli, work, what = sys.argv[1:4]
os.makedirs(work, exist_ok=True)
env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_DATA_HOME=os.path.join(work, "data"))


def run(args):
    p = subprocess.run([cli] + args, capture_output=True, text=True, env=env)
    if p.returncode != 0 or p.stderr:
        sys.exit("failed: %s\nstatus %d\n%s%s" % (" ".join(args), p.returncode, p.stdout, p.stderr))
    return json.loads(p.stdout)


if what == "distribution":
    ut, lat, lon, houses, mode = sys.argv[4:9]
    mode = int(mode)
    birth = ["--ut", ut, "--lat", lat, "--lon", lon, "--houses", houses]
    got = run(["distribution"] + birth + ["--mode", str(mode), "--json"])
    ch = run(["chart"] + birth + ["--json"])
    cusps = ch["cusps"]
    element, quality, eq = [0] * 4, [0] * 3, [[0] * 3 for _ in range(4)]
    succession, luminosity, orientation, hs = [0] * 3, [0] * 2, [0] * 2, []

    def count(lam):
        s = int(lam // 30) % 12
        element[s % 4] += 1
        quality[s % 3] += 1
        eq[s % 4][s % 3] += 1

    for b in ch["bodies"][:10]:
        lam = b["lon"]
        count(lam)
        if cusps is None:
            hs.append(None)
            continue
        # The first house, in order, whose forward arc holds the longitude.
        h = next(j for j in range(12) if (lam - cusps[j]) % 360.0 < (cusps[(j + 1) % 12] - cusps[j]) % 360.0)
        hs.append(h)
        succession[h % 3] += 1
        luminosity[0 if h >= 6 else 1] += 1
        orientation[0 if h <= 2 or h >= 9 else 1] += 1
    if cusps is not None and mode in (1, 3):
        count(cusps[0])
    if cusps is not None and mode in (2, 3):
        count(cusps[9])
    expected = {"element": element, "quality": quality, "polarity": [element[0] + element[2], element[1] + element[3]],
                "element_quality": eq, "houses": hs,
                "succession": succession if cusps else None, "luminosity": luminosity if cusps else None,
                "orientation": orientation if cusps else None}
    for k, v in expected.items():
        if got[k] != v:
            sys.exit("%s: got %s, expected %s" % (k, got[k], v))
    total = 10 + (2 if mode == 3 else 1 if mode else 0) if cusps else 10
    if sum(element) != total:
        sys.exit("element counts add up to %d, expected %d" % (sum(element), total))
    print("ok")
else:
    a = ["--ut", sys.argv[4], "--lat", sys.argv[5], "--lon", sys.argv[6]]
    b = ["--ut", sys.argv[7], "--lat", sys.argv[8], "--lon", sys.argv[9]]
    prefixed = ["--b-" + x[2:] if x.startswith("--") else x for x in b]
    ab = run(["comparison"] + a + prefixed + ["--json"])["grid"]
    ba = run(["comparison"] + b + ["--b-" + x[2:] if x.startswith("--") else x for x in a] + ["--json"])["grid"]
    aa = run(["comparison"] + a + ["--b-" + x[2:] if x.startswith("--") else x for x in a] + ["--json"])["grid"]
    if len(ab) != 16 or any(len(r) != 16 for r in ab):
        sys.exit("grid of %d rows" % len(ab))
    # Swapping the persons transposes the grid.
    for i in range(16):
        for j in range(16):
            if ab[i][j] != ba[j][i]:
                sys.exit("cell %d,%d: %d, swapped %d" % (i, j, ab[i][j], ba[j][i]))
    # A chart against itself: every point that takes part is conjunct to itself.
    for i in range(16):
        if aa[i][i] != -2 and aa[i][i] != 0:
            sys.exit("point %d against itself: %d" % (i, aa[i][i]))
    if not any(aa[i][i] == 0 for i in range(16)) or not any(v >= 0 for r in ab for v in r):
        sys.exit("no aspect found")
    # Each aspect code is one of the twelve, -1 or -2.
    if any(v < -2 or v > 11 for r in ab for v in r):
        sys.exit("unknown code")
    print("ok")
