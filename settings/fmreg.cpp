#include "settings/fmreg.h"

#include "settings/journal.h"
#include "settings/messages.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <bit>
#include <cstring>
#include <mutex>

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

std::unique_ptr<QSettings> OuvrirFichier(const QString& fichier)
{
    std::unique_ptr<QSettings> s;
    if (fichier.isEmpty())
        s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kelvarinth"));
    else
        s = std::make_unique<QSettings>(fichier, QSettings::IniFormat);
    // The per-user store only; no system-wide values mixed in.
    s->setFallbacksEnabled(false);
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

void SignalerEchecEcriture(const QString& message)
{
    MessageJournal(QString::fromUtf8(TexteErreurEcritureRegistre) + message, TypeMessage::Erreur,
                   BoutonsMessage::Ok);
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
    QFile f(fichierIni);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Fichier de réglages illisible : « %1 ».").arg(fichierIni);
    f.close();
    if (OuvrirFichier(fichierIni)->status() == QSettings::FormatError)
        return QStringLiteral("Fichier de réglages mal formé : « %1 ».").arg(fichierIni);
    return QString();
}

QString TFmReg::FichierMagasinUtilisateur()
{
    return OuvrirFichier(QString())->fileName();
}

QString TFmReg::Fichier() const
{
    return Ouvrir()->fileName();
}

std::unique_ptr<QSettings> TFmReg::Ouvrir() const
{
    QString fichier = fichier_;
    if (fichier.isEmpty()) {
        std::lock_guard lock(VerrouMagasin());
        fichier = MagasinRedirige();
    }
    auto s = OuvrirFichier(fichier);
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
        QString fichier = fichier_;
        if (fichier.isEmpty()) {
            std::lock_guard lock(VerrouMagasin());
            fichier = MagasinRedirige();
        }
        const auto l = VersBooleen(OuvrirFichier(fichier)->value(CheminValeur(cle, nom)));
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
    auto s = Ouvrir();
    const QString chemin = CheminValeur(cle, nom);
    if (!s->isWritable()) {
        SignalerEchecEcriture(QStringLiteral("Accès refusé au fichier « %1 ».").arg(s->fileName()));
        return false;
    }
    if (valeur.isValid())
        s->setValue(chemin, valeur);
    else
        s->remove(chemin);
    s->sync();
    // A file that was malformed when read is rewritten with what could be read;
    // only a refused access is a failed write.
    if (s->status() == QSettings::AccessError) {
        SignalerEchecEcriture(MessageMagasin(*s));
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
