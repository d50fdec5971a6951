/*
 * Shows and edits one person's record as a card of identity, legal and universal date-times, a
 * birthplace, a current place, a comment and a classification. Afficher pushes an Etre into the
 * widgets with charge_ set so that nothing emits Modifie, and Lire builds an Etre back from the
 * kept etre_ plus what the widgets hold. Each date-time lives twice, as a text field and as six
 * spin boxes; SixChange and TexteChange keep the two in step, and LireSix is the one place that
 * reads and validates the boxes. Coordinates are checked when a field is left or confirmed, and
 * Verifier runs every check before a post and returns the first error. tuCalcule_ records whether
 * the universal time came from the legal one, so a later legal change in strict mode can drop it.
 */
#include "shell/etres/etrefiche.h"

#include "calc/timeangles.h"
#include "data/tablepays.h"
#include "data/tablegroupes.h"
#include "data/tableetres.h"
#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/legaltime.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/commun/saisie.h"
#include "shell/lieux/lieux.h"
#include "shell/lieux/tempsuniversel.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

// Longest town: a chosen place's name (Lieu.Nom) is kept whole.
constexpr int LongueurVille = 40;

// Tries three shapes in the current locale in order: short date with long time, short date with
// hours and minutes, then the date alone; the first valid one wins. With a dd/MM/yyyy short date,
// "12/03/1985 14:30" fails the first shape and reads with the second. If none fits, LitDateHeure
// gets a last try on the same text. An invalid QDateTime means nothing could be read.
QDateTime LitTexteDateHeure(const QString& texte)
{
    const QString t = texte.trimmed();
    for (const QString& f : {FormatDateCourte() + QLatin1Char(' ') + FormatHeureLongue(),
                             FormatDateCourte() + QStringLiteral(" HH:mm"), FormatDateCourte()}) {
        const QDateTime d = QLocale().toDateTime(t, f);
        if (d.isValid())
            return DateHeure(d.date(), d.time());
    }
    if (const auto s = LitDateHeure(t.toStdString()))
        return QDateTimeDepuisSecondes(*s);
    return {};
}

