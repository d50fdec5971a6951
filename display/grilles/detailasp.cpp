/*
 * Builds and fills the aspect detail dialog for one cell of a chart window's aspect grid. The
 * constructor clamps the cell's two points and draws glyph panels for them and for the aspect. It
 * then lays out the GdTech table, a progress bar, the aspect-choice controls and the help/close
 * bar. Showing the dialog starts TmDepart, whose single tick calls Calculer on the window's
 * displayed chart. A cell holding an aspect gets six descriptive rows. An empty cell runs
 * ChercheAspectProche, whose progress callback pumps events, so a choice change flags relance_ to
 * restart and done sets arret_ to stop.
 */
#include "display/grilles/detailasp.h"

#include "calc/aspects.h"
#include "calc/names.h"
#include "calc/timeangles.h"
#include "chart/pipeline.h"
#include "display/dialogues/elements.h"
#include "display/fenetres/thmaff.h"
#include "drawing/glyphes.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelvarinth {

namespace {

// Size handed to CreerPanneauGlyphe for each of the three glyph panels.
constexpr int TailleGlyphe = 32;

// An angle in radians as the signed long D.MM text: "010°30'", "004°". Rounded to a
// ten-millionth of a degree first, so that 9.99999999999 degrees reads as 010°.
QString TexteAngle(double radians)
{
    const double degres = std::round(Degres(radians) * 1e7) / 1e7;
    return QString::fromStdString(TexteLongSigne(DecimalVersDMM(degres)));
}

// Point name shown in the "Orbe dépassé de" row when a point does not take part in aspects.
QString NomPointGrille(int point)
{
    return QString::fromStdString(NomAstreGrille(point));
}

// The glyph label of a grid point in a chart window: a body, the Ascendant or the Midheaven.
const Etiquette& EtiquettePoint(EtiquettesTheme& et, int point)
{
    // The Ascendant and Midheaven labels live among the house labels (first and tenth), not in
    // Astres. Any other point indexes Astres directly.
    if (point == avMaison01)
        return et.Maisons[msMaison1];
    if (point == avMaison10)
        return et.Maisons[msMaison10];
    return et.Astres[static_cast<std::size_t>(point)];
}

GlypheDialogue Glyphe(const QString& lettre, const Etiquette& e)
{
    GlypheDialogue g;
    g.texte = SymboleGlyphe(lettre);
    // A label without a font family falls back to the symbol font.
    g.famille = e.famille.isEmpty() ? QString::fromLatin1(PoliceSymboles) : e.famille;
    g.couleur = e.couleur;
    return g;
}

} // namespace

