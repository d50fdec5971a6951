#!/usr/bin/env python3
"""Checks the workbook of `kelvarinth-cli export-xlsx` with an independent reader.

Usage: xlsx_check.py CLI LAYOUT CASE FOLDER

CASE is "mobiles" (transits and progressions of a working date), "natal" (none) or
"aucune" (no houses, with a working date). The chart comes from `kelvarinth-cli chart
--json` for the same birth; every cell the layout owes is rebuilt here from those numbers
and compared with what openpyxl reads.
"""
import json
import math
import os
import subprocess
import sys

import openpyxl

ASTRES = ["Soleil", "Lune", "Mercure", "Vénus", "Mars", "Jupiter", "Saturne", "Uranus",
          "Neptune", "Pluton", "Nd. Nord", "Nd. Sud", "Lilith", "Fortune"]
GRILLE = ASTRES + ["Maison 1", "Maison 10"]
SIGNES = ["Bélier", "Taureau", "Gémeaux", "Cancer", "Lion", "Vierge", "Balance", "Scorpion",
          "Sagittaire", "Capricorne", "Verseau", "Poissons"]
MAISONS = ["ASC", "II", "III", "FC", "V", "VI", "DS", "VIII", "IX", "MC", "XI", "XII"]
ASPECTS = ["Conjonction", "Demi-sextile", "Demi-quintile", "Demi-carré", "Sextile", "Quintile",
           "Carré", "Trigone", "Sesqui-carré", "Bi-quintile", "Quinconce", "Opposition"]
ANGLES = [0, 30, 36, 45, 60, 72, 90, 120, 135, 144, 150, 180]
PARTS = 31

erreurs = []


def verifie(condition, message):
    if not condition:
        erreurs.append(message)
    return condition


def egal(obtenu, attendu, ou):
    return verifie(obtenu == attendu, f"{ou}: {obtenu!r} au lieu de {attendu!r}")


# ---- Angle forms, rebuilt from decimal degrees ----

def dmm(x):
    e = math.trunc(x)
    return e + (x - e) * 0.6


def dmmss(x):
    e = math.trunc(x)
    m = (x - e) * 60.0
    me = math.trunc(m)
    return e + me / 100.0 + (m - me) * 0.006


def decompose(x):
    n = math.floor(abs(x) * 10000.0 + 1e-6)
    d, m, s = n // 10000, (n // 100) % 100, n % 100
    if s == 60:
        s, m = 0, m + 1
    if m == 60:
        m, d = 0, d + 1
    return d, m, s


def deux_chiffres(x, largeur=2):
    d, m, s = decompose(x)
    t = f"{d:0{largeur}d}°"
    if m or s:
        t += f"{m:02d}'"
    return t


def libre(x):
    d, m, s = decompose(x)
    return f"{d}°" + (f"{m:02d}'" if m or s else "")


def court_secondes(x):
    d, m, s = decompose(x)
    t = f"{d:02d}°"
    if m or s:
        t += f"{m:02d}'"
        if s:
            t += f'{s:02d}"'
    return t


def signe_de(lon):
    return int(lon / 30.0)


def dans_signe(lon):
    return lon - 30.0 * signe_de(lon)


def distance(a, b):
    d = abs(b - a)
    return 360.0 - d if d > 180.0 else d


# ---- Reading the sheet (1-based, as the layouts are described) ----

def cellule(ws, l, c):
    return ws.cell(row=l, column=c).value


def ligne_vide(ws, l, jusqua=10):
    return all(cellule(ws, l, c) in (None, "") for c in range(1, jusqua + 1))


def texte_arobase(ws, l, c, attendu, ou):
    cel = ws.cell(row=l, column=c)
    if egal(cel.value, attendu, ou) and attendu:
        verifie(cel.data_type == "s", f"{ou}: pas une chaîne")
        verifie(cel.number_format == "@", f"{ou}: format {cel.number_format!r} au lieu de '@'")


def nombre(ws, l, c, attendu, ou):
    v = cellule(ws, l, c)
    verifie(isinstance(v, (int, float)) and not isinstance(v, bool) and v == attendu,
            f"{ou}: {v!r} au lieu du nombre {attendu}")


# ---- Sections ----