// Selects the item whose data equals v; when no item has it, index 0 is chosen, which in the lists
// RechargerListes fills is the blank item.
void ChoisirDonnee(QComboBox* cb, const QVariant& v)
{
    const int i = cb->findData(v);
    cb->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace

// Expects exactly four digits, two of degrees and two of minutes; any other length is returned
// unchanged. "4851" with nord true gives "48°51' Nord".
QString TexteLatitude(const QString& chiffres, bool nord)
{
    if (chiffres.size() != 4)
        return chiffres;
    return chiffres.left(2) + QStringLiteral("°") + chiffres.mid(2) + QStringLiteral("' ") +
        (nord ? QStringLiteral("Nord") : QStringLiteral("Sud"));
}

// Expects five digits, three of degrees and two of minutes, so "00221" with est false gives
// "002°21' Ouest"; any other length comes back as passed.
QString TexteLongitude(const QString& chiffres, bool est)
{
    if (chiffres.size() != 5)
        return chiffres;
    return chiffres.left(3) + QStringLiteral("°") + chiffres.mid(3) + QStringLiteral("' ") +
        (est ? QStringLiteral("Est") : QStringLiteral("Ouest"));
}

// Lays the card out on a grid: row 0 holds the identity-and-comment column and the dates, row 1
// the two places, row 2 the status line. It ends by loading the lists and showing
// md_.NouvelEtre(), so the widgets never start out unset.
TFmEtreFiche::TFmEtreFiche(TMdAstro& md, bool strict, QWidget* parent) : QWidget(parent), md_(md), strict_(strict)
{
    setObjectName(QStringLiteral("FicheEtre"));
    auto* grille = new QGridLayout(this);

    // Identity.
    auto* gbId = new QGroupBox(QStringLiteral("Identité"), this);
    auto* fId = new QFormLayout(gbId);
    edPrenom_ = Champ(gbId, "EdPrenom", 20);
    edNom_ = Champ(gbId, "EdNom", 25);
    edPseudo_ = Champ(gbId, "EdPseudo", 25);
    // The stored widths: typing stops there, and the tip says so.
    for (QLineEdit* e : {edPrenom_, edNom_, edPseudo_})
        e->setToolTip(QStringLiteral("%1 caractères au plus").arg(e->maxLength()));
    fId->addRow(QStringLiteral("Prénom"), edPrenom_);
    fId->addRow(QStringLiteral("Nom"), edNom_);
    fId->addRow(QStringLiteral("Pseudo"), edPseudo_);
    auto* sexe = new QHBoxLayout;
    const char* noms[] = {"RbSexeM", "RbSexeF", "RbSexeX"};
    const char* lettres[] = {"M", "F", "X"};
    // Index 0 is M, 1 is F and 2 is X; Afficher and Lire both rely on this order. Only the button
    // being turned on signals, so switching sex emits Modifie once rather than twice.
    for (int i = 0; i < 3; ++i) {
        rbSexe_[i] = new QRadioButton(QString::fromLatin1(lettres[i]), gbId);
        rbSexe_[i]->setObjectName(QString::fromLatin1(noms[i]));
        sexe->addWidget(rbSexe_[i]);
        connect(rbSexe_[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Signaler();
        });
    }
    fId->addRow(QStringLiteral("Sexe"), sexe);
    // Identity and comment share the column beside the dates, which are taller: the
    // comment gets the room a horary chart's four-line note needs.
    auto* colonne = new QVBoxLayout;
    colonne->addWidget(gbId);
    // The comment box is added to this same column further down, under the identity box.
    grille->addLayout(colonne, 0, 0);

    // Legal and universal date-times.
    auto* gbDates = new QGroupBox(QStringLiteral("Date et heure de naissance"), this);
    auto* fDates = new QGridLayout(gbDates);
    // The lowercased format shown here is also quoted back in the unreadable-date message of
    // TexteChange.
    lblFormat_ = new QLabel(
        (FormatDateCourte() + QLatin1Char(' ') + FormatHeureLongue()).toLower(), gbDates);
    lblFormat_->setObjectName(QStringLiteral("LblFormatDate"));
    DefinirContexteAide(lblFormat_, AideFormatDate);
    fDates->addWidget(new QLabel(QStringLiteral("Format :"), gbDates), 0, 0);
    fDates->addWidget(lblFormat_, 0, 1);
    edTpsLegal_ = Champ(gbDates, "EdTpsLegal", 19);
    fDates->addWidget(new QLabel(QStringLiteral("Heure légale"), gbDates), 1, 0);
    fDates->addWidget(edTpsLegal_, 1, 1);
    // CreerSix fills legal_ with the six boxes; the "Leg" suffix is what makes their changes reach
    // SixChange as the legal time.
    fDates->addWidget(CreerSix(legal_, "Leg"), 2, 0, 1, 2);
    btnEffacerLegal_ = Bouton(gbDates, "BtnEffacerLegal", QStringLiteral("Effacer l'heure légale"));
    btnTU_ = Bouton(gbDates, "BtnTU", QStringLiteral("Calculer date et heure TU"));
    auto* bl = new QHBoxLayout;
    bl->addWidget(btnEffacerLegal_);
    bl->addWidget(btnTU_);
    fDates->addLayout(bl, 3, 0, 1, 2);
    edTpsUniversel_ = Champ(gbDates, "EdTpsUniversel", 19);
    auto* lblTU = new QLabel(QStringLiteral("Temps universel"), gbDates);
    lblTU->setObjectName(QStringLiteral("LblTpsUniversel"));
    DefinirContexteAide(lblTU, AideTempsUniversel);
    DefinirContexteAide(edTpsUniversel_, AideTempsUniversel);
    fDates->addWidget(lblTU, 4, 0);
    fDates->addWidget(edTpsUniversel_, 4, 1);
    fDates->addWidget(CreerSix(tu_, "TU"), 5, 0, 1, 2);
    btnEffacerTU_ = Bouton(gbDates, "BtnEffacerTU", QStringLiteral("Effacer l'heure TU"));
    lblJourJulien_ = new QLabel(gbDates);
    lblJourJulien_->setObjectName(QStringLiteral("LblJourJulien"));
    DefinirContexteAide(lblJourJulien_, AideJourJulien);
    auto* bt = new QHBoxLayout;
    bt->addWidget(btnEffacerTU_);
    bt->addWidget(new QLabel(QStringLiteral("Jour julien :"), gbDates));
    bt->addWidget(lblJourJulien_, 1);
    fDates->addLayout(bt, 6, 0, 1, 2);
    fDates->setRowStretch(7, 1);  // rows stay together when the box is taller
    grille->addWidget(gbDates, 0, 1);

    connect(btnTU_, &QPushButton::clicked, this, &TFmEtreFiche::BtnTUClick);
    connect(btnEffacerLegal_, &QPushButton::clicked, this, &TFmEtreFiche::BtnEffacerLegalClick);
    connect(btnEffacerTU_, &QPushButton::clicked, this, &TFmEtreFiche::BtnEffacerTUClick);
    // editingFinished also fires on focus loss; TexteChange acts only when the text was modified
    // since it was last set, so leaving an untouched field does nothing.
    connect(edTpsLegal_, &QLineEdit::editingFinished, this, [this] { TexteChange(true); });
    connect(edTpsUniversel_, &QLineEdit::editingFinished, this, [this] { TexteChange(false); });
    // textEdited fires only on user typing, not on setText, so loading a record through these
    // fields never reports a change.
    for (QLineEdit* e : {edPrenom_, edNom_, edPseudo_, edTpsLegal_, edTpsUniversel_})
        connect(e, &QLineEdit::textEdited, this, [this] { Signaler(); });

    // Birthplace and current place.
    const char* titres[] = {"Lieu de naissance", "Lieu actuel"};
    const char* pays[] = {"CbNatPays", "CbRevPays"};
    const char* villes[] = {"EdNatVille", "EdRevVille"};
    const char* lats[] = {"EdNatLatitude", "EdRevLatitude"};
    const char* longs[] = {"EdNatLongitude", "EdRevLongitude"};
    const char* nords[] = {"BtnNatNord", "BtnRevNord"};
    const char* ests[] = {"BtnNatEst", "BtnRevEst"};
    const char* lieux[] = {"BtnNatLieu", "BtnRevLieu"};
    // Index s is 0 for the birthplace and 1 for the current place in every array of this class.
    for (int s = 0; s < 2; ++s) {
        auto* gb = new QGroupBox(QString::fromUtf8(titres[s]), this);
        auto* f = new QFormLayout(gb);
        cbPays_[s] = new QComboBox(gb);
        cbPays_[s]->setObjectName(QString::fromLatin1(pays[s]));
        edVille_[s] = Champ(gb, villes[s], LongueurVille);
        edLatitude_[s] = Champ(gb, lats[s], 8);
        // Two degree digits and two minute digits, the four TexteLatitude expects; an unfilled
        // position shows as "_".
        edLatitude_[s]->setInputMask(QStringLiteral("99°99';_"));
        edLongitude_[s] = Champ(gb, longs[s], 9);
        edLongitude_[s]->setInputMask(QStringLiteral("999°99';_"));
        btnNord_[s] = Bouton(gb, nords[s], QStringLiteral("NORD"));
        btnNord_[s]->setToolTip(QStringLiteral("Nord ou Sud"));
        btnEst_[s] = Bouton(gb, ests[s], QStringLiteral("EST"));
        btnEst_[s]->setToolTip(QStringLiteral("Est ou Ouest"));
        f->addRow(QStringLiteral("Pays"), cbPays_[s]);
        f->addRow(QStringLiteral("Ville"), edVille_[s]);
        auto* lat = new QHBoxLayout;
        lat->addWidget(edLatitude_[s]);
        lat->addWidget(btnNord_[s]);
        f->addRow(QStringLiteral("Latitude"), lat);
        auto* lon = new QHBoxLayout;
        lon->addWidget(edLongitude_[s]);
        lon->addWidget(btnEst_[s]);
        f->addRow(QStringLiteral("Longitude"), lon);
        auto* bLieu = Bouton(gb, lieux[s], QStringLiteral("Latitude et longitude du lieu"));
        f->addRow(bLieu);
        connect(bLieu, &QPushButton::clicked, this, [this, s] { BtnLieuClick(s); });
        connect(btnNord_[s], &QPushButton::clicked, this, [this, s] { BtnNordClick(s); });
        connect(btnEst_[s], &QPushButton::clicked, this, [this, s] { BtnEstClick(s); });
        // The town can be typed only once a country with a code is chosen; the blank first item
        // disables it.
        connect(cbPays_[s], &QComboBox::currentIndexChanged, this, [this, s] {
            edVille_[s]->setEnabled(!cbPays_[s]->currentData().toString().isEmpty());
            Signaler();
        });
        connect(edVille_[s], &QLineEdit::textEdited, this, [this] { Signaler(); });
        QLineEdit* la = edLatitude_[s];
        QLineEdit* lo = edLongitude_[s];
        // Typing clears the red mark at once; the value itself is checked only when the field is
        // left or confirmed.
        connect(la, &QLineEdit::textEdited, this, [this, la] {
            MarquerChamp(la, false);
            Signaler();
        });
        connect(lo, &QLineEdit::textEdited, this, [this, lo] {
            MarquerChamp(lo, false);
            Signaler();
        });
        // Checked when left or confirmed, also half typed: a masked field reports
        // editingFinished only once every position is filled.
        connect(la, &QLineEdit::returnPressed, this, [this, la] { CoordonneeQuittee(la, true); });
        connect(lo, &QLineEdit::returnPressed, this, [this, lo] { CoordonneeQuittee(lo, false); });
        // eventFilter watches these fields for FocusOut and runs the same check as Return.
        la->installEventFilter(this);
        lo->installEventFilter(this);
        // Only the birthplace gets town search, copy and default-country buttons; the current
        // place gets a copy button of its own. Both copy buttons call BtnCopierLieuClick, which
        // always copies birthplace into current place.
        if (s == 0) {
            auto* retrouver = Bouton(gb, "BtnRetrouverVille", QStringLiteral("Retrouver ville selon lat. et long..."));
            auto* copier = Bouton(gb, "BtnCopierVersActuel", QStringLiteral("Copier vers lieu actuel"));
            auto* defaut = Bouton(gb, "BtnPaysDefaut", QStringLiteral("Insérer ce pays par défaut"));
            f->addRow(retrouver);
            f->addRow(copier);
            f->addRow(defaut);
            connect(retrouver, &QPushButton::clicked, this, &TFmEtreFiche::BtnRetrouverVilleClick);
            connect(copier, &QPushButton::clicked, this, &TFmEtreFiche::BtnCopierLieuClick);
            connect(defaut, &QPushButton::clicked, this, &TFmEtreFiche::BtnPaysDefautClick);
        } else {
            edVille_[s]->setToolTip(QStringLiteral("Ville de résidence à la date d'anniversaire"));
            auto* copie = Bouton(gb, "BtnCopieDepuisNaissance", QStringLiteral("Copie depuis lieu de naissance"));
            f->addRow(copie);
            connect(copie, &QPushButton::clicked, this, &TFmEtreFiche::BtnCopierLieuClick);
        }
        grille->addWidget(gb, 1, s);
    }

    auto* gbDivers = new QGroupBox(QStringLiteral("Commentaire"), this);
    auto* fd = new QVBoxLayout(gbDivers);
    edCommentaire_ = new QPlainTextEdit(gbDivers);
    edCommentaire_->setObjectName(QStringLiteral("EdCommentaire"));
    // Four text lines of minimum height, the room the identity column's comment is given above.
    edCommentaire_->setMinimumHeight(edCommentaire_->fontMetrics().lineSpacing() * 4);
    cbGroupe_ = new QComboBox(gbDivers);
    cbGroupe_->setObjectName(QStringLiteral("CbGroupe"));
    fd->addWidget(edCommentaire_, 1);
    auto* groupe = new QHBoxLayout;
    groupe->addWidget(new QLabel(QStringLiteral("Classification"), gbDivers));
    groupe->addWidget(cbGroupe_, 1);
    fd->addLayout(groupe);
    colonne->addWidget(gbDivers, 1);
    connect(edCommentaire_, &QPlainTextEdit::textChanged, this, [this] { Signaler(); });
    connect(cbGroupe_, &QComboBox::currentIndexChanged, this, [this] { Signaler(); });

    // The status line of the card: why the first red field cannot be posted.
    lblStatut_ = new QLabel(this);
    lblStatut_->setObjectName(QStringLiteral("LblStatut"));
    lblStatut_->setWordWrap(true);
    lblStatut_->setStyleSheet(QStringLiteral("color: #c00000;"));
    // Room for a reason from the start: the card does not jump when one appears.
    lblStatut_->setMinimumHeight(lblStatut_->fontMetrics().lineSpacing() * 2);
    lblStatut_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grille->addWidget(lblStatut_, 2, 0, 1, 2);

    RechargerListes();
    Afficher(md_.NouvelEtre());
}

// Scans twelve fields in a fixed order: legal text and day, month, year, then the same for
// universal time, then birth and current latitude and longitude. The first one marked invalid
// through ProprieteInvalide that has a tooltip supplies the text; with none, the line is cleared.
// Returns early while the status label does not exist yet.
void TFmEtreFiche::ActualiserStatut()
{
    if (!lblStatut_)
        return;
    QString texte;
    const std::array<QWidget*, 12> champs = {edTpsLegal_,  legal_[0],      legal_[1],      legal_[2],
                                             edTpsUniversel_, tu_[0],      tu_[1],         tu_[2],
                                             edLatitude_[0], edLongitude_[0], edLatitude_[1], edLongitude_[1]};
    for (QWidget* w : champs)
        if (w && w->property(ProprieteInvalide).toBool() && !w->toolTip().isEmpty()) {
            texte = w->toolTip();
            break;
        }
    lblStatut_->setText(texte);
}

// Builds the six boxes named from the field and the suffix, such as "SeJourLeg". Each range's
// minimum stands for an empty field and is shown as a blank through the special value text. Day,
// month and year start at 0 while hour, minute and second start at -1, so that 0 stays a real
// hour, minute or second.
QWidget* TFmEtreFiche::CreerSix(Six& six, const char* suffixe)
{
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    const char* noms[] = {"SeJour", "SeMois", "SeAnnee", "SeHeure", "SeMinute", "SeSeconde"};
    const char* libelles[] = {"J", "M", "A", "h", "mn", "s"};
    // The value below each range shows blank: an empty field. A year before 1600 is
    // shown as typed and refused with the reason (it must not look blank).
    const int mins[] = {0, 0, 0, -1, -1, -1};
    const int maxs[] = {31, 12, 4000, 23, 59, 59};
    const bool legal = QByteArray(suffixe) == "Leg";
    for (int i = 0; i < 6; ++i) {
        auto* sp = new QSpinBox(w);
        sp->setObjectName(QString::fromLatin1(noms[i]) + QString::fromLatin1(suffixe));
        sp->setRange(mins[i], maxs[i]);
        sp->setSpecialValueText(QStringLiteral(" "));
        // Every box starts empty.
        sp->setValue(mins[i]);
        sp->setToolTip(QString::fromLatin1(libelles[i]));
        h->addWidget(new QLabel(QString::fromLatin1(libelles[i]), w));
        h->addWidget(sp);
        six[static_cast<size_t>(i)] = sp;
        // A year is read once typed whole (19, 198 are no years to check).
        if (i == 2)
            sp->setKeyboardTracking(false);
        // For the year this fires only on Enter or focus loss, because of the keyboard tracking
        // above.
        connect(sp, &QSpinBox::valueChanged, this, [this, legal] { SixChange(legal); });
    }
    return w;
}

// A box at its minimum is empty. All six empty gives an invalid QDateTime with invalide false,
// since nothing typed is no error. Otherwise a blank day or month reads as 1 and a blank time part
// as 0. A missing year, any blank date part in strict mode, a year below DateMini's, an impossible
// date or an impossible time sets invalide and the reason and returns nothing. For 31, 4, 1990 the
// reason says April 1990 has only 30 days.
QDateTime TFmEtreFiche::LireSix(const Six& six, bool& invalide, QString* raison) const
{
    invalide = false;
    bool toutVide = true;
    bool unVide = false;
    std::array<int, 6> v{};
    for (size_t i = 0; i < 6; ++i) {
        const bool vide = six[i]->value() == six[i]->minimum();
        toutVide = toutVide && vide;
        // A blank hour, minute or second is 0 (nobody types the seconds of a birth);
        // a blank day, month or year leaves no date.
        unVide = unVide || (vide && i < 3);
        // Values are built in box order (day, month, year, hour, minute, second), which the QDate
        // and QTime below take in reverse for the date.
        v[i] = vide ? (i < 3 ? 1 : 0) : six[i]->value();
    }
    if (toutVide)
        return {};
    const QDate date(v[2], v[1], v[0]);
    const QTime h(v[3], v[4], v[5]);
    QString pourquoi;
    // Without a year there is no date to keep (in the person list a blank day or month
    // counts as 1, a blank year would be year 1).
    const bool sansAnnee = six[2]->value() == six[2]->minimum();
    if ((strict_ && unVide) || sansAnnee)
        pourquoi = QStringLiteral("Date incomplète : indiquez le jour, le mois et l'année.");
    else if (v[2] < DateMini().date().year())
        pourquoi = QStringLiteral("Attention, la date doit être supérieure au ") + TexteDateHeureLong(DateMini());
    else if (!date.isValid())
        pourquoi = QStringLiteral("Date impossible : le mois %1 de l'année %2 n'a que %3 jours.")
                       .arg(v[1])
                       .arg(v[2])
                       .arg(QDate(v[2], v[1], 1).daysInMonth());
    else if (!h.isValid())
        pourquoi = QStringLiteral("Heure impossible.");
    if (!pourquoi.isEmpty()) {
        invalide = true;
        if (raison)
            *raison = pourquoi;
        return {};
    }
    return DateHeure(date, h);
}

namespace {
// The field (0 day … 5 second) a letter of a date or time format stands for; -1 for
// any other character.
int ChampDuFormat(QChar c)
{
    // Both 'H' and 'h' stand for the hour field, and separators such as '/' or ':' fall to -1 and
    // are copied as they are by TexteSix.
    switch (c.unicode()) {
    case 'd': return 0;
    case 'M': return 1;
    case 'y': return 2;
    case 'H':
    case 'h': return 3;
    case 'm': return 4;
    case 's': return 5;
    default: return -1;
    }
}

// The user's date and time format, with its fields in the order they are written.
QString FormatDateHeure()
{
    // The same text lblFormat_ shows, before it is lowercased.
    return FormatDateCourte() + QLatin1Char(' ') + FormatHeureLongue();
}

// The six numbers of a date-time typed in the user's format, day first; nothing when
// the text does not have that shape (a missing time counts as 00:00:00).
std::optional<std::array<int, 6>> NombresDateHeure(const QString& texte)
{
    std::vector<int> ordre;  // fields in the order of the format
    const QString f = FormatDateHeure();
    for (qsizetype i = 0; i < f.size(); ++i) {
        const int c = ChampDuFormat(f[i]);
        // A field is added only when it differs from the last one recorded; the while below skips
        // the rest of a run of the same letter.
        if (c >= 0 && (ordre.empty() || ordre.back() != c))
            ordre.push_back(c);
        while (c >= 0 && i + 1 < f.size() && f[i + 1] == f[i])
            ++i;
    }
    QList<int> nombres;
    static const QRegularExpression chiffres(QStringLiteral("\\d+"));
    for (auto it = chiffres.globalMatch(texte); it.hasNext();)
        nombres << it.next().captured().left(5).toInt();
    if (nombres.size() < 3 || nombres.size() > int(ordre.size()))
        return std::nullopt;
    std::array<int, 6> v{0, 0, 0, 0, 0, 0};
    for (int k = 0; k < nombres.size(); ++k)
        v[static_cast<size_t>(ordre[static_cast<size_t>(k)])] = nombres[k];
    return v;
}
} // namespace

// Walks the format, copying separators and replacing each letter run with its box value padded
// with zeros to the run's length, or with underscores when the box is empty: two for most fields,
// four for the year. An empty time under "dd/MM/yyyy HH:mm:ss" gives "31/04/1990 __:__:__".
QString TFmEtreFiche::TexteSix(const Six& six)
{
    // Written as the user's format writes it; a blank field shows as "_".
    const QString f = FormatDateHeure();
    QString t;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const int c = ChampDuFormat(f[i]);
        if (c < 0) {
            t += f[i];
            continue;
        }
        qsizetype n = 1;
        while (i + 1 < f.size() && f[i + 1] == f[i]) {
            ++i;
            ++n;
        }
        QSpinBox* sp = six[static_cast<size_t>(c)];
        const int largeur = c == 2 ? 4 : 2;
        t += sp->value() == sp->minimum() ? QString(largeur, QLatin1Char('_'))
                                          : QStringLiteral("%1").arg(sp->value(), int(std::max<qsizetype>(n, 1)), 10,
                                                                      QLatin1Char('0'));
    }
    return t;
}

