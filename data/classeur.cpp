/*
 * Writes a FeuilleClasseur to an .xlsx file through libxlsxwriter, and builds such sheets from
 * result tables. EcrireClasseur checks that the folder exists, creates a temporary file beside the
 * target, lets Ecrire fill it, then renames it over the target. Ecrire writes each cell, keeps the
 * longest text of each column, sets the column widths and closes the workbook; it stops at the
 * first failure and returns a French reason. Classeur owns the workbook handle, so every early
 * return still closes it, and Fermer returns the result of that close on the normal path.
 */
#include "data/classeur.h"

extern "C" {
#include <xlsxwriter.h>
}

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <map>

#include <sys/stat.h>

namespace kelvarinth {

namespace {

// Width of a column holding `n` characters, in the spreadsheet's character units.
double Largeur(int n)
{
    // For example, 5 characters get the minimum width of 8.43, 30 characters get 32, and widths
    // never exceed 255.
    return std::min(255.0, std::max(8.43, n + 2.0));
}

int LongueurTexte(const std::string& t)
{
    // Code points: UTF-8 continuation bytes do not count.
    int n = 0;
    for (unsigned char c : t)
        n += (c & 0xC0) != 0x80;
    return n;
}

QString Raison(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

// Closes the workbook once, whatever happens before.
class Classeur {
public:
    explicit Classeur(const QByteArray& chemin)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_FALSE;  // rows are revisited
        wb_ = workbook_new_opt(chemin.constData(), &options);
    }
    ~Classeur()
    {
        if (wb_)
            workbook_close(wb_);
    }
    Classeur(const Classeur&) = delete;
    Classeur& operator=(const Classeur&) = delete;

    lxw_workbook* get() const { return wb_; }
    lxw_error Fermer()
    {
        // wb_ is cleared before the close, so the destructor does not close the workbook a second
        // time.
        lxw_workbook* wb = wb_;
        wb_ = nullptr;
        return workbook_close(wb);
    }

private:
    lxw_workbook* wb_ = nullptr;
};

QString Ecrire(const QString& cible, const FeuilleClasseur& feuille)
{
    Classeur wb(QFile::encodeName(cible));
    if (!wb.get())
        return QStringLiteral("impossible de créer le classeur");
    lxw_worksheet* ws = workbook_add_worksheet(wb.get(), nullptr);
    lxw_format* arobase = workbook_add_format(wb.get());
    if (!ws || !arobase)
        return QStringLiteral("mémoire insuffisante");
    // "@" is the text number format. It is applied only to cells marked arobase, so the
    // spreadsheet keeps them as text and does not convert them.
    format_set_num_format(arobase, "@");

    std::map<int, int> largeurs;
    for (const auto& [position, cellule] : feuille.Cellules()) {
        const auto [ligne, colonne] = position;
        // The bounds are checked before the casts, and the reason gives the row and column counted
        // from 1.
        if (ligne < 0 || colonne < 0 || ligne >= LXW_ROW_MAX || colonne >= LXW_COL_MAX)
            return QStringLiteral("cellule hors de la feuille (%1, %2)").arg(ligne + 1).arg(colonne + 1);
        const auto r = static_cast<lxw_row_t>(ligne);
        const auto c = static_cast<lxw_col_t>(colonne);
        lxw_error e = LXW_NO_ERROR;
        int n = 0;
        if (cellule.estNombre) {
            e = worksheet_write_number(ws, r, c, cellule.nombre, nullptr);
            char b[40];
            // The width of a number is the length of its %.15g text, as returned by snprintf. For
            // example, 3.5 is written "3.5", which counts as 3.
            n = std::snprintf(b, sizeof b, "%.15g", cellule.nombre);
        } else {
            e = worksheet_write_string(ws, r, c, cellule.texte.c_str(), cellule.arobase ? arobase : nullptr);
            n = LongueurTexte(cellule.texte);
        }
        if (e != LXW_NO_ERROR)
            return QStringLiteral("cellule (%1, %2) : %3").arg(ligne + 1).arg(colonne + 1).arg(Raison(e));
        // A column seen for the first time starts at 0 in the map.
        int& l = largeurs[colonne];
        l = std::max(l, n);
    }
    for (const auto& [colonne, n] : largeurs) {
        const auto c = static_cast<lxw_col_t>(colonne);
        if (const lxw_error e = worksheet_set_column(ws, c, c, Largeur(n), nullptr); e != LXW_NO_ERROR)
            return Raison(e);
    }
    // The file is written to disk at close time, so close errors are reported as well.
    if (const lxw_error e = wb.Fermer(); e != LXW_NO_ERROR)
        return Raison(e);
    return {};
}

} // namespace

QString EcrireClasseur(const QString& chemin, const FeuilleClasseur& feuille)
{
    const QFileInfo info(chemin);
    const QString dossier = info.absolutePath();
    if (!QFileInfo(dossier).isDir())
        return QStringLiteral("le dossier %1 n'existe pas").arg(QDir::toNativeSeparators(dossier));
    // The six X are replaced by a unique suffix. Using the same folder keeps the later rename on
    // one file system.
    QTemporaryFile temporaire(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporaire.open())
        return QStringLiteral("impossible d'écrire dans %1 (%2)")
            .arg(QDir::toNativeSeparators(dossier), temporaire.errorString());
    // The file is closed so that libxlsxwriter can open it by name. It still exists, because
    // auto-removal only acts when the object is destroyed.
    temporaire.close();
    // The temporary file is private; the workbook gets the permissions of a new file.
    const mode_t masque = ::umask(0);
    ::umask(masque);
    ::chmod(QFile::encodeName(temporaire.fileName()).constData(), 0666 & ~masque);
    // On any failure the function returns before the rename, and the destructor of `temporaire`
    // deletes the partial file.
    if (const QString raison = Ecrire(temporaire.fileName(), feuille); !raison.isEmpty())
        return raison;
    // rename() replaces the previous file in one step.
    if (std::rename(QFile::encodeName(temporaire.fileName()).constData(),
                    QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return QStringLiteral("impossible de remplacer %1").arg(QDir::toNativeSeparators(chemin));
    // After the rename the temporary name no longer exists, so auto-removal is turned off and the
    // destructor does not act on it.
    temporaire.setAutoRemove(false);
    return {};
}

FeuilleClasseur FeuilleTableau(const QStringList& entetes, const QList<QVariantList>& lignes)
{
    FeuilleClasseur f;
    // Headers fill row 0, so result row `l` is written to sheet row l + 1.
    for (int c = 0; c < entetes.size(); ++c)
        f.Texte(0, c, entetes.at(c).toStdString());
    for (int l = 0; l < lignes.size(); ++l) {
        const QVariantList& ligne = lignes.at(l);
        for (int c = 0; c < ligne.size(); ++c) {
            const QVariant& v = ligne.at(c);
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Short:
            case QMetaType::UShort:
                f.Nombre(l + 1, c, v.toDouble());
                break;
            case QMetaType::QDate:
                f.Texte(l + 1, c, v.toDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString(), true);
                break;
            case QMetaType::QTime:
                f.Texte(l + 1, c, v.toTime().toString(QStringLiteral("hh:mm")).toStdString(), true);
                break;
            case QMetaType::QDateTime:
                f.Texte(l + 1, c, v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")).toStdString(), true);
                break;
            default:
                // Null values leave the cell empty. Strings and all other types are written
                // through toString as unformatted text.
                if (!v.isNull())
                    f.Texte(l + 1, c, v.toString().toStdString());
                break;
            }
        }
    }
    return f;
}

} // namespace kelvarinth