// c and r count from 1, so point1_ and point2_ are zero-based: cell (1, 1) gives points 0 and 0.
TFmDetailAsp::TFmDetailAsp(Genre genre, TFmThmAff& fenetre, int c, int r, int code, QWidget* parent)
    : QDialog(parent), genre_(genre), fenetre_(&fenetre), point1_(c - 1), point2_(r - 1), code_(code)
{
    // These three tables are indexed by genre, so Natale, Transits and Progressions must keep the
    // values 0, 1 and 2.
    static constexpr const char* noms[] = {"FmDetailAspThm", "FmDetailAspTraThm", "FmDetailAspProSecThm"};
    static constexpr const char* titres[] = {"Détail d'un aspect du thème", "Détail d'un aspect en transit",
                                             "Détail d'un aspect en progression secondaire"};
    static constexpr int aides[] = {AideDetailAspThm, AideDetailAspTraThm, AideDetailAspProSecThm};
    setObjectName(QString::fromLatin1(noms[genre]));
    setWindowTitle(QString::fromUtf8(titres[genre]));

    const QColor fond = fenetre.Style().Fond;
    EtiquettesTheme& et = fenetre.Etiquettes();
    // The column bound follows the grid's shape: NbAstresGrille columns in the natal grid,
    // NbAstres bodies in the transit and progression grids. This matches the grids built by
    // TGrillesAspects.
    const int maxiColonne = genre == Natale ? int(NbAstresGrille) : int(NbAstres);
    // Clamping keeps later indexing of the glyph, label and position tables in range. For example,
    // c = 0 gives −1, which is clamped to 0.
    point1_ = std::clamp(point1_, 0, maxiColonne - 1);
    point2_ = std::clamp(point2_, 0, int(NbAstresGrille) - 1);
    // Only the first character of each glyph string is used.
    const QString lettre1 = QString::fromLatin1(GlyphesAstresGrille[std::size_t(point1_)].data(), 1);
    const QString lettre2 = QString::fromLatin1(GlyphesAstresGrille[std::size_t(point2_)].data(), 1);
    // The column point's label comes from the grid's own set: natal points through EtiquettePoint,
    // moving bodies from Transits or ProgSec. The row point is always a natal grid point.
    const Etiquette& e1 = genre == Natale      ? EtiquettePoint(et, point1_)
                          : genre == Transits ? et.Transits[std::size_t(point1_)]
                                              : et.ProgSec[std::size_t(point1_)];
    lbPoint1_ = CreerPanneauGlyphe(Glyphe(lettre1, e1), fond, TailleGlyphe, QStringLiteral("LbPoint1"), this);
    lbPoint2_ = CreerPanneauGlyphe(Glyphe(lettre2, EtiquettePoint(et, point2_)), fond, TailleGlyphe,
                                   QStringLiteral("LbPoint2"), this);
    GlypheDialogue ga;
    ga.famille = QString::fromLatin1(PoliceSymboles);
    // Only a code in [0, NbAspects) is an aspect. Empty, diagonal or out-of-play codes leave the
    // middle panel blank and black.
    const bool aspect = code_ >= 0 && code_ < int(NbAspects);
    ga.texte = aspect ? SymboleAspect(code_) : QString();
    ga.couleur = aspect ? fenetre.Style().Aspects[std::size_t(code_)].couleur : QColor(Qt::black);
    lbAspect_ = CreerPanneauGlyphe(ga, fond, TailleGlyphe, QStringLiteral("LbAspect"), this);
    auto* glyphes = new QHBoxLayout;
    glyphes->addWidget(lbPoint1_);
    glyphes->addWidget(lbAspect_);
    glyphes->addWidget(lbPoint2_);

    // Column 0 holds row titles and column 1 their values; Titre and Valeur read them back.
    gdTech_ = new QTableWidget(0, 2, this);
    gdTech_->setObjectName(QStringLiteral("GdTech"));
    gdTech_->horizontalHeader()->hide();
    gdTech_->verticalHeader()->hide();
    gdTech_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gdTech_->horizontalHeader()->setStretchLastSection(true);
    gdTech_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdTech_->setSelectionMode(QAbstractItemView::NoSelection);
    // Eight rows at most, all in view: the last one says why no aspect is shown.
    gdTech_->setMinimumSize(300, 8 * gdTech_->verticalHeader()->defaultSectionSize() + 2 * gdTech_->frameWidth());
    // No scroll bar: the minimum height set above already fits every row.
    gdTech_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    barre_ = new QProgressBar(this);
    barre_->setObjectName(QStringLiteral("ProgressBar"));
    // ChercheAspectProche reports its step count n to the callback, which writes it straight into
    // the bar, hence the range up to BorneAspectProche.
    barre_->setRange(0, BorneAspectProche);
    barre_->setTextVisible(false);
    // The bar is visible only while a nearest-aspect search runs.
    barre_->hide();

    choix_ = new QWidget(this);
    choix_->setObjectName(QStringLiteral("PnChoix"));
    auto* lc = new QHBoxLayout(choix_);
    lc->setContentsMargins(0, 0, 0, 0);
    // In the natal dialog the "activated" box is fixed on and only the "deactivated" box toggles.
    // The moving grids use two exclusive radio buttons instead. Exactly one of these two widget
    // sets exists, and DefinirTousAspects and TousAspects rely on that.
    if (genre == Natale) {
        chkActives_ = new QCheckBox(QStringLiteral("Aspects activés"), choix_);
        chkActives_->setObjectName(QStringLiteral("ChkActives"));
        chkActives_->setChecked(true);
        chkActives_->setEnabled(false);  // the switched-on aspects are always tested
        chkDesactives_ = new QCheckBox(QStringLiteral("Aspects désactivés"), choix_);
        chkDesactives_->setObjectName(QStringLiteral("ChkDesactives"));
        chkDesactives_->setToolTip(QStringLiteral("Tester aussi les aspects désactivés"));
        lc->addWidget(chkActives_);
        lc->addWidget(chkDesactives_);
        // While a search is running, Calculer only flags relance_, so the running search stops and
        // restarts with the new choice.
        connect(chkDesactives_, &QCheckBox::toggled, this, [this] { Calculer(); });
    } else {
        rbActives_ = new QRadioButton(QStringLiteral("Aspects activés"), choix_);
        rbActives_->setObjectName(QStringLiteral("RbActives"));
        rbActives_->setChecked(true);
        rbTous_ = new QRadioButton(QStringLiteral("Tous les aspects"), choix_);
        rbTous_->setObjectName(QStringLiteral("RbTous"));
        auto* groupe = new QButtonGroup(this);
        groupe->addButton(rbActives_);
        groupe->addButton(rbTous_);
        lc->addWidget(rbActives_);
        lc->addWidget(rbTous_);
        // toggled fires only when the choice really changes.
        connect(rbTous_, &QRadioButton::toggled, this, [this] { Calculer(); });
    }
    lc->addStretch();
    // The choice only affects the nearest-aspect search, so it is hidden for cells that already
    // hold an aspect.
    choix_->setVisible(!aspect);

    tmDepart_ = new QTimer(this);
    tmDepart_->setObjectName(QStringLiteral("TmDepart"));
    // Only the first tick matters, because TmDepartTimer stops the timer before computing.
    tmDepart_->setInterval(200);
    connect(tmDepart_, &QTimer::timeout, this, &TFmDetailAsp::TmDepartTimer);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(glyphes);
    principal->addWidget(gdTech_, 1);
    principal->addWidget(barre_);
    principal->addWidget(choix_);
    // The help topic is picked by genre from the aides table.
    principal->addLayout(BarreAideFermer(this, aides[genre]));
}

