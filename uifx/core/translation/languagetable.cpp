#include "languagetable.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <strings.h>

namespace kalvora {

const SLanguageInfo languageTable[] = {
    {"C", 127, "yyyy-mm-dd", "C", "Default", "ISO 8859-1"},
    {"en_US", 1033, "mm/dd/yyyy", "English_United States", "English", "ISO 8859-1"},
    {"ko_KR", 1042, "yyyy-mm-dd", "Korean_Korea", "Korean", "CP949"},
    {"ja_JP", 1041, "yyyy/mm/dd", "Japanese_Japan", "Japanese", "Shift-JIS"},
    {"zh_CN", 2052, "yyyy/mm/dd", "Chinese (Simplified)", "Chinese (Simplified)", "GB2312"},
    {"zh_TW", 1028, "yyyy/mm/dd", "Chinese (Traditional)", "Chinese (Traditional)", "Big5"},
    {"fr_FR", 1036, "dd/mm/yyyy", "French_France", "French", "ISO 8859-1"},
    {"ru_RU", 1049, "dd.mm.yyyy", "Russian_Russia", "Russian", "windows-1251"},
    {"pt_PT", 2070, "dd-mm-yyyy", "Portuguese_Portugal", "Portuguese", "ISO 8859-1"},
    {"de_DE", 1031, "dd.mm.yyyy", "German_Germany", "German", "ISO 8859-1"},
    {"es_ES", 1034, "dd/mm/yyyy", "Spanish_Spain", "Spanish", "ISO 8859-1"},
    {"it_IT", 1040, "dd/mm/yyyy", "Italian_Italy", "Italian", "ISO 8859-1"},
    {"ar_SA", 1025, "dd/mm/yyyy", "Arabic_Saudi Arabia", "Arabic", "ISO 8859-6"},
    {"af_ZA", 1078, "yyyy/mm/dd", "Afrikaans_South Africa", "Afrikaans", nullptr},
    {"ar_BH", 15361, "dd/mm/yyyy", "Arabic_Bahrain", "Arabic (Bahrain)", nullptr},
    {"ar_DZ", 5121, "dd-mm-yyyy", "Arabic_Algeria", "Arabic (Algeria)", nullptr},
    {"ar_EG", 3073, "dd/mm/yyyy", "Arabic_Egypt", "Arabic (Egypt)", nullptr},
    {"ar_IQ", 2049, "dd/mm/yyyy", "Arabic_Iraq", "Arabic (Iraq)", nullptr},
    {"ar_JO", 11265, "dd/mm/yyyy", "Arabic_Jordan", "Arabic (Jordan)", nullptr},
    {"ar_KW", 13313, "dd/mm/yyyy", "Arabic_Kuwait", "Arabic (Kuwait)", nullptr},
    {"ar_LB", 12289, "dd/mm/yyyy", "Arabic_Lebanon", "Arabic (Lebanon)", nullptr},
    {"ar_LY", 4097, "dd/mm/yyyy", "Arabic_Libya", "Arabic (Libya)", nullptr},
    {"ar_MA", 6145, "dd-mm-yyyy", "Arabic_Morocco", "Arabic (Morocco)", nullptr},
    {"ar_OM", 8193, "dd/mm/yyyy", "Arabic_Oman", "Arabic (Oman)", nullptr},
    {"ar_QA", 16385, "dd/mm/yyyy", "Arabic_Qatar", "Arabic (Qatar)", nullptr},
    {"ar_TN", 7169, "dd-mm-yyyy", "Arabic_Tunisia", "Arabic (Tunisia)", nullptr},
    {"ar_YE", 9217, "dd/mm/yyyy", "Arabic_Yemen", "Arabic (Yemen)", nullptr},
    {"be_BY", 1059, "dd.mm.yyyy", "Belarusian_Belarus", "Belarusian", nullptr},
    {"bg_BG", 1026, "dd.mm.yyyy", "Bulgarian_Bulgaria", "Bulgarian", "ISO 8859-5"},
    {"bs_BA", 5146, "dd.mm.yyyy", "Bosnian_Bosnia and Herzegovina", "Bosnian", "ISO 8859-2"},
    {"ca_ES", 1027, "dd/mm/yyyy", "Catalan_Spain", "Catalan", nullptr},
    {"cs_CZ", 1029, "dd.mm.yyyy", "Czech_Czech Republic", "Czech", "ISO 8859-2"},
    {"da_DK", 1030, "dd-mm-yyyy", "Danish_Denmark", "Danish", nullptr},
    {"de_AT", 3079, "dd.mm.yyyy", "German_Austria", "German (Austria)", nullptr},
    {"de_CH", 2055, "dd.mm.yyyy", "German_Switzerland", "German (Switzerland)", nullptr},
    {"de_LI", 5127, "dd.mm.yyyy", "German_Liechtenstein", "German (Liechtenstein)", nullptr},
    {"de_LU", 4103, "dd.mm.yyyy", "German_Luxembourg", "German (Luxembourg)", nullptr},
    {"el_GR", 1032, "dd/mm/yyyy", "Greek_Greece", "Greek", nullptr},
    {"en_AU", 3081, "dd/mm/yyyy", "English_Australia", "English (Australia)", nullptr},
    {"en_BZ", 10249, "dd/mm/yyyy", "English_Belize", "English (Belize)", nullptr},
    {"en_CA", 4105, "dd/mm/yyyy", "English_Canada", "English (Canada)", nullptr},
    {"en_IE", 6153, "dd/mm/yyyy", "English_Ireland", "English (Ireland)", nullptr},
    {"en_JM", 8201, "dd/mm/yyyy", "English_Jamaica", "English (Jamaica)", nullptr},
    {"en_NZ", 5129, "dd/mm/yyyy", "English_New Zealand", "English (New Zealand)", nullptr},
    {"en_TT", 11273, "dd/mm/yyyy", "English_Trinidad y Tobago", "English (Trinidad y Tobago)", nullptr},
    {"en_UK", 2057, "dd/mm/yyyy", "English_United Kingdom", "English (United Kingdom)", nullptr},
    {"en_ZA", 7177, "yyyy/mm/dd", "English_South Africa", "English (South Africa)", nullptr},
    {"es_AR", 11274, "dd/mm/yyyy", "Spanish_Argentina", "Spanish (Argentina)", nullptr},
    {"es_BO", 16394, "dd/mm/yyyy", "Spanish_Bolivia", "Spanish (Bolivia)", nullptr},
    {"es_CL", 13322, "dd-mm-yyyy", "Spanish_Chile", "Spanish (Chile)", nullptr},
    {"es_CO", 9226, "dd/mm/yyyy", "Spanish_Colombia", "Spanish (Colombia)", nullptr},
    {"es_CR", 5130, "dd/mm/yyyy", "Spanish_Costa Rica", "Spanish (Costa Rica)", nullptr},
    {"es_DO", 7178, "dd/mm/yyyy", "Spanish_Dominican Republic", "Spanish (Dominican Republic)", nullptr},
    {"es_EC", 12298, "dd/mm/yyyy", "Spanish_Ecuador", "Spanish (Ecuador)", nullptr},
    {"es_GT", 4106, "dd/mm/yyyy", "Spanish_Guatemala", "Spanish (Guatemala)", nullptr},
    {"es_HN", 18442, "dd/mm/yyyy", "Spanish_Honduras", "Spanish (Honduras)", nullptr},
    {"es_MX", 2058, "dd/mm/yyyy", "Spanish_Mexican", "Spanish (Mexican)", nullptr},
    {"es_NI", 19466, "dd/mm/yyyy", "Spanish_Nicaragua", "Spanish (Nicaragua)", nullptr},
    {"es_PA", 6154, "mm/dd/yyyy", "Spanish_Panama", "Spanish (Panama)", nullptr},
    {"es_PE", 10250, "dd/mm/yyyy", "Spanish_Peru", "Spanish (Peru)", nullptr},
    {"es_PR", 20490, "dd/mm/yyyy", "Spanish_Puerto Rico", "Spanish (Puerto Rico)", nullptr},
    {"es_PY", 15370, "dd/mm/yyyy", "Spanish_Paraguay", "Spanish (Paraguay)", nullptr},
    {"es_SV", 17418, "dd/mm/yyyy", "Spanish_El Salvador", "Spanish (El Salvador)", nullptr},
    {"es_UY", 14346, "dd/mm/yyyy", "Spanish_Uruguay", "Spanish (Uruguay)", nullptr},
    {"es_VE", 8202, "dd/mm/yyyy", "Spanish_Venezuela", "Spanish (Venezuela)", nullptr},
    {"et_EE", 1061, "dd.mm.yyyy", "Estonian_Estonia", "Estonian", nullptr},
    {"eu_ES", 1069, "yyyy/mm/dd", "Basque_Spain", "Basque", nullptr},
    {"fi_FI", 1035, "dd.mm.yyyy", "Finnish_Finland", "Finnish", nullptr},
    {"fr_BE", 2060, "dd/mm/yyyy", "French_Belgium", "French (Belgium)", nullptr},
    {"fr_CA", 3084, "yyyy-mm-dd", "French_Canada", "French (Canada)", nullptr},
    {"fr_CH", 4108, "dd.mm.yyyy", "French_Switzerland", "French (Switzerland)", nullptr},
    {"fr_LU", 5132, "dd/mm/yyyy", "French_Luxembourg", "French (Luxembourg)", nullptr},
    {"he_IL", 1037, "dd/mm/yyyy", "Hebrew_Israel", "Hebrew", nullptr},
    {"hr_HR", 1050, "dd.mm.yyyy", "Croatian_Croatia", "Croatian", "ISO 8859-2"},
    {"hu_HU", 1038, "yyyy.mm.dd.", "Hungarian_Hungary", "Hungarian", "ISO 8859-2"},
    {"id_ID", 1057, "dd/mm/yyyy", "Indonesian_Indonesia", "Indonesian", "ISO 8859-1"},
    {"is_IS", 1039, "dd.mm.yyyy", "Icelandic_Iceland", "Icelandic", nullptr},
    {"it_CH", 2064, "dd.mm.yyyy", "Italian_Switzerland", "Italian (Switzerland)", nullptr},
    {"kk_KZ", 1087, "dd.mm.yyyy", "Kazakhstan_Kazakh", "Kazakhstan", "ISO 8859-5"},
    {"ky_KG", 1088, "dd.mm.yyyy", "Kyrgyzstan_Kyrgyz", "Kyrgyzstan", "ISO 8859-5"},
    {"lt_LT", 1063, "yyyy.mm.dd", "Lithuanian_Lithuania", "Lithuania", nullptr},
    {"lv_LV", 1062, "yyyy.mm.dd.", "Latvian_Latvia", "Latvian", nullptr},
    {"nl_BE", 2067, "dd/mm/yyyy", "Dutch_Belgium", "Dutch (Belgium)", nullptr},
    {"nl_NL", 1043, "dd-mm-yyyy", "Dutch_Netherlands", "Dutch (Netherlands)", nullptr},
    {"no_NO", 1044, "dd.mm.yyyy", "Norwegian-Nynorsk_Norway", "Norwegian-Nynorsk", nullptr},
    {"pl_PL", 1045, "yyyy-mm-dd", "Polish_Poland", "Polish", "ISO 8859-2"},
    {"pt_BR", 1046, "dd/mm/yyyy", "Portuguese_Brazil", "Portuguese (Brazil)", nullptr},
    {"ro_MD", 2072, "dd.mm.yyyy", "Romanian_Moldova", "Moldovan", "ISO 8859-16"},
    {"ro_RO", 1048, "dd.mm.yyyy", "Romanian_Romania", "Romanian", "ISO 8859-16"},
    {"sk_SK", 1051, "dd.mm.yyyy", "Slovak_Slovakia", "Slovak", "ISO 8859-2"},
    {"sl_SI", 1060, "dd.mm.yyyy", "Slovene_Slovenia", "Slovene", nullptr},
    {"sq_AL", 1052, "yyyy-mm-dd", "Albanian_Albania", "Albanian", nullptr},
    {"sr_RS", 9242, "dd.mm.yyyy", "Serbian_Serbia", "Serbian", "ISO 8859-5"},
    {"sr_YU", 2074, "dd.mm.yyyy", "Serbian (Latin)_Serbia", "Serbian (Latin)", nullptr},
    {"sv_FI", 2077, "dd.mm.yyyy", "Swedish_Finland", "Swedish (Finland)", nullptr},
    {"sv_SE", 1053, "yyyy-mm-dd", "Swedish_Sweden", "Swedish", nullptr},
    {"th_TH", 1054, "dd/mm/yyyy", "Thai_Thailand", "Thai", nullptr},
    {"tr_TR", 1055, "dd.mm.yyyy", "Turkish_Turkey", "Turkish", "ISO-8859-9"},
    {"uk_UA", 1058, "dd.mm.yyyy", "Ukrainian_Ukraine", "Ukrainian", "ISO 8859-2"},
    {"uz_UZ", 1091, "dd/mm/yyyy", "Uzbekistan_Uzbek", "Uzbekistan", "ISO 8859-9"},
    {"vi_VN", 1066, "dd/mm/yyyy", "Vietnamese_Viet Nam", "Vietnamese", "windows-1258"},
    {"zh_SG", 4100, "dd/mm/yyyy", "Chinese (Simplified)_Singapore", "Chinese (Singapore)", nullptr},
    {nullptr, 0, nullptr, nullptr, nullptr, nullptr},
};

namespace {

// The Windows language identifier of a POSIX locale name such as
// "de_DE.UTF-8" or "sr_RS@latin"; 0 when unknown.
int languageIdOfPosixLocale(QByteArray name)
{
    QByteArray modifier;
    const int at = name.indexOf('@');
    if (at >= 0) {
        modifier = name.mid(at + 1).toLower();
        name.truncate(at);
    }
    const int dot = name.indexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    if (name == "C" || name == "POSIX")
        return languageTable[0].languageId;

    // Names that differ between the two systems.
    struct SAlias { const char* posix = nullptr; const char* modifier = nullptr; int languageId = 0; };
    static const SAlias kAliases[] = {
        {"en_GB", "", 2057},
        {"nb_NO", "", 1044},
        {"nn_NO", "", 1044},
        {"sr_RS", "latin", 2074},
    };
    for (const SAlias& alias : kAliases) {
        if (qstricmp(name.constData(), alias.posix) == 0 && modifier == alias.modifier)
            return alias.languageId;
    }
    for (int i = 1; languageTable[i].localeCode; ++i) {
        if (qstricmp(name.constData(), languageTable[i].localeCode) == 0)
            return languageTable[i].languageId;
    }
    return 0;
}

QByteArray processLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return value;
    }
    return QByteArrayLiteral("C");
}

} // namespace

