/*
 * Builds five tab pages of settings: display, printing, print orientation, Excel export and
 * coordinates. The radio groups are made by Groupe, and each click writes its setting at once. The
 * Excel destination folder is written only when the dialog hides. The coordinate group is written
 * when the user picks an entry. ActualiserAvecTheme keeps the "with chart" box in step with the
 * aspect grid's orientation and size, and ActualiserImage draws a page sheet beside each
 * orientation group. Choix and Image find widgets by object name, so the names built in Groupe
 * must stay in that form.
 */
#include "shell/reglages/reglagesdivers.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/tablegroupes.h"
#include "settings/messages.h"
#include "settings/reglagesgeneraux.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace kelvarinth {

namespace {

constexpr int AideReglagesDivers = 2019;
constexpr int AideHistogrammes = 211;

// FormatsExcel and LibellesFormats run in parallel: radio button i stores FormatsExcel[i].
const std::array<const char*, 7> FormatsExcel{"LGN1", "LGN2", "LGN3", "LGN3.1", "LGN4", "COL1", "COL2"};
const std::array<const char*, 7> LibellesFormats{
    "LGN1 : En lignes",
    "LGN2 : + les parts",
    "LGN3 : + les parts + le détail des positions + les aspects",
    "LGN3.1 : + les parts + le détail des positions + les aspects + écarts aspects",
    "LGN4 : + parts + détail positions + aspects + aspects en transit + écarts des aspects",
    "COL1 : En colonnes et lignes",
    "COL2 : En colonnes (positions du thème)"};

QString EntreGuillemets(const char* fichier)
{
    return QLatin1Char('"') + QString::fromLatin1(fichier) + QLatin1Char('"');
}

QString Documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A page sheet, upright or lying, as the orientation groups show it.
QPixmap Feuille(bool paysage)
{
    // A lying sheet is 40×28 and an upright one 28×40. The border is drawn one pixel short so it
    // stays inside the pixmap.
    const QSize taille = paysage ? QSize(40, 28) : QSize(28, 40);
    QPixmap p(taille);
    p.fill(Qt::transparent);
    QPainter d(&p);
    d.setPen(Qt::black);
    d.setBrush(Qt::white);
    d.drawRect(0, 0, taille.width() - 1, taille.height() - 1);
    // Ruled lines run every 5 px from y=6 while y is below height - 4. That gives six lines
    // upright (6 to 31) and four lines lying (6 to 21).
    for (int y = 6; y < taille.height() - 4; y += 5)
        d.drawLine(4, y, taille.width() - 5, y);
    return p;
}

} // namespace

