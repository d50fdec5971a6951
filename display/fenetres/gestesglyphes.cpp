/*
 * Turns presses, drags and drops on chart glyph labels into dialogs and searches. Each TSybLabel
 * forwards its press to the shared TGestesGlyphes, which starts a drag, completes an aspect chosen
 * from the glyph menu, or opens a menu. Drops are queued through the event loop to
 * DeposerEtiquette, which shows a position or an angular distance, or runs a passage search. The
 * menu's retrograde item runs a station search. Both searches go through Rechercher, which shows
 * the gauge and processes events so "Abandonner" can stop them, while occupe_ blocks any new
 * gesture until the search ends.
 */
#include "display/fenetres/gestesglyphes.h"

#include "calc/aspects.h"
#include "calc/names.h"
#include "calc/timeangles.h"
#include "data/dateformats.h"
#include "display/dialogues/dateretrodirect.h"
#include "display/dialogues/ecartangulaire.h"
#include "display/dialogues/ecartdates.h"
#include "display/dialogues/position.h"
#include "display/fenetres/hotetheme.h"
#include "drawing/glyphes.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "widgets/dialogues.h"

#include <QAction>
#include <QCoreApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kelvarinth {

// "045°07'": the distance in three-digit degrees and two-digit minutes.
QString TexteEcart(double radians)
{
    return QString::fromStdString(TexteDegresMinutes(Degres(radians)));
}

// Compares whole degrees of longitude (sign × 30 + degree, 0..359) and picks the shorter way
// round. Example: source 10°, target 350° gives i = 10 and j = 350, so forward is 340 and backward
// is 20, giving "<-----". An exact tie at 180 has already returned "<---->".
QString TexteFleche(double source, double cible)
{
    const int i = DecomposeLongitude(source).signe * 30 + DecomposeLongitude(source).degres;
    const int j = DecomposeLongitude(cible).signe * 30 + DecomposeLongitude(cible).degres;
    if (i == j)
        return QStringLiteral("--><--");
    if (std::abs(i - j) == 180)
        return QStringLiteral("<---->");
    const int avant = (j - i + 360) % 360;
    const int arriere = (i - j + 360) % 360;
    return avant <= arriere ? QStringLiteral("----->") : QStringLiteral("<-----");
}

namespace {

// Drag data carries the source label's object name under this type, and dragEnterEvent accepts
// only drags that carry it.
constexpr char FormatMime[] = "application/x-kelvarinth-glyphe";
QString TexteMessage(const std::exception_ptr& e)
{
    return QString::fromStdString(MessageException(e));
}

// Maps a mobile label kind to its search ring, and every other kind to Transit. Callers here pass
// only Transit, ProgSec or ProgSym labels.
AnneauMobile AnneauDe(GenreEtiquette g)
{
    switch (g) {
    case GenreEtiquette::ProgSec: return AnneauMobile::ProgSec;
    case GenreEtiquette::ProgSym: return AnneauMobile::ProgSym;
    default: return AnneauMobile::Transit;
    }
}

// Kinds with a search ring; a drop from one of these onto a non-mobile label, without Control,
// starts a passage search instead of the distance dialog.
bool Mobile(GenreEtiquette g)
{
    return g == GenreEtiquette::Transit || g == GenreEtiquette::ProgSec || g == GenreEtiquette::ProgSym;
}

} // namespace

// Prefixes are tested in this order, and any name matching none counts as Natal.
GenreEtiquette GenreDe(const QString& nom)
{
    if (nom.startsWith(QLatin1String("LbTra")))
        return GenreEtiquette::Transit;
    if (nom.startsWith(QLatin1String("LbProSec")))
        return GenreEtiquette::ProgSec;
    if (nom.startsWith(QLatin1String("LbProSym")))
        return GenreEtiquette::ProgSym;
    if (nom.startsWith(QLatin1String("LbMaison")))
        return GenreEtiquette::Maison;
    if (nom.startsWith(QLatin1String("LbSgn")))
        return GenreEtiquette::Signe;
    return GenreEtiquette::Natal;
}

