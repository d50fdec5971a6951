/*
 * A dialog for editing how the chart wheel looks on screen or on paper: glyph heights, line pens,
 * wheel dimensions, glyph colours and the background. The device tab controls the rest.
 * ChoisirPeripherique sets each control's range for the chosen device, then Recharger refills
 * every control from the settings with its signals blocked, so reloading never writes anything
 * back. Height, dimension, printed-text and monochrome controls write each change at once and
 * repaint the preview. The Trait page instead edits a working copy in traitEnCours_ that is stored
 * only by Appliquer. Each paint of the preview records where the labels landed, so a right click
 * can find the label under the cursor and offer its colour menu.
 */
#include "shell/reglages/dimensionscouleurs.h"

#include "calc/names.h"
#include "chart/derives.h"
#include "chart/pipeline.h"
#include "drawing/glyphes.h"
#include "drawing/roue.h"
#include "settings/chartsettings.h"
#include "settings/couleurpalette.h"
#include "settings/erreursapp.h"
#include "settings/messages.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

namespace kelvarinth {

namespace {

// Help context ids passed to DefinirContexteAide, MessageJournal and BarreAideFermer.
constexpr int AideDimensions = 107;
constexpr int AidePolice = 53;

// Object names of the seven height spin boxes. They are in the same row order as LibellesHauteurs
// and the symbols built in the constructor, and row i edits glyph kind reg::HauteurGlyphe(i).
const std::array<const char*, 7> ComposantsHauteurs{"UdFtSgn", "UdFtPla", "UdFtMai", "UdFtDeg", "UdFtRet", "UdFtTra", "UdFtPro"};
const std::array<const char*, 7> LibellesHauteurs{"Signes", "Astres", "Maisons", "Degrés", "Rétrogradations", "Transits",
                                                  "Progressions"};
// Row captions of the Dimension page. They must stay in the order of NomsDimensions and of the
// valeurs array in Recharger, since all three are indexed together.
const std::array<const char*, TFmReglage::NbDimensions> LibellesDimensions{
    "Rayon intérieur du zodiaque", "Largeur du zodiaque",        "Longueur des maisons",
    "Rayon des maisons",           "Longueur du trait des astres", "Rayon des astres",
    "Décalage des astres",         "Rayon des transits",         "Décalage des transits",
    "Rayon des progressions",      "Décalage des progressions",  "Largeur de la conjonction",
    "Espacement de la conjonction", "Rayon progressions symboliques"};
// The index in this list is the stored pen style number. TraitModifie treats 3 and 4, the mixed
// dashes, specially, and ChargerTrait clamps stored styles to 0..4 to stay inside this list.
const std::array<const char*, 5> LibellesStyles{"Ligne continue", "Ligne discontinue", "Ligne pointillée",
                                                "Tiret-point-tiret", "Tiret-point-point"};

QString Texte(std::string_view s)
{
    // Passes the explicit size, so a view that is not null-terminated is still read exactly.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Caption of a line kind in the list.
QString LibelleTrait(std::size_t i)
{
    if (i == reg::ttZod)
        return QStringLiteral("Zodiaque");
    // House captions are offset from ttMai01, so ttMai01 asks NomMaison for house 0 and ttMai12
    // for house 11.
    if (i >= reg::ttMai01 && i <= reg::ttMai12)
        return QStringLiteral("Maison: ") + QString::fromStdString(NomMaison(int(i - reg::ttMai01)));
    if (i == reg::ttPlaReel)
        return QStringLiteral("Astre: Réel");
    if (i == reg::ttPlaFict)
        return QStringLiteral("Astre: Fictif");
    // Every kind past the two planet kinds is taken as an aspect, counted from ttConjonction.
    return QStringLiteral("Aspect: ") + QString::fromStdString(NomAspect(int(i - reg::ttConjonction)));
}

// The labels whose colour a change of `etiquette` sets: its group by nature (or by
// element for a sign) when grouping, else itself alone.
QStringList Groupe(const QString& etiquette, bool parNature, bool parElement)
{
    // Collects the labels noms[debut] up to but not including noms[fin] as QStrings.
    const auto liste = [](const auto& noms, std::size_t debut, std::size_t fin) {
        QStringList l;
        for (std::size_t i = debut; i < fin; ++i)
            l << Texte(noms[i]);
        return l;
    };
    // Signs are checked first. Grouping by element keeps every sign with the same index modulo 4:
    // sign 5 gives signs 1, 5 and 9.
    for (std::size_t i = 0; i < NbSignes; ++i)
        if (etiquette == Texte(reg::EtiquettesSignes[i])) {
            if (!parElement)
                return {etiquette};
            return {Texte(reg::EtiquettesSignes[i % 4]), Texte(reg::EtiquettesSignes[i % 4 + 4]),
                    Texte(reg::EtiquettesSignes[i % 4 + 8])};
        }
    // Any label that is not a sign stays alone when grouping by nature is off.
    if (!parNature)
        return {etiquette};
    // Six nature groups: the first NbPlanetes astres, the remaining astres, and the transit,
    // EtiquettesProgSec, EtiquettesProgSym and house labels.
    const std::array<QStringList, 6> groupes{
        liste(reg::EtiquettesAstres, 0, NbPlanetes),       liste(reg::EtiquettesAstres, NbPlanetes, NbAstres),
        liste(reg::EtiquettesTransits, 0, NbAstres),       liste(reg::EtiquettesProgSec, 0, NbAstres),
        liste(reg::EtiquettesProgSym, 0, NbAstres),        liste(reg::EtiquettesMaisons, 0, NbMaisons)};
    // The first group that contains the label wins. A label found in no group falls through and is
    // changed alone.
    for (const QStringList& g : groupes)
        if (g.contains(etiquette))
            return g;
    return {etiquette};
}

} // namespace

// Value names of the dimensions under the CleDimension key. They are parallel to
// LibellesDimensions and to the order in which Recharger takes the TDimTheme fields.
const std::array<const char*, TFmReglage::NbDimensions> TFmReglage::NomsDimensions{
    reg::DmZodRayInt, reg::DmZodLarge,  reg::DmMaiDimTt,   reg::DmMaiRaySyb,  reg::DmPlaReelTt,
    reg::DmPlaRaySyb, reg::DmPlaDecInc, reg::DmTraRaySyb,  reg::DmTraDecInc,  reg::DmProRaySyb,
    reg::DmProDecInc, reg::DmAspConjEsp, reg::DmAspConjInc, reg::DmProSymRaySyb};

// The preview panel: paints what the dialog draws, opens its menus on a right click.
class ApercuReglage : public QWidget {
public:
    // The constructor passes the dialog as both d and parent, so the raw pointer d_ cannot outlive
    // the dialog it points to.
    ApercuReglage(TFmReglage* d, QWidget* parent) : QWidget(parent), d_(d)
    {
        setObjectName(QStringLiteral("PnApercu"));
        setMinimumSize(260, 260);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Painting also refreshes the dialog's record of label boxes, which MenuApercu hit-tests.
        d_->DessinerApercu(p, size());
    }
    // The position is widget-local, the same coordinates DessinerApercu draws in, so the label
    // boxes can be compared with it directly.
    void contextMenuEvent(QContextMenuEvent* e) override { d_->MenuApercu(e->pos()); }

private:
    TFmReglage* d_;
};

namespace {
// The sample line of the Trait page.
class ExempleTrait : public QWidget {
public:
    // Draws through the callback it is given; the constructor passes DessinerExemple, so the
    // sample always reflects traitEnCours_.
    explicit ExempleTrait(std::function<void(QPainter&, QSize)> dessin, QWidget* parent)
        : QWidget(parent), dessin_(std::move(dessin))
    {
        setObjectName(QStringLiteral("PnExemple"));
        setMinimumSize(120, 60);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        dessin_(p, size());
    }

private:
    std::function<void(QPainter&, QSize)> dessin_;
};
} // namespace

TFmReglage::TFmReglage(const PersonneTheme& personne, double maintenant, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmReglage"));
    setWindowTitle(QStringLiteral("Dimensions et couleurs du thème"));
    DefinirContexteAide(this, AideDimensions);

    // The preview chart: natal settings, every ring of the present instant.
    try {
        // The preview chart is computed once here. If any step throws, the error is logged and the
        // dialog still opens, with th_ as far as it got.
        const SourceReglagesReg source;
        th_.Reglages = LireParametresTheme(source, 0);
        // All six display flags are set so that every ring appears in the preview.
        th_.Affichage = AffichageTheme{true, true, true, true, true, true};
        InitThemeNatal(th_, personne, maintenant);
        CalculeThemeGraphique(th_);
    } catch (...) {
        ErreurJournal(QStringLiteral("[TFmReglage.FormCreate] ") + TexteException(std::current_exception()));
    }

    // Tab 0 is the screen and tab 1 is paper; Peripherique turns these into device codes 0 and 2.
    tbPeripherique_ = new QTabBar(this);
    tbPeripherique_->setObjectName(QStringLiteral("TcPeripherique"));
    tbPeripherique_->addTab(QStringLiteral("Ecran"));
    tbPeripherique_->addTab(QStringLiteral("Imprimante"));
    pnApercu_ = new ApercuReglage(this, this);

    pmFond_ = new QMenu(this);
    pmFond_->setObjectName(QStringLiteral("PmFond"));
    mniCouleurFond_ = pmFond_->addAction(QStringLiteral("Couleur du fond..."));
    mniCouleurFond_->setObjectName(QStringLiteral("MniCouleurFond"));
    mniFondSysteme_ = pmFond_->addAction(QStringLiteral("Fond système par défaut..."));
    mniFondSysteme_->setObjectName(QStringLiteral("MniFondSysteme"));
    mniFondDefaut_ = pmFond_->addAction(QStringLiteral("Fond par défaut..."));
    mniFondDefaut_->setObjectName(QStringLiteral("MniFondDefaut"));
    connect(mniCouleurFond_, &QAction::triggered, this, [this] {
        // The dialog starts from the screen background (device 0), the only device AppliquerFond
        // writes.
        const QColor c = QColorDialog::getColor(VersQColor(LireFondTheme(0), palette(), Qt::black), this);
        if (c.isValid())
            AppliquerFond(c);
    });
    connect(mniFondSysteme_, &QAction::triggered, this, &TFmReglage::FondSysteme);
    connect(mniFondDefaut_, &QAction::triggered, this, &TFmReglage::FondParDefaut);
    // Both grouping actions start checked, so a colour change reaches the whole group by default.
    // They are shared by every menu that MenuApercu builds.
    mniGroupeNature_ = new QAction(QStringLiteral("Couleur groupée par nature"), this);
    mniGroupeNature_->setObjectName(QStringLiteral("MniGroupeNature"));
    mniGroupeNature_->setCheckable(true);
    mniGroupeNature_->setChecked(true);
    mniGroupeElement_ = new QAction(QStringLiteral("Couleur groupée par élément"), this);
    mniGroupeElement_->setObjectName(QStringLiteral("MniGroupeElement"));
    mniGroupeElement_->setCheckable(true);
    mniGroupeElement_->setChecked(true);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PcPages"));

    // "Hauteur"
    auto* hauteur = new QWidget(pages_);
    hauteur->setObjectName(QStringLiteral("TsHauteur"));
    auto* gh = new QGridLayout(hauteur);
    const std::array<QString, 7> symboles{SymboleSigne(0), SymboleAstre(0), QStringLiteral("ASC"), QStringLiteral("12"),
                                          QStringLiteral("R"), SymboleAstre(1), SymboleAstre(2)};
    for (std::size_t i = 0; i < udHauteurs_.size(); ++i) {
        // Each row holds a caption, a sample glyph label and a spin box. With keyboard tracking
        // off, a value is emitted once editing ends rather than at each keystroke.
        exemples_[i] = Etiquette(hauteur, qPrintable(QStringLiteral("LbExemple") + QString::number(i + 1)), symboles[i]);
        exemples_[i]->setAlignment(Qt::AlignCenter);
        exemples_[i]->setMinimumWidth(40);
        udHauteurs_[i] = new QSpinBox(hauteur);
        udHauteurs_[i]->setObjectName(QString::fromLatin1(ComposantsHauteurs[i]));
        udHauteurs_[i]->setKeyboardTracking(false);
        gh->addWidget(Etiquette(hauteur, qPrintable(QStringLiteral("LbHauteur") + QString::number(i + 1)),
                                QString::fromUtf8(LibellesHauteurs[i])),
                      int(i), 0);
        gh->addWidget(exemples_[i], int(i), 1);
        gh->addWidget(udHauteurs_[i], int(i), 2);
        // The glyph kind is captured by value, so each slot keeps the row it was built for.
        const auto h = reg::HauteurGlyphe(i);
        // The height is written at once for the device shown. The sample label is resized only on
        // screen, because the samples always show screen pixel sizes (see Recharger).
        connect(udHauteurs_[i], &QSpinBox::valueChanged, this, [this, h](int v) {
            EcrireHauteurGlyphe(Peripherique(), h, v);
            if (Peripherique() == 0) {
                QFont f = exemples_[h]->font();
                f.setPixelSize(std::max(1, v));
                exemples_[h]->setFont(f);
            }
            pnApercu_->update();
        });
    }
    // Shown only on the paper tab. Its right-click menu is the two actions added to it, through
    // ActionsContextMenu.
    gbTexteImp_ = new QGroupBox(QStringLiteral("Texte imprimé"), hauteur);
    gbTexteImp_->setObjectName(QStringLiteral("GbTexteImp"));
    gbTexteImp_->setToolTip(QStringLiteral("La police initiale est: Arial"));
    gbTexteImp_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* ht = new QHBoxLayout(gbTexteImp_);
    udTextImp_ = new QSpinBox(gbTexteImp_);
    udTextImp_->setObjectName(QStringLiteral("UdTextImp"));
    udTextImp_->setRange(5, 300);
    udTextImp_->setSingleStep(5);
    udTextImp_->setKeyboardTracking(false);
    ht->addWidget(udTextImp_);
    // The printed-text height is written at once, stored with its sign flipped.
    connect(udTextImp_, &QSpinBox::valueChanged, this, [](int v) { TFmReg().Ecrire(reg::TextImpHeight, -v); });
    auto* police = new QAction(QStringLiteral("Police de caractères"), gbTexteImp_);
    police->setObjectName(QStringLiteral("MniPolice"));
    connect(police, &QAction::triggered, this, [this] {
        bool ok = false;
        // The font dialog opens on the stored family at a quarter of the stored height, at least 1
        // pixel: a height of 40 opens at 10 pixels. Only the chosen family is written back.
        QFont f(LirePoliceTexteImp().Nom);
        f.setPixelSize(std::max(1, LirePoliceTexteImp().Hauteur / 4));
        QFontDialog dlg(f, this);
        DefinirContexteAide(&dlg, AidePolice);
        if (ExecuterDialogue(dlg) == QDialog::Accepted)
            ok = true;
        if (ok)
            TFmReg().Ecrire(reg::TextImpName, dlg.selectedFont().family());
    });
    auto* couleurTexte = new QAction(QStringLiteral("Couleur du texte"), gbTexteImp_);
    couleurTexte->setObjectName(QStringLiteral("MniCouleurTexte"));
    connect(couleurTexte, &QAction::triggered, this, [this] {
        const QColor c = QColorDialog::getColor(VersQColor(LirePoliceTexteImp().Couleur, palette(), Qt::black), this);
        if (c.isValid())
            TFmReg().Ecrire(reg::TextImpColor, DepuisQColor(c));
    });
    gbTexteImp_->addAction(police);
    gbTexteImp_->addAction(couleurTexte);
    gh->addWidget(gbTexteImp_, 7, 0, 1, 3);
    gh->setRowStretch(8, 1);
    pages_->addTab(hauteur, QStringLiteral("Hauteur"));

    // "Trait"
    auto* trait = new QWidget(pages_);
    trait->setObjectName(QStringLiteral("TsTrait"));
    auto* gt = new QGridLayout(trait);
    lbxTraits_ = new QListWidget(trait);
    lbxTraits_->setObjectName(QStringLiteral("LbxTraits"));
    lbxTraits_->setToolTip(QStringLiteral("Sélectionner le trait à modifier"));
    // List rows follow the reg trait kinds, so the current row is used directly as the trait index
    // everywhere below.
    for (std::size_t i = 0; i < reg::NbTraits; ++i)
        lbxTraits_->addItem(LibelleTrait(i));
    btnCouleurTrait_ = Bouton(trait, "BtnCouleurTrait", QStringLiteral("Couleur..."));
    udEpaisseur_ = new QSpinBox(trait);
    udEpaisseur_->setObjectName(QStringLiteral("UdEpaisseur"));
    udEpaisseur_->setRange(1, 50);
    udEpaisseur_->setKeyboardTracking(false);
    cbStyle_ = new QComboBox(trait);
    cbStyle_->setObjectName(QStringLiteral("CbStyle"));
    for (const char* s : LibellesStyles)
        cbStyle_->addItem(QString::fromUtf8(s));
    btnAppliquer_ = Bouton(trait, "BtnAppliquer", QStringLiteral("Appliquer"),
                           QStringLiteral("Appliquer cette nouvelle définition du trait"));
    btnDefautTrait_ = Bouton(trait, "BtnDefautTrait", QStringLiteral("Défaut"), QStringLiteral("Revenir au trait par défaut"));
    btnAnnuler_ = Bouton(trait, "BtnAnnuler", QStringLiteral("Annuler"), QStringLiteral("Revenir à la précédente définition"));
    pnExemple_ = new ExempleTrait([this](QPainter& p, QSize s) { DessinerExemple(p, s); }, trait);
    auto* gbExemple = new QGroupBox(QStringLiteral("Exemple"), trait);
    gbExemple->setObjectName(QStringLiteral("GbExemple"));
    (new QVBoxLayout(gbExemple))->addWidget(pnExemple_);
    auto* note = Etiquette(trait, "LbNoteTrait",
                           QStringLiteral("Les traits pointillés mixés, tiret-point-tiret et tiret-point-point, avec une "
                                          "épaisseur de tracé supérieure à 1 ne sont pas affichables à l'écran et sur "
                                          "l'imprimante."),
                           true);
    gt->addWidget(lbxTraits_, 0, 0, 7, 1);
    gt->addWidget(btnCouleurTrait_, 0, 1, 1, 2);
    gt->addWidget(Etiquette(trait, "LbEpaisseur", QStringLiteral("Epaisseur:")), 1, 1);
    gt->addWidget(udEpaisseur_, 1, 2);
    gt->addWidget(Etiquette(trait, "LbStyle", QStringLiteral("Style:")), 2, 1);
    gt->addWidget(cbStyle_, 2, 2);
    gt->addWidget(btnAppliquer_, 3, 1);
    gt->addWidget(btnDefautTrait_, 3, 2);
    gt->addWidget(btnAnnuler_, 4, 1);
    gt->addWidget(gbExemple, 5, 1, 1, 2);
    gt->addWidget(note, 7, 0, 1, 3);
    pages_->addTab(trait, QStringLiteral("Trait"));
    // The trait editors stay disabled until a row is chosen. ChargerTrait then enables all of them
    // except Appliquer and Annuler.
    for (QWidget* w : std::initializer_list<QWidget*>{btnCouleurTrait_, udEpaisseur_, cbStyle_, btnAppliquer_,
                                                      btnDefautTrait_, btnAnnuler_})
        w->setEnabled(false);
    connect(lbxTraits_, &QListWidget::currentRowChanged, this, [this] { ChargerTrait(); });
    connect(btnCouleurTrait_, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(VersQColor(traitEnCours_.Couleur, palette(), Qt::black), this);
        if (c.isValid())
            ChoisirCouleurTrait(c);
    });
    // Editing the pen changes only traitEnCours_; nothing is stored until Appliquer.
    connect(udEpaisseur_, &QSpinBox::valueChanged, this, [this](int v) {
        traitEnCours_.Largeur = std::max(0, v);
        TraitModifie();
    });
    connect(cbStyle_, &QComboBox::currentIndexChanged, this, [this](int s) {
        traitEnCours_.Style = std::max(0, s);
        TraitModifie();
    });
    connect(btnAppliquer_, &QPushButton::clicked, this, &TFmReglage::BtnAppliquerClick);
    connect(btnDefautTrait_, &QPushButton::clicked, this, &TFmReglage::BtnDefautTraitClick);
    connect(btnAnnuler_, &QPushButton::clicked, this, &TFmReglage::BtnAnnulerClick);

