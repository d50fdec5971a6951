/*
 * Adapts the SourceReglages reads to a TFmReg settings store: each key and value name is converted
 * from UTF-8 to QString, and the call and its default are passed straight through.
 */
#include "display/sourcereglages.h"

namespace kelvarinth {

namespace {

// Uses the view's data and length, so the view need not be null-terminated.
QString Q(std::string_view sv)
{
    return QString::fromUtf8(sv.data(), qsizetype(sv.size()));
}

} // namespace

// True when the key can be opened in the store as an existing key.
bool SourceReglagesFmReg::CleExiste(std::string_view cle) const
{
    return reg_.OuvrirCle(Q(cle)).Existe();
}

std::string SourceReglagesFmReg::LireChaine(std::string_view cle, std::string_view nom,
                                            const std::string& defaut) const
{
    // The default and the result both cross between std::string and QString as UTF-8.
    return reg_.LireChaine(Q(cle), Q(nom), QString::fromStdString(defaut)).toStdString();
}

int SourceReglagesFmReg::LireEntier(std::string_view cle, std::string_view nom, int defaut) const
{
    return reg_.LireEntier(Q(cle), Q(nom), defaut);
}

bool SourceReglagesFmReg::LireBooleen(std::string_view cle, std::string_view nom, bool defaut) const
{
    return reg_.LireBooleen(Q(cle), Q(nom), defaut);
}

} // namespace kelvarinth
