#!/usr/bin/env python3
"""Regenerates tests/fixtures/positions_reference.tsv: the positions theory evaluated a second
time, independently of the C++ code, in 40-digit arithmetic (python3-mpmath).

The lunar longitude table and the series of Mars, Uranus, Neptune and Pluto are read straight
from the theory's text given on the command line (the document the C++ was written from);
the mean elements are typed here a second time. Any coefficient mistyped on either side shows
up as a difference many orders of magnitude above the double rounding of the C++ routines.

Usage: tools/gen_positions_reference.py THEORY.md > tests/fixtures/positions_reference.tsv
"""
import re
import sys

from mpmath import mp, mpf, sin, cos, tan, atan, asin, sqrt, pi, floor, ceil, nint

mp.dps = 40

# ---------------------------------------------------------------------------------------------
# Literals as the program stores them.

def lunar_literal(deg):
    """Radian literal of a degree amplitude of the lunar table: values of 0.01 rad and more
    are written with 9 decimals (cut, not rounded: 6.288750 deg is 0.109759393), smaller ones
    with 10 significant digits."""
    c = abs(mpf(deg)) * pi / 180
    if c >= mpf('0.01'):
        v = floor(c * 10**9) / mpf(10**9)
    else:
        e = int(floor(mp.log10(c)))
        v = nint(c / mpf(10) ** (e - 9)) * mpf(10) ** (e - 9)
    v = mpf(float(v))            # the double the compiler makes of that literal
    return -v if str(deg).startswith('-') else v


def arcsec_literal(n):
    """38451" is stored as 0.18641570852: radians with 11 decimals."""
    v = nint(mpf(n) * pi / 648000 * 10**11) / mpf(10**11)
    return mpf(float(v))


def L(x):
    """A decimal literal as the double the compiler makes of it."""
    return mpf(float(x))


def centrer(x):
    twopi = 2 * pi
    r = x - twopi * floor(x / twopi)
    return r

# ---------------------------------------------------------------------------------------------
# Text of the theory.

text = open(sys.argv[1], encoding='utf-8').read().replace('\u2212', '-')
# The section from its heading to the next top-level heading.
start = text.index('Positions of the Sun, Moon and planets\n')
end = text.find('\n# ', start)
part = text[start:end if end >= 0 else len(text)]

# Lunar longitude table: | arg | coef | factor | arg | coef | factor |
lunar_terms = []
for row in re.findall(r'^\|(.*)\|\s*$', part, re.M):
    cells = [c.strip() for c in row.split('|')]
    if len(cells) != 6 or not re.match(r'^[+-]\d', cells[1]):
        continue
    for a, c, f in (cells[0:3], cells[3:6]):
        lunar_terms.append((a, c, f))
assert len(lunar_terms) == 50, len(lunar_terms)
# Largest first: the order of the classical tabulation.
lunar_terms.sort(key=lambda t: -abs(mpf(t[1])))


def lunar_arg(a, Mp, M, D, F):
    expr = a.replace("M\u2032", 'Mp').replace(' ', '')
    expr = re.sub(r'(\d)([A-Za-z])', r'\1*\2', expr)
    return eval(expr, {}, {'Mp': Mp, 'M': M, 'D': D, 'F': F})


def series(planet):
    """{'r': expr, 'b': expr, 'l': expr} of one planet, as Python expressions."""
    block = re.search(planet + r':\n((?:- [rbl] = .*\n)+)', part).group(1)
    out = {}
    for kind, rhs in re.findall(r'- ([rbl]) = (.*)', block):
        rhs = rhs.replace('d\u00b2', 'd*d')
        # coefficient [d] sin|cos argument  ->  K(coef) [*d] * sin(argument)
        def term(m):
            coef, fac, fn, arg = m.group(1), m.group(2) or '', m.group(3), m.group(4)
            k = f"K('{coef}')" if kind != 'r' else f"L('{coef}')"
            return f"{k}{'*' + fac.strip() if fac else ''}*{fn}({arg})"
        rhs = re.sub(r"(\d+(?:\.\d+)?) ((?:d\*d|d) )?(sin|cos) ?(\([^)]*\)|\d*[A-Za-z]\d*)",
                     term, rhs)
        rhs = re.sub(r'(?<![\w.\'])(\d+)([A-Za-z])', r'\1*\2', rhs)
        if kind == 'r':
            rhs = re.sub(r'^(\d+\.\d+)', r"L('\1')", rhs)
        out[kind] = rhs
    return out


