// The chart settings (chart/parametres.h) read from the program's settings store.
#pragma once

#include "chart/parametres.h"
#include "settings/fmreg.h"

namespace kelvarinth {

// Implements SourceReglages over a TFmReg that it holds by value.
class SourceReglagesFmReg : public SourceReglages {
public:
    // Without an argument, a default-constructed TFmReg is used; the given one is moved in.
    explicit SourceReglagesFmReg(TFmReg reg = {}) : reg_(std::move(reg)) {}

    bool CleExiste(std::string_view cle) const override;
    std::string LireChaine(std::string_view cle, std::string_view nom, const std::string& defaut) const override;
    int LireEntier(std::string_view cle, std::string_view nom, int defaut) const override;
    bool LireBooleen(std::string_view cle, std::string_view nom, bool defaut) const override;

private:
    // The store that every read is forwarded to.
    TFmReg reg_;
};

} // namespace kelvarinth