SLanguageInfo findLanguage(const char* localeCode, const char* displayName, int languageId)
{
    if (localeCode) {
        const size_t length = std::strlen(localeCode);
        if (length < 2 || length > 5)
            return languageTable[0];
        for (int i = 0; languageTable[i].localeCode; ++i) {
            if (::strncasecmp(languageTable[i].localeCode, localeCode, length) == 0)
                return languageTable[i];
        }
        return languageTable[0];
    }
    if (displayName) {
        for (int i = 0; languageTable[i].localeCode; ++i) {
            if (::strcasecmp(languageTable[i].displayName, displayName) == 0)
                return languageTable[i];
        }
        return languageTable[0];
    }
    for (int i = 0; languageTable[i].localeCode; ++i) {
        if (languageTable[i].languageId == languageId)
            return languageTable[i];
    }
    return languageTable[0];
}

QString currentLocaleCode()
{
    const int languageId = languageIdOfPosixLocale(processLocaleName());
    for (int i = 0; languageTable[i].localeCode; ++i) {
        if (languageTable[i].languageId == languageId)
            return QString::fromLatin1(languageTable[i].localeCode);
    }
    return QStringLiteral("C");
}

QString currentDateFormat()
{
    const QByteArray code = currentLocaleCode().toLatin1();
    return QString::fromLatin1(findLanguage(code.constData(), nullptr, 0).dateFormat);
}

} // namespace kalvora
