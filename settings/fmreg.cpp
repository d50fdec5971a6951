#include "settings/fmreg.h"

#include "settings/journal.h"
#include "settings/messages.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringConverter>
#include <QStringList>
#include <QVariant>

#include <bit>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace kelvarinth {

namespace {

std::mutex& VerrouMagasin()
{
    static std::mutex m;
    return m;
}

QString& MagasinRedirige()
{
    static QString f;
    return f;
}

QString CheminValeur(QAnyStringView cle, QAnyStringView nom)
{
    const QString c = cle.toString();
    return c.isEmpty() ? nom.toString() : c + QLatin1Char('/') + nom.toString();
}

// ---- What the store file is ------------------------------------------------------
//
// A store that is not a settings file (binary noise, a device, a folder) must not be
// read as one: the program would act as on a first start and then write over it. It
// is diagnosed before every use, reported once on screen and in the log, read as
// empty (defaults), and set aside under another name before the first write.

// A settings file is a few kilobytes; anything this large is not one.
constexpr qint64 TailleMagasinMax = 16 * 1024 * 1024;

enum class Lisibilite { Lisible, Illisible };

struct Diagnostic {
    Lisibilite lisibilite = Lisibilite::Lisible;
    bool ordinaire = true;   // a regular file or no file yet; false: never opened
    bool inscriptible = true;
    QString raison;          // why it cannot be read or written, French
};

// The content check is redone only when the file changes.
struct ContenuVu {
    qint64 taille = -1;
    qint64 modifie = 0;
    uint permissions = 0;
    bool lisible = true;
    QString raison;
};

std::mutex& VerrouDiagnostic()
{
    static std::mutex m;
    return m;
}

QHash<QString, ContenuVu>& ContenusVus()
{
    static QHash<QString, ContenuVu> h;
    return h;
}

// The first existing folder on the way up must take new files.
bool DossierInscriptible(const QString& dossier)
{
    QFileInfo d(dossier);
    while (!d.exists()) {
        const QString parent = d.absolutePath();
        if (parent == d.absoluteFilePath())
            return false;
        d = QFileInfo(parent);
    }
    return d.isDir() && d.isWritable();
}

ContenuVu ExamineContenu(const QFileInfo& info)
{
    ContenuVu c;
    c.taille = info.size();
    c.modifie = info.lastModified().toMSecsSinceEpoch();
    c.permissions = uint(info.permissions());
    QFile f(info.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        c.lisible = false;
        c.raison = QStringLiteral("lecture refusée : %1").arg(f.errorString());
    } else if (info.size() > TailleMagasinMax) {
        c.lisible = false;
        c.raison = QStringLiteral("fichier de %1 octets, trop grand pour un fichier de réglages").arg(info.size());
    } else {
        const QByteArray octets = f.read(TailleMagasinMax + 1);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString texte = utf8.decode(octets);
        if (octets.contains('\0') || utf8.hasError()) {
            c.lisible = false;
            c.raison = QStringLiteral("contenu binaire, ce n'est pas un fichier de réglages");
        }
    }
    return c;
}

Diagnostic Diagnostiquer(const QString& fichier)
{
    Diagnostic d;
    const QFileInfo info(fichier);
    if (!info.exists()) {
        // No store yet: a first start. It must be possible to create it.
        if (!DossierInscriptible(info.absolutePath())) {
            d.inscriptible = false;
            d.raison = QStringLiteral("le dossier « %1 » ne peut pas recevoir de fichier").arg(info.absolutePath());
        }
        return d;
    }
    if (info.isDir() || !info.isFile()) {
        d.lisibilite = Lisibilite::Illisible;
        d.ordinaire = false;
        d.inscriptible = false;
        d.raison = info.isDir() ? QStringLiteral("c'est un dossier")
                                : QStringLiteral("ce n'est pas un fichier ordinaire");
        return d;
    }
    ContenuVu c;
    {
        std::lock_guard lock(VerrouDiagnostic());
        c = ContenusVus().value(fichier);
    }
    if (c.taille != info.size() || c.modifie != info.lastModified().toMSecsSinceEpoch()
        || c.permissions != uint(info.permissions())) {
        c = ExamineContenu(info);
        std::lock_guard lock(VerrouDiagnostic());
        ContenusVus().insert(fichier, c);
    }
    if (!c.lisible) {
        d.lisibilite = Lisibilite::Illisible;
        d.raison = c.raison;
    }
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()) {
        d.inscriptible = false;
        if (d.raison.isEmpty())
            d.raison = QStringLiteral("écriture refusée");
    }
    return d;
}

