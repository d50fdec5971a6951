#!/usr/bin/env python3
"""kelvarinth-cli allcharts over a small database of persons at every latitude, against
each person's chart as "chart --json" gives it, the sign and house tests done here
apart (a house runs forwards from its cusp to the next one, whatever its width).

Usage: allcharts_test.py CLI TEMPLATE.db WORKDIR SYSTEM (placide ... aucune)"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
from datetime import datetime

cli, template, work, system = sys.argv[1:5]
os.makedirs(work, exist_ok=True)
base = os.path.join(work, "allcharts.db")
shutil.copyfile(template, base)

# Persons: packed latitude DDMM + north flag, longitude DDDMM + east flag. First names
# in list order by design; one name with an apostrophe, one person without first name.
places = [("4852", 1, "00220", 1), ("6940", 1, "01857", 1), ("6600", 1, "02500", 0),
          ("3355", 0, "01825", 1), ("0010", 0, "07830", 0), ("6230", 0, "06900", 0),
          ("5130", 1, "00005", 0), ("7800", 1, "01540", 1)]
persons = []
for k in range(32):
    when = datetime(1950 + (k * 7) % 60, 1 + (k * 5) % 12, 1 + (k * 11) % 28, (k * 7) % 24, (k * 13) % 60)
    lat, nord, lon, est = places[k % len(places)]
    prenom = None if k == 5 else ("Zoé" if k == 7 else "P%02d" % ((k * 17) % 32))
    nom = "D'Arc" if k == 3 else "Nom%d" % k
    persons.append((100 + k, nom, prenom, when, lat, nord, lon, est, k % 3 != 0))

db = sqlite3.connect(base)
for (i, nom, prenom, when, lat, nord, lon, est, jj) in persons:
    ut = when.strftime("%Y-%m-%dT%H:%M:%S.000")
    # Julian day of the instant (the program stores it; some rows leave it empty).
    jd = (when - datetime(1899, 12, 30)).total_seconds() / 86400.0 + 2415018.5
    db.execute("INSERT INTO Etre (IdEtre, Nom, Prenom, Sexe, TpsUniversel, NatLatitude, NatLongitude, NatLatNord, "
               "NatLongEst, RevLatitude, RevLongitude, RevLatNord, RevLongEst, JourJulien) "
               "VALUES (?, ?, ?, 'X', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               (i, nom, prenom, ut, lat, lon, nord, est, lat, lon, nord, est, jd if jj else None))
db.commit()
db.close()

env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_DATA_HOME=os.path.join(work, "data"))


def run(args):
    p = subprocess.run([cli] + args, capture_output=True, text=True, env=env)
    if p.returncode != 0 or p.stderr:
        sys.exit("failed: %s\nstatus %d\n%s%s" % (" ".join(args), p.returncode, p.stdout, p.stderr))
    return p.stdout


def degrees(packed, positive):
    v = int(packed[:-2]) + int(packed[-2:]) / 60.0
    return v if positive else -v


# The list's order: first name ignoring ASCII case, empty first, then the number.
order = sorted(persons, key=lambda p: (p[2] is not None, (p[2] or "").lower(), p[0]))

systems = [system]
charts = {}
for s in systems:
    for p in persons:
        out = run(["chart", "--ut", p[3].strftime("%Y-%m-%dT%H:%M:%S"), "--lat", repr(degrees(p[4], p[5])),
                   "--lon", repr(degrees(p[6], p[7])), "--houses", s, "--json"])
        charts[(s, p[0])] = json.loads(out)


def in_house(cusps, j, lam):
    c, n = cusps[j], cusps[(j + 1) % 12]
    return (lam - c) % 360.0 < (n - c) % 360.0


cases = [("body", 0, 4, None), ("body", 1, None, 9), ("body", 1, 3, None), ("body", 4, None, 0),
         ("body", 2, 5, 11), ("body", 5, None, 3), ("body", 9, 7, None), ("body", 10, None, 6),
         ("body", 0, None, None), ("cusp", 0, 0, None), ("cusp", 9, 9, None), ("cusp", 4, 2, None)]
wide = 0
for s in systems:
    for (mode, k, sign, house) in cases:
        args = ["allcharts", "--base", base, "--mode", mode, "--element", str(k), "--houses", s, "--json"]
        if sign is not None:
            args += ["--sign", str(sign)]
        if house is not None:
            args += ["--house", str(house)]
        got = json.loads(run(args))
        expected = []
        for p in order:
            ch = charts[(s, p[0])]
            cusps = ch["cusps"]
            if mode == "cusp":
                lam = cusps[k] if cusps else 0.0
                ok = int(lam // 30) == sign
            else:
                lam = ch["bodies"][k]["lon"]
                if lam is None:
                    sys.exit("chart --json computed no body %d" % k)
                ok = (sign is not None or house is not None) and \
                     (sign is None or int(lam // 30) == sign) and \
                     (house is None or (cusps is not None and in_house(cusps, house, lam)))
                if ok and house is not None and (lam - cusps[house]) % 360.0 > 90.0:
                    wide += 1
            if ok:
                expected.append((p[0], lam, int(lam // 30) % 12))
        if [g["id"] for g in got] != [e[0] for e in expected]:
            sys.exit("%s %s: got %s, expected %s" % (s, args, [g["id"] for g in got], [e[0] for e in expected]))
        for g, e in zip(got, expected):
            if abs(g["lon"] - e[1]) > 1e-6 or g["sign"] != e[2]:
                sys.exit("%s %s: person %d at %r sign %d, expected %r sign %d" % (s, args, e[0], g["lon"], g["sign"], e[1], e[2]))
        if mode == "cusp" and s == "aucune" and sign == 0 and len(got) != len(persons):
            sys.exit("without houses every cusp lies in Belier")
if system == "placide" and wide == 0:
    sys.exit("the fixture must hold a body more than 90 degrees into its house")

if system != "placide":
    print("ok")
    sys.exit(0)
# The name with an apostrophe comes back whole, and the text form lists the same persons.
sun_anywhere = json.loads(run(["allcharts", "--base", base, "--mode", "body", "--element", "0", "--sign",
                               str(int(charts[("placide", 103)]["bodies"][0]["lon"] // 30)), "--json"]))
names = [g["name"] for g in sun_anywhere if g["id"] == 103]
if len(names) != 1 or "P19" not in names[0] or "'" not in names[0] or "arc" not in names[0].lower():
    sys.exit("name of person 103: %s" % names)
text = run(["allcharts", "--base", base, "--mode", "body", "--element", "0", "--sign", "4"])
ids = [int(line.split()[0]) for line in text.splitlines() if line.strip()]
js = [g["id"] for g in json.loads(run(["allcharts", "--base", base, "--mode", "body", "--element", "0", "--sign", "4", "--json"]))]
if ids != js:
    sys.exit("text and JSON differ: %s %s" % (ids, js))
print("ok: %d wide-house matches" % wide)