TFmReglagesDivers::TFmReglagesDivers(TMdAstro* md, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmReglagesDivers"));
    setWindowTitle(QStringLiteral("Réglages divers"));
    DefinirContexteAide(this, AideReglagesDivers);
    const TFmReg reg;

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PcReglages"));
    const auto page = [this](const char* nom, const QString& titre) {
        auto* w = new QWidget(pages_);
        w->setObjectName(QString::fromLatin1(nom));
        new QVBoxLayout(w);
        pages_->addTab(w, titre);
        return w;
    };

    // "Affichage"
    QWidget* affichage = page("TsAffichage", QStringLiteral("Affichage"));
    QButtonGroup* g = Groupe(affichage, "RgDecans", QStringLiteral("Décans visibles"),
                             {QStringLiteral("Invisibles"), QStringLiteral("Visibles")}, reg.Lire(reg::ThmAvecDecan));
    connect(g, &QButtonGroup::idClicked, this, [](int i) { EcrireVraiOuSupprimer(reg::ThmAvecDecan, i == 1); });
    QWidget* cadreHisto = nullptr;
    g = Groupe(affichage, "RgAnimation", QStringLiteral("Animation des histogrammes"),
               {QStringLiteral("Animés"), QStringLiteral("Fixes")}, reg.Lire(reg::GraphStatique), &cadreHisto);
    // The histogram group box gets its own help topic, separate from the dialog's.
    DefinirContexteAide(cadreHisto, AideHistogrammes);
    connect(g, &QButtonGroup::idClicked, this, [](int i) { EcrireVraiOuSupprimer(reg::GraphStatique, i == 1); });
    g = Groupe(affichage, "RgSuperStyle", QStringLiteral("Astres des thèmes superposés"),
               {QStringLiteral("tout à l'extérieur"), QStringLiteral("intérieur - extérieur")},
               LireSuperStyle() == ssInt ? 1 : 0);
    connect(g, &QButtonGroup::idClicked, this, [](int i) { EcrireSuperStyle(i == 1 ? ssInt : ssExt); });
    g = Groupe(affichage, "RgSuperDispo", QStringLiteral("Disposition intérieure-extérieure"),
               {QStringLiteral("1er thème à l'extérieur"), QStringLiteral("1er thème à l'intérieur")},
               LireSuperDispo() == sdExt ? 0 : 1);
    connect(g, &QButtonGroup::idClicked, this, [](int i) { EcrireSuperDispo(i == 0 ? sdExt : sdInt); });

    // "Impression"
    QWidget* impression = page("TsImpression", QStringLiteral("Impression"));
    g = Groupe(impression, "RgGrilleAsp", QStringLiteral("Grille des aspects"),
               {QStringLiteral("Grande"), QStringLiteral("Petite")}, reg.Lire(reg::DimAspImpDemi));
    connect(g, &QButtonGroup::idClicked, this, [this](int i) {
        EcrireVraiOuSupprimer(reg::DimAspImpDemi, i == 1);
        // The grid size decides whether the "with chart" box can be used.
        ActualiserAvecTheme();
    });
    g = Groupe(impression, "RgCadre", QStringLiteral("Thèmes encadrés"),
               {QStringLiteral("Avec cadre"), QStringLiteral("Sans cadre")}, reg.Lire(reg::ThmSansCadre));
    connect(g, &QButtonGroup::idClicked, this, [](int i) { EcrireVraiOuSupprimer(reg::ThmSansCadre, i == 1); });

    // "Orientation de l'impression"
    QWidget* orientation = page("TsOrientation", QStringLiteral("Orientation de l'impression"));
    const QStringList portraitPaysage{QStringLiteral("Portrait"), QStringLiteral("Paysage")};
    g = Groupe(orientation, "RgImp1", QStringLiteral("Thèmes simples ou superposés"), portraitPaysage,
               reg.Lire(reg::Imp1ThmPay));
    connect(g, &QButtonGroup::idClicked, this, [this](int i) {
        EcrireVraiOuSupprimer(reg::Imp1ThmPay, i == 1);
        ActualiserImage(QStringLiteral("RgImp1"), i == 1);
    });
    g = Groupe(orientation, "RgImp2", QStringLiteral("Deux thèmes sur une page"), portraitPaysage,
               reg.Lire(reg::Imp2ThmPor) ? 0 : 1);
    connect(g, &QButtonGroup::idClicked, this, [this](int i) {
        EcrireVraiOuSupprimer(reg::Imp2ThmPor, i == 0);
        ActualiserImage(QStringLiteral("RgImp2"), i == 1);
    });
    QWidget* cadreAsp = nullptr;
    g = Groupe(orientation, "RgImpAsp", QStringLiteral("Grille des aspects"), portraitPaysage, reg.Lire(reg::ImpAspPay),
               &cadreAsp);
    cbAvecTheme_ = new QCheckBox(QStringLiteral("Avec le thème à droite"), cadreAsp);
    cbAvecTheme_->setObjectName(QStringLiteral("CbAvecTheme"));
    // The checkbox goes inside the aspect grid's orientation box, which Groupe returns through
    // cadreAsp.
    cadreAsp->layout()->addWidget(cbAvecTheme_);
    cbAvecTheme_->setChecked(reg.Lire(reg::ImpAspEtThm));
    connect(cbAvecTheme_, &QCheckBox::toggled, this, [](bool b) { TFmReg().Ecrire(reg::ImpAspEtThm, b); });
    connect(g, &QButtonGroup::idClicked, this, [this](int i) {
        EcrireVraiOuSupprimer(reg::ImpAspPay, i == 1);
        ActualiserImage(QStringLiteral("RgImpAsp"), i == 1);
        ActualiserAvecTheme();
    });
    // The first pictures follow the stored values, with Imp2 inverted as in its group.
    ActualiserImage(QStringLiteral("RgImp1"), reg.Lire(reg::Imp1ThmPay));
    ActualiserImage(QStringLiteral("RgImp2"), !reg.Lire(reg::Imp2ThmPor));
    ActualiserImage(QStringLiteral("RgImpAsp"), reg.Lire(reg::ImpAspPay));

    // "Export Excel"
    QWidget* excel = page("TsExportExcel", QStringLiteral("Export Excel"));
    QStringList formats;
    for (const char* f : LibellesFormats)
        formats << QString::fromUtf8(f);
    const QString format = reg.Lire(reg::ExpExcelFormat);
    int cocheFormat = 1;  // an unknown format shows "LGN2"
    for (std::size_t i = 0; i < FormatsExcel.size(); ++i)
        if (format == QLatin1String(FormatsExcel[i]))
            cocheFormat = int(i);
    g = Groupe(excel, "RgFormat", QStringLiteral("Format"), formats, cocheFormat);
    connect(g, &QButtonGroup::idClicked, this,
            [](int i) { TFmReg().Ecrire(reg::ExpExcelFormat, QString::fromLatin1(FormatsExcel[std::size_t(i)])); });
    auto* interaction = new QGroupBox(QStringLiteral("Interaction"), excel);
    interaction->setObjectName(QStringLiteral("GbInteraction"));
    auto* vi = new QVBoxLayout(interaction);
    // Each checkbox starts from its stored setting and writes it back at every toggle.
    const auto coche = [this, interaction, vi, &reg](const char* nom, const QString& texte, const ReglageBooleen& r) {
        auto* c = new QCheckBox(texte, interaction);
        c->setObjectName(QString::fromLatin1(nom));
        c->setChecked(reg.Lire(r));
        connect(c, &QCheckBox::toggled, this, [&r](bool b) { TFmReg().Ecrire(r, b); });
        vi->addWidget(c);
        return c;
    };
    cbFermer_ = coche("CbFermer",
                      QStringLiteral("Enregistrer sous ") + EntreGuillemets("Kelvarinth.xlsx") + QStringLiteral(" et fermer Excel"),
                      reg::ExpExcelFermer);
    cbRenommer_ = coche("CbRenommer",
                        QStringLiteral("Renommer le précédent fichier exporté en ") + EntreGuillemets("Kelvarinth.bak"),
                        reg::ExpExcelRenomm);
    cbSupprimer_ = coche("CbSupprimer", QStringLiteral("Supprimer le fichier ") + EntreGuillemets("Kelvarinth.bak"),
                         reg::ExpExcelDelete);
    excel->layout()->addWidget(interaction);
    auto* destination = new QGroupBox(QStringLiteral("Destination de ") + EntreGuillemets("Kelvarinth.xlsx"), excel);
    destination->setObjectName(QStringLiteral("GbDestination"));
    auto* hd = new QHBoxLayout(destination);
    edDossier_ = Champ(destination, "EdDossier");
    edDossier_->setText(QDir::toNativeSeparators(LireExpExcelPath(reg)));
    QPushButton* parcourir = Bouton(destination, "BtnParcourir", QStringLiteral("..."),
                                    QStringLiteral("Choisir le dossier du classeur exporté"));
    connect(parcourir, &QPushButton::clicked, this, [this] {
        // A cancelled folder dialog returns an empty string and leaves the field as it was.
        const QString d = QFileDialog::getExistingDirectory(this, QStringLiteral("Destination"), edDossier_->text());
        if (!d.isEmpty())
            edDossier_->setText(QDir::toNativeSeparators(d));
    });
    hd->addWidget(edDossier_, 1);
    hd->addWidget(parcourir);
    excel->layout()->addWidget(destination);

    // "Coordonnées"
    QWidget* coord = page("TsCoordonnees", QStringLiteral("Coordonnées"));
    auto* ajout = new QGroupBox(QStringLiteral("Ajout de coordonnées"), coord);
    ajout->setObjectName(QStringLiteral("GbAjoutCoordonnees"));
    auto* ha = new QHBoxLayout(ajout);
    ha->addWidget(Etiquette(ajout, "LbClassification", QStringLiteral("Classification")));
    cbGroupe_ = new QComboBox(ajout);
    cbGroupe_->setObjectName(QStringLiteral("CbGroupe"));
    ha->addWidget(cbGroupe_, 1);
    coord->layout()->addWidget(ajout);
    ChargerGroupes(md);
    // activated fires only on a user choice, not on the setCurrentIndex in ChargerGroupes. The
    // empty entry (id 0) deletes the stored value.
    connect(cbGroupe_, &QComboBox::activated, this, [this] {
        const int id = cbGroupe_->currentData().toInt();
        if (id > 0)
            TFmReg().EcrireEntier(reg::CleRacine, reg::IdGroupe, id);
        else
            TFmReg().SupprimerValeur(reg::CleRacine, reg::IdGroupe);
    });

    for (int i = 0; i < pages_->count(); ++i)
        static_cast<QVBoxLayout*>(pages_->widget(i)->layout())->addStretch();
    // This runs after every group exists, because it looks up radio buttons by name.
    ActualiserAvecTheme();
    pages_->setCurrentIndex(0);

    auto* v = new QVBoxLayout(this);
    v->addWidget(pages_, 1);
    v->addLayout(BarreAideFermer(this, AideReglagesDivers));
    LargeurPourTitre(this);
}