// ---- Reporting, once per store and run ---------------------------------------------

struct Signalement {
    bool ecran = false;      // a box was shown for this store
    QSet<QString> journal;   // texts already logged
};

QHash<QString, Signalement>& Signalements()
{
    static QHash<QString, Signalement> h;
    return h;
}

// Shows the text once per store and run (as soon as a presenter is there to show it)
// and logs it once; `toujoursJournal` logs it at every call (refused writes).
void Signaler(const QString& fichier, const QString& texte, TypeMessage type, bool toujoursJournal = false)
{
    bool montrer = false;
    bool journaliser = false;
    {
        std::lock_guard lock(VerrouDiagnostic());
        Signalement& e = Signalements()[fichier];
        montrer = !e.ecran && MessagerieCourante() != nullptr;
        e.ecran = e.ecran || montrer;
        journaliser = toujoursJournal || !e.journal.contains(texte);
        e.journal.insert(texte);
    }
    if (montrer && journaliser)
        MessageJournal(texte, type, BoutonsMessage::Ok);
    else if (Messagerie* m = montrer ? MessagerieCourante() : nullptr)
        m->Afficher(texte, type, BoutonsMessage::Ok, 0);
    else if (journaliser)
        EcrireJournal(texte);
}

// The report of a store that cannot be read or written, with its kind; empty text
// when the store is fine.
std::pair<QString, TypeMessage> TexteDiagnostic(const QString& fichier, const Diagnostic& d)
{
    if (d.lisibilite == Lisibilite::Illisible && d.inscriptible)
        return {QStringLiteral("Fichier de réglages illisible « %1 » (%2) : les réglages par défaut sont utilisés. "
                               "Le fichier sera conservé sous un autre nom avant le premier enregistrement.")
                    .arg(fichier, d.raison),
                TypeMessage::Avertissement};
    if (d.lisibilite == Lisibilite::Illisible)
        return {QString::fromUtf8(TexteErreurEcritureRegistre)
                    + QStringLiteral("Fichier de réglages illisible « %1 » (%2) : les réglages par défaut sont "
                                     "utilisés et aucun changement ne pourra être enregistré.")
                          .arg(fichier, d.raison),
                TypeMessage::Erreur};
    if (!d.inscriptible)
        return {QString::fromUtf8(TexteErreurEcritureRegistre)
                    + QStringLiteral("Le fichier de réglages « %1 » ne peut pas être enregistré (%2) : les changements "
                                     "ne seront pas conservés.")
                          .arg(fichier, d.raison),
                TypeMessage::Erreur};
    return {QString(), TypeMessage::Information};
}

void SignalerDiagnostic(const QString& fichier, const Diagnostic& d)
{
    const auto [texte, type] = TexteDiagnostic(fichier, d);
    if (!texte.isEmpty())
        Signaler(fichier, texte, type);
}

// ---- Opening ------------------------------------------------------------------------

// Qt's parser prints a warning for a stored value of a type it does not know; such a
// value is left invalid and read as unreadable (default and a log line) instead.
QtMessageHandler g_avantFiltre = nullptr;
thread_local int t_filtreActif = 0;

void FiltreVariant(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (t_filtreActif > 0 && type == QtWarningMsg && message.startsWith(QLatin1String("QVariant::load")))
        return;
    if (g_avantFiltre)
        g_avantFiltre(type, contexte, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, contexte, message)));
}

std::recursive_mutex& VerrouFiltre()
{
    static std::recursive_mutex m;
    return m;
}

