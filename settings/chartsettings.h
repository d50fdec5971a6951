// The chart library's settings source over the store, and the connection of chart
// failures to the trace log and the message boxes. Header only: everything that
// computes charts from the store links both the chart and the settings libraries.
#pragma once

#include "chart/parametres.h"
#include "chart/rapport.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QString>

#include <string>
#include <string_view>
#include <utility>

namespace kelvarinth {

// Reads the chart settings through TFmReg: the user's store, a redirected store, or a
// given INI file (settings profiles).
class SourceReglagesReg final : public SourceReglages {
public:
    SourceReglagesReg() = default;
    explicit SourceReglagesReg(TFmReg reg) : reg_(std::move(reg)) {}

    bool CleExiste(std::string_view cle) const override { return reg_.OuvrirCle(Q(cle)).Existe(); }
    std::string LireChaine(std::string_view cle, std::string_view nom, const std::string& defaut) const override
    {
        return reg_.LireChaine(Q(cle), Q(nom), QString::fromStdString(defaut)).toStdString();
    }
    int LireEntier(std::string_view cle, std::string_view nom, int defaut) const override
    {
        return reg_.LireEntier(Q(cle), Q(nom), defaut);
    }
    bool LireBooleen(std::string_view cle, std::string_view nom, bool defaut) const override
    {
        return reg_.LireBooleen(Q(cle), Q(nom), defaut);
    }

private:
    static QString Q(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }
    TFmReg reg_;
};

// Settings of a chart of this type code, from the store.
inline ParametresTheme LireParametresTheme(int typeTheme, const TFmReg& reg = {})
{
    return LireParametresTheme(SourceReglagesReg(reg), typeTheme);
}

// Every chart failure of the run goes to the trace log.
inline void ConnecterJournalTheme()
{
    InstallerJournalTheme([](const std::string& texte) { EcrireJournal(QString::fromStdString(texte)); });
}

// Shows a chart failure in an error box; the log already has it.
class RapportThemeMessage : public RapportTheme {
public:
    void AfficherEchec(const std::string& texte) override
    {
        if (Messagerie* m = MessagerieCourante())
            m->Afficher(QString::fromStdString(texte), TypeMessage::Erreur, BoutonsMessage::Ok, 0);
    }
};

} // namespace kelvarinth