// ---- Glyph labels ----------------------------------------------------------------------------

TSybLabel::TSybLabel(TGestesGlyphes& gestes, const Etiquette& e, bool glyphe, QWidget* parent)
    : QLabel(parent), gestes_(gestes), tag_(e.tag), glyphe_(glyphe)
{
    setObjectName(e.nom);
    setText(e.texte);
    setToolTip(e.bulle);
    setMargin(0);
    setContentsMargins(0, 0, 0, 0);
    setAlignment(Qt::AlignCenter);
    // Only glyph labels take drops; the other labels still forward presses, so the window menu can
    // open from them.
    setAcceptDrops(glyphe);
    setProperty("tag", e.tag);
    // The press itself opens the glyph or window menu; the parent's menu must not follow.
    setContextMenuPolicy(Qt::PreventContextMenu);
    if (glyphe)
        setCursor(Qt::OpenHandCursor);
    hide();
}

void TSybLabel::mousePressEvent(QMouseEvent* e)
{
    // Recorded before forwarding, so a drop started by this press can later read whether Control
    // was held.
    touches_ = e->modifiers();
    gestes_.PressionEtiquette(this, e);
}

void TSybLabel::dragEnterEvent(QDragEnterEvent* e)
{
    // Accepts only drags started by a label of the same gestures object and carrying the glyph
    // format. Drags from another chart window or from outside are refused.
    auto* source = qobject_cast<TSybLabel*>(e->source());
    if (glyphe_ && source && &source->gestes_ == &gestes_ && e->mimeData()->hasFormat(FormatMime))
        e->acceptProposedAction();
}

void TSybLabel::dragMoveEvent(QDragMoveEvent* e)
{
    auto* source = qobject_cast<TSybLabel*>(e->source());
    // Keeps accepting while the drag moves over a glyph label of the same window; the format was
    // already checked on entry.
    if (glyphe_ && source && &source->gestes_ == &gestes_)
        e->acceptProposedAction();
}

void TSybLabel::dropEvent(QDropEvent* e)
{
    auto* source = qobject_cast<TSybLabel*>(e->source());
    if (!glyphe_ || !source || &source->gestes_ != &gestes_)
        return;
    e->acceptProposedAction();
    // Let the drag end before a dialog or a search begins.
    QPointer<TSybLabel> src(source), cible(this);
    // Control comes from the source label's press, not from the modifiers at drop time.
    const bool controle = source->EtatTouches().testFlag(Qt::ControlModifier);
    TGestesGlyphes* f = &gestes_;
    // The QPointers make the queued call do nothing if either label is destroyed before the event
    // loop runs it.
    QTimer::singleShot(0, f, [f, src, cible, controle] {
        if (src && cible)
            f->DeposerEtiquette(src, cible, controle);
    });
}

// ---- The gestures of one window ------------------------------------------------------------------