class Colonnes:
    def __init__(self, libelle, valeur, troisieme=0, r=0, marque=0, degres=0, minutes=0, secondes=0):
        self.libelle, self.valeur, self.troisieme = libelle, valeur, troisieme
        self.r, self.marque, self.degres, self.minutes, self.secondes = r, marque, degres, minutes, secondes


def detail_position(ws, l, c, x, detail, ou):
    d, m, _ = decompose(x)
    if detail:
        nombre(ws, l, c.degres, d, ou + " degrés")
        nombre(ws, l, c.minutes, m, ou + " minutes")
    elif c.degres:
        egal(cellule(ws, l, c.degres), None, ou + " sans détail")


def anneau(ws, l, c, corps, detail, retro_possible, ou):
    """14 bodies: position, or "invisible" when the ring does not show the body."""
    for i, nom in enumerate(ASTRES):
        b = corps[i] if corps else None
        egal(cellule(ws, l, c.libelle), nom, f"{ou} ligne {l}")
        if b is None or b["lon"] is None:
            egal(cellule(ws, l, c.valeur), "invisible", f"{ou} {nom}")
        else:
            retro = retro_possible and bool(b.get("retro"))
            x = dmm(dans_signe(b["lon"]))
            texte_arobase(ws, l, c.valeur, ("-" if retro else "") + deux_chiffres(x), f"{ou} {nom}")
            egal(cellule(ws, l, c.troisieme), SIGNES[signe_de(b["lon"])], f"{ou} {nom} signe")
            if detail:
                if c.r:
                    egal(cellule(ws, l, c.r), "R" if retro else None, f"{ou} {nom} R")
                if c.marque:
                    egal(cellule(ws, l, c.marque), "-" if retro else None, f"{ou} {nom} marque")
            detail_position(ws, l, c, x, detail, f"{ou} {nom}")
        l += 1
    return l


def longitude_grille(th, k):
    if k == 14:
        return th["cusps"][0]
    if k == 15:
        return th["cusps"][9]
    return th["bodies"][k]["lon"]


def aspects_natals(ws, l, c, th, ecarts):
    for i in range(16):
        for j in range(i + 1, 16):
            a = th["aspects"][i][j]
            if not 0 <= a < 12:
                continue
            ou = f"ASPECTS ligne {l}"
            egal((cellule(ws, l, c.libelle), cellule(ws, l, c.valeur), cellule(ws, l, c.troisieme)),
                 (GRILLE[i], ASPECTS[a], GRILLE[j]), ou)
            if ecarts:
                ecart = abs(distance(longitude_grille(th, i), longitude_grille(th, j)) - ANGLES[a])
                texte_arobase(ws, l, 4, libre(dmm(ecart)), ou + " écart")
                d, m, _ = decompose(dmm(ecart))
                nombre(ws, l, 7, d, ou + " degrés")
                nombre(ws, l, 8, m, ou + " minutes")
            else:
                egal(cellule(ws, l, 4 if c.libelle == 1 else c.libelle + 3), None, ou + " sans écart")
            l += 1
    return l


def signe_long(x):
    d, m, s = decompose(x)
    t = ("-" if x < 0 and (d or m or s) else "") + f"{d:03d}°"
    return t + (f"{m:02d}'" if m or s else "")


def aspects_mobiles(ws, l, c, th, anneau_json, ecarts, entete, ou):
    """Rows after the heading row; returns the next row."""
    for i in range(14):
        for j in range(16):
            a = anneau_json["aspects"][i][j]
            if not 0 <= a < 12:
                continue
            egal((cellule(ws, l, c.libelle), cellule(ws, l, c.valeur), cellule(ws, l, c.troisieme)),
                 (ASTRES[i], ASPECTS[a], GRILLE[j]), f"{ou} ligne {l}")
            if ecarts:
                sep = distance(anneau_json["bodies"][i]["lon"], longitude_grille(th, j))
                ecart = abs(sep - ANGLES[a])
                texte_arobase(ws, l, 4, signe_long(dmm(sep)), f"{ou} ligne {l} séparation")
                texte_arobase(ws, l, 5, signe_long(dmm(ecart)), f"{ou} ligne {l} écart")
            l += 1
    return l