// An unfilled timestamp sets every box to its minimum, that is, empty. Signals are blocked so
// SixChange does not run and rewrite the text, and every red mark is cleared.
void TFmEtreFiche::RemplirSix(Six& six, const QDateTime& t)
{
    const bool vide = !HorodatageRenseigne(t);
    const int v[] = {t.date().day(), t.date().month(), t.date().year(), t.time().hour(), t.time().minute(),
                     t.time().second()};
    for (size_t i = 0; i < 6; ++i) {
        QSignalBlocker b(six[i]);
        six[i]->setValue(vide ? six[i]->minimum() : v[i]);
        MarquerChamp(six[i], false);
    }
}

// setModified(false) makes sure a later editingFinished does not send this programmatic text back
// through TexteChange.
void TFmEtreFiche::DefinirLegal(const QDateTime& t)
{
    RemplirSix(legal_, t);
    edTpsLegal_->setText(HorodatageRenseigne(t) ? TexteDateHeureLong(t) : QString());
    edTpsLegal_->setModified(false);
    MarquerChamp(edTpsLegal_, false);
    ActualiserBoutons();
    ActualiserStatut();
}

// The Julian day is shown only in strict mode and only when the time is filled; Afficher
// overwrites it with the stored value right after.
void TFmEtreFiche::DefinirTU(const QDateTime& t)
{
    RemplirSix(tu_, t);
    edTpsUniversel_->setText(HorodatageRenseigne(t) ? TexteDateHeureLong(t) : QString());
    edTpsUniversel_->setModified(false);
    MarquerChamp(edTpsUniversel_, false);
    if (strict_ && HorodatageRenseigne(t))
        lblJourJulien_->setText(QLocale().toString(DateHeureVersJJ(DateHeureDepuis(t)), 'f', 6));
    else
        lblJourJulien_->clear();
    ActualiserBoutons();
    ActualiserStatut();
}