TGestesGlyphes::TGestesGlyphes(QWidget& fenetre, Theme& th, const TStyleTheme& style, HoteTheme& hote)
    : QObject(&fenetre), fenetre_(fenetre), th_(th), style_(style), hote_(hote)
{
    setObjectName(QStringLiteral("GestesGlyphes"));
    auto item = [this](QMenu* m, const char* nom, const QString& texte, std::function<void()> action) {
        return AjouterItemMenu(m, this, nom, texte, std::move(action));
    };
    pmSymbole_ = new QMenu(&fenetre_);
    pmSymbole_->setObjectName(QStringLiteral("PmSymbole"));
    item(pmSymbole_, "MniDirectRetrograde", QStringLiteral("Direct - Rétrograde"), [this] {
        if (etiquetteMenu_)
            ChercherRetrogradation(etiquetteMenu_);
    });
    // Each action's object name is "MniAspect" plus the aspect's numeric value. Choosing one sets
    // a pending source, which the next left press completes in PressionEtiquette.
    const std::array<std::pair<const char*, int>, 7> aspects{{{"En conjonction de...", apConjonction},
                                                              {"En demi-carré de...", apDemiCarre},
                                                              {"En sextil de...", apSextil},
                                                              {"En carré de...", apCarre},
                                                              {"En trigone de...", apTrigone},
                                                              {"En sesqui-carré de...", apSesquiCarre},
                                                              {"En opposition de...", apOpposition}}};
    for (const auto& [texte, aspect] : aspects) {
        const int a = aspect;
        QAction* act = item(pmSymbole_, "", QString::fromUtf8(texte), [this, a] {
            // The next glyph clicked is the target, as if this glyph had been dragged onto it.
            if (!etiquetteMenu_)
                return;
            aspectGlisse_ = a;
            sourceEnAttente_ = etiquetteMenu_;
            fenetre_.setCursor(Qt::DragLinkCursor);
        });
        act->setObjectName(QStringLiteral("MniAspect%1").arg(a));
    }

    pmGauge_ = new QMenu(&fenetre_);
    pmGauge_->setObjectName(QStringLiteral("PmGauge"));
    // Ticking this item sets abandon_, which the progress callback in Rechercher passes to the
    // running search as a request to stop.
    mniAbandonner_ = item(pmGauge_, "MniAbandonner", QStringLiteral("Abandonner"), {});
    mniAbandonner_->setCheckable(true);
    connect(mniAbandonner_, &QAction::toggled, this, [this](bool coche) { abandon_ = coche; });

    gauge_ = new QProgressBar(&fenetre_);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setToolTip(QStringLiteral("Recherche en cours"));
    gauge_->setRange(0, 100);
    // The gauge's own context menu holds "Abandonner". It can open during a search because
    // Rechercher processes pending events.
    gauge_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gauge_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmGauge_->popup(gauge_->mapToGlobal(p)); });
    gauge_->hide();
}

bool TGestesGlyphes::Bloque() const
{
    // EnMouvement is optional, and an unset one counts as not moving.
    return occupe_ || (EnMouvement && EnMouvement());
}

bool TGestesGlyphes::AnnulerAttente()
{
    // Also restores the window cursor that the aspect menu item set.
    if (!sourceEnAttente_)
        return false;
    sourceEnAttente_ = nullptr;
    aspectGlisse_ = 0;
    fenetre_.unsetCursor();
    return true;
}

void TGestesGlyphes::PressionEtiquette(TSybLabel* l, QMouseEvent* e)
{
    // A search running in the event loop owns the window: no new gesture starts.
    if (Bloque())
        return;
    if (e->button() == Qt::LeftButton) {
        // A source is waiting from an aspect menu item, so this press picks the target. A press on
        // a label without a glyph cancels the wait with no search. Control is taken from
        // touchesMenu_, recorded when the menu opened.
        if (sourceEnAttente_) {
            QPointer<TSybLabel> source = sourceEnAttente_;
            sourceEnAttente_ = nullptr;
            fenetre_.unsetCursor();
            if (l->Glyphe())
                DeposerEtiquette(source, l, touchesMenu_.testFlag(Qt::ControlModifier));
            // Cleared here as well, for a press on a label without a glyph, where no drop ran to
            // clear it.
            aspectGlisse_ = 0;
            return;
        }
        if (!l->Glyphe())
            return;
        // A plain drag is a conjunction, so any leftover aspect is cleared before the drag begins.
        aspectGlisse_ = 0;
        auto* drag = new QDrag(l);
        auto* mime = new QMimeData;
        mime->setData(FormatMime, l->objectName().toUtf8());
        drag->setMimeData(mime);
        drag->setPixmap(l->grab());
        drag->setHotSpot(e->position().toPoint());
        // exec runs its own event loop until the drop or cancel; the drop itself is handled later
        // by dropEvent's queued call.
        drag->exec(Qt::CopyAction);
        return;
    }
    // Any non-left press remembers the label and modifiers for the menu actions, which run after
    // the popup closes.
    etiquetteMenu_ = l;
    touchesMenu_ = e->modifiers();
    const GenreEtiquette g = GenreDe(l->objectName());
    // Only transit and secondary-progression glyphs get the glyph menu. Every other label opens
    // the window's menu, when one is set.
    if (l->Glyphe() && (g == GenreEtiquette::Transit || g == GenreEtiquette::ProgSec)) {
        // "Direct - Rétrograde" is enabled only for tags from plMer to plLil, the same range that
        // ChercherRetrogradation accepts.
        pmSymbole_->findChild<QAction*>(QStringLiteral("MniDirectRetrograde"))
            ->setEnabled(l->Tag() >= plMer && l->Tag() <= plLil);
        pmSymbole_->popup(e->globalPosition().toPoint());
    } else {
        if (OuvrirMenuFenetre)
            OuvrirMenuFenetre(e->globalPosition().toPoint());
    }
}

