/*
 * Checks and rebuilds the tables of the bases given as alias and path pairs. ChoisirBase opens a
 * VerificationTables on the chosen path and lists its tables. ChoisirTable shows the table's path
 * and descriptor and enables the two action buttons. Verifier and Reconstruire wrap their work in
 * Prepare and Termine, drive four phase bars through one progress callback and log defects and
 * messages. Every action needs verification_, which is replaced each time the alias changes.
 */
#include "shell/maintenance/veriftable.h"

#include "data/dberror.h"
#include "data/maintenance/verification.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarinth {

TFmVerifTable::TFmVerifTable(const QList<std::pair<QString, QString>>& bases, QWidget* parent) : QDialog(parent), bases_(bases)
{
    setObjectName(QStringLiteral("FmVerifTable"));
    setWindowTitle(QStringLiteral("Vérification des tables"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    auto* lblAlias = new QLabel(QStringLiteral("Alias Name:"), this);
    lblAlias->setObjectName(QStringLiteral("LblAlias"));
    alias_ = new QComboBox(this);
    alias_->setObjectName(QStringLiteral("CbAlias"));
    for (const auto& b : bases_)
        alias_->addItem(b.first);
    auto* lblTables = new QLabel(QStringLiteral("Table Name:"), this);
    lblTables->setObjectName(QStringLiteral("LblTable"));
    tables_ = new QListWidget(this);
    tables_->setObjectName(QStringLiteral("LbTables"));
    g->addWidget(lblAlias, 0, 0);
    g->addWidget(alias_, 0, 1);
    g->addWidget(lblTables, 1, 0, Qt::AlignTop);
    g->addWidget(tables_, 1, 1);
    l->addLayout(g);
    lblChemin_ = new QLabel(this);
    lblChemin_->setObjectName(QStringLiteral("LblChemin"));
    l->addWidget(lblChemin_);
    lblDescripteur_ = new QLabel(this);
    lblDescripteur_->setObjectName(QStringLiteral("LblDescripteur"));
    l->addWidget(lblDescripteur_);
    // The callbacks index these four bars by the integer value of PhaseVerification, so this order
    // must follow that enumeration.
    const char* phases[] = {"Entête", "Index", "Données", "Reconstruction"};
    auto* gb = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto* lbl = new QLabel(QString::fromUtf8(phases[i]), this);
        barres_[i] = new QProgressBar(this);
        barres_[i]->setObjectName(QStringLiteral("Pb%1").arg(i));
        barres_[i]->setRange(0, 100);
        gb->addWidget(lbl, i, 0);
        gb->addWidget(barres_[i], i, 1);
    }
    l->addLayout(gb);
    lblMessage_ = new QLabel(this);
    lblMessage_->setObjectName(QStringLiteral("LblMessage"));
    lblMessage_->setWordWrap(true);
    l->addWidget(lblMessage_);
    auto* boutons = new QHBoxLayout;
    btnVerifier_ = Bouton(this, "BtnVerifier", QStringLiteral("Vérifier"));
    btnReconstruire_ = Bouton(this, "BtnReconstruire", QStringLiteral("Reconstruire"));
    // Both stay off until ChoisirTable gets a table of an opened base.
    btnVerifier_->setEnabled(false);
    btnReconstruire_->setEnabled(false);
    boutons->addWidget(btnVerifier_);
    boutons->addWidget(btnReconstruire_);
    boutons->addStretch();
    l->addLayout(boutons);
    l->addLayout(BarreAideFermer(this, 2031));
    connect(alias_, &QComboBox::currentIndexChanged, this, &TFmVerifTable::ChoisirBase);
    connect(tables_, &QListWidget::currentTextChanged, this, &TFmVerifTable::ChoisirTable);
    connect(btnVerifier_, &QPushButton::clicked, this, &TFmVerifTable::BtnVerifierClick);
    connect(btnReconstruire_, &QPushButton::clicked, this, &TFmVerifTable::BtnReconstruireClick);
    resize(520, 560);
    // The combo was filled before the connections were made, so the first base is opened
    // explicitly. With no bases the index is -1 and ChoisirBase returns after clearing.
    ChoisirBase(alias_->currentIndex());
}

TFmVerifTable::~TFmVerifTable() = default;

void TFmVerifTable::ChoisirBase(int index)
{
    // The previous base is released and the chosen table forgotten first, so a failed opening
    // leaves nothing usable behind.
    verification_.reset();
    table_.clear();
    tables_->clear();
    lblMessage_->clear();
    if (index < 0 || index >= bases_.size())
        return;
    try {
        // If this throws, verification_ stays null, the list stays empty and the error shows in
        // the message label.
        verification_ = std::make_unique<VerificationTables>(bases_[index].second);
        tables_->addItems(verification_->Tables());
    } catch (const ErreurBase& e) {
        lblMessage_->setText(TexteResultatVerification(VerifEchouee) + QStringLiteral(" : ") + e.texte());
    }
}

QString TFmVerifTable::Descripteur() const
{
    return lblDescripteur_->text();
}

void TFmVerifTable::ChoisirTable(const QString& table)
{
    table_ = table;
    // Both buttons need an opened base and a non-empty table name; an empty name disables them
    // again.
    const bool choisie = verification_ && !table.isEmpty();
    btnVerifier_->setEnabled(choisie);
    btnReconstruire_->setEnabled(choisie);
    if (!choisie)
        return;
    // The folder of the base and the table name are joined with a backslash: the folder C:\b and
    // table T give C:\b\T.
    lblChemin_->setText(QStringLiteral("%1\\%2").arg(QDir::toNativeSeparators(QFileInfo(verification_->Fichier()).absolutePath()), table));
    try {
        const DescripteurTable d = verification_->Descripteur(table);
        lblDescripteur_->setText(QStringLiteral("Nombre de champs : %1\nTaille enreg. (oct.) : %2\nIndex : %3\nValidités : %4\n"
                                                "Références : %5\nVersion de restructuration : %6\nNbr. mots passe aux. : %7\n"
                                                "Page de code : %8\nTaille des blocs (Ko) : %9\nTable Paradox niveau : %10")
                                     .arg(d.champs)
                                     .arg(d.tailleEnregistrement)
                                     .arg(d.index)
                                     .arg(d.validites)
                                     .arg(d.references)
                                     .arg(d.versionRestructuration)
                                     .arg(d.motsPasseAuxiliaires)
                                     .arg(d.pageCode)
                                     .arg(d.tailleBlocsKo)
                                     .arg(d.niveau));
    } catch (const ErreurBase& e) {
        // A descriptor that cannot be read shows its error text in the same label.
        lblDescripteur_->setText(e.texte());
    }
}

// Prepare locks both buttons, sets a wait cursor and zeroes the bars. Termine must follow it to
// restore the cursor and the buttons.
void TFmVerifTable::Prepare()
{
    btnVerifier_->setEnabled(false);
    btnReconstruire_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QProgressBar* b : barres_)
        b->setValue(0);
    lblMessage_->clear();
}

