// The statements of the classifications (table Groupe) that windows list. Additions,
// changes and deletions go through the data module (TMdAstro::AjouteGroupe...), which
// shows their messages. Errors are ErreurBase.
#pragma once

#include <QSqlQuery>
#include <QString>

namespace kelvarinth {

class TMdAstro;

class TableGroupes {
public:
    enum class Ordre { Numero, Libelle };

    explicit TableGroupes(TMdAstro& md) : md_(md) {}
    // Every classification (columns IdGroupe, Libelle), executed and ready to be read;
    // by label the ties keep their numbers' order.
    QSqlQuery Liste(Ordre ordre) const;
    // Whether a classification of that number exists.
    bool Existe(qint32 idGroupe) const;

private:
    TMdAstro& md_;
};

} // namespace kelvarinth