double TGestesGlyphes::PositionEtiquette(const TSybLabel* l) const
{
    // Tags are clamped to 0..13 before indexing the position arrays, and to 0..11 for houses and
    // signs. A sign label stands for the start of its sign: tag 3 gives 3 × π/6 = π/2, that is
    // 90°.
    const std::size_t k = std::size_t(std::clamp(l->Tag(), 0, 13));
    switch (GenreDe(l->objectName())) {
    case GenreEtiquette::Transit: return th_.TrBel[k];
    case GenreEtiquette::ProgSec: return th_.PsBel[k];
    case GenreEtiquette::ProgSym: return th_.SyBel[k];
    case GenreEtiquette::Maison: return th_.MsBel[std::min<std::size_t>(k, 11)];
    case GenreEtiquette::Signe: return std::min<std::size_t>(k, 11) * kPi / 6.0;
    case GenreEtiquette::Natal: return th_.PlBel[k];
    }
    return 0.0;
}

GlypheDialogue TGestesGlyphes::GlypheDe(const TSybLabel* l) const
{
    GlypheDialogue g;
    g.texte = l->text();
    g.famille = l->font().family();
    g.gras = l->font().bold();
    g.couleur = l->palette().color(QPalette::WindowText);
    return g;
}

void TGestesGlyphes::MontrerPosition(TSybLabel* l)
{
    // The dialog's name line is the label's tooltip, and the sign glyph comes from the longitude's
    // sign, in the symbol font.
    const double lambda = PositionEtiquette(l);
    GlypheDialogue signe;
    signe.texte = SymboleSigne(DecomposeLongitude(lambda).signe);
    signe.famille = QString::fromLatin1(PoliceSymboles);
    TFmPosition d(l->toolTip(), GlypheDe(l), BulleDegres(lambda), signe, &fenetre_);
    ExecuterDialogue(d);
}

