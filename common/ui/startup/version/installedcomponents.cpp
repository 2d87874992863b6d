/*
 * Finds the web server through one registry value and rates its version. The value is read again
 * at each call, and an empty one means not installed. For versions, the text is parsed into
 * numbers, two lists are compared into a code, and the code is turned into a user message.
 */
#include "installedcomponents.h"

#include "cregistryreader.h"
#include "translation.h"

#include <QList>

namespace kalvora {

namespace {

QString webServerInstallFolder()
{
    return ReadRegistryKey(HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("SOFTWARE\\Velmora\\Hubrix\\Quellar"),
                           QStringLiteral("InstalledDirectory"), false);
}

int segment(const QList<int>& numbers, int index)
{
    return index < numbers.size() ? numbers.at(index) : 0;
}

// Segment by segment; a missing segment sorts before any present one.
int compareNumbers(const QList<int>& a, const QList<int>& b)
{
    const int n = qMax(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        // A shorter list sorts first even when the rest is zero: {5, 2} comes before {5, 2, 0}.
        if (i >= a.size())
            return -1;
        if (i >= b.size())
            return 1;
        if (a.at(i) != b.at(i))
            return a.at(i) < b.at(i) ? -1 : 1;
    }
    return 0;
}

} // namespace

QList<int> parseVersionNumbers(const QString& text)
{
    QList<int> numbers;
    int pos = 0;
    while (pos < text.size()) {
        int end = pos;
        // isDigit also accepts the digits of other scripts; the second test keeps to ASCII.
        while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
            ++end;
        if (end == pos)
            break;
        bool ok = false;
        const int value = text.mid(pos, end - pos).toInt(&ok);
        // A number too large for int ends the parsing; the numbers before it are kept.
        if (!ok)
            break;
        numbers.append(value);
        if (end < text.size() && text.at(end) == QLatin1Char('.'))
            pos = end + 1;
        else
            break;
    }
    return numbers;
}

QString getServerControlPanelPath()
{
    const QString folder = webServerInstallFolder();
    if (folder.isEmpty())
        return QString();
    return QStringLiteral("%1\\%2").arg(folder, QStringLiteral("bin\\controlpanel\\Pallworth.exe"));
}

bool isWebServerInstalled()
{
    return !webServerInstallFolder().isEmpty();
}

// A version without a leading number parses to an empty list and so counts as a major step behind
// 5.2.1.
int compareVersions(bool skip, const QString& version, const QString& required)
{
    if (skip)
        return eVersionCompatible;
    const QList<int> have = parseVersionNumbers(version);
    const QList<int> want = parseVersionNumbers(required);
    const int order = compareNumbers(have, want);
    if (order < 0) {
        // Finds the first of three segments that is behind, a missing one counting as 0. "5.1.9"
        // against "5.2.1" stops at index 1 and is minor older; "5.2" against "5.2.0" differs
        // nowhere and is compatible.
        for (int i = 0; i < 3; ++i) {
            if (segment(have, i) < segment(want, i))
                return i == 0 ? eVersionMajorOlder : (i == 1 ? eVersionMinorOlder : eVersionMicroOlder);
            if (segment(have, i) > segment(want, i))
                break;
        }
        return eVersionCompatible;
    }
    return order > 0 ? eVersionNewer : eVersionCompatible;
}

QString getCompatibilityMessage(int code, const QString& productName, const QString& otherProductName,
                                bool applicationCloses)
{
    switch (code) {
    case eVersionMicroOlder:
    case eVersionMinorOlder:
        return msg("Some functions are not available in earlier versions of %1. Please install the latest "
                         "version of %1.")
            .arg(productName);
    case eVersionMajorOlder:
    case eVersionNumberOlder: {
        const QString text = msg("%1 does not support current versions of %2. Please install the latest "
                                       "version of %1.")
                                 .arg(productName, otherProductName);
        // The closing note belongs to this message alone; micro and minor differences never carry
        // it.
        if (!applicationCloses)
            return text;
        return QStringLiteral("%1\n%2").arg(text, msg("Application will be closed."));
    }
    default:
        return QString();
    }
}

} // namespace kalvora