def maisons(ws, l, c, th, detail):
    if th["cusps"] is None:
        egal(cellule(ws, l, c.valeur), "invisible", "MAISONS sans maisons")
        return l + 1
    for k in range(12):
        x = dmm(dans_signe(th["cusps"][k]))
        egal(cellule(ws, l, c.libelle), MAISONS[k], f"MAISONS ligne {l}")
        texte_arobase(ws, l, c.valeur, deux_chiffres(x), f"MAISONS {MAISONS[k]}")
        egal(cellule(ws, l, c.troisieme), SIGNES[signe_de(th["cusps"][k])], f"MAISONS {MAISONS[k]} signe")
        detail_position(ws, l, c, x, detail, f"MAISONS {MAISONS[k]}")
        l += 1
    return l


def sabians(ws, l, c, th, detail):
    for i, b in enumerate(th["bodies"]):
        egal(cellule(ws, l, c.libelle), ASTRES[i], f"SABIANS ligne {l}")
        if b["lon"] is None:
            egal(cellule(ws, l, c.valeur), "invisible", f"SABIANS {ASTRES[i]}")
        else:
            degre = int(math.trunc(dans_signe(b["lon"]))) + 1
            texte_arobase(ws, l, c.valeur, f"{degre:02d}°", f"SABIANS {ASTRES[i]}")
            egal(cellule(ws, l, c.troisieme), SIGNES[signe_de(b["lon"])], f"SABIANS {ASTRES[i]} signe")
            if detail:
                nombre(ws, l, c.degres, degre, f"SABIANS {ASTRES[i]} degré")
        l += 1
    return l


def declinaisons(ws, l, c, th, detail):
    for i in range(10):
        decl = th["bodies"][i]["decl"]
        x = dmm(abs(decl))
        egal(cellule(ws, l, c.libelle), ASTRES[i], f"DECLINAISONS ligne {l}")
        texte_arobase(ws, l, c.valeur, deux_chiffres(x), f"DECLINAISONS {ASTRES[i]}")
        egal(cellule(ws, l, c.troisieme), "N" if decl >= 0 else "S", f"DECLINAISONS {ASTRES[i]} hémisphère")
        if detail:
            egal(cellule(ws, l, c.marque), "-" if decl < 0 else None, f"DECLINAISONS {ASTRES[i]} marque")
        detail_position(ws, l, c, x, detail, f"DECLINAISONS {ASTRES[i]}")
        l += 1
    return l


def pas_journalier(ws, l, c, th, detail):
    for i in range(10):
        v = th["bodies"][i]["speed"]
        x = dmmss(abs(v))
        marque = "-" if v < 0 else ""
        egal(cellule(ws, l, c.libelle), ASTRES[i], f"PAS JOURNALIER ligne {l}")
        texte_arobase(ws, l, c.valeur, marque + court_secondes(x), f"PAS JOURNALIER {ASTRES[i]}")
        if detail:
            d, m, s = decompose(x)
            egal(cellule(ws, l, c.marque), marque or None, f"PAS JOURNALIER {ASTRES[i]} marque")
            nombre(ws, l, c.degres, d, f"PAS JOURNALIER {ASTRES[i]} degrés")
            nombre(ws, l, c.minutes, m, f"PAS JOURNALIER {ASTRES[i]} minutes")
            nombre(ws, l, c.secondes, s, f"PAS JOURNALIER {ASTRES[i]} secondes")
        l += 1
    return l


def parts(ws, l, c, th, detail):
    fortune = th["bodies"][13]["lon"]
    egal(cellule(ws, l, c.libelle), "Fortune", "PARTS Fortune")
    if fortune is None:
        egal(cellule(ws, l, c.valeur), "invisible", "PARTS Fortune")
    else:
        texte_arobase(ws, l, c.valeur, deux_chiffres(dmm(dans_signe(fortune))), "PARTS Fortune")
    l += 1
    # The parts' own names are the program's; their values follow the JSON in order.
    valeurs = list(th["parts"].values())
    montrees = 0
    for _ in range(PARTS):
        v = cellule(ws, l, c.valeur)
        verifie(isinstance(cellule(ws, l, c.libelle), str) and cellule(ws, l, c.libelle),
                f"PARTS ligne {l} sans nom")
        if v != "invisible":
            if verifie(montrees < len(valeurs), f"PARTS ligne {l} en trop"):
                x = dmm(dans_signe(valeurs[montrees]))
                texte_arobase(ws, l, c.valeur, deux_chiffres(x), f"PARTS ligne {l}")
                detail_position(ws, l, c, x, detail, f"PARTS ligne {l}")
            montrees += 1
        l += 1
    egal(montrees, len(valeurs), "PARTS montrées")
    return l


