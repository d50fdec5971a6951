/*
 * Helpers shared by the chart's result dialogs: a glyph panel label, weekday and date texts, a
 * precision text, a date line's copy menu, and the single entry point for showing modal dialogs.
 * The display function lives in a function-local static. DefinirAfficheurDialogue replaces it for
 * every later MontrerDialogue call, and an empty function brings back exec().
 */
#include "display/dialogues.h"

#include "calc/timeangles.h"
#include "data/dateformats.h"
#include "display/hotetheme.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QMenu>

namespace kelvarinth {

namespace {

AfficheurDialogue& Afficheur()
{
    static AfficheurDialogue a;
    return a;
}

} // namespace

QLabel* CreerPanneauGlyphe(const GlypheDialogue& g, const QColor& fond, int taille, const QString& nom,
                           QWidget* parent)
{
    auto* l = new QLabel(g.texte, parent);
    l->setObjectName(nom);
    QFont f(g.famille);
    f.setPixelSize(taille);
    f.setBold(g.gras);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    // Without autoFillBackground the palette's Window colour would not be painted behind the
    // glyph.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, fond);
    pal.setColor(QPalette::WindowText, g.couleur);
    l->setPalette(pal);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // The panel is at least twice the glyph's pixel size each way, for example 80 by 80 for a 40
    // pixel glyph.
    l->setMinimumSize(taille * 2, taille * 2);
    return l;
}

QString NomJourSemaine(int jour)
{
    static const char* const noms[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    if (jour < 1 || jour > 7)
        return QStringLiteral("ERREUR");
    return QString::fromLatin1(noms[jour - 1]);
}

QString TexteLigneDate(double dateHeure)
{
    const QDate d = QDateTimeDepuis(dateHeure).date();
    // dayOfWeek gives 1 for Monday up to 7 for Sunday, matching the name table; an invalid date
    // gives 0 and so "ERREUR".
    return NomJourSemaine(d.dayOfWeek()) + QLatin1Char(' ') + d.toString(FormatDateCourte());
}

QString TextePrecision(int pas)
{
    if (pas <= 0)
        return QString();
    return QStringLiteral("précision de") + QLatin1Char(' ') + QString::number(pas) + QLatin1Char(' ') +
           (pas == 1 ? QStringLiteral("jour") : QStringLiteral("jours"));
}

void AjouterMenuCopieDate(QLabel* ligneDate, double dateHeure, HoteTheme& hote)
{
    // The menu is a child of the label and goes away with it. hote is captured by reference, so it
    // has to outlive the label.
    auto* menu = new QMenu(ligneDate);
    menu->setObjectName(QStringLiteral("PmCopierDate"));
    QMenu* copier = menu->addMenu(QStringLiteral("Copier la date dans"));
    copier->setObjectName(QStringLiteral("MniCopierDate"));
    for (int k = 0; k < 3; ++k) {
        QAction* a = copier->addAction(NomDateMemo(k));
        a->setObjectName(QStringLiteral("MniCopier") + QStringList{"Alpha", "Gamma", "Omega"}[k]);
        QObject::connect(a, &QAction::triggered, ligneDate, [&hote, k, dateHeure] { hote.DefinirDateMemo(k, dateHeure); });
    }
    // The captions are rebuilt from the memos' current values each time the submenu opens, in the
    // order the actions were added.
    QObject::connect(copier, &QMenu::aboutToShow, copier, [copier, &hote] {
        const QList<QAction*> items = copier->actions();
        for (int k = 0; k < 3 && k < items.size(); ++k)
            items[k]->setText(TexteDateHeure(QDateTimeDepuis(hote.DateMemo(k))) + QLatin1Char(' ') + NomDateMemo(k));
    });
    ligneDate->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in label coordinates, which is why it goes through mapToGlobal
    // before popup.
    QObject::connect(ligneDate, &QLabel::customContextMenuRequested, menu,
                     [menu, ligneDate](const QPoint& pos) { menu->popup(ligneDate->mapToGlobal(pos)); });
}

void DefinirAfficheurDialogue(AfficheurDialogue afficheur)
{
    Afficheur() = std::move(afficheur);
}

void MontrerDialogue(QDialog& d)
{
    if (Afficheur())
        Afficheur()(d);
    else
        d.exec();
}

QAction* AjouterItemMenu(QMenu* menu, QObject* contexte, const char* nom, const QString& texte,
                         std::function<void()> action)
{
    QAction* a = menu->addAction(texte);
    a->setObjectName(QString::fromLatin1(nom));
    // An empty std::function is not connected, and the connection ends when contexte is destroyed.
    if (action)
        QObject::connect(a, &QAction::triggered, contexte, std::move(action));
    return a;
}

} // namespace kelvarinth