SERIES = {p: series(p) for p in ('Mars', 'Uranus', 'Neptune', 'Pluto')}

# ---------------------------------------------------------------------------------------------
# The theory.

def kepler(M, a, e):
    E = M
    for _ in range(10):
        E = M + e * sin(E)
    v = 2 * atan(tan(E / 2) * sqrt((1 + e) / (1 - e)))
    r = a * (1 - e * cos(E))
    return E, v, r


def sun(T):
    d = T + 1
    M = L('6.24006001') + L('628.303111') * T
    e = L('0.016708617') - L('4.2e-5') * T
    a = L('1.00000102')
    w = L('4.93818827') + L('0.028855642') * T
    E, v, r = kepler(M, a, e)
    lam = centrer(v + w)
    X, Y = r * cos(lam), r * sin(lam)
    app = centrer(lam - L('9.930923444e-5') - L('8.360127117e-5') * sin(L('4.523544355') - L('33.7571461') * d))
    return app, X, Y


def moon(T):
    d = T + 1
    Lp = L('4.719966572') + L('8399.709144') * d - L('1.977458043e-5') * d**2 + L('3.316125579e-8') * d**3
    M = L('6.256583575') + L('628.3019466') * d - L('2.617993878e-6') * d**2 - L('5.759586531e-8') * d**3
    Mp = L('5.16800034') + L('8328.691103') * d + L('0.0001604306648') * d**2 + L('2.613274123e-7') * d**3
    D = L('6.121523941') + L('7771.377194') * d - L('2.506292806e-5') * d**2 + L('3.316125579e-8') * d**3
    F = L('0.196365056') + L('8433.46629') * d - L('5.604252228e-5') * d**2 - L('5.235987756e-9') * d**3
    Om = L('4.523601515') - L('33.7571461') * d + L('3.626794186e-5') * d**2 + L('3.839724354e-8') * d**3
    s1 = sin(L('0.893608577') + L('0.352556508') * d)
    s2 = L('6.918485155e-5') * sin(L('6.048613056') + L('2.319018977') * d - L('0.0001601007976') * d**2)
    Lp += L('4.066617157e-6') * s1 + s2 + L('3.427826651e-5') * sin(Om)
    M -= L('3.10319541e-5') * s1
    Mp += L('1.425933999e-5') * s1 + s2 + L('4.434881629e-5') * sin(Om)
    D += L('3.509857126e-5') * s1 + s2 + L('3.427826651e-5') * sin(Om)
    F += s2 - L('0.0004309392456') * sin(Om) - L('7.553785003e-5') * sin(Om + L('4.800528107') - L('0.040142572') * d)
    E = 1 - L('0.002495') * d - L('7.52e-6') * d**2
    lam = Lp
    for a, c, f in lunar_terms:
        k = {'': 1, 'E': E, 'E\u00b2': E * E}[f]
        lam += lunar_literal(c) * k * sin(lunar_arg(a, Mp, M, D, F))
    lam = centrer(lam)
    D2 = L('5.19846674') + L('7771.37715') * T - L('2.85e-5') * T**2
    F2 = L('1.62790523') + L('8433.46616') * T - L('5.94e-5') * T**2
    M2 = L('2.3555559') + L('8328.69143') * T + L('1.569e-4') * T**2
    beta = (L('0.089504') * sin(F2) + L('0.004897') * sin(M2 + F2) + L('0.004847') * sin(M2 - F2)
            + L('0.003024') * sin(2 * D2 - F2) + L('0.000967') * sin(2 * D2 + F2 - M2)
            + L('0.000808') * sin(2 * D2 - F2 - M2) + L('0.000569') * sin(2 * D2 + F2)
            + L('0.0003') * sin(2 * M2 + F2))
    return lam, beta, D2, F2


