/*
 * A dialog for choosing the date used for transits and progressions: the live clock or one of the
 * three reference dates held in TFmCal. It also lets the user edit those three dates. Each date
 * and time pair is loaded from the calendar with its signals blocked, and every user edit is
 * written back to the calendar at once. An invalid edit brings back the stored value. The clock
 * label is refreshed every second, but only while the dialog is visible.
 */
#include "shell/outils/dates.h"

#include "calc/timeangles.h"
#include "widgets/aide.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace kelvarinth {

QDate DateMiniSaisie()
{
    // 1 January 1600 is the earliest date any date field accepts.
    return QDate(1600, 1, 1);
}

void PreparerSaisieDate(QDateEdit* saisie)
{
    const QLocale francais(QLocale::French, QLocale::France);
    saisie->setLocale(francais);
    saisie->setDisplayFormat(francais.dateFormat(QLocale::LongFormat));
    // The widget's own lower bound is 1752; earlier birth dates would be raised silently.
    saisie->setMinimumDate(DateMiniSaisie());
    saisie->setCalendarPopup(true);
}

// The three reference sources take their names from TFmCal; any other value is named "Horloge".
QString TFmDates::NomSource(int source)
{
    switch (source) {
    case daAlpha: return TFmCal::NomDate(drAlpha);
    case daGamma: return TFmCal::NomDate(drGamma);
    case daOmega: return TFmCal::NomDate(drOmega);
    default: break;
    }
    return QStringLiteral("Horloge");
}

TFmDates::TFmDates(TFmCal& cal, int sourceDate, QWidget* parent)
    : QDialog(parent)
    , cal_(cal)
{
    setObjectName(QStringLiteral("FmDates"));
    setWindowTitle(QStringLiteral("Gestion des dates"));
    DefinirContexteAide(this, AideGestionDates);

    auto* grille = new QGridLayout;
    choix_ = new QButtonGroup(this);
    choix_->setExclusive(true);
    // The object names are indexed by source value, and each source's button sits in grid row s.
    // Row 0 therefore holds the clock button beside the clock label.
    static const char* const composants[4] = {"BtnHorloge", "BtnAlpha", "BtnGamma", "BtnOmega"};
    for (int s = daHorloge; s <= daOmega; ++s) {
        auto* b = new QPushButton(NomSource(s), this);
        b->setObjectName(QString::fromLatin1(composants[s]));
        b->setCheckable(true);
        b->setToolTip(QStringLiteral("Date pour transits et progressions"));
        choix_->addButton(b, s);
        grille->addWidget(b, s, 0);
    }
    lbHorloge_ = new QLabel(this);
    lbHorloge_->setObjectName(QStringLiteral("LbHorloge"));
    grille->addWidget(lbHorloge_, 0, 1, 1, 2);

    static const char* const saisiesDate[3] = {"DtpAlphaDate", "DtpGammaDate", "DtpOmegaDate"};
    static const char* const saisiesHeure[3] = {"DtpAlphaHeure", "DtpGammaHeure", "DtpOmegaHeure"};
    // Each reference date index picks its names and its widgets, and takes grid row d+1 below the
    // clock row.
    for (TDateReference d : {drAlpha, drGamma, drOmega}) {
        dates_[d] = new QDateEdit(this);
        dates_[d]->setObjectName(QString::fromLatin1(saisiesDate[d]));
        PreparerSaisieDate(dates_[d]);
        heures_[d] = new QTimeEdit(this);
        heures_[d]->setObjectName(QString::fromLatin1(saisiesHeure[d]));
        heures_[d]->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        // The fields are loaded before their signals are connected, so the initial values are not
        // written back to the calendar.
        Recharger(d);
        grille->addWidget(dates_[d], d + 1, 1);
        grille->addWidget(heures_[d], d + 1, 2);
        connect(dates_[d], &QDateEdit::dateChanged, this, [this, d] { SaisieChangee(d); });
        connect(heures_[d], &QTimeEdit::timeChanged, this, [this, d] { SaisieChangee(d); });
    }
    grille->setColumnStretch(1, 1);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    boutons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
    boutons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("BtnFermer"));
    boutons->button(QDialogButtonBox::Help)->setText(QStringLiteral("Aide"));
    boutons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("BtnAide"));
    for (QAbstractButton* b : boutons->buttons())
        b->setIcon(QIcon());
    // Close is wired to accept, so the dialog ends as Accepted even when Close is used.
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::helpRequested, this, [] { OuvrirAide(AideGestionDates); });

    auto* dispo = new QVBoxLayout(this);
    dispo->addLayout(grille);
    dispo->addSpacing(fontMetrics().height() / 2);
    dispo->addWidget(boutons);

    minuterie_ = new QTimer(this);
    minuterie_->setObjectName(QStringLiteral("TmHorloge"));
    minuterie_->setInterval(1000);
    connect(minuterie_, &QTimer::timeout, this, &TFmDates::AfficherHorloge);

    // An out-of-range source falls back to the clock.
    ChoisirSource(sourceDate);
    AfficherHorloge();
}

int TFmDates::Source() const
{
    const int s = choix_->checkedId();
    // When no button is checked, the clock is reported as the source.
    return s < 0 ? daHorloge : s;
}

void TFmDates::ChoisirSource(int source)
{
    if (source < daHorloge || source > daOmega)
        source = daHorloge;
    choix_->button(source)->setChecked(true);
}

void TFmDates::AfficherHorloge()
{
    const QDateTime local = QDateTime::currentDateTime();
    const QLocale francais(QLocale::French, QLocale::France);
    lbHorloge_->setText(francais.toString(local.date(), QLocale::LongFormat) + QLatin1Char(' ')
                        + local.time().toString(QStringLiteral("HH:mm:ss")));
}

// Decodes the stored date and time into the two fields. The blockers keep SaisieChangee from
// writing the same value straight back.
void TFmDates::Recharger(TDateReference d)
{
    const DateHeureDecodee f = DecodeDateHeure(cal_.Date(d));
    const QSignalBlocker b1(dates_[d]);
    const QSignalBlocker b2(heures_[d]);
    dates_[d]->setDate(QDate(f.annee, f.mois, f.jour));
    heures_[d]->setTime(QTime(f.heure, f.minute, f.seconde, f.milli));
}

// Encodes both fields, milliseconds included, into the calendar's date. If the encoding throws
// invalid_argument, the stored value is shown again.
void TFmDates::SaisieChangee(TDateReference d)
{
    const QDate j = dates_[d]->date();
    const QTime h = heures_[d]->time();
    try {
        cal_.DefinirDate(d, EncodeDateHeure(j.year(), j.month(), j.day(), h.hour(), h.minute(), h.second(),
                                            h.msec()));
    } catch (const std::invalid_argument&) {
        // The picker only offers real dates; keep the stored one if it ever did not.
        Recharger(d);
    }
}

void TFmDates::showEvent(QShowEvent* e)
{
    // The clock is refreshed before the timer starts, so the first tick's one-second wait shows no
    // stale time.
    AfficherHorloge();
    minuterie_->start();
    QDialog::showEvent(e);
}

void TFmDates::hideEvent(QHideEvent* e)
{
    // The timer runs only while the dialog is visible.
    minuterie_->stop();
    QDialog::hideEvent(e);
}

} // namespace kelvarinth