class FiltreVariantActif {
public:
    FiltreVariantActif() : lock_(VerrouFiltre())
    {
        avant_ = qInstallMessageHandler(FiltreVariant);
        installe_ = avant_ != FiltreVariant;
        if (installe_)
            g_avantFiltre = avant_;
        ++t_filtreActif;
    }
    ~FiltreVariantActif()
    {
        --t_filtreActif;
        if (installe_)
            qInstallMessageHandler(avant_);
    }
    FiltreVariantActif(const FiltreVariantActif&) = delete;
    FiltreVariantActif& operator=(const FiltreVariantActif&) = delete;

private:
    std::lock_guard<std::recursive_mutex> lock_;
    QtMessageHandler avant_ = nullptr;
    bool installe_ = false;
};

QString FichierUtilisateur()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Kelvarinth.ini");
}

QString FichierEffectif(const QString& fichier)
{
    return fichier.isEmpty() ? FichierUtilisateur() : fichier;
}

std::unique_ptr<QSettings> OuvrirFichier(const QString& fichier)
{
    FiltreVariantActif filtre;
    auto s = std::make_unique<QSettings>(FichierEffectif(fichier), QSettings::IniFormat);
    // The per-user store only; no system-wide values mixed in.
    s->setFallbacksEnabled(false);
    // The file is parsed at the first look-up: here, under the filter.
    s->contains(QStringLiteral("-"));
    return s;
}

// A store read as empty: what cannot be read gives the defaults. The file itself is
// never opened (a device or a pipe could block or never end).
bool LireRien(QIODevice&, QSettings::SettingsMap&)
{
    return true;
}
bool EcrireRien(QIODevice&, const QSettings::SettingsMap&)
{
    return false;
}

std::unique_ptr<QSettings> OuvrirVide(const QString& fichier, const Diagnostic& d)
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("illisible"), LireRien, EcrireRien);
    // Below a file that is not a folder nothing can exist: Qt finds no file to open.
    const QString chemin =
        d.ordinaire ? fichier + QStringLiteral(".absent/illisible") : fichier + QStringLiteral("/illisible");
    auto s = std::make_unique<QSettings>(chemin, format);
    s->setFallbacksEnabled(false);
    return s;
}

// The store as it can be read: its own content, or nothing when it is unreadable.
std::unique_ptr<QSettings> OuvrirDiagnostique(const QString& fichier, bool signaler)
{
    const QString f = FichierEffectif(fichier);
    const Diagnostic d = Diagnostiquer(f);
    if (signaler)
        SignalerDiagnostic(f, d);
    if (d.lisibilite == Lisibilite::Illisible)
        return OuvrirVide(f, d);
    return OuvrirFichier(f);
}

// A free name beside the store for a copy of it: "k.ini.illisible-20261213-153000".
QString NomDeCote(const QString& fichier)
{
    const QString base = fichier + QStringLiteral(".illisible-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nom = base;
    for (int i = 2; QFileInfo::exists(nom) || QFileInfo(nom).isSymLink(); ++i)
        nom = base + QStringLiteral("-%1").arg(i);
    return nom;
}

QSet<QString>& CopiesFaites()
{
    static QSet<QString> s;
    return s;
}

// A malformed store file is reported once per run; its readable values still count.
void SignalerFormat(const QSettings& s)
{
    if (s.status() != QSettings::FormatError)
        return;
    static std::mutex m;
    static QSet<QString> signales;
    {
        std::lock_guard lock(m);
        if (signales.contains(s.fileName()))
            return;
        signales.insert(s.fileName());
    }
    EcrireJournal(TexteErreur("TFmReg", QStringLiteral("Fichier de réglages mal formé « %1 » : "
                                                        "les lignes illisibles sont ignorées.").arg(s.fileName())));
}

enum class Etat { Absente, Lue, Illisible };

template <typename T>
struct Lecture {
    Etat etat = Etat::Absente;
    T valeur{};
};

QString Apercu(const QVariant& v)
{
    if (!v.isValid())
        return QStringLiteral("valeur non décodable");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("%1 octets").arg(v.toByteArray().size());
    if (v.typeId() == QMetaType::QStringList)
        return QLatin1Char('"') + v.toStringList().join(QStringLiteral(", ")) + QLatin1Char('"');
    if (v.canConvert<QString>())
        return QLatin1Char('"') + v.toString().left(80) + QLatin1Char('"');
    return QString::fromLatin1(v.typeName());
}

Lecture<QString> VersChaine(const QVariant& v)
{
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QString)
        return {Etat::Lue, v.toString()};
    // An unquoted text with commas comes back from the INI file as a list.
    if (v.typeId() == QMetaType::QStringList)
        return {Etat::Lue, v.toStringList().join(QStringLiteral(", "))};
    return {Etat::Illisible, {}};
}

