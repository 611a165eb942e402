/*
 * Turns a contract's text formula into a bound expression and evaluates it over the pricing
 * inputs. The constructor replaces the markers, parses the result and binds it to a table
 * definition made up from the input names; each evaluation then wraps the caller's inputs as a row
 * of that definition. The enum, the name array and the switch of InputRow share one order, because
 * a bound expression reads its inputs by field index.
 */
#include "masterdata/ContractFormula.h"

#include "framework/procs/TextUtil.h"

#include <QHash>

using framework::ExprResult;
using framework::TextUtil;
using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;
using platform::Value;

namespace masterdata {

namespace {

// The inputs that formulas read, in the order of the fields of InputRow.
enum Input { Bto, Kg, ObrKg, Pb, Drz, Koleta, Valuta, Vrijednost, Iznos, Kolicina, Mjera, InputCount };

// Must keep the order of Input. The first letter also sets the type in inputDef: "c" makes a text,
// anything else a number. Note the close pair: Kg is nObrKg, the computed weight, and ObrKg is
// nInObrKg, the entered one.
const char* const InputNames[InputCount] = {"nInBto",         "nObrKg",         "nInObrKg",   "cInPB",
                                            "cInDRZ",         "nInBrKol",       "cFakVriRobeVal",
                                            "nFakVriRobeIzn", "nCellValue",     "nInKolicina", "cInMjera"};

// Names that the substitution accepts but no input fills.
const char* const Day = "nDan";
const char* const Week = "nTjedan";

// The keys are in capitals because convertstring raises the marker before it looks it up. Several
// markers may lead to one input, as #VAL# and #VALUTA# do.
const QHash<QString, QString>& markers()
{
    static const QHash<QString, QString> m = [] {
        auto name = [](Input i) { return QString::fromLatin1(InputNames[i]); };
        return QHash<QString, QString>{
            {QStringLiteral("#BTO#"), name(Bto)},
            {QStringLiteral("#KG#"), name(Kg)},
            {QStringLiteral("#OBRKG#"), name(ObrKg)},
            {QStringLiteral("#PB#"), name(Pb)},
            {QStringLiteral("#DRZ#"), name(Drz)},
            {QStringLiteral("#KOLETA#"), name(Koleta)},
            {QStringLiteral("#VALUTA#"), name(Valuta)},
            {QStringLiteral("#VAL#"), name(Valuta)},
            {QStringLiteral("#VRIJEDNOST#"), name(Vrijednost)},
            {QStringLiteral("#VR#"), name(Vrijednost)},
            {QStringLiteral("#IZNOS#"), name(Iznos)},
            {QStringLiteral("#IZN#"), name(Iznos)},
            {QStringLiteral("#KOLICINA#"), name(Kolicina)},
            {QStringLiteral("#KOL#"), name(Kolicina)},
            {QStringLiteral("#MJ#"), name(Mjera)},
            {QStringLiteral("#MJERA#"), name(Mjera)},
            {QStringLiteral("#DAN#"), QString::fromLatin1(Day)},
            {QStringLiteral("#TJEDAN#"), QString::fromLatin1(Week)},
            {QStringLiteral("#TJ#"), QString::fromLatin1(Week)},
        };
    }();
    return m;
}

// Built once, on first use, with the fields in the order of Input, so that a field's index is its
// enum value. Numbers get 18 digits with 4 decimals, texts 40 characters.
const platform::TableDef& inputDef()
{
    static const platform::TableDef def = [] {
        platform::TableDef d;
        d.name = QStringLiteral("spedugocalc");
        for (const char* n : InputNames) {
            const QString name = QString::fromLatin1(n);
            d.fields.append(FieldDef::make(name, name.startsWith(u'c') ? FieldType::Character : FieldType::Numeric,
                                           name.startsWith(u'c') ? 40 : 18, name.startsWith(u'c') ? 0 : 4));
        }
        return d;
    }();
    return def;
}

// The inputs as the row of a bound expression, read by field index.
class InputRow : public platform::RowView, public framework::ExprContext {
public:
    // Keeps a reference only, so the inputs must outlive the row; evaluate makes the row as a
    // local and drops it on return.
    explicit InputRow(const ContractInputs& in) : in_(in) {}
    const platform::TableDef& def() const override { return inputDef(); }
    Value value(int field) const override
    {
        switch (field) {
        case Bto: return in_.nInBto;
        case Kg: return in_.nObrKg;
        case ObrKg: return in_.nInObrKg;
        case Pb: return in_.cInPB;
        case Drz: return in_.cInDRZ;
        case Koleta: return in_.nInBrKol;
        case Valuta: return in_.cFakVriRobeVal;
        case Vrijednost: return in_.nFakVriRobeIzn;
        case Iznos: return in_.nCellValue;
        case Kolicina: return in_.nInKolicina;
        case Mjera: return in_.cInMjera;
        default: return Value();
        }
    }
    // Resolves plain names only. A name with an alias, or one that is no input, such as nDan,
    // gives nothing.
    std::optional<Value> name(QStringView alias, QStringView field) const override
    {
        const int i = alias.isEmpty() ? inputDef().fieldIndex(field) : -1;
        if (i < 0)
            return std::nullopt;
        return value(i);
    }
    const platform::RowView* row() const override { return this; }

private:
    const ContractInputs& in_;
};

} // namespace

const QString ContractFormula::Error = QStringLiteral("#ERROR#");

// "#kg#" becomes "#KG#" and gives nObrKg; a marker that is not in the table gives Error.
QString ContractFormula::convertstring(const QString& marker)
{
    return markers().value(TextUtil::trimBlanks(marker).toUpper(), Error);
}

// Each pass replaces one spelling of a marker wherever it occurs: "#BTO# + #bto# + #BTO#" becomes
// "nInBto + #bto# + nInBto", and the next pass takes "#bto#". The loop ends because the names
// contain no "#", so every pass leaves fewer of them. "##" is an unknown marker and gives Error.
QString ContractFormula::parseformula(const QString& text)
{
    QString out = text;
    for (;;) {
        const qsizetype first = out.indexOf(u'#');
        if (first < 0)
            return out;
        const qsizetype second = out.indexOf(u'#', first + 1);
        if (second < 0)
            return Error;
        const QString marker = out.mid(first, second - first + 1);
        const QString name = convertstring(marker);
        if (name == Error)
            return Error;
        out.replace(marker, name);
    }
}

ContractFormula::ContractFormula(const QString& text) : text_(text)
{
    const QString s = parseformula(text);
    substituted_ = s != Error;
    // A failed substitution counts as blank too, so matches needs just this one test. An empty
    // text is substituted and blank, and it is still parsed, so that value can report it.
    blank_ = !substituted_ || s.trimmed().isEmpty();
    if (substituted_) {
        expr_ = framework::Expression::parse(s);
        expr_.bind(inputDef());
    }
}

std::optional<ExprResult> ContractFormula::evaluate(const ContractInputs& in, QStringList* errors) const
{
    const InputRow ctx(in);
    ExprResult r = expr_.evaluate(ctx);
    if (!r.ok()) {
        // The message quotes the text with its markers, as it stands in the contract, not the
        // substituted one. The caller may pass no list.
        if (errors)
            errors->append(QStringLiteral("Formula ugovora \"%1\": %2").arg(TextUtil::trimBlanks(text_), r.error.message));
        return std::nullopt;
    }
    return r;
}

bool ContractFormula::matches(const ContractInputs& in, QStringList* errors) const
{
    if (blank_)
        return false;
    const auto r = evaluate(in, errors);
    return r && r->isTrue();
}

std::optional<Decimal> ContractFormula::value(const ContractInputs& in, QStringList* errors) const
{
    // Tests substituted_ and not blank_, so that an empty price formula reaches evaluate and its
    // error is reported. A result that is no number gives nothing, without a message.
    if (!substituted_)
        return std::nullopt;
    const auto r = evaluate(in, errors);
    if (!r || !r->value.isNumber())
        return std::nullopt;
    return r->value.number();
}

} // namespace masterdata