def geo(r, b, l, Xs, Ys):
    X = r * cos(b) * cos(l) + Xs
    Y = r * cos(b) * sin(l) + Ys
    Z = r * sin(b)
    beta = atan(Z / sqrt(X * X + Y * Y))
    lam = atan(Y / X)
    if X < 0:
        lam += pi
    return centrer(lam), beta


def orbit(r, v, node, peri, inc, Xs, Ys):
    u = v + peri - node
    l = node + atan(tan(u) * cos(inc))
    if cos(u) < 0:
        l += pi
    if l < 0:
        l += 2 * pi
    b = asin(sin(u) * sin(inc))
    return geo(r, b, l, Xs, Ys)


def inner(T, Xs, Ys, M, a, e, node, peri, inc):
    E, v, r = kepler(M, a, e)
    return orbit(r, v, node, peri, inc, Xs, Ys)


def mercury(T, Xs, Ys):
    return inner(T, Xs, Ys, L('3.05074484') + L('2608.78771') * T, L('0.38709831'),
                 L('0.20563175') + L('2.04e-5') * T, L('0.8435332') + L('0.0164896') * T,
                 L('1.351864') + L('0.0269945') * T, L('0.12226') + L('3.2e-5') * T)


def venus(T, Xs, Ys):
    return inner(T, Xs, Ys, L('0.879926837') + L('1021.32814') * T, L('0.72332982'),
                 L('0.00677188') - L('4.78e-5') * T, L('1.33831709') + L('0.0157053') * T,
                 L('2.29622') + L('0.0248') * T, L('0.059248') + L('1.1e-5') * T)


def jupiter(T, Xs, Ys):
    G = L('3.09421307') + L('0.737400361') * T
    e = L('0.048497994') + L('1.63218e-4') * T - L('4.7e-7') * T**2 + L('3.61e-4') * sin(G) + L('1.29e-4') * cos(G)
    q = (L('1.22173e-4') * sin(G) - L('3.49065e-4') * cos(G)) / e
    M = L('0.349424995') + L('52.9653346') * T - L('1.41e-5') * T**2 + L('0.005784021') * sin(G) - q
    a = L('5.2026032') + L('2e-7') * T + L('2.63e-4') * cos(G)
    node = L('1.75343474') + L('0.0178194') * T + L('7e-7') * T**2
    peri = L('0.2501271') + L('0.02814575') * T + L('1.8e-5') * T**2 + q
    inc = L('0.022745323') - L('9.5932e-5') * T + L('8e-8') * T**2
    return inner(T, Xs, Ys, M, a, e, node, peri, inc)


def saturn(T, Xs, Ys):
    G = L('3.09421307') + L('0.737400361') * T
    e = L('0.055547995') - L('3.466241e-4') * T - L('6.44e-7') * T**2 - L('7.93e-4') * sin(G) + L('0.00134') * cos(G)
    q = (L('0.001361') * sin(G) + L('8.03e-4') * cos(G)) / e
    M = (L('5.53303169') + L('21.3200238') * T + L('1.551e-5') * T**2 - L('0.014211') * sin(G)
         - L('1.92e-4') * cos(G) + L('1.4e-4') * sin(2 * G) - q)
    a = L('9.55490916') - L('2.146e-7') * T + L('4.9e-5') * sin(G) + L('0.002933') * cos(G)
    node = L('1.98383726') + L('0.01530807') * T - L('2.12e-6') * T**2
    peri = L('1.62415929') + L('0.034273645') * T - L('1.46e-5') * T**2 + q
    inc = L('0.04343912') - L('6.52e-5') * T - L('2.6e-7') * T**2
    return inner(T, Xs, Ys, M, a, e, node, peri, inc)