int TFmDetailAsp::NbLignes() const
{
    // Counts the rows written by the last Calculer, at most eight.
    return gdTech_->rowCount();
}

QString TFmDetailAsp::Titre(int ligne) const
{
    // A row that does not exist or was never written gives an empty string.
    const QTableWidgetItem* i = gdTech_->item(ligne, 0);
    return i ? i->text() : QString();
}

QString TFmDetailAsp::Valeur(int ligne) const
{
    const QTableWidgetItem* i = gdTech_->item(ligne, 1);
    return i ? i->text() : QString();
}

bool TFmDetailAsp::ChoixVisible() const
{
    // isHidden reflects what Calculer set, even before the dialog itself is shown, which isVisible
    // would not.
    return !choix_->isHidden();
}

void TFmDetailAsp::DefinirTousAspects(bool tous)
{
    // Setting the state a control already has emits no toggled signal, so no recompute follows.
    if (chkDesactives_)
        chkDesactives_->setChecked(tous);
    else if (tous)
        rbTous_->setChecked(true);
    else
        rbActives_->setChecked(true);
}

bool TFmDetailAsp::TousAspects() const
{
    // Answers from whichever control set the genre created.
    return chkDesactives_ ? chkDesactives_->isChecked() : rbTous_->isChecked();
}

void TFmDetailAsp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog already closed does not restart its computation when shown again.
    if (!arret_)
        tmDepart_->start();
}

void TFmDetailAsp::done(int resultat)
{
    // A search running in a nested event loop reads this before its next step.
    arret_ = true;
    // Stopping the timer keeps a pending first tick from starting a search after closing.
    tmDepart_->stop();
    QDialog::done(resultat);
}

void TFmDetailAsp::TmDepartTimer()
{
    // The timer is stopped first so the computation runs on one tick only.
    tmDepart_->stop();
    Calculer();
}

void TFmDetailAsp::Ligne(int ligne, const QString& titre, const QString& valeur)
{
    // The table grows as needed, so rows may be written in any order. Existing items are reused
    // and only their text is replaced.
    if (gdTech_->rowCount() <= ligne)
        gdTech_->setRowCount(ligne + 1);
    for (int colonne = 0; colonne < 2; ++colonne) {
        QTableWidgetItem* i = gdTech_->item(ligne, colonne);
        if (!i) {
            i = new QTableWidgetItem;
            gdTech_->setItem(ligne, colonne, i);
        }
        i->setText(colonne == 0 ? titre : valeur);
    }
}