void TFmVerifTable::Termine()
{
    QApplication::restoreOverrideCursor();
    btnVerifier_->setEnabled(true);
    btnReconstruire_->setEnabled(true);
}

void TFmVerifTable::BtnVerifierClick()
{
    if (!verification_ || table_.isEmpty())
        return;
    Prepare();
    const ResultatVerification r = verification_->Verifie(table_, [this](PhaseVerification p, int pourcent) {
        // Each report updates the bar of its phase and lets events through so the window repaints
        // during long work.
        barres_[int(p)]->setValue(pourcent);
        QApplication::processEvents();
    });
    lblMessage_->setText(TexteResultatVerification(r.code));
    // Each defect goes to the journal, prefixed with the table name; the label shows only the
    // overall result.
    for (const QString& d : r.defauts)
        EcrireJournal(QStringLiteral("[TFmVerifTable.BtnVerifierClick] ") + table_ + QStringLiteral(": ") + d);
    Termine();
}

void TFmVerifTable::BtnReconstruireClick()
{
    if (!verification_ || table_.isEmpty())
        return;
    Prepare();
    const auto progression = [this](PhaseVerification p, int pourcent) {
        barres_[int(p)]->setValue(pourcent);
        QApplication::processEvents();
    };
    // The table is verified first so that its phase bars fill. The result of that check is not
    // used, and the rebuild below runs regardless.
    verification_->Verifie(table_, progression);
    const ResultatReconstruction r = verification_->Reconstruit(table_, progression);
    for (const QString& m : r.messages)
        EcrireJournal(QStringLiteral("[TFmVerifTable.BtnReconstruireClick] ") + m);
    // The outcome appears on screen only as success or failure; the details are in the journal.
    if (r.reussie) {
        lblMessage_->setText(QStringLiteral("Reconstruction réussie") + QStringLiteral("."));
    } else {
        EcrireJournal(QStringLiteral("[TFmVerifTable.BtnReconstruireClick] ") + r.erreur);
        lblMessage_->setText(QStringLiteral("Reconstruction échouée") + QStringLiteral("."));
    }
    Termine();
}

} // namespace kelvarinth
