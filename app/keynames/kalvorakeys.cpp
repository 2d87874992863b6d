/*
 * Defines the interface locale codes, each a language and a country joined by an underscore.
 */
#include "kalvorakeys.h"

namespace kalvora {

// Filled during static initialisation, so static objects in other source files must not read it
// while they are being constructed.
const QStringList SUPPORTED_LOCALES = {
    QStringLiteral("ar_SA"), QStringLiteral("cs_CZ"), QStringLiteral("de_DE"), QStringLiteral("en_US"),
    QStringLiteral("es_ES"), QStringLiteral("fr_FR"), QStringLiteral("hu_HU"), QStringLiteral("id_ID"),
    QStringLiteral("it_IT"), QStringLiteral("ja_JP"), QStringLiteral("kk_KZ"), QStringLiteral("ko_KR"),
    QStringLiteral("ky_KG"), QStringLiteral("pl_PL"), QStringLiteral("pt_PT"), QStringLiteral("ro_RO"),
    QStringLiteral("ru_RU"), QStringLiteral("sr_RS"), QStringLiteral("tr_TR"), QStringLiteral("uk_UA"),
    QStringLiteral("uz_UZ"), QStringLiteral("vi_VN"), QStringLiteral("zh_CN"), QStringLiteral("zh_TW"),
};

} // namespace kalvora