void TGestesGlyphes::DeposerEtiquette(TSybLabel* source, TSybLabel* cible, bool controle)
{
    if (Bloque() || !source || !cible)
        return;
    // The pending aspect is read and cleared at once, so a later plain drop reverts to
    // conjunction. Out-of-range values are clamped to the first or last aspect.
    const int aspect = std::clamp(aspectGlisse_, 0, int(NbAspects) - 1);
    aspectGlisse_ = 0;
    occupe_ = true;
    // Fin resets occupe_ on every return below, including the early ones and any exception.
    struct Fin {
        bool& occupe;
        ~Fin() { occupe = false; }
    } fin{occupe_};

    const GenreEtiquette gs = GenreDe(source->objectName());
    const GenreEtiquette gc = GenreDe(cible->objectName());
    // A glyph dropped on itself shows its position; a sign label dropped on itself does nothing.
    if (source == cible) {
        if (gs != GenreEtiquette::Signe)
            MontrerPosition(source);
        return;
    }
    const double ps = PositionEtiquette(source);
    const double pc = PositionEtiquette(cible);
    // t is the target on the plus side of pc. Other aspects also search pc minus the aspect's
    // angle, except opposition, which keeps one target.
    double t = pc;
    std::vector<double> cibles{pc};
    if (aspect != apConjonction) {
        t = Centrer(pc + AngleAspect(aspect));
        cibles = {t};
        if (aspect != apOpposition)
            cibles.push_back(Centrer(pc - AngleAspect(aspect)));
    }
    // The distance shown is measured to t, the plus-side target.
    const QString ecart = TexteEcart(DistanceAngulaire(ps, t));

    // The distance dialog opens when the source has no search ring, when the target is mobile, or
    // when Control was held. Only a mobile source on a fixed target, without Control, reaches the
    // passage search.
    if (!Mobile(gs) || Mobile(gc) || controle) {
        auto point = [this](const TSybLabel* l, double lambda) {
            TFmEcartAngulaire::Point p;
            p.glyphe = GlypheDe(l);
            p.signe = SymboleSigne(DecomposeLongitude(lambda).signe);
            p.position = BulleDegres(lambda);
            return p;
        };
        TFmEcartAngulaire d(style_.Fond, point(source, ps), point(cible, t), ecart,
                            QString::fromLatin1(PoliceSymboles), TexteFleche(ps, t), &fenetre_);
        ExecuterDialogue(d);
        return;
    }
    ChercherPassage(source, cible, AnneauDe(gs), cibles, aspect, ecart);
}

ResultatRecherche TGestesGlyphes::Rechercher(TSybLabel* source,
                                        const std::function<ResultatRecherche(const SuiteRecherche&)>& f)
{
    // Both the flag and the menu tick are reset, so an earlier abandon does not stop this search.
    abandon_ = false;
    mniAbandonner_->setChecked(false);
    QPalette pal = gauge_->palette();
    pal.setColor(QPalette::Base, style_.Fond);
    // The gauge bar takes the source glyph's colour on the window's background.
    pal.setColor(QPalette::Highlight, source->palette().color(QPalette::WindowText));
    gauge_->setPalette(pal);
    gauge_->setValue(0);
    gauge_->show();
    gauge_->raise();
    QElapsedTimer chrono;
    chrono.start();
    // Progress callback given to the search. avancement is clamped to 0..1 and shown as a
    // percentage (0.42 gives 42), and the result turns false once abandon_ is set. It refers to
    // the local chrono, so it is valid only during this call.
    const SuiteRecherche suite = [this, &chrono](double avancement) {
        // Pending events (the "Abandonner" tick among them) go through every 50 ms.
        if (chrono.elapsed() >= 50) {
            gauge_->setValue(int(std::clamp(avancement, 0.0, 1.0) * 100));
            QCoreApplication::processEvents();
            chrono.restart();
        }
        return !abandon_;
    };
    ResultatRecherche r;
    // Any exception from the search is logged, the gauge is hidden and the result is reported as
    // Abandon, so callers show nothing.
    try {
        r = f(suite);
    } catch (...) {
        gauge_->hide();
        ErreurJournal(QStringLiteral("[TFmThmAff.Recherche] ") + TexteMessage(std::current_exception()));
        r.etat = ResultatRecherche::Abandon;
        return r;
    }
    gauge_->hide();
    // Unticks "Abandonner" after a stopped search, so the menu starts clear for the next one.
    if (r.etat == ResultatRecherche::Abandon)
        mniAbandonner_->setChecked(false);
    return r;
}

