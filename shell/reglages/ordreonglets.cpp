/*
 * Shows the inspector's tabs by caption in a list and lets the user reorder them with the up and
 * down buttons. Each list item keeps its tab name in its user data. Every move calls Stocker,
 * which writes a position for all eight tabs, so OrdreStocke can rebuild the name order by sorting
 * tab indices by those positions. The Défaut button deletes the stored positions, reshows the
 * order the dialog was opened with and closes it. The constructor creates the buttons before it
 * calls Remplir, because Remplir enables and disables them.
 */
#include "shell/reglages/ordreonglets.h"

#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace kelvarinth {

namespace {

constexpr int AideOrdreOnglets = 2030;

// Captions of the inspector's tabs, in the order of reg::Onglets.
const std::array<const char*, reg::Onglets.size()> LegendesOnglets{
    "Thème", "Répartition", "Aspects", "Transits", "Prog. sec.", "Evénements", "Notes", "Outils"};

// Looks for an exact, case-sensitive match among the names in reg::Onglets and returns its index
// there. Any other name gives -1, which callers treat as an unknown tab.
int IndexOnglet(const QString& nom)
{
    for (std::size_t i = 0; i < reg::Onglets.size(); ++i)
        if (nom == QLatin1String(reg::Onglets[i].data(), qsizetype(reg::Onglets[i].size())))
            return int(i);
    return -1;
}

} // namespace

QString TFmOrdreOnglets::LegendeOnglet(const QString& nom)
{
    const int i = IndexOnglet(nom);
    // An unknown name is shown as it stands, so a tab that has no caption still appears in the
    // list.
    return i < 0 ? nom : QString::fromUtf8(LegendesOnglets[std::size_t(i)]);
}

QStringList TFmOrdreOnglets::OrdreStocke()
{
    // positions[k] is the stored position of the tab reg::Onglets[k].
    const std::array<int, 8> positions = LireOrdreOnglets();
    std::array<std::size_t, 8> ordre{};
    std::iota(ordre.begin(), ordre.end(), std::size_t(0));
    // Sorts the indices 0..7 by their stored position. For example, positions {1,0,2,3,4,5,6,7}
    // give the indices 1,0,2,…,7, so the second built-in tab comes first. The sort is stable, so
    // tabs with equal positions keep their built-in order.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&positions](std::size_t a, std::size_t b) { return positions[a] < positions[b]; });
    QStringList noms;
    for (std::size_t i : ordre)
        noms << QLatin1String(reg::Onglets[i].data(), qsizetype(reg::Onglets[i].size()));
    return noms;
}

TFmOrdreOnglets::TFmOrdreOnglets(QStringList presents, QWidget* parent)
    : QDialog(parent), presents_(presents.isEmpty() ? OrdreStocke() : std::move(presents))
{
    setObjectName(QStringLiteral("FmOrdreOnglets"));
    setWindowTitle(QStringLiteral("Ordre des onglets"));
    DefinirContexteAide(this, AideOrdreOnglets);

    liste_ = new QListWidget(this);
    liste_->setObjectName(QStringLiteral("LbxOnglets"));
    btnMonter_ = Bouton(this, "BtnMonter", QStringLiteral("Monter"));
    btnDescendre_ = Bouton(this, "BtnDescendre", QStringLiteral("Descendre"));
    btnDefaut_ = Bouton(this, "BtnDefaut", QStringLiteral("Défaut"),
                        QStringLiteral("Effacer vos réglages|Revenir aux réglages définis par défaut concernant les "
                                       "onglets visibles"));
    auto* g = new QGridLayout;
    g->addWidget(liste_, 0, 0, 4, 1);
    g->addWidget(btnMonter_, 0, 1);
    g->addWidget(btnDescendre_, 1, 1);
    g->addWidget(btnDefaut_, 3, 1, Qt::AlignBottom);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g, 1);
    v->addLayout(BarreAideFermer(this, AideOrdreOnglets));

    Remplir(presents_);
    connect(liste_, &QListWidget::currentRowChanged, this, [this] { ActualiserBoutons(); });
    connect(btnMonter_, &QPushButton::clicked, this, &TFmOrdreOnglets::BtnMonterClick);
    connect(btnDescendre_, &QPushButton::clicked, this, &TFmOrdreOnglets::BtnDescendreClick);
    connect(btnDefaut_, &QPushButton::clicked, this, &TFmOrdreOnglets::BtnDefautClick);
    LargeurPourTitre(this);
}

