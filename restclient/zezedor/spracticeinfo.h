/*
 * Holds the clinic's contact data, logo and clock type and converts them to and from the server's
 * JSON. The struct is flat while the wire form is not: the four logo fields sit in an inner "logo"
 * object, which toJson builds first and fromJson unpacks last. Each key is written out once per
 * direction, so a change to one must be made in the other.
 */
#pragma once
// The clinic as the server describes it.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace kpquellarclient {
namespace zezedor {

struct SPracticeInfo
{
    QString name;
    QString web;
    QString phone;
    QString fax;
    QString address;
    QString state;
    QString country;
    QString zipCode;
    int preferredLogo = 0;
    QString textLogo;
    QString textLogoFontFamily;
    QByteArray imageLogo; // the logo image file's bytes
    // Shares its key with SPracticeHour, where 0 is the 12-hour clock and 1 the 24-hour clock.
    int clockType = 0;

    // The "practice" object the server takes; the logo nests its own object
    // with the image as padded standard Base64 (no bytes give "").
    QJsonObject toJson() const
    {
        const QJsonObject logo {{QStringLiteral("preferrendLogo"), preferredLogo},
                                {QStringLiteral("textLogo"), textLogo},
                                {QStringLiteral("textLogoFontFamily"), textLogoFontFamily},
                                {QStringLiteral("imageLogo"), QString::fromLatin1(imageLogo.toBase64())}};
        // JSON keys are case sensitive: the field is zipCode, but the wire key is "zipcode".
        return {{QStringLiteral("name"), name},       {QStringLiteral("web"), web},
                {QStringLiteral("phone"), phone},     {QStringLiteral("fax"), fax},
                {QStringLiteral("address"), address}, {QStringLiteral("state"), state},
                {QStringLiteral("country"), country}, {QStringLiteral("zipcode"), zipCode},
                {QStringLiteral("logo"), logo},       {QStringLiteral("clockType"), clockType}};
    }

    // Reads the "practice" object; the server spells "preferrendLogo" so.
    static SPracticeInfo fromJson(const QJsonObject& o)
    {
        // Members that are missing or of another type become empty strings or 0; nothing is
        // reported to the caller.
        SPracticeInfo info;
        info.name = o.value(QStringLiteral("name")).toString();
        info.web = o.value(QStringLiteral("web")).toString();
        info.phone = o.value(QStringLiteral("phone")).toString();
        info.fax = o.value(QStringLiteral("fax")).toString();
        info.address = o.value(QStringLiteral("address")).toString();
        info.state = o.value(QStringLiteral("state")).toString();
        info.country = o.value(QStringLiteral("country")).toString();
        info.zipCode = o.value(QStringLiteral("zipcode")).toString();
        info.clockType = o.value(QStringLiteral("clockType")).toInt();
        // Without a "logo" object this is empty, and the four reads below give 0 and empty values.
        const QJsonObject logo = o.value(QStringLiteral("logo")).toObject();
        info.preferredLogo = logo.value(QStringLiteral("preferrendLogo")).toInt();
        info.textLogo = logo.value(QStringLiteral("textLogo")).toString();
        info.textLogoFontFamily = logo.value(QStringLiteral("textLogoFontFamily")).toString();
        // The two bytes "Ma" travel as "TWE=" and come back as "Ma". By default fromBase64 skips
        // characters outside the alphabet instead of failing.
        info.imageLogo = QByteArray::fromBase64(logo.value(QStringLiteral("imageLogo")).toString().toUtf8());
        return info;
    }
};

} // namespace zezedor
} // namespace kpquellarclient