Lecture<qint32> VersEntier(const QVariant& v)
{
    if (!v.isValid())
        return {};
    bool ok = false;
    qint32 n = 0;
    switch (v.typeId()) {
    case QMetaType::QString:
        n = v.toString().trimmed().toInt(&ok, 10);
        break;
    case QMetaType::Int:
        n = v.toInt(&ok);
        break;
    case QMetaType::LongLong: {
        const qlonglong l = v.toLongLong(&ok);
        ok = ok && l >= INT32_MIN && l <= INT32_MAX;
        n = qint32(l);
        break;
    }
    default:
        break;
    }
    if (!ok)
        return {Etat::Illisible, 0};
    return {Etat::Lue, n};
}

Lecture<bool> VersBooleen(const QVariant& v)
{
    const auto e = VersEntier(v);
    return {e.etat, e.valeur != 0};
}

Lecture<double> VersReel(const QVariant& v)
{
    if (!v.isValid())
        return {};
    if (v.typeId() != QMetaType::QByteArray)
        return {Etat::Illisible, 0.0};
    const QByteArray b = v.toByteArray();
    if (b.size() != 8)
        return {Etat::Illisible, 0.0};
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | std::uint8_t(b[i]);
    return {Etat::Lue, std::bit_cast<double>(bits)};
}

Lecture<TCouleur> VersCouleur(const QVariant& v)
{
    const auto t = VersChaine(v);
    if (t.etat != Etat::Lue)
        return {t.etat, {}};
    if (const auto c = TexteVersCouleur(t.valeur))
        return {Etat::Lue, *c};
    return {Etat::Illisible, {}};
}

QByteArray OctetsReel(double valeur)
{
    std::uint64_t bits = std::bit_cast<std::uint64_t>(valeur);
    QByteArray b(8, '\0');
    for (int i = 0; i < 8; ++i) {
        b[i] = char(bits & 0xFF);
        bits >>= 8;
    }
    return b;
}

QString TexteDefaut(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }
QString TexteDefaut(qint32 v) { return QString::number(v); }
QString TexteDefaut(bool v) { return v ? QStringLiteral("vrai") : QStringLiteral("faux"); }
QString TexteDefaut(double v) { return QString::number(v, 'g', 17); }
QString TexteDefaut(TCouleur v) { return CouleurVersTexte(v); }

// Reads one value; an unreadable one gives the default and a log line.
template <typename T, typename Conv>
T LireAvecDefaut(const QSettings& s, const QString& cheminComplet, const QString& nomLocal,
                 const T& defaut, Conv conv, const char* methode)
{
    const QVariant v = s.value(nomLocal);
    auto l = conv(v);
    // A value the store could not decode at all (a broken "@Variant(…)") is there
    // but invalid.
    if (l.etat == Etat::Absente && s.contains(nomLocal))
        l.etat = Etat::Illisible;
    if (l.etat == Etat::Lue)
        return l.valeur;
    if (l.etat == Etat::Illisible)
        EcrireJournal(TexteErreur(methode, QStringLiteral("Valeur « %1 » illisible (%2) : valeur par défaut %3.")
                                               .arg(cheminComplet, Apercu(v), TexteDefaut(defaut))));
    return defaut;
}