void TFmOrdreOnglets::Remplir(const QStringList& noms)
{
    liste_->clear();
    for (const QString& n : noms) {
        // The caption is displayed, while the name is kept under Qt::UserRole. OrdreAffiche and
        // Stocker read the name back from there.
        auto* item = new QListWidgetItem(LegendeOnglet(n), liste_);
        item->setData(Qt::UserRole, n);
    }
    // Selects the first row so the buttons have a current row to act on. An empty list gets row
    // -1, and then both move buttons are disabled.
    liste_->setCurrentRow(liste_->count() > 0 ? 0 : -1);
    ActualiserBoutons();
}

QStringList TFmOrdreOnglets::OrdreAffiche() const
{
    QStringList noms;
    for (int i = 0; i < liste_->count(); ++i)
        noms << liste_->item(i)->data(Qt::UserRole).toString();
    return noms;
}

void TFmOrdreOnglets::ActualiserBoutons()
{
    const int i = liste_->currentRow();
    btnMonter_->setEnabled(i > 0);
    // Row 0 cannot move up and the last row cannot move down. Row -1 disables both buttons.
    btnDescendre_->setEnabled(i >= 0 && i < liste_->count() - 1);
}

void TFmOrdreOnglets::Deplacer(int decalage)
{
    const int i = liste_->currentRow();
    const int j = i + decalage;
    // Does nothing, and stores nothing, when there is no current row or the target row falls
    // outside the list.
    if (i < 0 || j < 0 || j >= liste_->count())
        return;
    // takeItem and insertItem keep the same item object. For example, row 2 with decalage -1 is
    // inserted at row 1.
    QListWidgetItem* item = liste_->takeItem(i);
    liste_->insertItem(j, item);
    // Reselecting the moved item lets repeated clicks keep moving that same tab.
    liste_->setCurrentRow(j);
    // The order is written at each move. The dialog has no separate OK step.
    Stocker();
}

void TFmOrdreOnglets::BtnMonterClick()
{
    Deplacer(-1);
}

void TFmOrdreOnglets::BtnDescendreClick()
{
    Deplacer(1);
}

void TFmOrdreOnglets::Stocker()
{
    // Every tab gets its list position; a tab missing from the list keeps the next free
    // positions, so the stored set stays a permutation.
    std::array<int, 8> positions{};
    // -1 marks a tab that has not been given a position yet.
    positions.fill(-1);
    int suivante = 0;
    for (int i = 0; i < liste_->count(); ++i) {
        const int k = IndexOnglet(liste_->item(i)->data(Qt::UserRole).toString());
        // Unknown names are skipped, and so is a repeated name, which keeps its first position.
        if (k >= 0 && positions[std::size_t(k)] < 0)
            positions[std::size_t(k)] = suivante++;
    }
    // Tabs missing from the list get the next positions in built-in order. For example, a list
    // holding only index 6 and then index 0 gives them 0 and 1, and the other six tabs get 2 to 7.
    for (int& p : positions)
        if (p < 0)
            p = suivante++;
    EcrireOrdreOnglets(positions);
}

void TFmOrdreOnglets::BtnDefautClick()
{
    // Nothing is reset unless the user says so.
    if (MessageJournal(QStringLiteral("Revenir aux réglages prédéfinis par l'application?"), TypeMessage::Confirmation,
                       BoutonsMessage::OuiNon, AideOrdreOnglets)
        != ReponseMessage::Oui)
        return;
    const TFmReg reg;
    // Deletes the value of each tab under reg::CleOnglets rather than writing a default order.
    for (std::string_view n : reg::Onglets)
        reg.SupprimerValeur(reg::CleOnglets, QLatin1String(n.data(), qsizetype(n.size())));
    // The tabs keep their present order until the next start.
    Remplir(presents_);
    // Closes the dialog with the Accepted result once the reset is done.
    accept();
}

} // namespace kelvarinth
