/*
 * Converts setting enums to the words they are stored as and back, and supplies the list of server
 * file codes. Each enum has one table of number and word pairs, and a macro generates two
 * overloads that pass this table to a shared lookup, one for each direction. The lookups keep no
 * state, and a miss gives the caller's default instead of an error. The file codes are separate
 * from the tables: a list built once, where position carries the meaning.
 */
#include "settingwords.h"

#include <QStringList>

namespace kalvora {
namespace {

// Must stay an aggregate, since the tables below fill it with brace lists in the order value,
// word.
struct SWord
{
    int value = 0;
    const char* word = nullptr;
};

// N is deduced from the array, so a table needs no end marker and a new row is searched without
// further changes.
template <size_t N>
QString toWord(const SWord (&table)[N], int value, const QString& defaultWord)
{
    for (const SWord& pair : table) {
        if (pair.value == value)
            return QString::fromLatin1(pair.word);
    }
    return defaultWord;
}

// The default comes back as given, even when the table has no row for it. With kSecurity, "tls"
// gives 3, while "TLS " with a trailing space gives the default, because nothing is trimmed.
template <size_t N>
int fromWord(const SWord (&table)[N], const QString& word, int defaultValue)
{
    if (word.isEmpty())
        return defaultValue;
    for (const SWord& pair : table) {
        if (word.compare(QLatin1String(pair.word), Qt::CaseInsensitive) == 0)
            return pair.value;
    }
    return defaultValue;
}

const SWord kAutomaticallySelectPatient[] = {{0, "Enable"}, {1, "Disable"}};
const SWord kAutomaticallyShowPatientImage[] = {{0, "Show"}, {1, "Hide"}};
const SWord kDentalAge[] = {{0, "Chronologic Age"}, {1, "Hellman Age"}};
// Words must stay distinct when letter case is ignored: "MGYCM^2" reads as 1 and "mgym^2" as 4,
// with only the "c" telling them apart.
const SWord kDoseUnit[] = {{0, "dGycm^2"}, {1, "mGycm^2"}, {2, "Gycm^2"}, {3, "uGym^2"}, {4, "mGym^2"}};
const SWord kFavoriteToolbarGroup[] = {{0, "None"},       {1, "View"},    {2, "Measurement"},
                                       {3, "Annotation"}, {4, "Capture"}, {5, "Etc"}};
const SWord kImageOption[] = {{0, "DICOM Tag"}, {1, "User Define"}};
const SWord kLineType[] = {{0, "NoLine"},    {1, "ThinLine"}, {2, "MiddleLine"},
                           {3, "ThickLine"}, {4, "DotLine"},  {5, "DashLine"}};
const SWord kMagnifierSize[] = {{0, "200X200"}, {1, "300X300"}, {2, "400X400"}};
const SWord kMeasurementUnit[] = {{0, "Show"}, {1, "Hide"}};
const SWord kPatientInformationOnOff[] = {{0, "Patient Information On"}, {1, "Patient Information Off"}};
// Rows 0 and 2 differ only in the separator, so the space and the comma are significant when
// reading.
const SWord kPatientName[] = {{0, "LastName FirstName"},
                              {1, "FirstName LastName"},
                              {2, "LastName,FirstName"},
                              {3, "FullName"}};
const SWord kRecentPatientList[] = {
    {1, "Recently Viewed"}, {2, "Recently Scheduled"}, {3, "Recently Added"}, {4, "Hide"}};
const SWord kSecurity[] = {{0, "None"}, {1, "Auto"}, {2, "SSL"}, {3, "TLS"}};
const SWord kToothCode[] = {{0, "FDI System"}, {1, "Universal"}};

} // namespace

// The enum passes through int both ways, so each table number must equal its enumerator in the
// header.
#define KALVORA_SETTING_WORDS_IMPL(Enum, table)                                   \
    QString get##Enum(const Enum& value, const QString& defaultWord)              \
    {                                                                             \
        return toWord(table, static_cast<int>(value), defaultWord);               \
    }                                                                             \
    Enum get##Enum(const QString& word, const Enum& defaultValue)                 \
    {                                                                             \
        return static_cast<Enum>(fromWord(table, word, static_cast<int>(defaultValue))); \
    }

KALVORA_SETTING_WORDS_IMPL(EAutomaticallySelectPatient, kAutomaticallySelectPatient)
KALVORA_SETTING_WORDS_IMPL(EAutomaticallyShowPatientImage, kAutomaticallyShowPatientImage)
KALVORA_SETTING_WORDS_IMPL(EDentalAge, kDentalAge)
KALVORA_SETTING_WORDS_IMPL(EDoseUnit, kDoseUnit)
KALVORA_SETTING_WORDS_IMPL(EFavoriteToolbarGroup, kFavoriteToolbarGroup)
KALVORA_SETTING_WORDS_IMPL(EImageOption, kImageOption)
KALVORA_SETTING_WORDS_IMPL(ELineType, kLineType)
KALVORA_SETTING_WORDS_IMPL(EMagnifierSize, kMagnifierSize)
KALVORA_SETTING_WORDS_IMPL(EMeasurementUnit, kMeasurementUnit)
KALVORA_SETTING_WORDS_IMPL(EPatientInformationOnOff, kPatientInformationOnOff)
KALVORA_SETTING_WORDS_IMPL(EPatientName, kPatientName)
KALVORA_SETTING_WORDS_IMPL(ERecentPatientList, kRecentPatientList)
KALVORA_SETTING_WORDS_IMPL(ESecurity, kSecurity)
KALVORA_SETTING_WORDS_IMPL(EToothCode, kToothCode)

#undef KALVORA_SETTING_WORDS_IMPL

const QStringList& fileKindCodes()
{
    // Built on the first call and shared by all later ones. Order matters: "CHT" fills positions 7
    // and 8, so dropping one would move "CTH" from 9 to 8 and shift every code after it.
    static const QStringList codes = {
        QStringLiteral("IMG"), QStringLiteral("THM"), QStringLiteral("TAG"), QStringLiteral("OTG"),
        QStringLiteral("FFG"), QStringLiteral("BPT"), QStringLiteral("OBJ"), QStringLiteral("CHT"),
        QStringLiteral("CHT"), QStringLiteral("CTH"), QStringLiteral("PHI"), QStringLiteral("SET"),
        QStringLiteral("LVO"), QStringLiteral("LTO"), QStringLiteral("LMO"), QStringLiteral("LMI"),
        QStringLiteral("LCO"), QStringLiteral("LCI"), QStringLiteral("LPH"), QStringLiteral("LPT"),
        QStringLiteral("LCT"), QStringLiteral("SCP"), QStringLiteral("STH"), QStringLiteral("SCU"),
        QStringLiteral("UTH")};
    return codes;
}

} // namespace kalvora