template <typename T, typename Conv>
bool LireSiPresent(const QSettings& s, const QString& cheminComplet, const QString& nomLocal, T& variable,
                   Conv conv, const char* methode)
{
    const QVariant v = s.value(nomLocal);
    auto l = conv(v);
    if (l.etat == Etat::Absente && s.contains(nomLocal))
        l.etat = Etat::Illisible;
    if (l.etat == Etat::Lue) {
        variable = l.valeur;
        return true;
    }
    if (l.etat == Etat::Illisible)
        EcrireJournal(TexteErreur(methode, QStringLiteral("Valeur « %1 » illisible (%2) : valeur conservée.")
                                               .arg(cheminComplet, Apercu(v))));
    return false;
}

QString MessageMagasin(const QSettings& s)
{
    switch (s.status()) {
    case QSettings::AccessError:
        return QStringLiteral("Accès refusé au fichier « %1 ».").arg(s.fileName());
    case QSettings::FormatError:
        return QStringLiteral("Format incorrect du fichier « %1 ».").arg(s.fileName());
    default:
        return QString();
    }
}

// A refused write: shown once per store and run (the user knows then that changes are
// lost), logged every time.
void SignalerEchecEcriture(const QString& fichier, const QString& message)
{
    Signaler(fichier, QString::fromUtf8(TexteErreurEcritureRegistre) + message, TypeMessage::Erreur, true);
}

} // namespace

// ---- CleReg ----------------------------------------------------------------------

CleReg::CleReg(std::unique_ptr<QSettings> s, QString cle) : s_(std::move(s)), cle_(std::move(cle))
{
    if (!cle_.isEmpty())
        s_->beginGroup(cle_);
}

CleReg::CleReg(CleReg&&) noexcept = default;
CleReg& CleReg::operator=(CleReg&&) noexcept = default;
CleReg::~CleReg() = default;

bool CleReg::Existe() const
{
    return !s_->childKeys().isEmpty() || !s_->childGroups().isEmpty();
}

bool CleReg::ValeurExiste(QAnyStringView nom) const
{
    return s_->contains(nom);
}

QString CleReg::LireChaine(QAnyStringView nom, const QString& defaut) const
{
    return LireAvecDefaut(*s_, CheminValeur(cle_, nom), nom.toString(), defaut, VersChaine, "TFmReg.LireChaine");
}

qint32 CleReg::LireEntier(QAnyStringView nom, qint32 defaut) const
{
    return LireAvecDefaut(*s_, CheminValeur(cle_, nom), nom.toString(), defaut, VersEntier, "TFmReg.LireEntier");
}

bool CleReg::LireBooleen(QAnyStringView nom, bool defaut) const
{
    return LireAvecDefaut(*s_, CheminValeur(cle_, nom), nom.toString(), defaut, VersBooleen, "TFmReg.LireBooleen");
}

double CleReg::LireReel(QAnyStringView nom, double defaut) const
{
    return LireAvecDefaut(*s_, CheminValeur(cle_, nom), nom.toString(), defaut, VersReel, "TFmReg.LireReel");
}

TCouleur CleReg::LireCouleur(QAnyStringView nom, TCouleur defaut) const
{
    return LireAvecDefaut(*s_, CheminValeur(cle_, nom), nom.toString(), defaut, VersCouleur, "TFmReg.LireCouleur");
}

bool CleReg::LireEntierSiPresent(QAnyStringView nom, qint32& variable) const
{
    return LireSiPresent(*s_, CheminValeur(cle_, nom), nom.toString(), variable, VersEntier,
                         "TFmReg.LireEntierSiPresent");
}

bool CleReg::LireBooleenSiPresent(QAnyStringView nom, bool& variable) const
{
    return LireSiPresent(*s_, CheminValeur(cle_, nom), nom.toString(), variable, VersBooleen,
                         "TFmReg.LireBooleenSiPresent");
}

// ---- TFmReg ----------------------------------------------------------------------

TFmReg::TFmReg(QString fichierIni) : fichier_(std::move(fichierIni)) {}

void TFmReg::RedirigerMagasin(const QString& fichierIni)
{
    std::lock_guard lock(VerrouMagasin());
    MagasinRedirige() = fichierIni;
}

