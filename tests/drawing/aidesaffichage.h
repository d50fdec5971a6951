// Shared by the chart display tests, next to the sandbox of bacasable.h: charts made
// to order, a paint device that records what is drawn and in which order, and pixel
// searches in rendered images.
#pragma once

#include "bacasable.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "drawing/dessin.h"
#include "drawing/style.h"

#include <QImage>
#include <QPaintEngine>
#include <QPaintDevice>
#include <QTextItem>

#include <cmath>
#include <vector>

namespace kelvarinth::test {

inline constexpr double Deg = kPi / 180.0;

// The person of most tests: born 17 May 1990 14:30 UT in Paris (48°52' N, 2°20' E).
inline PersonneTheme PersonneExemple()
{
    PersonneTheme p;
    p.IdEtre = 7;
    p.Prenom = "jean-marie";
    p.Nom = "dupont";
    p.TpsUniversel = EncodeDateHeure(1990, 5, 17, 14, 30);
    p.TpsLegal = EncodeDateHeure(1990, 5, 17, 16, 30);
    p.TpsLegalConnu = true;
    p.SiecleNatal = DateHeureVersT(p.TpsUniversel);
    p.Natal.Latitude = "4852";
    p.Natal.Longitude = "00220";
    p.Residence = p.Natal;
    return p;
}

// That person's natal chart computed with the default settings, every layer on, moving
// rings of 1 March 2024 12:00.
inline Theme ThemeExemple(int systemeMaisons = dmPla)
{
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    th.Reglages.SystemeMaisons = systemeMaisons;
    th.Affichage = AffichageTheme{true, true, true, true, true, true};
    InitThemeNatal(th, PersonneExemple(), EncodeDateHeure(2024, 3, 1, 12, 0));
    CalculeThemeGraphique(th);
    return th;
}

// A chart set by hand: bodies where the test puts them, equal houses from `asc`, no
// aspects, every glyph at level 0, only the natal ring drawn.
inline Theme ThemeManuel(double asc, const std::vector<std::pair<int, double>>& astres)
{
    Theme th;
    th.Reglages = ParametresParDefaut(0);
    th.Reglages.AstresVisibles.fill(false);
    th.Reglages.TransitsVisibles.fill(false);
    th.Reglages.ProgresVisibles.fill(false);
    th.Reglages.ProgSymVisibles.fill(false);
    th.Reglages.AspectsAvec.fill(false);
    th.Affichage = AffichageTheme{false, false, false, false, false, false};
    for (std::size_t i = 0; i < NbMaisons; ++i)
        th.MsBel[i] = Centrer(asc + i * 30 * Deg);
    for (auto& ligne : th.GrilleAsp)
        ligne.fill(GrilleSansAspect);
    for (auto& ligne : th.GrilleTra)
        ligne.fill(GrilleSansAspect);
    for (auto& ligne : th.GrillePro)
        ligne.fill(GrilleSansAspect);
    for (const auto& [astre, lambda] : astres) {
        th.Reglages.AstresVisibles[std::size_t(astre)] = true;
        th.PlBel[std::size_t(astre)] = lambda;
    }
    return th;
}

// ---- What a painter did, in order --------------------------------------------------------

struct Trace {
    enum Genre { Ligne, Ellipse, Texte, Chemin } genre;
    QColor couleur;
    QString texte;
    QLineF ligne;
};

class MoteurEnregistreur : public QPaintEngine {
public:
    MoteurEnregistreur() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& etat) override
    {
        if (etat.state() & QPaintEngine::DirtyPen)
            plume = etat.pen();
    }
    void drawLines(const QLineF* lignes, int n) override
    {
        for (int i = 0; i < n; ++i)
            traces.push_back({Trace::Ligne, plume.color(), QString(), lignes[i]});
    }
    void drawLines(const QLine* lignes, int n) override
    {
        for (int i = 0; i < n; ++i)
            traces.push_back({Trace::Ligne, plume.color(), QString(), QLineF(lignes[i])});
    }
    void drawEllipse(const QRectF&) override { traces.push_back({Trace::Ellipse, plume.color(), {}, {}}); }
    void drawEllipse(const QRect&) override { traces.push_back({Trace::Ellipse, plume.color(), {}, {}}); }
    void drawPath(const QPainterPath&) override { traces.push_back({Trace::Chemin, plume.color(), {}, {}}); }
    void drawTextItem(const QPointF&, const QTextItem& t) override
    {
        traces.push_back({Trace::Texte, plume.color(), t.text(), {}});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    Type type() const override { return QPaintEngine::User; }

    QPen plume;
    std::vector<Trace> traces;
};

class AppareilEnregistreur : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &moteur; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 800;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
    mutable MoteurEnregistreur moteur;
};

// ---- Pixels ---------------------------------------------------------------------------------

inline bool Proche(QColor a, QColor b, int tolerance = 60)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels of colour c inside the square of half-side r around p.
inline int PixelsAutour(const QImage& img, QPoint p, int r, QColor c, int tolerance = 60)
{
    int n = 0;
    for (int y = p.y() - r; y <= p.y() + r; ++y)
        for (int x = p.x() - r; x <= p.x() + r; ++x)
            if (img.rect().contains(x, y) && Proche(img.pixelColor(x, y), c, tolerance))
                ++n;
    return n;
}

// Greatest distance from (cx, cy) of a pixel of colour c.
inline double RayonMaxiCouleur(const QImage& img, int cx, int cy, QColor c, int tolerance = 60)
{
    double r = 0.0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Proche(img.pixelColor(x, y), c, tolerance))
                r = std::max(r, std::hypot(x - cx, y - cy));
    return r;
}

} // namespace kelvarinth::test