# ---- Layouts ----

def coordonnees(ws, l, c, v3, detail_lieu):
    attendus = [("Thème", "THÈME NATAL"), ("Prénom", None), ("Nom", None)]
    if v3:
        attendus.append(("Sexe", None))
    attendus += [("Date", None), ("Pays", None), ("Lieu", None), ("Latitude", "48°52' Nord"),
                 ("Longitude", "002°20' Est"), ("TU" if v3 else "Temps Universel", "17/05/1990 14:30")]
    for libelle, valeur in attendus:
        egal(cellule(ws, l, c.libelle), libelle, f"coordonnées ligne {l}")
        if libelle in ("Latitude", "Longitude", "TU", "Temps Universel"):
            texte_arobase(ws, l, c.valeur, valeur, f"coordonnées {libelle}")
        else:
            egal(cellule(ws, l, c.valeur), valeur, f"coordonnées {libelle}")
        if libelle in ("Latitude", "Longitude"):
            lettre, d, m = ("N", 48, 52) if libelle == "Latitude" else ("E", 2, 20)
            if detail_lieu:
                egal(cellule(ws, l, c.marque), lettre, f"coordonnées {libelle} lettre")
                nombre(ws, l, c.degres, d, f"coordonnées {libelle} degrés")
                nombre(ws, l, c.minutes, m, f"coordonnées {libelle} minutes")
            else:
                egal(cellule(ws, l, 6), None, f"coordonnées {libelle} sans détail")
        l += 1
    return l


def lignes(ws, v, th, cas):
    detail = v > 2
    c = Colonnes(1, 2, 3, 4, 6, 7, 8, 9)
    mobiles = cas != "natal"
    ordre = (["COORDONNEES"] if v >= 3 else []) + ["MAISONS", "LONGITUDES"] + (["ASPECTS"] if v > 2 else []) + \
        ["DEGRES SABIANS", "DECLINAISONS", "PAS JOURNALIER"] + (["LISTE DES PARTS"] if v > 1 else []) + \
        ["TRANSITS"] + (["ASPECTS EN TRANSIT"] if v >= 4 else []) + ["PROGRESSIONS SECONDAIRES"] + \
        (["ASPECTS EN PROGRESSION SECONDAIRE"] if v >= 4 else []) + ["PROGRESSIONS SYMBOLIQUES"]
    titres = set(ordre) | {"COORDONNEES", "ASPECTS", "LISTE DES PARTS", "ASPECTS EN TRANSIT",
                           "ASPECTS EN PROGRESSION SECONDAIRE"}
    trouves = [(l, ws.cell(row=l, column=1).value) for l in range(1, ws.max_row + 1)
               if ws.cell(row=l, column=1).value in titres]
    if not egal([t for _, t in trouves], ordre, "ordre des sections"):
        return
    ligne_de = dict((t, l) for l, t in trouves)
    egal(cellule(ws, 3, 1), "COORDONNEES" if v >= 3 else "Thème", "A3")
    # Every section ends with one empty row.
    for l, t in trouves[1:]:
        verifie(ligne_vide(ws, l - 1), f"pas de ligne vide avant {t}")
    fin = coordonnees(ws, 4 if v >= 3 else 3, c, v >= 3, v >= 3)
    egal(fin + 1, ligne_de["MAISONS"], "fin des coordonnées")

    def suite(titre, l):
        verifie(ligne_vide(ws, l), f"{titre} ne finit pas par une ligne vide (ligne {l})")

    suite("MAISONS", maisons(ws, ligne_de["MAISONS"] + 1, c, th, detail))
    suite("LONGITUDES", anneau(ws, ligne_de["LONGITUDES"] + 1, c, th["bodies"], detail, True, "LONGITUDES"))
    if "ASPECTS" in ligne_de:
        suite("ASPECTS", aspects_natals(ws, ligne_de["ASPECTS"] + 1, c, th, v >= 3.1))
    suite("SABIANS", sabians(ws, ligne_de["DEGRES SABIANS"] + 1, c, th, detail))
    suite("DECLINAISONS", declinaisons(ws, ligne_de["DECLINAISONS"] + 1, c, th, detail))
    suite("PAS", pas_journalier(ws, ligne_de["PAS JOURNALIER"] + 1, c, th, detail))
    if "LISTE DES PARTS" in ligne_de:
        suite("PARTS", parts(ws, ligne_de["LISTE DES PARTS"] + 1, c, th, detail))
    tr = th.get("transits")
    ps = th.get("progressions")
    sy = th.get("symbolic")
    suite("TRANSITS", anneau(ws, ligne_de["TRANSITS"] + 1, c, tr and tr["bodies"], detail, True, "TRANSITS"))
    suite("PROG", anneau(ws, ligne_de["PROGRESSIONS SECONDAIRES"] + 1, c, ps and ps["bodies"], detail, True,
                         "PROGRESSIONS SECONDAIRES"))
    suite("SYM", anneau(ws, ligne_de["PROGRESSIONS SYMBOLIQUES"] + 1, c, sy and sy["bodies"], detail, False,
                        "PROGRESSIONS SYMBOLIQUES"))
    for titre, json_anneau, entete in (("ASPECTS EN TRANSIT", tr, "(Transit)"),
                                       ("ASPECTS EN PROGRESSION SECONDAIRE", ps, "(Progression)")):
        if titre not in ligne_de:
            continue
        l = ligne_de[titre] + 1
        if not mobiles:
            egal(cellule(ws, l, 1), "invisible", titre)
            suite(titre, l + 1)
            continue
        egal((cellule(ws, l, 1), cellule(ws, l, 2), cellule(ws, l, 3)), (entete, "(Aspect)", "(Thème)"), titre)
        suite(titre, aspects_mobiles(ws, l + 1, c, th, json_anneau, v >= 3.1, entete, titre))