// Ignored while charge_ is set. Runs LegalOuTUChange first, so a legal box change in strict mode
// drops a computed universal time before the text is rewritten. Only day, month and year are
// marked, since LireSix's reasons concern the date; the text then holds raw TexteSix output when
// invalid, the long form when valid, or nothing when empty.
void TFmEtreFiche::SixChange(bool legal)
{
    if (charge_)
        return;
    Six& six = legal ? legal_ : tu_;
    bool invalide = false;
    QString raison;
    const QDateTime t = LireSix(six, invalide, &raison);
    LegalOuTUChange(legal);
    for (int i = 0; i < 3; ++i)
        MarquerChamp(six[static_cast<size_t>(i)], invalide, raison);
    // The text always shows what the fields hold, also a date that cannot be kept (then
    // red, with the reason under the pointer and in the status line).
    QLineEdit* texte = legal ? edTpsLegal_ : edTpsUniversel_;
    texte->setText(invalide ? TexteSix(six) : HorodatageRenseigne(t) ? TexteDateHeureLong(t) : QString());
    texte->setModified(false);
    MarquerChamp(texte, invalide, raison);
    if (!legal)
        lblJourJulien_->setText(strict_ && !invalide && HorodatageRenseigne(t)
                                    ? QLocale().toString(DateHeureVersJJ(DateHeureDepuis(t)), 'f', 6)
                                    : QString());
    ActualiserBoutons();
    ActualiserStatut();
    Signaler();
}