void TFmDetailAsp::Calculer()
{
    // This branch is reached when Calculer re-enters through processEvents in the progress
    // callback. The flag is read by that callback at the running search's next step.
    if (enCours_) {
        relance_ = true;  // a new choice during a search: stop it and start again
        return;
    }
    // Nothing is computed after done, or once the chart window is gone and the QPointer is null.
    if (arret_ || !fenetre_)
        return;
    const Theme& th = fenetre_->ThemeAffiche();
    const ParametresTheme& r = th.Reglages;
    const bool maisons = r.SystemeMaisons != dmAuc;
    const double asc = th.MsBel[msMaison1];
    const double mc = th.MsBel[msMaison10];
    const ParAstre<bool> calcules = AstresCalcules(th);
    const bool mobile = genre_ != Natale;
    const ParAstre<bool>& mobilesVisibles = genre_ == Transits ? r.TransitsVisibles : r.ProgresVisibles;
    // The column longitude is the natal grid point (body, Ascendant or Midheaven) in the natal
    // grid, and the transit or progressed position otherwise.
    const double l1 = !mobile ? PointGrille(point1_, th.PlBel, asc, mc)
                      : genre_ == Transits ? th.TrBel[std::size_t(point1_)]
                                           : th.PsBel[std::size_t(point1_)];
    const double l2 = PointGrille(point2_, th.PlBel, asc, mc);
    // The gap is folded into [0, π]. For example, l1 = 350° and l2 = 10° give 340°, which becomes
    // 20°.
    double d = std::fabs(l2 - l1);
    if (d > kPi)
        d = kDeuxPi - d;
    const OrbesTheme orbes = OrbesDuTheme(r);
    // The entry just after the NbAspects aspect orbs is the single orb used by the moving grids.
    const double orbeMobile = r.Orbes[NbAspects];
    // Pair orbs are read with the lower index first, so (p1, p2) and (p2, p1) use the same entry.
    const auto lo = std::size_t(std::min(point1_, point2_));
    const auto hi = std::size_t(std::max(point1_, point2_));
    const QString cinquieme = QString::fromUtf8(genre_ == Natale     ? "Orbe spécifique"
                                                : genre_ == Transits ? "Orbe en transit"
                                                                     : "Orbe en progression");
    // The fifth row's value, and the orb the gap is measured against.
    auto orbeSpecifique = [&](int a, const char* inactif, double& orbe) {
        // The global orb is the default. Moving grids always use the single moving orb. The natal
        // grid uses the pair orb only when OrbeSpe is on and that orb differs from the global one.
        // With a global 8° and a pair 8°, the row reads "non" and the orb stays 8°.
        orbe = r.Orbes[std::size_t(a)];
        if (mobile) {
            orbe = orbeMobile;
            return TexteAngle(orbeMobile);
        }
        if (!r.OrbeSpe)
            return QString::fromUtf8(inactif);
        const double paire = r.OrbesPaires[std::size_t(a)][lo][hi];
        if (paire == r.Orbes[std::size_t(a)])
            return QStringLiteral("non");
        orbe = paire;
        return TexteAngle(paire);
    };

    // Rows are cleared first, so an eight-row result does not leave stale rows under a later
    // six-row one.
    gdTech_->setRowCount(0);
    // A cell that holds an aspect needs no search. Its gap row is |d − angle|: for example, d =
    // 118° against a 120° aspect gives 002°.
    if (code_ >= 0 && code_ < int(NbAspects)) {
        choix_->hide();
        const double angle = AngleAspect(code_);
        double orbe = 0.0;
        Ligne(0, QStringLiteral("Aspect actuel"), QString::fromStdString(NomAspect(code_)));
        Ligne(1, QStringLiteral("Angle théorique"), TexteAngle(angle));
        Ligne(2, QStringLiteral("Angle actuel"), TexteAngle(d));
        Ligne(3, QStringLiteral("Orbe global"), TexteAngle(r.Orbes[std::size_t(code_)]));
        Ligne(4, cinquieme, orbeSpecifique(code_, "inactif", orbe));
        Ligne(5, QStringLiteral("Ecart actuel"), TexteAngle(std::fabs(d - angle)));
        return;
    }

    choix_->show();
    // This is a copy of the chart's switches, so choosing all aspects never changes the chart's
    // settings.
    ParAspect<bool> aspects = r.AspectsVisibles;
    if (TousAspects())
        aspects.fill(true);
    const int p1 = point1_, p2 = point2_;
    auto test = [&](double u) {
        // Moving grids test against the one moving orb. The natal grid uses the chart's orbs for
        // the (p1, p2) pair.
        return mobile ? TestAspectOrbeUnique(aspects, orbeMobile, u) : TestAspect(orbes, aspects, u, p1, p2);
    };
    // processEvents may close or delete this dialog, so the guard is checked before any member is
    // touched afterwards.
    QPointer<TFmDetailAsp> garde(this);
    // enCours_ is set before the search so that any nested Calculer only flags relance_.
    enCours_ = true;
    barre_->setValue(0);
    barre_->show();
    // The callback returns false to stop the search: the dialog is gone, closed, or a restart was
    // asked for.
    const AspectProche trouve = ChercheAspectProche(d, test, [&](int n) {
        barre_->setValue(n);
        QCoreApplication::processEvents();
        // The window may have been closed, or even destroyed, while events ran.
        return !garde.isNull() && !arret_ && !relance_;
    });
    // If the dialog was destroyed during the search, no member may be used, so the method returns
    // at once.
    if (garde.isNull())
        return;
    // enCours_ is cleared before the restart so that the recursive call runs a fresh search
    // instead of only flagging one.
    enCours_ = false;
    // The restart runs everything again with the new choice. The new search resets the bar, so it
    // stays shown.
    if (relance_ && !arret_) {
        relance_ = false;
        Calculer();
        return;
    }
    // These values are exposed through PasEffectues and RechercheArretee.
    pas_ = trouve.pas;
    arretee_ = trouve.arrete;
    if (trouve.arrete)
        return;  // closed: nothing more to show
    barre_->hide();

    Ligne(0, QStringLiteral("Aspect actuel"), QStringLiteral("Aucun"));
    const int f = trouve.aspect;
    if (f < 0) {
        // The two copies covered the whole half-circle: no aspect is tested at all.
        Ligne(1, QStringLiteral("Aspect le plus proche"), QStringLiteral("Aucun"));
        Ligne(2, QStringLiteral("Angle actuel"), TexteAngle(d));
        Ligne(3, QStringLiteral("Aspects testés"), QStringLiteral("aucun aspect activé"));
        return;
    }
    const double angle = AngleAspect(f);
    // The gap is measured from the exact angle of the nearest aspect found, not from the aspect's
    // orb.
    const double ecart = std::fabs(d - angle);
    double orbe = 0.0;
    Ligne(1, QStringLiteral("Aspect le plus proche"), QString::fromStdString(NomAspect(f)));
    Ligne(2, QStringLiteral("Angle théorique"), TexteAngle(angle));
    Ligne(3, QStringLiteral("Angle actuel"), TexteAngle(d));
    Ligne(4, QStringLiteral("Orbe global"), TexteAngle(r.Orbes[std::size_t(f)]));
    Ligne(5, cinquieme, orbeSpecifique(f, "pas activé", orbe));
    Ligne(6, QStringLiteral("Ecart actuel"), TexteAngle(ecart));
    // A moving body takes part when aspects with it are allowed and it is visible in its moving
    // set. Grid points are checked by ParticipeGrille against the computed bodies and the house
    // setting.
    const bool participe1 = mobile ? r.AspectsAvec[std::size_t(p1)] && mobilesVisibles[std::size_t(p1)]
                                   : ParticipeGrille(p1, calcules, maisons, r.AspectsAvec);
    const bool participe2 = ParticipeGrille(p2, calcules, maisons, r.AspectsAvec);
    QString depasse;
    // The first reason that applies is shown. The aspect switched off comes first. Then comes a
    // point that does not take part, naming p1 unless p1 does take part. Otherwise the row shows
    // how far the gap exceeds the orb: an 8° orb and a 9°30' gap give 001°30'.
    if (!r.AspectsVisibles[std::size_t(f)])
        depasse = QStringLiteral("aspect désactivé");
    else if (!participe1 || !participe2)
        depasse = QStringLiteral("aspects désactivés sur") + QLatin1Char(' ') + NomPointGrille(participe1 ? p2 : p1);
    else
        depasse = TexteAngle(std::fabs(orbe - ecart));
    Ligne(7, QStringLiteral("Orbe dépassé de"), depasse);
}

} // namespace kelvarinth