def colonnes1(ws, th, cas):
    egal(cellule(ws, 2, 1), "COL1", "A2")
    sections = {3: "COORDONNEES", 9: "MAISONS", 15: "LONGITUDES", 23: "ASPECTS", 27: "DEGRES SABIANS",
                33: "DECLINAISONS", 40: "PAS JOURNALIER", 47: "LISTE DES PARTS", 53: "TRANSITS",
                60: "ASPECTS EN TRANSIT", 64: "PROGRESSIONS SECONDAIRES", 71: "ASPECTS EN PROGRESSION SECONDAIRE",
                75: "PROGRESSIONS SYMBOLIQUES"}
    for col in range(2, 151):
        egal(cellule(ws, 1, col), sections.get(col, " "), f"ligne 1 colonne {col}")
    coordonnees(ws, 3, Colonnes(3, 4, 0, 0, 5, 6, 7), True, True)
    maisons(ws, 3, Colonnes(9, 10, 11, 0, 0, 12, 13), th, True)
    anneau(ws, 3, Colonnes(15, 16, 17, 18, 19, 20, 21), th["bodies"], True, True, "LONGITUDES")
    aspects_natals(ws, 3, Colonnes(23, 24, 25), th, False)
    sabians(ws, 3, Colonnes(27, 28, 29, 0, 0, 31), th, True)
    declinaisons(ws, 3, Colonnes(33, 34, 35, 0, 36, 37, 38), th, True)
    pas_journalier(ws, 3, Colonnes(40, 41, 0, 0, 42, 43, 44, 45), th, True)
    parts(ws, 3, Colonnes(47, 48, 49, 0, 0, 50, 51), th, True)
    tr, ps, sy = th.get("transits"), th.get("progressions"), th.get("symbolic")
    anneau(ws, 3, Colonnes(53, 54, 55, 0, 56, 57, 58), tr and tr["bodies"], True, True, "TRANSITS")
    anneau(ws, 3, Colonnes(64, 65, 66, 0, 67, 68, 69), ps and ps["bodies"], True, True, "PROGRESSIONS SECONDAIRES")
    anneau(ws, 3, Colonnes(75, 76, 77, 0, 0, 78, 79), sy and sy["bodies"], True, False, "PROGRESSIONS SYMBOLIQUES")
    for col, json_anneau, entete in ((60, tr, "(Transit)"), (71, ps, "(Progression)")):
        if cas == "natal":
            egal(cellule(ws, 3, col), "invisible", f"colonne {col}")
            egal(cellule(ws, 2, col), None, f"colonne {col} ligne 2")
        else:
            egal((cellule(ws, 2, col), cellule(ws, 2, col + 1), cellule(ws, 2, col + 2)),
                 (entete, "(Aspect)", "(Thème)"), f"en-tête colonne {col}")
            aspects_mobiles(ws, 3, Colonnes(col, col + 1, col + 2), th, json_anneau, False, entete, f"colonne {col}")