def outer(name, T, Xs, Ys):
    d = T + 1
    env = {'d': d, 'sin': sin, 'cos': cos, 'K': arcsec_literal, 'L': L,
           'g2': L('3.71060301137') + L('1021.32839251') * d,
           'g3': L('6.256584107') + L('628.3019413') * d,
           'g5': L('3.934749486') + L('52.96911302') * d,
           'g6': L('3.067564112') + L('21.32996275') * d,
           'g7': L('1.297017645') + L('7.503142581') * d,
           'g8': L('0.720281726') + L('3.837339833') * d}
    if name == 'Mars':
        env.update(L=L('5.126855826') + L('334.085687317') * d, g4=L('5.57683787') + L('334.053555946') * d,
                   f4=L('4.275374017') + L('334.072232121') * d)
    elif name == 'Uranus':
        env.update(L=L('4.247475801') + L('7.503142581') * d + L('0.000155140378') * d * d,
                   f7=L('2.964830821') + L('7.494247406') * d)
    elif name == 'Neptune':
        env.update(L=L('1.483965202') + L('3.837339833') * d, f8=L('5.48637749') + L('3.818115171') * d,
                   L7=L('4.247475801') + L('7.503142581') * d)
    else:
        env.update(L=L('1.611160766') + L('2.559956933') * d, g9=L('4.005332242') + L('2.535589327') * d,
                   f9=L('5.992923666') + L('2.535589327') * d)
    s = SERIES[name]
    # "L" is both the literal helper and the mean longitude: the literal helper is only
    # called in r, which never mentions the mean longitude except Neptune's 2L.
    lit = dict(env, L=L)
    mean = dict(env)
    r = eval(s['r'].replace('2*L)', '2*LL)').replace("L('", "LIT('"),
             dict(lit, LIT=L, LL=env['L']))
    b = eval(s['b'], mean)
    l = eval(s['l'], mean)
    return geo(r, b, l, Xs, Ys)


def node(T, D2, F2):
    return centrer(L('2.1824392') - L('33.7570446') * T + L('3.6e-5') * T**2
                   + L('0.026470826') * sin(2 * (F2 - D2)))


def lilith(T, sun_app):
    p = (L('1.454788619831') + L('71.01768014293') * T - L('0.0001808597437379') * T**2
         - L('2.181661564993e-7') * T**3)
    mean = centrer(p + pi)
    corr = centrer(p + pi + L('0.202458193') * sin(2 * (sun_app - p)))
    return corr, mean


def all_positions(T):
    sun_app, Xs, Ys = sun(T)
    lm, bm, D2, F2 = moon(T)
    lon = [sun_app, lm]
    lat = [mpf(0), bm]
    for f in (mercury, venus):
        a, b = f(T, Xs, Ys); lon.append(a); lat.append(b)
    a, b = outer('Mars', T, Xs, Ys); lon.append(a); lat.append(b)
    for f in (jupiter, saturn):
        a, b = f(T, Xs, Ys); lon.append(a); lat.append(b)
    for n in ('Uranus', 'Neptune', 'Pluto'):
        a, b = outer(n, T, Xs, Ys); lon.append(a); lat.append(b)
    nn = node(T, D2, F2)
    lon += [nn, centrer(nn + pi)]
    corr, mean = lilith(T, sun_app)
    return lon, lat, corr, mean


def instants():
    """The 400 instants of the ephemeris fixture, then far dates (the routines have no date
    limit)."""
    jd0, jd1, n = 2305447.5, 2488434.5, 400
    x = 20240611
    for k in range(n):
        x = (x * 16807) % 2147483647
        jd = float('%.6f' % (jd0 + (k + x / 2147483647) * (jd1 - jd0) / n))
        yield (jd - 2451545.0) / 36525.0
    for T in (-10.0, -5.0, -1e-9, 0.0, 1e-9, 5.0, 10.0):
        yield T


def main():
    print('# Generated by tools/gen_positions_reference.py from the positions theory, evaluated in '
          '40-digit arithmetic (mpmath); T in Julian centuries; angles in radians; '
          'columns: T, longitudes Sun..Lilith (corrected), mean Lilith, latitudes Sun..Pluto.')
    for T in instants():
        lon, lat, corr, mean = all_positions(mpf(T))
        cols = [repr(T)] + [mp.nstr(v, 20) for v in lon + [corr, mean] + lat]
        print('\t'.join(cols))


if __name__ == '__main__':
    main()
