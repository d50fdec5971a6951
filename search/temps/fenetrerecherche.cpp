/*
 * Base behaviour shared by the search windows over one person. A window holds a data module, the
 * person and a host; when no host is given it falls back to the standalone one. Each search runs
 * on the interface thread between DebutRecherche and FinRecherche. PasSuivant is called before
 * each step to move the bar, let pending events through and report a stop. The enCours_, arret_
 * and fermerApres_ flags link the run to Executer, the Arrêt button and closeEvent: commands are
 * ignored during a run, and a close asked during a run is replayed once the run has ended.
 */
#include "search/temps/fenetrerecherche.h"

#include "data/dateformats.h"
#include "data/mdastro.h"
#include "data/tablerecherches.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "search/temps/exporttexte.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/rapports/exportexcel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>

namespace kelvarinth {

// Converts the chart's standard strings to QString and both times to QDateTime. When the legal
// time is not known, TpsLegal keeps its default value.
PersonneRecherche PersonneDeRecherche(const PersonneTheme& p)
{
    PersonneRecherche r;
    r.Nom = QString::fromStdString(p.Nom);
    r.Prenom = QString::fromStdString(p.Prenom);
    r.Pseudo = QString::fromStdString(p.Pseudo);
    r.Sexe = QString::fromStdString(p.Sexe);
    r.TpsUniversel = QDateTimeDepuis(p.TpsUniversel);
    if (p.TpsLegalConnu)
        r.TpsLegal = QDateTimeDepuis(p.TpsLegal);
    return r;
}

// A null `hote` is replaced by HoteAutonome(), so `hote_` is never null in the methods below.
TFmRecherche::TFmRecherche(TMdAstro& md, const PersonneTheme& etre, int typeTheme, HoteTheme* hote, QWidget* parent)
    : QWidget(parent), md_(md), etre_(etre), hote_(hote ? hote : &HoteAutonome()), typeTheme_(typeTheme)
{
    // The window is deleted when it closes, which is why closeEvent must refuse a close while a
    // run still has this window on its call stack.
    setAttribute(Qt::WA_DeleteOnClose);
    // The bar stays hidden between runs; subclasses place it in their layout through
    // Progression().
    progression_ = new QProgressBar(this);
    progression_->setObjectName(QStringLiteral("PgbRecherche"));
    progression_->setVisible(false);
}

// The Excel command is offered only while the subclass returns a model, matching the test Executer
// makes.
bool TFmRecherche::Offre(CommandeEnfant c) const
{
    return c == CommandeEnfant::ExporterResultatsTexte || c == CommandeEnfant::Imprimer ||
           (c == CommandeEnfant::ExporterResultatsExcel && ModeleExport());
}

void TFmRecherche::Executer(CommandeEnfant c)
{
    // PasSuivant lets events through during a run, so a menu command can arrive in the middle of
    // one; it is dropped rather than run on a half-filled table.
    if (enCours_)
        return;
    if (c == CommandeEnfant::ExporterResultatsTexte)
        ExporterResultatsTexte();
    else if (c == CommandeEnfant::ExporterResultatsExcel && ModeleExport())
        ExporterResultatsExcel(*ModeleExport());
    else if (c == CommandeEnfant::Imprimer)
        MessageJournal(MessageImpression(), TypeMessage::Information, BoutonsMessage::Ok);
}

bool TFmRecherche::ExporterTexte(const QString& chemin)
{
    QString erreur;
    // EcrireLines fills `erreur` on failure, and that text is appended below the path in the
    // message.
    if (EcrireLignes(chemin, LignesExport(), &erreur))
        return true;
    const QString texte = QStringLiteral("Impossible d'écrire le fichier \"%1\".").arg(QDir::toNativeSeparators(chemin)) +
                          QLatin1Char('\n') + erreur;
    // The box shows the message, and the log line is prefixed with the method name where the
    // failure was caught.
    Signaler(texte, TexteErreur("TFmRecherche.ExporterTexte", texte));
    return false;
}

void TFmRecherche::ExporterResultatsTexte()
{
    const QString dossier = md_.LitDossierEchange(reg::ImpExpTexte);
    // An empty path means the dialog was cancelled, and nothing is written.
    const QString chemin = ChoisirFichierExport(this, dossier, NomFichierExport(TitreRecherche()));
    if (!chemin.isEmpty())
        ExporterTexte(chemin);
}

void TFmRecherche::Signaler(const QString& boite, const QString& journal)
{
    // The box appears only when a message service is current; the log line is written in every
    // case.
    if (Messagerie* m = MessagerieCourante())
        m->Afficher(boite, TypeMessage::Erreur, BoutonsMessage::Ok, 0);
    EcrireJournal(journal);
}

QMenu* TFmRecherche::AjouterCopieDate(QMenu* menu, std::function<std::optional<double>()> date, const QString& texte,
                                      const QString& nom, const QString& prefixe)
{
    QMenu* copier = menu->addMenu(texte);
    copier->setObjectName(nom);
    // One action for each of the three memo slots, 0 to 2, named `prefixe` plus Alpha, Gamma or
    // Omega.
    for (int k = 0; k < 3; ++k) {
        QAction* a = copier->addAction(NomDateMemo(k));
        a->setObjectName(prefixe + QStringList{"Alpha", "Gamma", "Omega"}[k]);
        // `date` is called when the action fires, not when the menu is built, so it reads the row
        // current at that moment. A missing date leaves the memo unchanged.
        connect(a, &QAction::triggered, this, [this, k, date] {
            if (const std::optional<double> d = date())
                hote_->DefinirDateMemo(k, *d);
        });
    }
    // Before each opening of the parent menu, the submenu is enabled only if a date exists, and
    // the captions are refreshed with the host's current memo values, since another window may
    // have changed them.
    connect(menu, &QMenu::aboutToShow, this, [this, copier, date] {
        copier->setEnabled(date().has_value());
        const QList<QAction*> items = copier->actions();
        for (int k = 0; k < 3 && k < items.size(); ++k)
            items[k]->setText(TexteDateHeure(QDateTimeDepuis(hote_->DateMemo(k))) + QLatin1Char(' ') + NomDateMemo(k));
    });
    return copier;
}

std::optional<long> TFmRecherche::LireLimite(const QCheckBox* actif, QLineEdit* limite)
{
    // An unticked box gives 0, not a count typed by the user.
    if (!actif->isChecked())
        return 0L;
    bool ok = false;
    const QString t = limite->text().trimmed();
    const long n = t.toLong(&ok);
    // Zero, negative and non-numeric text are all refused. For example, "0" or "3a" show the
    // warning and put the focus back on the field.
    if (ok && n >= 1)
        return n;
    // A text that is not a count would end the run after its first step with no rows,
    // which would read as "nothing found".
    MessageJournal(QStringLiteral("Le nombre maximum de lignes « %1 » n'est pas un nombre entier positif.").arg(t),
                   TypeMessage::Avertissement, BoutonsMessage::Ok);
    limite->setFocus();
    return std::nullopt;
}

void TFmRecherche::OuvrirNatalALaDate(double dateHeure)
{
    // The natal window shares this window's host and is handed to the host to open.
    auto* w = new TFmThmNatal(etre_, hote_);
    w->SynchroniserDate(dateHeure);
    hote_->OuvrirFenetre(w);
}

QTableView* TFmRecherche::CreerGrilleResultats(QWidget* parent, QAbstractItemModel* modele)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QStringLiteral("GrdResultats"));
    g->setModel(modele);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setSectionsClickable(true);
    return g;
}