def colonnes2(ws, th):
    egal(cellule(ws, 2, 1), "COL2", "A2")
    titres = ["Thème", "Prénom", "Nom", "Sexe", "Date", "Heure", "Pays", "Lieu", "Latitude", "Longitude",
              "TU (date)", "TU (heure)"]
    valeurs = ["THÈME NATAL", None, None, None, None, None, None, None, "48°52' Nord", "002°20' Est",
               "17/05/1990", "14:30"]
    for k, (t, v) in enumerate(zip(titres, valeurs)):
        egal(cellule(ws, 1, 2 + k), t, f"titre colonne {2 + k}")
        egal(cellule(ws, 2, 2 + k), v, f"valeur {t}")
    col = 14
    for k in range(12):
        egal(cellule(ws, 1, col), MAISONS[k], f"titre {MAISONS[k]}")
        if th["cusps"] is None:
            egal(cellule(ws, 2, col), "invisible", f"{MAISONS[k]} sans maisons")
        else:
            texte_arobase(ws, 2, col, deux_chiffres(dmm(dans_signe(th["cusps"][k]))), MAISONS[k])
            egal(cellule(ws, 2, col + 1), SIGNES[signe_de(th["cusps"][k])], f"{MAISONS[k]} signe")
        col += 2
    for i, b in enumerate(th["bodies"]):
        egal(cellule(ws, 1, col), ASTRES[i], f"titre {ASTRES[i]}")
        if b["lon"] is None:
            egal(cellule(ws, 2, col), "invisible", ASTRES[i])
        else:
            texte_arobase(ws, 2, col, deux_chiffres(dmm(dans_signe(b["lon"]))) + (" R" if b["retro"] else ""),
                          ASTRES[i])
            egal(cellule(ws, 2, col + 1), SIGNES[signe_de(b["lon"])], f"{ASTRES[i]} signe")
        col += 2
    # The last body's sign column is empty when the body is invisible.
    verifie(ws.max_column in (col - 1, col - 2), f"dernière colonne {ws.max_column}")


def largeurs(ws):
    # Every column is at least as wide as its longest text.
    longueurs = {}
    for ligne in ws.iter_rows():
        for cel in ligne:
            if isinstance(cel.value, str):
                longueurs[cel.column_letter] = max(longueurs.get(cel.column_letter, 0), len(cel.value))
    for lettre, n in longueurs.items():
        largeur = ws.column_dimensions[lettre].width
        verifie(largeur is not None and largeur >= n, f"colonne {lettre}: largeur {largeur} pour {n} caractères")


def main():
    cli, disposition, cas, dossier = sys.argv[1:5]
    naissance = ["--ut", "1990-05-17T14:30", "--lat", "48N52", "--lon", "2E20"]
    if cas != "natal":
        naissance += ["--working-date", "2026-12-13T12:00"]
    if cas == "aucune":
        naissance += ["--houses", "aucune"]
    os.makedirs(dossier, exist_ok=True)
    classeur = os.path.join(dossier, f"{disposition}-{cas}.xlsx")
    if os.path.exists(classeur):
        os.remove(classeur)
    r = subprocess.run([cli, "export-xlsx", *naissance, "--layout", disposition, "--out", classeur],
                       capture_output=True, text=True)
    if r.returncode != 0 or r.stderr:
        print(f"export-xlsx: statut {r.returncode}, {r.stderr}")
        return 1
    r = subprocess.run([cli, "chart", *naissance, "--json"], capture_output=True, text=True, check=True)
    th = json.loads(r.stdout)
    if cas == "natal":
        th.pop("transits", None)
        th.pop("progressions", None)
        th.pop("symbolic", None)
    ws = openpyxl.load_workbook(classeur).active
    egal(cellule(ws, 1, 1), "FORMAT", "A1")
    if disposition.startswith("LGN"):
        egal(cellule(ws, 1, 2), disposition, "B1")
        lignes(ws, float(disposition[3:]), th, cas)
    elif disposition == "COL1":
        colonnes1(ws, th, cas)
    else:
        colonnes2(ws, th)
    largeurs(ws)
    for e in erreurs[:40]:
        print(e)
    if len(erreurs) > 40:
        print(f"... et {len(erreurs) - 40} autres")
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())
