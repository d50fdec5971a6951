// Reads an .xlsx workbook back through openpyxl (tests/support/lire_xlsx.py), an
// independent reader, so that tests compare what a spreadsheet program would see. The test
// target defines KELVARINTH_PYTHON3 (the interpreter) and LIRE_XLSX (the script's path).
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kelvarinth::test {

struct CelluleLue {
    QString valeur;  // the text, or the number written with QString::number
    double nombre = 0.0;
    QString type;    // openpyxl's data type: "s" text, "n" number, "f" formula
    QString format;  // number format ("General", "@")
};

struct ClasseurLu {
    bool ok = false;
    QString erreur;
    QHash<QString, CelluleLue> cellules;  // by "row,column", 1-based; only cells with a value
    QHash<QString, double> largeurs;      // by column letter
    QString Texte(int ligne, int colonne) const
    {
        return cellules.value(QStringLiteral("%1,%2").arg(ligne).arg(colonne)).valeur;
    }
};

inline ClasseurLu LireClasseur(const QString& chemin)
{
    ClasseurLu l;
    QProcess p;
    p.start(QStringLiteral(KELVARINTH_PYTHON3), {QStringLiteral(LIRE_XLSX), chemin});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        l.erreur = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return l;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue& v : o.value(QStringLiteral("cells")).toArray()) {
        const QJsonArray a = v.toArray();
        CelluleLue c;
        c.valeur = a.at(2).isDouble() ? QString::number(a.at(2).toDouble()) : a.at(2).toString();
        c.nombre = a.at(2).toDouble();
        c.type = a.at(3).toString();
        c.format = a.at(4).toString();
        l.cellules.insert(QStringLiteral("%1,%2").arg(a.at(0).toInt()).arg(a.at(1).toInt()), c);
    }
    const QJsonObject w = o.value(QStringLiteral("widths")).toObject();
    for (auto it = w.begin(); it != w.end(); ++it)
        l.largeurs.insert(it.key(), it.value().toDouble());
    l.ok = true;
    return l;
}

} // namespace kelvarinth::test