QButtonGroup* TFmReglagesDivers::Groupe(QWidget* page, const char* nom, const QString& titre, const QStringList& choix,
                                        int coche, QWidget** cadre)
{
    auto* boite = new QGroupBox(titre, page);
    boite->setObjectName(QString::fromLatin1(nom));
    auto* h = new QHBoxLayout;
    auto* v = new QVBoxLayout;
    auto* groupe = new QButtonGroup(boite);
    for (int i = 0; i < choix.size(); ++i) {
        auto* b = new QRadioButton(choix[i], boite);
        // Buttons are named group name plus index, so "RgImp1" with choice 1 becomes "RgImp11".
        // Choix rebuilds the name the same way.
        b->setObjectName(QString::fromLatin1(nom) + QString::number(i));
        // A coche outside 0..size-1 leaves every button unchecked.
        b->setChecked(i == coche);
        groupe->addButton(b, i);
        v->addWidget(b);
    }
    h->addLayout(v, 1);
    // Only groups whose name starts with "RgImp" get a picture label, named with an "Image"
    // suffix.
    if (QByteArray(nom).startsWith("RgImp")) {
        auto* image = new QLabel(boite);
        image->setObjectName(QString::fromLatin1(nom) + QStringLiteral("Image"));
        h->addWidget(image);
    }
    auto* externe = new QVBoxLayout(boite);
    externe->addLayout(h);
    page->layout()->addWidget(boite);
    if (cadre)
        *cadre = boite;
    return groupe;
}