    // "Dimension"
    auto* dimension = new QWidget(pages_);
    dimension->setObjectName(QStringLiteral("TsDimension"));
    auto* gd = new QGridLayout(dimension);
    lbUnite_ = Etiquette(dimension, "LbUnite", QString());
    gd->addWidget(lbUnite_, 0, 0, 1, 2);
    // Dimension rows start at grid row 1, under the unit label.
    for (int i = 0; i < NbDimensions; ++i) {
        udDimensions_[std::size_t(i)] = new QSpinBox(dimension);
        QSpinBox* ud = udDimensions_[std::size_t(i)];
        ud->setObjectName(QStringLiteral("Ud") + QString::fromLatin1(NomsDimensions[std::size_t(i)]));
        ud->setMaximum(DimensionMaxi);
        ud->setKeyboardTracking(false);
        gd->addWidget(Etiquette(dimension, qPrintable(QStringLiteral("Lb") + QString::fromLatin1(NomsDimensions[std::size_t(i)])),
                                QString::fromUtf8(LibellesDimensions[std::size_t(i)])),
                      i + 1, 0);
        gd->addWidget(ud, i + 1, 1);
        const char* nom = NomsDimensions[std::size_t(i)];
        // nom points into the static NomsDimensions array, so the captured pointer stays valid.
        // Cle is built when the value changes, so the write goes to the device shown at that
        // moment.
        connect(ud, &QSpinBox::valueChanged, this, [this, nom](int v) {
            TFmReg().EcrireEntier(Cle(reg::CleDimension), nom, v);
            pnApercu_->update();
        });
    }
    gd->setRowStretch(NbDimensions + 1, 1);
    pages_->addTab(dimension, QStringLiteral("Dimension"));