// Acts only when the user modified the text, and clears that flag at once, so the second call from
// Verifier or a repeated editingFinished does nothing. Emptied text clears the boxes. Text that
// reads goes through DefinirLegal or DefinirTU.
void TFmEtreFiche::TexteChange(bool legal)
{
    QLineEdit* texte = legal ? edTpsLegal_ : edTpsUniversel_;
    if (!texte->isModified())
        return;
    texte->setModified(false);
    if (texte->text().trimmed().isEmpty()) {
        legal ? DefinirLegal({}) : DefinirTU({});
        LegalOuTUChange(legal);
        Signaler();
        return;
    }
    const QDateTime t = LitTexteDateHeure(texte->text());
    if (!t.isValid()) {
        // An impossible date typed in the right shape goes into the six fields as typed,
        // which say why it cannot be kept; the text then shows what they hold.
        Six& six = legal ? legal_ : tu_;
        // Every number must be above its box's minimum and within its maximum. "31/04/1990 10:15"
        // passes and reaches the boxes, whose check then names April's 30 days; "00/04/1990" fails
        // since a day of 0 is not above 0, and falls to the unreadable message.
        if (const auto n = NombresDateHeure(texte->text())) {
            bool tient = true;
            for (size_t i = 0; i < 6; ++i)
                tient = tient && (*n)[i] > six[i]->minimum() && (*n)[i] <= six[i]->maximum();
            if (tient) {
                // Values are set with signals blocked so SixChange runs once, below, with all six
                // in place.
                for (size_t i = 0; i < 6; ++i) {
                    QSignalBlocker b(six[i]);
                    six[i]->setValue((*n)[i]);
                }
                SixChange(legal);
                return;
            }
        }
        // The boxes keep what they held before; only the text goes red, with the typed text and
        // the shown format.
        MarquerChamp(texte, true,
                     QStringLiteral("Date et heure illisibles : %1 (format %2, date possible, année 1600 au "
                                    "moins).")
                         .arg(texte->text().trimmed(), lblFormat_->text()));
        ActualiserStatut();
        return;
    }
    legal ? DefinirLegal(t) : DefinirTU(t);
    LegalOuTUChange(legal);
    Signaler();
}

void TFmEtreFiche::LegalOuTUChange(bool legal)
{
    // A universal time computed from a legal time goes with it when the legal time is
    // changed in a new record: the post then computes it again instead of keeping one
    // of another hour. A universal time typed by the user is the user's.
    if (legal && strict_ && tuCalcule_)
        DefinirTU({});
    // Reset on every call: after any change to either time, the universal time counts as the
    // user's until BtnTUClick sets the flag again.
    tuCalcule_ = false;
}

bool TFmEtreFiche::eventFilter(QObject* objet, QEvent* evenement)
{
    // The event is passed on unchanged afterwards, so the focus still moves.
    if (evenement->type() == QEvent::FocusOut)
        for (size_t s = 0; s < 2; ++s) {
            if (objet == edLatitude_[s])
                CoordonneeQuittee(edLatitude_[s], true);
            else if (objet == edLongitude_[s])
                CoordonneeQuittee(edLongitude_[s], false);
        }
    return QWidget::eventFilter(objet, evenement);
}