QRadioButton* TFmReglagesDivers::Choix(const QString& groupe, int i) const
{
    return findChild<QRadioButton*>(groupe + QString::number(i));
}

QLabel* TFmReglagesDivers::Image(const QString& groupe) const
{
    return findChild<QLabel*>(groupe + QStringLiteral("Image"));
}

void TFmReglagesDivers::ActualiserImage(const QString& groupe, bool paysage)
{
    if (QLabel* l = Image(groupe)) {
        l->setPixmap(Feuille(paysage));
        // The "paysage" property records which sheet the label shows.
        l->setProperty("paysage", paysage);
    }
}

void TFmReglagesDivers::ActualiserAvecTheme()
{
    // Both groups must already exist, because Choix looks the buttons up by name.
    const bool paysage = Choix(QStringLiteral("RgImpAsp"), 1)->isChecked();
    const bool petite = Choix(QStringLiteral("RgGrilleAsp"), 1)->isChecked();
    cbAvecTheme_->setEnabled(paysage && petite);
    // The chart beside the grid needs a lying page.
    if (!paysage && cbAvecTheme_->isChecked())
        cbAvecTheme_->setChecked(false);
}

void TFmReglagesDivers::ChargerGroupes(TMdAstro* md)
{
    // The empty first entry carries id 0 and stands for no classification.
    cbGroupe_->addItem(QString(), 0);
    if (!md) {
        // Without md the combo box holds only the empty entry and is disabled.
        cbGroupe_->setEnabled(false);
        return;
    }
    const qint32 stocke = TFmReg().LireEntier(reg::CleRacine, reg::IdGroupe, 0);
    try {
        QSqlQuery q = TableGroupes(*md).Liste(TableGroupes::Ordre::Libelle);
        while (q.next())
            cbGroupe_->addItem(LitTexte(q.value(1)), q.value(0).toInt());
    } catch (const ErreurBase& e) {
        MessageJournal(QStringLiteral("[TFmReglagesDivers.FormShow] IdGroupe\n") + e.texte(),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        // After an error the stored id is not selected. The combo box keeps whatever entries were
        // added before the error.
        return;
    }
    if (stocke > 0) {
        const int i = cbGroupe_->findData(stocke);
        // A stored id missing from the table is reported, and the combo box stays on the empty
        // entry.
        if (i < 0)
            MessageJournal(QStringLiteral("[TFmReglagesDivers.FormShow] IdGroupe\n")
                               + QStringLiteral("Classification %1 introuvable.").arg(stocke),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
        else
            cbGroupe_->setCurrentIndex(i);
    }
}

void TFmReglagesDivers::hideEvent(QHideEvent* e)
{
    // The text is trimmed, converted back from native separators and cleaned, so it compares with
    // the cleaned paths below.
    const QString dossier = QDir::cleanPath(QDir::fromNativeSeparators(edDossier_->text().trimmed()));
    // An empty field, or one naming the Documents folder, restores the stored path. Any other
    // folder is written only when it differs from the path read now.
    if (dossier.isEmpty() || dossier == QDir::cleanPath(Documents()))
        TFmReg().Restaurer(reg::ExpExcelPath);
    else if (dossier != QDir::cleanPath(LireExpExcelPath()))
        TFmReg().Ecrire(reg::ExpExcelPath, dossier);
    QDialog::hideEvent(e);
}

} // namespace kelvarinth