    cbMonochrome_ = new QCheckBox(QStringLiteral("Impression monochrome sans niveaux de gris"), this);
    cbMonochrome_->setObjectName(QStringLiteral("CbMonochrome"));
    cbMonochrome_->setToolTip(QStringLiteral("Imprime le thème en noir et blanc sans niveaux de gris en ignorant les couleurs"));
    // The monochrome option is used for printing, so ChoisirPeripherique enables the box only on
    // the paper tab.
    connect(cbMonochrome_, &QCheckBox::toggled, this, [](bool b) { TFmReg().Ecrire(reg::ImpMonochrome, b); });
    btnDefaut_ = Bouton(this, "BtnDefaut", QStringLiteral("Défaut"),
                        QStringLiteral("Effacer vos réglages|Revenir aux réglages définis par défaut concernant les "
                                       "onglets visibles"));
    connect(btnDefaut_, &QPushButton::clicked, this, &TFmReglage::BtnDefautClick);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(tbPeripherique_);
    gauche->addWidget(pnApercu_, 1);
    auto* droite = new QVBoxLayout;
    droite->addWidget(pages_, 1);
    droite->addWidget(cbMonochrome_);
    droite->addWidget(btnDefaut_, 0, Qt::AlignRight);
    auto* corps = new QHBoxLayout;
    corps->addLayout(gauche, 3);
    corps->addLayout(droite, 2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(corps, 1);
    v->addLayout(BarreAideFermer(this, AideDimensions));

    connect(tbPeripherique_, &QTabBar::currentChanged, this, [this] { ChoisirPeripherique(); });
    // Called directly once to fill the controls, because currentChanged does not fire for the
    // initial tab.
    ChoisirPeripherique();
    pages_->setCurrentIndex(0);
    resize(900, 600);
    LargeurPourTitre(this);
}

int TFmReglage::Peripherique() const
{
    // Any index other than 1, including -1 when there is no tab, maps to the screen code 0.
    return tbPeripherique_->currentIndex() == 1 ? 2 : 0;
}

QString TFmReglage::Cle(const char* base) const
{
    // Builds the settings key for base under the device shown, joined by a slash.
    return QString::fromLatin1(base) + QLatin1Char('/') + NomPeripherique(Peripherique());
}

void TFmReglage::ChoisirPeripherique()
{
    const bool ecran = Peripherique() == 0;
    // Ranges are set before Recharger so the stored values are not clamped to the previous
    // device's range: a paper height of 250 would be cut to 100 under the screen range.
    lbUnite_->setText(ecran ? QStringLiteral("Pixels") : QStringLiteral("Dixièmes de millimètre"));
    mniCouleurFond_->setEnabled(ecran);
    mniFondDefaut_->setEnabled(ecran);
    mniFondSysteme_->setEnabled(ecran);
    cbMonochrome_->setEnabled(!ecran);
    for (QLabel* e : exemples_)
        e->setEnabled(ecran);
    gbTexteImp_->setVisible(!ecran);
    for (QSpinBox* ud : udHauteurs_) {
        // A range change can move a value and emit valueChanged. Blocking signals stops that
        // clamped value from being written to the settings.
        const QSignalBlocker b(ud);
        ud->setRange(1, ecran ? 100 : 300);
        ud->setSingleStep(ecran ? 1 : 5);
    }
    // A dimension below 1 pixel, or half a millimetre on paper, collapses the wheel.
    for (QSpinBox* ud : udDimensions_) {
        const QSignalBlocker b(ud);
        ud->setMinimum(ecran ? 1 : 5);
    }
    // Reloads every control for the new device, and the pen as well if a line kind is selected.
    Recharger();
    if (lbxTraits_->currentRow() >= 0)
        ChargerTrait();
}

void TFmReglage::Recharger()
{
    const TFmReg reg;
    const int dev = Peripherique();
    const HauteursGlyphes h = LireHauteursGlyphes(dev, reg);
    // The sample glyphs always use the screen heights, clamped to 1..100 pixels, even on the paper
    // tab.
    const HauteursGlyphes hEcran = LireHauteursGlyphes(0, reg);
    for (std::size_t i = 0; i < udHauteurs_.size(); ++i) {
        const QSignalBlocker b(udHauteurs_[i]);
        udHauteurs_[i]->setValue(h[i]);
        QFont f = exemples_[i]->font();
        f.setPixelSize(std::clamp(int(hEcran[i]), 1, 100));
        exemples_[i]->setFont(f);
    }
    {
        const QSignalBlocker b(udTextImp_);
        udTextImp_->setValue(LirePoliceTexteImp(reg).Hauteur);
    }
    const TDimTheme d = LireDimensions(dev, reg);
    // Must follow the order of NomsDimensions, since udDimensions_[i] is named after
    // NomsDimensions[i].
    const std::array<qint32, NbDimensions> valeurs{
        d.ZodiaqueRayInt,  d.ZodiaqueLargeur,  d.MaisonTailleTrait, d.MaisonRaySymbol, d.AstreTailleTrait,
        d.AstreRaySymbol,  d.AstreDecalageInc, d.TransitRaySymbol,  d.TransitDecalageInc, d.ProgSecRaySymbol,
        d.ProgDecalageInc, d.AspConjEspace,    d.AspConjInc,        d.ProgSymRaySymbol};
    for (std::size_t i = 0; i < udDimensions_.size(); ++i) {
        const QSignalBlocker b(udDimensions_[i]);
        udDimensions_[i]->setValue(valeurs[i]);
    }
    {
        const QSignalBlocker b(cbMonochrome_);
        cbMonochrome_->setChecked(reg.Lire(reg::ImpMonochrome));
    }
    pnApercu_->update();
}

void TFmReglage::ChargerTrait()
{
    const int i = lbxTraits_->currentRow();
    if (i < 0 || i >= int(reg::NbTraits))
        return;
    // Reads the stored pen again, which discards any unsaved edits. Annuler relies on this.
    traitEnCours_ = LireTraits(Peripherique())[std::size_t(i)];
    {
        const QSignalBlocker b1(udEpaisseur_);
        const QSignalBlocker b2(cbStyle_);
        // The thinnest line (0) shows as 1.
        udEpaisseur_->setValue(std::max(1, int(traitEnCours_.Largeur)));
        // Clamped to 0..4, the indices of LibellesStyles.
        cbStyle_->setCurrentIndex(std::clamp(int(traitEnCours_.Style), 0, 4));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{btnCouleurTrait_, udEpaisseur_, cbStyle_, btnDefautTrait_})
        w->setEnabled(true);
    // A freshly loaded pen has nothing to apply or undo.
    btnAppliquer_->setEnabled(false);
    btnAnnuler_->setEnabled(false);
    pnExemple_->update();
}

void TFmReglage::TraitModifie()
{
    // Keeps the width from going negative: any negative width becomes 0.
    if (traitEnCours_.Largeur < 0)
        traitEnCours_.Largeur = 0;
    // Mixed dashes wider than 1 cannot be drawn: they become dotted.
    if (traitEnCours_.Largeur >= 2 && (traitEnCours_.Style == 3 || traitEnCours_.Style == 4)) {
        traitEnCours_.Style = 2;
        const QSignalBlocker b(cbStyle_);
        cbStyle_->setCurrentIndex(2);
    }
    btnAppliquer_->setEnabled(true);
    btnAnnuler_->setEnabled(true);
    pnExemple_->update();
}

void TFmReglage::ChoisirCouleurTrait(const QColor& c)
{
    // A colour is ignored while no line kind is selected.
    if (!c.isValid() || lbxTraits_->currentRow() < 0)
        return;
    traitEnCours_.Couleur = DepuisQColor(c);
    TraitModifie();
}

void TFmReglage::BtnAppliquerClick()
{
    const int i = lbxTraits_->currentRow();
    if (i < 0)
        return;
    // The row is cast to the trait kind because list rows follow that order. Recharger then
    // repaints the preview with the stored pen.
    EcrireTrait(Peripherique(), reg::TypeTrait(i), traitEnCours_);
    Recharger();
    btnAppliquer_->setEnabled(false);
    btnAnnuler_->setEnabled(false);
}

void TFmReglage::BtnDefautTraitClick()
{
    const int i = lbxTraits_->currentRow();
    if (i < 0)
        return;
    const TFmReg reg;
    const QString nom = Texte(reg::NomsTraits[std::size_t(i)]);
    // Deleting the colour, width and style values makes the defaults apply on the next read. The
    // pen is then loaded again from the settings.
    for (const char* base : {reg::CleTraitColor, reg::CleTraitWidth, reg::CleTraitStyle})
        reg.SupprimerValeur(Cle(base), nom);
    Recharger();
    ChargerTrait();
}

void TFmReglage::BtnAnnulerClick()
{
    ChargerTrait();
}

void TFmReglage::DessinerExemple(QPainter& p, QSize taille) const
{
    // The sample's background is the background of the device shown. The segment runs from (10,10)
    // to 10 pixels inside the opposite corner.
    p.fillRect(QRect(QPoint(0, 0), taille), VersQColor(LireFondTheme(Peripherique()), palette(), Qt::black));
    if (lbxTraits_->currentRow() < 0)
        return;
    ContexteDessin c;
    c.mode = mdCanevas;
    c.p = &p;
    TPlume plume;
    plume.couleur = VersQColor(traitEnCours_.Couleur, palette(), Qt::black);
    plume.largeur = traitEnCours_.Largeur;
    plume.style = traitEnCours_.Style;
    TFmDes::TraceSegment(c, plume, QPoint(10, 10), QPoint(taille.width() - 10, taille.height() - 10));
}

void TFmReglage::DessinerApercu(QPainter& p, QSize taille)
{
    // Draws nothing for an empty size, which keeps the scale below well defined.
    if (taille.width() <= 0 || taille.height() <= 0)
        return;
    // The screen's dimensions and glyph heights; the colours and pens of the tab shown.
    TStyleTheme style;
    TDimTheme dm;
    EtiquettesTheme et = CreerEtiquettes();
    // Dimensions and label heights always come from the screen. On paper, only the colours and
    // pens are taken from the paper settings.
    ChargerStyle(0, style, et, dm);
    if (Peripherique() != 0) {
        TStyleTheme papier;
        TDimTheme dmPapier;
        EtiquettesTheme etPapier = CreerEtiquettes();
        ChargerStyle(Peripherique(), papier, etPapier, dmPapier);
        std::vector<int> hauteurs;
        // Heights are copied by position. Both label sets come from CreerEtiquettes, so their
        // visits run in the same order and count.
        et.PourChacune([&hauteurs](auto& e) { hauteurs.push_back(e.hauteur); });
        std::size_t k = 0;
        etPapier.PourChacune([&hauteurs, &k](auto& e) { e.hauteur = hauteurs[k++]; });
        style = papier;
        et = std::move(etPapier);
    }
    p.save();
    p.fillRect(QRect(QPoint(0, 0), taille), style.Fond);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    ContexteDessin c;
    c.mode = mdCanevas;
    c.p = &p;
    c.dm = BorneDimensions(dm);
    c.cx = taille.width() / 2;
    c.cy = taille.height() / 2;
    // The scale is half the smaller side over the outer radius, with a floor of 1 on the radius. A
    // 600x400 panel with RayonExtMaxi 400 gives 200/400 = 0.5.
    c.s = double(std::min(taille.width(), taille.height()) / 2) / std::max(1, int(c.dm.RayonExtMaxi));
    DessinerRoue(c, th_, style, et, TFmDes{});
    p.restore();
    // Keeps the labels as last drawn, with their boxes, so EtiquetteEn hit-tests what is on
    // screen.
    etiquettes_ = std::move(et);
}

QImage TFmReglage::Apercu(QSize taille)
{
    // Draws the same preview offscreen on a transparent image. It also replaces the stored label
    // boxes.
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    DessinerApercu(p, taille);
    return image;
}

QString TFmReglage::EtiquetteEn(QPoint pos) const
{
    QString trouve;
    // Returns the first placed label whose box contains pos, or an empty string if none does. The
    // const_cast is there because PourChacune is called on a mutable set.
    const_cast<EtiquettesTheme&>(etiquettes_).PourChacune([&](auto& e) {
        if (trouve.isEmpty() && e.placee && e.boite.contains(pos))
            trouve = e.nom;
    });
    return trouve;
}

void TFmReglage::MenuApercu(QPoint pos)
{
    const QString nom = EtiquetteEn(pos);
    const QPoint global = pnApercu_->mapToGlobal(pos);
    // A click away from any label opens the background menu, whose items are enabled only on the
    // screen tab.
    if (nom.isEmpty()) {
        pmFond_->popup(global);
        return;
    }
    // A new menu is built at each click and deleted when it closes. The grouping actions belong to
    // the dialog and are only added to the menu.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto choisir = [this, nom] {
        // The colour dialog always starts on white, not on the label's current colour.
        const QColor c = QColorDialog::getColor(Qt::white, this);
        if (c.isValid())
            AppliquerCouleurGlyphe(nom, c);
    };
    // The label's prefix decides the menu. Signs offer element grouping, degrees and
    // retrogradations offer none, and any other label offers grouping by nature.
    if (nom.startsWith(QLatin1String("LbSgn"))) {
        connect(menu->addAction(QStringLiteral("Couleur du signe...")), &QAction::triggered, this, choisir);
        menu->addAction(mniGroupeElement_);
    } else if (nom.startsWith(QLatin1String("LbDeg"))) {
        connect(menu->addAction(QStringLiteral("Couleur des degrés...")), &QAction::triggered, this, choisir);
    } else if (nom.startsWith(QLatin1String("LbRet"))) {
        connect(menu->addAction(QStringLiteral("Couleur des rétrogradations...")), &QAction::triggered, this, choisir);
    } else {
        connect(menu->addAction(QStringLiteral("Couleur du symbole...")), &QAction::triggered, this, choisir);
        menu->addAction(mniGroupeNature_);
    }
    menu->popup(global);
}

void TFmReglage::AppliquerCouleurGlyphe(const QString& etiquette, const QColor& c)
{
    if (!c.isValid() || etiquette.isEmpty())
        return;
    const int dev = Peripherique();
    const TCouleur couleur = DepuisQColor(c);
    // Degree and retrogradation labels all share one stored colour each (FtDeg, FtRet). Any other
    // label goes through Groupe, using the grouping options as they stand now.
    if (etiquette.startsWith(QLatin1String("LbDeg")))
        EcrireCouleurGlyphe(dev, QString::fromLatin1(reg::FtDeg), couleur);
    else if (etiquette.startsWith(QLatin1String("LbRet")))
        EcrireCouleurGlyphe(dev, QString::fromLatin1(reg::FtRet), couleur);
    else
        for (const QString& n : Groupe(etiquette, mniGroupeNature_->isChecked(), mniGroupeElement_->isChecked()))
            EcrireCouleurGlyphe(dev, n, couleur);
    pnApercu_->update();
}

void TFmReglage::AppliquerFond(const QColor& c)
{
    // Only the screen background is written. The preview is repainted even when the colour is
    // invalid.
    if (c.isValid())
        EcrireFondTheme(0, DepuisQColor(c));
    pnApercu_->update();
}

void TFmReglage::FondSysteme()
{
    if (MessageJournal(QStringLiteral("Couleur du fond identique à celle définie dans Windows?"), TypeMessage::Confirmation,
                       BoutonsMessage::OuiNon, AideDimensions)
        != ReponseMessage::Oui)
        return;
    // Stores clWindow as the screen background.
    EcrireFondTheme(0, clWindow);
    pnApercu_->update();
}

void TFmReglage::FondParDefaut()
{
    if (MessageJournal(QStringLiteral("Couleur du fond définie à l'origine dans l'application?"), TypeMessage::Confirmation,
                       BoutonsMessage::OuiNon, AideDimensions)
        != ReponseMessage::Oui)
        return;
    // Deletes only the screen background value, under the fixed Ecran key, so the default applies
    // again.
    TFmReg().SupprimerValeur(QString::fromLatin1(reg::CleCouleur) + QStringLiteral("/Ecran"), reg::FondThmColor);
    pnApercu_->update();
}

void TFmReglage::BtnDefautClick()
{
    // Asks twice; refusing either confirmation leaves everything unchanged.
    if (MessageJournal(QStringLiteral("Attention, confirmez-vous la remise à zéro de vos réglages personnels des onglets "
                                      "visibles?"),
                       TypeMessage::Confirmation, BoutonsMessage::OuiNon, AideDimensions)
            != ReponseMessage::Oui
        || MessageJournal(QStringLiteral("Etes-vous certain de vouloir effacer vos réglages personnels pour ces onglets "
                                         "visibles?"),
                          TypeMessage::Confirmation, BoutonsMessage::OuiNon, AideDimensions)
               != ReponseMessage::Oui)
        return;
    const TFmReg reg;
    // Resets only the page shown, for the device shown. Any page past the first two is treated as
    // the Dimension page.
    switch (pages_->currentIndex()) {
    case 0:
        for (std::string_view n : reg::NomsHauteurs) {
            reg.SupprimerValeur(Cle(reg::CleFontHeight), Texte(n));
            reg.SupprimerValeur(Cle(reg::CleFontColor), Texte(n));
        }
        // On paper, the Hauteur page also restores the printed-text height.
        if (Peripherique() != 0)
            reg.Restaurer(reg::TextImpHeight);
        break;
    case 1:
        for (std::string_view n : reg::NomsTraits)
            for (const char* base : {reg::CleTraitColor, reg::CleTraitWidth, reg::CleTraitStyle})
                reg.SupprimerValeur(Cle(base), Texte(n));
        break;
    default:
        for (const char* n : NomsDimensions)
            reg.SupprimerValeur(Cle(reg::CleDimension), n);
        break;
    }
    // Reloads the controls, and the pen if a line kind is selected, so that they show the defaults
    // now in force.
    Recharger();
    if (lbxTraits_->currentRow() >= 0)
        ChargerTrait();
}

} // namespace kelvarinth