// The digits last checked are kept in the field's "chiffresVerifies" property; leaving again with
// the same non-empty digits returns early, so the warning box is not shown twice. Empty digits
// clear the mark and are remembered too. A failing value is marked red, named with its place and
// reported in a warning dialog.
void TFmEtreFiche::CoordonneeQuittee(QLineEdit* ed, bool latitude)
{
    const QString chiffres = ChiffresCoordonnee(ed->text());
    // One warning per value: leaving the field again with the same digits says nothing more.
    const char* vu = "chiffresVerifies";
    if (ed->property(vu).toString() == chiffres && !chiffres.isEmpty())
        return;
    ed->setProperty(vu, chiffres);
    if (chiffres.isEmpty()) {
        MarquerChamp(ed, false);
        return;
    }
    const QString erreur = latitude ? ErreurLatitude(chiffres) : ErreurLongitude(chiffres);
    const bool naissance = ed == edLatitude_[0] || ed == edLongitude_[0];
    const QString message =
        erreur + (naissance ? QStringLiteral(" (lieu de naissance)") : QStringLiteral(" (lieu actuel)"));
    MarquerChamp(ed, !erreur.isEmpty(), message);
    ActualiserStatut();
    if (!erreur.isEmpty())
        MessageJournal(message, TypeMessage::Avertissement, BoutonsMessage::Ok);
}

// True only when the current place has no digits in latitude or longitude and both birthplace
// coordinates pass their checks.
bool TFmEtreFiche::LieuActuelVideNaissanceValide() const
{
    return ChiffresCoordonnee(edLatitude_[1]->text()).isEmpty() &&
        ChiffresCoordonnee(edLongitude_[1]->text()).isEmpty() &&
        ErreurLatitude(ChiffresCoordonnee(edLatitude_[0]->text())).isEmpty() &&
        ErreurLongitude(ChiffresCoordonnee(edLongitude_[0]->text())).isEmpty();
}

// Marks both fields of place s and returns the latitude error before the longitude one, each
// followed by the place's name; empty means both pass. For the current place, the hint about the
// copy button is added only when it is empty and the birthplace is valid.
QString TFmEtreFiche::VerifierLieu(size_t s)
{
    const QString la = ErreurLatitude(ChiffresCoordonnee(edLatitude_[s]->text()));
    const QString lo = ErreurLongitude(ChiffresCoordonnee(edLongitude_[s]->text()));
    QString lieu = s == 0 ? QStringLiteral(" (lieu de naissance)") : QStringLiteral(" (lieu actuel)");
    // The current place is the residence of the returns; an empty one is most often the
    // birthplace, which the button beside it copies.
    if (s == 1 && LieuActuelVideNaissanceValide())
        lieu += QStringLiteral(" Le bouton « Copie depuis lieu de naissance » reprend les coordonnées du lieu de "
                               "naissance.");
    MarquerChamp(edLatitude_[s], !la.isEmpty(), la + lieu);
    MarquerChamp(edLongitude_[s], !lo.isEmpty(), lo + lieu);
    if (!la.isEmpty())
        return la + lieu;
    if (!lo.isEmpty())
        return lo + lieu;
    return {};
}

// A legal time counts as present when it reads or is invalid. The conversion button needs a
// filled, valid legal time. Clearing the legal time needs anything in it. Clearing the universal
// time is always possible outside strict mode, and in strict mode only when the universal time
// holds something.
void TFmEtreFiche::ActualiserBoutons()
{
    bool inv = false;
    const bool legal = HorodatageRenseigne(LireSix(legal_, inv)) || inv;
    btnTU_->setEnabled(legal && !inv);
    btnEffacerLegal_->setEnabled(legal);
    bool invTU = false;
    btnEffacerTU_->setEnabled(!strict_ || HorodatageRenseigne(LireSix(tu_, invTU)) || invTU);
}

void TFmEtreFiche::ActualiserHemispheres()
{
    for (size_t s = 0; s < 2; ++s) {
        btnNord_[s]->setText(nord_[s] ? QStringLiteral("NORD") : QStringLiteral("SUD"));
        btnEst_[s]->setText(est_[s] ? QStringLiteral("EST") : QStringLiteral("OUEST"));
    }
}

void TFmEtreFiche::Signaler()
{
    if (!charge_)
        emit Modifie();
}

// Keeps the chosen country codes and group, refills both country lists with the same rows behind a
// blank item whose data is an empty string, and refills the groups behind a blank item with no
// data, which Lire reads as no group. It then selects the kept values again; a value gone from the
// table falls to the blank. charge_ keeps the index-change handlers from signalling. A database
// error is logged and the reselection still runs.
void TFmEtreFiche::RechargerListes()
{
    charge_ = true;
    const QString pays[2] = {cbPays_[0]->currentData().toString(), cbPays_[1]->currentData().toString()};
    const QVariant groupe = cbGroupe_->currentData();
    try {
        const std::vector<TablePays::Ligne> listePays = TablePays(md_).Liste();
        for (QComboBox* cb : cbPays_) {
            cb->clear();
            cb->addItem(QString(), QString());
        }
        for (const TablePays::Ligne& p : listePays)
            for (QComboBox* cb : cbPays_)
                cb->addItem(p.Nom, p.IdPays);
        QSqlQuery g = TableGroupes(md_).Liste(TableGroupes::Ordre::Libelle);
        cbGroupe_->clear();
        cbGroupe_->addItem(QString(), QVariant());
        while (g.next())
            cbGroupe_->addItem(LitTexte(g.value(1)), g.value(0).toInt());
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmEtre.RechargerListes] ") + e.texte());
    }
    for (size_t s = 0; s < 2; ++s) {
        ChoisirDonnee(cbPays_[s], pays[s]);
        edVille_[s]->setEnabled(!cbPays_[s]->currentData().toString().isEmpty());
    }
    ChoisirDonnee(cbGroupe_, groupe);
    charge_ = false;
}