void TFmRecherche::MarquerTri(QTableView* grille, int colonne, bool descendant)
{
    // No mark when the rows are in their listing order.
    QHeaderView* entete = grille->horizontalHeader();
    // A negative column hides the sort mark; any other column shows it in the given direction.
    entete->setSortIndicatorShown(colonne >= 0);
    if (colonne >= 0)
        entete->setSortIndicator(colonne, descendant ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TFmRecherche::AttacherMenu(QAbstractItemView* grille, QMenu* menu)
{
    // With the custom policy, Qt emits customContextMenuRequested instead of showing a default
    // menu.
    grille->setContextMenuPolicy(Qt::CustomContextMenu);
    // `menu` is the context object, so the connection ends when the menu is destroyed.
    connect(grille, &QAbstractItemView::customContextMenuRequested, menu, [grille, menu](const QPoint& p) {
        const QModelIndex i = grille->indexAt(p);
        // A right click on empty space keeps the previous current row. The menu's actions read
        // currentRow, so they then act on that earlier row.
        if (i.isValid())
            grille->setCurrentIndex(i);
        menu->popup(grille->viewport()->mapToGlobal(p));
    });
}

void TFmRecherche::DebutRecherche(long pas)
{
    // `arret_` is cleared so that a stop from the previous run does not end this one at its first
    // step.
    enCours_ = true;
    arret_ = false;
    // QProgressBar takes an int range, so step counts above 2^30 are capped. For example,
    // 3,000,000,000 steps give a maximum of 1,073,741,824, and the bar then stops at full while
    // the run goes on.
    progression_->setRange(0, static_cast<int>(std::min<long>(pas, 1L << 30)));
    progression_->setValue(0);
    progression_->setVisible(true);
}

bool TFmRecherche::PasSuivant()
{
    // The bar never goes past its maximum, even when the run takes more steps than DebutRecherche
    // announced.
    if (progression_->value() < progression_->maximum())
        progression_->setValue(progression_->value() + 1);
    // Pending clicks, including Arrêt and a window close, are handled here. This is the only point
    // where they can change `arret_` during a run.
    QApplication::processEvents();
    return !arret_;
}

void TFmRecherche::FinRecherche()
{
    enCours_ = false;
    progression_->setVisible(false);
    // fermerApres_ is set only by closeEvent during a run. It is cleared before posting the close,
    // so the replayed closeEvent is not refused again.
    if (fermerApres_) {
        fermerApres_ = false;
        // Once the run's loop has returned; the frame of a child window closes with it.
        QWidget* cadre = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        // The queued call runs from the event loop after the caller has returned. The caller, for
        // example BtsMarcheClick, still uses its widgets after FinRecherche.
        QMetaObject::invokeMethod(cadre, &QWidget::close, Qt::QueuedConnection);
    }
}

void TFmRecherche::closeEvent(QCloseEvent* e)
{
    // The run's loop still holds this window: it stops first, then the window closes.
    if (enCours_) {
        // The close is refused and remembered; the run ends at its next PasSuivant and
        // FinRecherche closes the window.
        arret_ = true;
        fermerApres_ = true;
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace kelvarinth