QString TFmReg::VerifierFichier(const QString& fichierIni)
{
    const QFileInfo info(fichierIni);
    if (fichierIni.isEmpty() || !info.exists())
        return QStringLiteral("Fichier de réglages introuvable : « %1 ».").arg(fichierIni);
    if (info.isDir())
        return QStringLiteral("« %1 » est un dossier, pas un fichier de réglages.").arg(fichierIni);
    if (!info.isFile())
        return QStringLiteral("« %1 » n'est pas un fichier ordinaire, pas un fichier de réglages.").arg(fichierIni);
    QFile f(fichierIni);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Fichier de réglages illisible : « %1 ».").arg(fichierIni);
    f.close();
    const Diagnostic d = Diagnostiquer(fichierIni);
    if (d.lisibilite == Lisibilite::Illisible)
        return QStringLiteral("Fichier de réglages illisible : « %1 » (%2).").arg(fichierIni, d.raison);
    if (OuvrirFichier(fichierIni)->status() == QSettings::FormatError)
        return QStringLiteral("Fichier de réglages mal formé : « %1 ».").arg(fichierIni);
    return QString();
}

void TFmReg::VerifierMagasin() const
{
    const QString fichier = FichierCourant();
    SignalerDiagnostic(fichier, Diagnostiquer(fichier));
}

QString TFmReg::ProblemeMagasin() const
{
    const QString fichier = FichierCourant();
    return TexteDiagnostic(fichier, Diagnostiquer(fichier)).first;
}

QString TFmReg::FichierMagasinUtilisateur()
{
    return FichierUtilisateur();
}

QString TFmReg::FichierCourant() const
{
    QString fichier = fichier_;
    if (fichier.isEmpty()) {
        std::lock_guard lock(VerrouMagasin());
        fichier = MagasinRedirige();
    }
    return FichierEffectif(fichier);
}

QString TFmReg::Fichier() const
{
    return FichierCourant();
}

std::unique_ptr<QSettings> TFmReg::Ouvrir() const
{
    auto s = OuvrirDiagnostique(FichierCourant(), true);
    SignalerFormat(*s);
    return s;
}

CleReg TFmReg::OuvrirCle(QAnyStringView cle) const
{
    return CleReg(Ouvrir(), cle.toString());
}

QString TFmReg::LireChaine(QAnyStringView cle, QAnyStringView nom, const QString& defaut) const
{
    return OuvrirCle(cle).LireChaine(nom, defaut);
}

qint32 TFmReg::LireEntier(QAnyStringView cle, QAnyStringView nom, qint32 defaut) const
{
    return OuvrirCle(cle).LireEntier(nom, defaut);
}

bool TFmReg::LireBooleen(QAnyStringView cle, QAnyStringView nom, bool defaut) const
{
    return OuvrirCle(cle).LireBooleen(nom, defaut);
}

double TFmReg::LireReel(QAnyStringView cle, QAnyStringView nom, double defaut) const
{
    return OuvrirCle(cle).LireReel(nom, defaut);
}

TCouleur TFmReg::LireCouleur(QAnyStringView cle, QAnyStringView nom, TCouleur defaut) const
{
    return OuvrirCle(cle).LireCouleur(nom, defaut);
}

bool TFmReg::LireBooleenSilencieux(QAnyStringView cle, QAnyStringView nom, bool defaut) const noexcept
{
    try {
        // No report from here: the log reads its own switch with this.
        const auto l = VersBooleen(OuvrirDiagnostique(FichierCourant(), false)->value(CheminValeur(cle, nom)));
        return l.etat == Etat::Lue ? l.valeur : defaut;
    } catch (...) {
        return defaut;
    }
}

bool TFmReg::ValeurExiste(QAnyStringView cle, QAnyStringView nom) const
{
    return Ouvrir()->contains(CheminValeur(cle, nom));
}