// etre_ keeps the whole record so that Lire returns the fields the card does not show as they
// came. Any Sexe other than "M" or "F" shows as X.
void TFmEtreFiche::Afficher(const Etre& e)
{
    charge_ = true;
    etre_ = e;
    tuCalcule_ = false;
    edPrenom_->setText(e.Prenom);
    edNom_->setText(e.Nom);
    edPseudo_->setText(e.Pseudo);
    rbSexe_[e.Sexe == QLatin1String("M") ? 0 : e.Sexe == QLatin1String("F") ? 1 : 2]->setChecked(true);
    DefinirLegal(e.TpsLegal);
    DefinirTU(e.TpsUniversel);
    // The stored Julian day replaces whatever DefinirTU computed or cleared just above.
    lblJourJulien_->setText(e.JourJulien ? QLocale().toString(*e.JourJulien, 'f', 6) : QString());
    const QString* paysCodes[] = {&e.NatPaysCode, &e.RevPaysCode};
    const QString* villes[] = {&e.NatVille, &e.RevVille};
    const QString* lats[] = {&e.NatLatitude, &e.RevLatitude};
    const QString* longs[] = {&e.NatLongitude, &e.RevLongitude};
    nord_ = {e.NatLatNord, e.RevLatNord};
    est_ = {e.NatLongEst, e.RevLongEst};
    for (size_t s = 0; s < 2; ++s) {
        ChoisirDonnee(cbPays_[s], *paysCodes[s]);
        edVille_[s]->setText(*villes[s]);
        edVille_[s]->setEnabled(!cbPays_[s]->currentData().toString().isEmpty());
        edLatitude_[s]->setText(*lats[s]);
        edLongitude_[s]->setText(*longs[s]);
        MarquerChamp(edLatitude_[s], false);
        MarquerChamp(edLongitude_[s], false);
    }
    ActualiserHemispheres();
    edCommentaire_->setPlainText(e.Commentaire);
    ChoisirDonnee(cbGroupe_, e.IdGroupe ? QVariant(*e.IdGroupe) : QVariant());
    charge_ = false;
}

// The invalid flag is not used here: an impossible date reads as an empty QDateTime, and only
// Verifier reports it. Country names are kept only with a country code, coordinates are stored as
// digits only, and the blank classification reads as no group.
Etre TFmEtreFiche::Lire() const
{
    Etre e = etre_;
    e.Prenom = edPrenom_->text().trimmed();
    e.Nom = edNom_->text().trimmed();
    e.Pseudo = edPseudo_->text().trimmed();
    e.Sexe = rbSexe_[0]->isChecked() ? QStringLiteral("M") : rbSexe_[1]->isChecked() ? QStringLiteral("F")
                                                                                      : QStringLiteral("X");
    bool inv = false;
    e.TpsLegal = LireSix(legal_, inv);
    e.TpsUniversel = LireSix(tu_, inv);
    e.NatPaysCode = cbPays_[0]->currentData().toString();
    e.RevPaysCode = cbPays_[1]->currentData().toString();
    e.NatPays = e.NatPaysCode.isEmpty() ? QString() : cbPays_[0]->currentText();
    e.RevPays = e.RevPaysCode.isEmpty() ? QString() : cbPays_[1]->currentText();
    e.NatVille = edVille_[0]->text().trimmed();
    e.RevVille = edVille_[1]->text().trimmed();
    e.NatLatitude = ChiffresCoordonnee(edLatitude_[0]->text());
    e.NatLongitude = ChiffresCoordonnee(edLongitude_[0]->text());
    e.RevLatitude = ChiffresCoordonnee(edLatitude_[1]->text());
    e.RevLongitude = ChiffresCoordonnee(edLongitude_[1]->text());
    e.NatLatNord = nord_[0];
    e.NatLongEst = est_[0];
    e.RevLatNord = nord_[1];
    e.RevLongEst = est_[1];
    e.Commentaire = edCommentaire_->toPlainText();
    const QVariant g = cbGroupe_->currentData();
    e.IdGroupe = g.isValid() ? std::optional<qint32>(g.toInt()) : std::nullopt;
    e.NomGroupe = g.isValid() ? cbGroupe_->currentText() : QString();
    return e;
}

// Commits typed but unleft texts first, then checks the legal time, the universal time and the
// places, keeping only the first error found while still marking every field. With lieuActuel
// false only the birthplace is checked. An empty current place with a valid birthplace prompts to
// copy it; a yes copies before the checks, so the copied coordinates are verified too. An empty
// result means everything passed.
QString TFmEtreFiche::Verifier(bool lieuActuel)
{
    // A text typed and not yet left counts.
    TexteChange(true);
    TexteChange(false);
    QString erreur;
    const auto noter = [&erreur](const QString& m) {
        if (erreur.isEmpty())
            erreur = m;
    };
    // The six fields first: a text that is red because of them says the same.
    const auto six = [&](Six& s, QLineEdit* texte, const QString& quoi, const QString& illisible) {
        bool inv = false;
        QString raison;
        LireSix(s, inv, &raison);
        for (int i = 0; i < 3; ++i)
            MarquerChamp(s[static_cast<size_t>(i)], inv, raison);
        if (inv) {
            MarquerChamp(texte, true, raison);
            noter(QStringLiteral("%1 impossible : %2/%3/%4 (%5) Corrigez les champs marqués.")
                      .arg(quoi, s[0]->text().trimmed(), s[1]->text().trimmed(), s[2]->text().trimmed(), raison));
        } else if (texte->property(ProprieteInvalide).toBool()) {
            noter(illisible + texte->text());
        }
    };
    // Legal before universal: the returned message names the legal time when both are wrong.
    six(legal_, edTpsLegal_, QStringLiteral("Date légale"), QStringLiteral("Date et heure légales illisibles : "));
    six(tu_, edTpsUniversel_, QStringLiteral("Date du temps universel"),
        QStringLiteral("Temps universel illisible : "));
    if (lieuActuel && LieuActuelVideNaissanceValide() &&
        MessageJournal(QStringLiteral("Le lieu actuel n'est pas indiqué.\n\nReprendre le lieu de naissance comme lieu "
                                      "actuel ?"),
                       TypeMessage::Confirmation, BoutonsMessage::OuiNon) == ReponseMessage::Oui)
        CopierLieuNaissance();
    for (size_t s = 0; s < (lieuActuel ? 2u : 1u); ++s)
        noter(VerifierLieu(s));
    ActualiserStatut();
    return erreur;
}

void TFmEtreFiche::FocusPrenom()
{
    edPrenom_->setFocus();
}