bool TGestesGlyphes::ChercherPassage(TSybLabel* source, TSybLabel* cible, AnneauMobile anneau, const std::vector<double>& cibles, int aspect,
                                const QString& ecart)
{
    // Tolerances are read from the settings store at every search, so a change applies to the next
    // one.
    const TFmReg reg;
    const int rapide = reg.Lire(reg::PassTolRapide);
    const int lent = reg.Lire(reg::PassTolLent);
    const int astre = source->Tag();
    const ResultatRecherche r = Rechercher(source, [&](const SuiteRecherche& suite) {
        return kelvarinth::ChercherPassage(th_, anneau, astre, cibles, rapide, lent, suite);
    });
    switch (r.etat) {
    // Found: shows the date with the aspect's glyph in the symbol font, and r.pas is passed as the
    // dialog's search step.
    case ResultatRecherche::Trouve: {
        GlypheDialogue ga;
        ga.texte = SymboleAspect(aspect);
        ga.famille = QString::fromLatin1(PoliceSymboles);
        TFmEcartDates d(style_.Fond, GlypheDe(source), GlypheDe(cible), r.pas, r.date, ecart,
                        QString::fromStdString(NomAspect(aspect)), ga, hote_, &fenetre_);
        ExecuterDialogue(d);
        return true;
    }
    // The search stopped at its bound, so only the bound date is reported. Abandon shows nothing,
    // and only Trouve returns true.
    case ResultatRecherche::Limite:
        MessageJournal(QStringLiteral("La date de passage se situe au delà du ") +
                           TexteDateHeure(QDateTimeDepuis(r.limite)),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    case ResultatRecherche::Abandon:
        return false;
    }
    return false;
}

void TGestesGlyphes::ChercherRetrogradation(TSybLabel* glyphe)
{
    // Checks in order: not busy or moving, a tag from plMer to plLil, and a transit or
    // secondary-progression glyph. The nodes and Lilith also need their retrograde settings
    // ticked, or a warning explains why.
    if (Bloque() || !glyphe)
        return;
    const int astre = glyphe->Tag();
    const GenreEtiquette g = GenreDe(glyphe->objectName());
    if (astre < plMer || astre > plLil || (g != GenreEtiquette::Transit && g != GenreEtiquette::ProgSec))
        return;
    if ((astre == plNor || astre == plSud) && !th_.Reglages.RetroNoeuds) {
        MessageJournal(QStringLiteral("Recherche impossible car les rétrogradations sur les Noeuds Lunaires sont "
                                      "désactivées, voir le menu \"options/rétrogrations visibles\"."),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        return;
    }
    if (astre == plLil && !th_.Reglages.RetroLilith) {
        MessageJournal(QStringLiteral("Recherche impossible car les rétrogradations sur Lilith sont désactivées, voir "
                                      "le menu \"options/rétrogrations visibles\"."),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        return;
    }
    // From here on the window is busy until Fin resets occupe_ at any exit.
    occupe_ = true;
    struct Fin {
        bool& occupe;
        ~Fin() { occupe = false; }
    } fin{occupe_};
    const TFmReg reg;
    const int rapide = reg.Lire(reg::PassTolRapide);
    const int lent = reg.Lire(reg::PassTolLent);
    const AnneauMobile anneau = AnneauDe(g);
    const ResultatRecherche r = Rechercher(glyphe, [&](const SuiteRecherche& suite) {
        return ChercherStation(th_, anneau, astre, rapide, lent, suite);
    });
    switch (r.etat) {
    case ResultatRecherche::Trouve: {
        TFmDateRetroDirect d(style_.Fond, GlypheDe(glyphe), r.pas, r.date,
                             r.retrograde ? QStringLiteral("rétrograde") : QStringLiteral("direct"), hote_, &fenetre_);
        ExecuterDialogue(d);
        break;
    }
    case ResultatRecherche::Limite:
        // The wording depends on the ring: transit searches say "date recherchée", and secondary
        // progressions say "date de passage".
        MessageJournal((anneau == AnneauMobile::Transit ? QStringLiteral("La date recherchée se situe au delà du ")
                                                        : QStringLiteral("La date de passage se situe au delà du ")) +
                           TexteDateHeure(QDateTimeDepuis(r.limite)),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        break;
    case ResultatRecherche::Abandon:
        break;
    }
}

} // namespace kelvarinth