bool TFmReg::EcrireValeur(QAnyStringView cle, QAnyStringView nom, const QVariant& valeur) const
{
    const QString fichier = FichierCourant();
    const Diagnostic d = Diagnostiquer(fichier);
    SignalerDiagnostic(fichier, d);
    if (!d.inscriptible) {
        SignalerEchecEcriture(fichier, QStringLiteral("Fichier de réglages « %1 » : %2.").arg(fichier, d.raison));
        return false;
    }
    if (d.lisibilite == Lisibilite::Illisible) {
        // What could not be read is kept whole under another name; the store starts anew.
        const QString deCote = NomDeCote(fichier);
        if (!QFile::rename(fichier, deCote)) {
            SignalerEchecEcriture(fichier, QStringLiteral("Le fichier de réglages illisible « %1 » n'a pas pu "
                                                          "être conservé sous « %2 » : rien n'est écrit.")
                                               .arg(fichier, deCote));
            return false;
        }
        EcrireJournal(TexteErreur("TFmReg", QStringLiteral("Fichier de réglages illisible « %1 » conservé sous "
                                                           "« %2 » ; un nouveau fichier de réglages est créé.")
                                                .arg(fichier, deCote)));
    }
    auto s = OuvrirFichier(fichier);
    SignalerFormat(*s);
    const QString chemin = CheminValeur(cle, nom);
    if (!s->isWritable()) {
        SignalerEchecEcriture(fichier, QStringLiteral("Accès refusé au fichier « %1 ».").arg(s->fileName()));
        return false;
    }
    if (s->status() == QSettings::FormatError) {
        // Rewriting keeps only the lines that could be read: the file as it was is
        // copied first, once per run.
        bool copier = false;
        {
            std::lock_guard lock(VerrouDiagnostic());
            copier = !CopiesFaites().contains(fichier);
        }
        if (copier) {
            const QString copie = NomDeCote(fichier);
            if (!QFile::copy(fichier, copie)) {
                SignalerEchecEcriture(fichier, QStringLiteral("Le fichier de réglages mal formé « %1 » n'a pas pu "
                                                              "être copié sous « %2 » : rien n'est écrit.")
                                                   .arg(fichier, copie));
                return false;
            }
            {
                std::lock_guard lock(VerrouDiagnostic());
                CopiesFaites().insert(fichier);
            }
            EcrireJournal(TexteErreur("TFmReg", QStringLiteral("Fichier de réglages mal formé « %1 » copié sous "
                                                               "« %2 » avant d'être réécrit.")
                                                    .arg(fichier, copie)));
        }
    }
    if (valeur.isValid())
        s->setValue(chemin, valeur);
    else
        s->remove(chemin);
    s->sync();
    // A file that was malformed when read is rewritten with what could be read;
    // only a refused access is a failed write.
    if (s->status() == QSettings::AccessError) {
        SignalerEchecEcriture(fichier, MessageMagasin(*s));
        return false;
    }
    return true;
}

bool TFmReg::EcrireChaine(QAnyStringView cle, QAnyStringView nom, const QString& valeur) const
{
    return EcrireValeur(cle, nom, QVariant(valeur));
}

bool TFmReg::EcrireEntier(QAnyStringView cle, QAnyStringView nom, qint32 valeur) const
{
    return EcrireValeur(cle, nom, QVariant(QString::number(valeur)));
}

bool TFmReg::EcrireBooleen(QAnyStringView cle, QAnyStringView nom, bool valeur) const
{
    return EcrireValeur(cle, nom, QVariant(valeur ? QStringLiteral("1") : QStringLiteral("0")));
}

bool TFmReg::EcrireReel(QAnyStringView cle, QAnyStringView nom, double valeur) const
{
    return EcrireValeur(cle, nom, QVariant(OctetsReel(valeur)));
}

bool TFmReg::EcrireCouleur(QAnyStringView cle, QAnyStringView nom, TCouleur valeur) const
{
    return EcrireValeur(cle, nom, QVariant(CouleurVersTexte(valeur)));
}

bool TFmReg::SupprimerValeur(QAnyStringView cle, QAnyStringView nom) const
{
    if (!ValeurExiste(cle, nom))
        return true;
    return EcrireValeur(cle, nom, QVariant());
}

} // namespace kelvarinth