// Verifier(false) runs the date and birthplace checks and marks the fields, but its message is
// shown only when the legal time is empty or invalid, which stops the conversion. Otherwise
// CalculerTempsUniversel gets the record as Lire builds it; getting no result leaves the focus in
// the universal time text. tuCalcule_ is set after DefinirTU, so nothing in that call clears it.
void TFmEtreFiche::BtnTUClick()
{
    // The conversion needs the legal time and the birthplace only: the current place
    // is checked when the person is posted.
    const QString erreur = Verifier(false);
    bool inv = false;
    if (!HorodatageRenseigne(LireSix(legal_, inv)) || inv) {
        if (!erreur.isEmpty())
            MessageJournal(erreur, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return;
    }
    const auto ut = CalculerTempsUniversel(md_, Lire(), this);
    if (!ut) {
        edTpsUniversel_->setFocus();
        return;
    }
    DefinirTU(*ut);
    tuCalcule_ = true;
    Signaler();
    emit TempsUniverselCalcule();
    edCommentaire_->setFocus();
}

void TFmEtreFiche::BtnEffacerLegalClick()
{
    // Called before clearing, so in strict mode a universal time computed from this legal time is
    // cleared with it.
    LegalOuTUChange(true);
    DefinirLegal({});
    Signaler();
    legal_[0]->setFocus();
}

void TFmEtreFiche::BtnEffacerTUClick()
{
    tuCalcule_ = false;
    DefinirTU({});
    Signaler();
}

void TFmEtreFiche::ChoisirPays(int sorte, const QString& idPays)
{
    const auto s = static_cast<size_t>(sorte);
    ChoisirDonnee(cbPays_[s], idPays);
    edVille_[s]->setEnabled(!cbPays_[s]->currentData().toString().isEmpty());
}

// In strict mode an empty town with a country chosen searches for the country's name, which is
// also written as the town cut to LongueurVille. On acceptance, country, town, coordinates and
// hemispheres are written with charge_ set, so one Signaler follows; any other outcome leaves the
// card as it was.
void TFmEtreFiche::BtnLieuClick(int sorte)
{
    const auto s = static_cast<size_t>(sorte);
    QString texte = edVille_[s]->text().trimmed();
    if (strict_ && texte.isEmpty() && !cbPays_[s]->currentData().toString().isEmpty()) {
        texte = cbPays_[s]->currentText();
        edVille_[s]->setText(texte.left(LongueurVille));
    }
    TFmLieux d(md_, gns_, texte, cbPays_[s]->currentData().toString(), this);
    if (ExecuterDialogue(d) != QDialog::Accepted)
        return;
    charge_ = true;
    ChoisirPays(sorte, d.IdPays());
    edVille_[s]->setText(d.Nom().left(LongueurVille));
    edLatitude_[s]->setText(d.Latitude());
    edLongitude_[s]->setText(d.Longitude());
    MarquerChamp(edLatitude_[s], false);
    MarquerChamp(edLongitude_[s], false);
    nord_[s] = d.LatNord();
    est_[s] = d.LongEst();
    ActualiserHemispheres();
    charge_ = false;
    Signaler();
}

// Needs valid birthplace coordinates. LieuAux returns a country id and a town for them and the
// hemispheres, and these fill the birthplace only; no match gives an information box.
void TFmEtreFiche::BtnRetrouverVilleClick()
{
    const QString lat = ChiffresCoordonnee(edLatitude_[0]->text());
    const QString lon = ChiffresCoordonnee(edLongitude_[0]->text());
    if (!ErreurLatitude(lat).isEmpty() || !ErreurLongitude(lon).isEmpty()) {
        MessageJournal(QStringLiteral("Données géographiques insuffisantes"), TypeMessage::Avertissement,
                       BoutonsMessage::Ok);
        return;
    }
    try {
        const auto lieu = TableEtres(md_).LieuAux(lat, lon, nord_[0], est_[0]);
        if (!lieu) {
            MessageJournal(QStringLiteral("Pas de correspondance trouvée"), TypeMessage::Information,
                           BoutonsMessage::Ok);
            return;
        }
        charge_ = true;
        ChoisirPays(0, lieu->first);
        edVille_[0]->setText(lieu->second);
        charge_ = false;
        Signaler();
    } catch (const ErreurBase& e) {
        // Reset here so a throw can never leave the card's signals switched off.
        charge_ = false;
        MessageJournal(QStringLiteral("Problème pour effectuer la recherche"), TypeMessage::Avertissement,
                       BoutonsMessage::Ok);
    }
}

void TFmEtreFiche::BtnCopierLieuClick()
{
    CopierLieuNaissance();
    legal_[0]->setFocus();
}

// Copies the birthplace's coordinates, hemispheres, country and town into the current place under
// charge_, with one Signaler at the end. Clearing "chiffresVerifies" lets CoordonneeQuittee check
// the copied digits again the next time the fields are left.
void TFmEtreFiche::CopierLieuNaissance()
{
    charge_ = true;
    edLatitude_[1]->setText(edLatitude_[0]->text());
    edLongitude_[1]->setText(edLongitude_[0]->text());
    nord_[1] = nord_[0];
    est_[1] = est_[0];
    // Empty values are copied too: the current place never keeps an old town.
    ChoisirPays(1, cbPays_[0]->currentData().toString());
    edVille_[1]->setText(edVille_[0]->text());
    for (QLineEdit* ed : {edLatitude_[1], edLongitude_[1]}) {
        MarquerChamp(ed, false);
        ed->setProperty("chiffresVerifies", QVariant());
    }
    ActualiserHemispheres();
    ActualiserStatut();
    charge_ = false;
    Signaler();
}

void TFmEtreFiche::BtnPaysDefautClick()
{
    // Stores the birthplace's country code as the default in the settings; with the blank country
    // chosen an empty code is stored.
    TFmReg().EcrireChaine(reg::CleRacine, reg::PaysCodeDefaut, cbPays_[0]->currentData().toString());
}

void TFmEtreFiche::BtnNordClick(int sorte)
{
    // Each click flips the hemisphere of place sorte; the button text follows through
    // ActualiserHemispheres, and Lire reads the flag.
    nord_[static_cast<size_t>(sorte)] = !nord_[static_cast<size_t>(sorte)];
    ActualiserHemispheres();
    Signaler();
}

void TFmEtreFiche::BtnEstClick(int sorte)
{
    // Same as BtnNordClick, for east or west.
    est_[static_cast<size_t>(sorte)] = !est_[static_cast<size_t>(sorte)];
    ActualiserHemispheres();
    Signaler();
}

} // namespace kelvarinth
