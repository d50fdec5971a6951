/*
 * Folds and normalises place names so that typed searches and stored gazetteer names meet on one
 * form. PlieNomLieu decomposes the text, drops combining marks, spells out undecomposable letters
 * from a small table, turns separators into blanks and collapses blank runs. Normalise applies a
 * fixed set of character substitutions, strips double brackets, halves blank pairs and shortens a
 * leading SAINT or SAINTE; its flag selects the cleaning variant. NormaliseNomGns adds the
 * acceptance test on the result, and NomRechercheLieu chains folding, upper-casing and
 * normalisation.
 */
#include "data/gnsnoms.h"

#include <QChar>
#include <QList>

namespace kelvarinth {

namespace {

// Letters that carry no decomposable mark, spelt the way gazetteers transliterate them.
struct Pliage {
    char32_t lettre;
    const char* latin;
};

constexpr Pliage TablePliage[] = {
    {U'Ł', "L"},  {U'ł', "l"},  {U'Ø', "O"},  {U'ø', "o"},  {U'ß', "ss"}, {U'ẞ', "SS"},
    {U'Æ', "AE"}, {U'æ', "ae"}, {U'Œ', "OE"}, {U'œ', "oe"}, {U'Đ', "D"},  {U'đ', "d"},
    {U'Ð', "D"},  {U'ð', "d"},  {U'Þ', "TH"}, {U'þ', "th"}, {U'ı', "i"},  {U'Ħ', "H"},
    {U'ħ', "h"},  {U'Ŋ', "N"},  {U'ŋ', "n"},  {U'ĸ', "k"},  {U'Ŧ', "T"},  {U'ŧ', "t"},
    {U'ƒ', "f"},  {U'Ə', "E"},  {U'ə', "e"},  {U'Ɛ', "E"},  {U'ɛ', "e"},  {U'Ɔ', "O"},
    {U'ɔ', "o"},  {U'Ɓ', "B"},  {U'ɓ', "b"},  {U'Ɗ', "D"},  {U'ɗ', "d"},  {U'Ƙ', "K"},
    {U'ƙ', "k"},  {U'Ƴ', "Y"},  {U'ƴ', "y"},  {U'Ɲ', "N"},  {U'ɲ', "n"},  {U'ǝ', "e"},
    // The Catalan middle dot joins two l's: "Col·legi" reads Collegi.
    {U'·', ""},
};

// Characters that separate words in a name and become a blank.
constexpr char32_t Separateurs[] = {
    // apostrophes, quotes and the modifier letters used for them
    U'\'', U'`', U'´', U'‘', U'’', U'‚', U'‛', U'′', U'"', U'“', U'”', U'„', U'ʹ', U'ʻ',
    U'ʼ', U'ʽ', U'ʾ', U'ʿ', U'ˈ',
    // hyphens and dashes
    U'-', U'‐', U'‑', U'‒', U'–', U'—', U'―', U'−',
    // slashes, dots, brackets
    U'/', U'\\', U'⁄', U'.', U'(', U')', U'[', U']', U'{', U'}',
};

// Linear search of the table; nullptr means no spelling, so the caller goes on to the separator
// test. An entry spelt "" (the middle dot) makes the character vanish.
const char* Pliee(char32_t c)
{
    for (const Pliage& p : TablePliage)
        if (p.lettre == c)
            return p.latin;
    return nullptr;
}

bool EstSeparateur(char32_t c)
{
    for (char32_t s : Separateurs)
        if (s == c)
            return true;
    return false;
}

// One blank between words, none at either end.
QString ResserreBlancs(const QString& s)
{
    QString r;
    r.reserve(s.size());
    bool blanc = false;
    // A blank only sets a pending flag, and only once r holds something, so leading blanks are
    // dropped and trailing ones are never written: "  a   b " gives "a b".
    for (QChar c : s) {
        if (c == QLatin1Char(' ')) {
            blanc = !r.isEmpty();
            continue;
        }
        if (blanc)
            r += QLatin1Char(' ');
        blanc = false;
        r += c;
    }
    return r;
}

// Only the blank and ASCII letters and digits pass; one other character refuses the whole name.
bool EstCaractereNomGns(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

} // namespace

QString PlieNomLieu(const QString& nom)
{
    // NFKD splits É into E plus a combining acute, which the mark test below drops, and turns
    // compatibility forms such as the ligature ﬁ into plain "fi".
    const QString d = nom.normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(d.size());
    for (char32_t c : d.toUcs4()) {
        // ASCII skips the mark and table tests; the listed separators and tab, CR, LF become a
        // blank, and everything else, commas included, is kept for the name rule to judge.
        if (c < 0x80) {
            if (EstSeparateur(c) || c == U'\t' || c == U'\r' || c == U'\n')
                r += QLatin1Char(' ');
            else
                r += QChar(char16_t(c));
            continue;
        }
        switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            continue;
        default:
            break;
        }
        // The table is consulted before the separator test; non-ASCII characters found in neither
        // are copied whole.
        if (const char* latin = Pliee(c)) {
            r += QLatin1String(latin);
        } else if (EstSeparateur(c) || QChar::isSpace(c)) {
            r += QLatin1Char(' ');
        } else {
            // Built from the full code point, so characters outside the BMP keep their surrogate
            // pair.
            r += QString::fromUcs4(&c, 1);
        }
    }
    return ResserreBlancs(r);
}

namespace {

// With nettoyage, the backtick, ™, € and Ä are left as they are; without it they become a blank, a
// blank, a blank and A. The apostrophe, hyphen, Â, â, Î, é, É and Ç are replaced in both modes.
QString Normalise(const QString& nomMajuscule, bool nettoyage)
{
    QString n = nomMajuscule;
    for (QChar& c : n) {
        switch (c.unicode()) {
        case u'`':
        case u'\u2122': // ™
        case u'\u20AC': // €
            if (!nettoyage)
                c = QLatin1Char(' ');
            break;
        case u'\'':
        case u'-':
            c = QLatin1Char(' ');
            break;
        case u'\u00C4': // Ä
            if (!nettoyage)
                c = QLatin1Char('A');
            break;
        case u'\u00C2': // Â
        case u'\u00E2': // â
            c = QLatin1Char('A');
            break;
        case u'\u00CE': // Î
            c = QLatin1Char('I');
            break;
        case u'\u00E9': // é
        case u'\u00C9': // É
            c = QLatin1Char('E');
            break;
        case u'\u00C7': // Ç
            c = QLatin1Char('C');
            break;
        default:
            break;
        }
    }
    // Each end is tested on its own: "((NOM" loses its opening pair even without a closing one.
    if (n.startsWith(QLatin1String("((")))
        n.remove(0, 2);
    if (n.endsWith(QLatin1String("))")))
        n.chop(2);
    // One pass, as stored names always had it: four blanks become two.
    n.replace(QLatin1String("  "), QLatin1String(" "));
    // The test needs the trailing blank, so "SAINTES" stays whole; it runs after blank-halving, so
    // "SAINT  X" first becomes "SAINT X" and then "ST X".
    if (n.startsWith(QLatin1String("SAINT ")))
        n = QStringLiteral("ST ") + n.mid(6);
    else if (n.startsWith(QLatin1String("SAINTE ")))
        n = QStringLiteral("STE ") + n.mid(7);
    return n.trimmed();
}

} // namespace

QString NormaliseNomGnsSansTest(const QString& nomMajuscule)
{
    return Normalise(nomMajuscule, false);
}

QString NormaliseNomNettoyage(const QString& nom)
{
    return Normalise(nom, true);
}

NomGns NormaliseNomGns(const QString& nomMajuscule)
{
    NomGns r;
    r.nom = NormaliseNomGnsSansTest(nomMajuscule);
    // Vide covers names left with nothing, such as "((" or "--", which turn into blanks and are
    // then trimmed away.
    if (r.nom.isEmpty()) {
        r.etat = EtatNomGns::Vide;
        return r;
    }
    if (r.nom.front() == QLatin1Char(' ') || r.nom.back() == QLatin1Char(' ')) {
        r.etat = EtatNomGns::CaractereRefuse;
        return r;
    }
    for (QChar c : r.nom) {
        if (!EstCaractereNomGns(c)) {
            r.etat = EtatNomGns::CaractereRefuse;
            return r;
        }
    }
    // Refused characters are checked first, so a 45-character name containing a comma reports
    // CaractereRefuse, not TropLong.
    r.etat = r.nom.size() > LongueurNomGnsMax ? EtatNomGns::TropLong : EtatNomGns::Accepte;
    return r;
}

QString NomRechercheLieu(const QString& texte)
{
    // Folding comes before upper-casing so that ß gives "ss", then "SS"; "São Paulo" becomes "Sao
    // Paulo", then "SAO PAULO".
    return NormaliseNomGnsSansTest(PlieNomLieu(texte).toUpper().trimmed());
}

} // namespace kelvarinth
