#include "pdftextlayer.h"

#include "logsink.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMultiHash>
#include <QPrinter>
#include <QRawFont>
#include <QRegularExpression>
#include "cdurablefile.h"
#include <QSet>

#include <functional>

namespace kalvora {

namespace {

bool isRadical(ushort code) { return code >= 0x2E80 && code <= 0x2FDF; }

// Radical to ideograph, for the glyphs a font gives both (⻑ U+2ED1 and 長
// U+9577 in a Japanese font): read from the font's own character map, as the
// writer did when it named the glyph after its lowest code point. Unified
// ideographs come first, then extension A, then the compatibility block.
void addSharedGlyphs(const QRawFont& font, QHash<ushort, ushort>* table)
{
    QString radicals;
    for (ushort code = 0x2E80; code <= 0x2FDF; ++code)
        radicals += QChar(code);
    const QVector<quint32> radicalGlyphs = font.glyphIndexesForString(radicals);
    // A Kangxi radical and its supplement form (⾧ U+2FA7, ⻑ U+2ED1) may share one glyph.
    QMultiHash<quint32, ushort> byGlyph;
    for (int i = 0; i < radicals.size() && i < radicalGlyphs.size(); ++i) {
        if (radicalGlyphs.at(i) != 0 && !table->contains(radicals.at(i).unicode()))
            byGlyph.insert(radicalGlyphs.at(i), radicals.at(i).unicode());
    }
    if (byGlyph.isEmpty())
        return;
    const std::pair<ushort, ushort> blocks[] = {{0x4E00, 0x9FFF}, {0x3400, 0x4DBF}, {0xF900, 0xFAFF}};
    for (const auto& [first, last] : blocks) {
        QString ideographs;
        for (uint code = first; code <= last; ++code)
            ideographs += QChar(ushort(code));
        const QVector<quint32> glyphs = font.glyphIndexesForString(ideographs);
        for (int i = 0; i < ideographs.size() && i < glyphs.size(); ++i) {
            for (auto radical = byGlyph.constFind(glyphs.at(i)); radical != byGlyph.constEnd() && radical.key() == glyphs.at(i);
                 ++radical) {
                if (!table->contains(radical.value()))
                    table->insert(radical.value(), ideographs.at(i).unicode());
            }
        }
    }
}

// The installed fonts that the file's fonts name ("ABCDEF+NotoSansCJKjp-Regular"
// is the family "Noto Sans CJK JP"), read for their shared glyphs.
QHash<ushort, ushort> sharedGlyphTable(const QByteArray& data)
{
    QHash<ushort, ushort> table;
    // Fonts need the GUI application; without one only the normalisation below is used.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return table;
    QSet<QString> wanted;
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?([A-Za-z0-9]+)"));
    // The file's streams hold NUL bytes: the whole file, not up to the first.
    const QString text = QString::fromLatin1(data.constData(), data.size());
    for (auto match = baseFont.globalMatch(text); match.hasNext();)
        wanted.insert(match.next().captured(1).toLower());
    for (const QString& family : QFontDatabase().families()) {
        QString key = family;
        key.remove(QLatin1Char(' '));
        if (wanted.contains(key.toLower()))
            addSharedGlyphs(QRawFont::fromFont(QFont(family)), &table);
    }
    return table;
}

// The character a radical stands for (⼭ → 山), or 0: the fonts' shared
// glyph, else the character's compatibility decomposition.
ushort standsFor(ushort code, const QHash<ushort, ushort>& table)
{
    if (!isRadical(code))
        return 0;
    if (const ushort shared = table.value(code))
        return shared;
    const QString plain = QString(QChar(code)).normalized(QString::NormalizationForm_KC);
    return plain.size() == 1 && plain.at(0).unicode() != code ? plain.at(0).unicode() : 0;
}

using FStandsFor = std::function<ushort(ushort)>;

// Mends the four hex digits at `at` when they name such a code point.
bool mendCode(QByteArray& data, int at, const FStandsFor& standsFor, int* left)
{
    bool ok = false;
    const ushort code = data.mid(at, 4).toUShort(&ok, 16);
    const ushort plain = ok ? standsFor(code) : 0;
    if (!plain) {
        if (ok && isRadical(code))
            ++*left;
        return false;
    }
    const QByteArray hex = QByteArray::number(plain, 16).toUpper().rightJustified(4, '0');
    data.replace(at, 4, hex);
    return true;
}

// The hex tokens of one map line ("<0001> <0004> [<2F2D> <2F65>]" of a range,
// "<0001> <2F2D>" of a single glyph): the start of each token's digits.
QList<int> tokens(const QByteArray& data, int from, int to)
{
    QList<int> found;
    for (int i = data.indexOf('<', from); i >= 0 && i < to; i = data.indexOf('<', i + 1)) {
        if (i + 5 < to && data.at(i + 5) == '>')
            found << i + 1;
    }
    return found;
}

// The destination codes of the lines between `begin` and `end` markers.
int mendSections(QByteArray& data, const QByteArray& begin, const QByteArray& end, bool ranges,
                 const FStandsFor& standsFor, int* left)
{
    int mended = 0;
    for (int at = data.indexOf(begin); at >= 0; at = data.indexOf(begin, at + 1)) {
        const int stop = data.indexOf(end, at);
        if (stop < 0)
            break;
        int line = data.indexOf('\n', at) + 1;
        while (line > 0 && line < stop) {
            int next = data.indexOf('\n', line);
            if (next < 0 || next > stop)
                next = stop;
            const QList<int> codes = tokens(data, line, next);
            const bool array = data.indexOf('[', line) >= 0 && data.indexOf('[', line) < next;
            if (ranges && array) {
                for (int i = 2; i < codes.size(); ++i)
                    mended += mendCode(data, codes.at(i), standsFor, left);
            } else if (ranges && codes.size() == 3) {
                // A run of glyphs to consecutive code points: one glyph only can be mended in place.
                if (data.mid(codes.at(0), 4) == data.mid(codes.at(1), 4))
                    mended += mendCode(data, codes.at(2), standsFor, left);
                else if (isRadical(data.mid(codes.at(2), 4).toUShort(nullptr, 16)))
                    ++*left;
            } else if (!ranges && codes.size() == 2) {
                mended += mendCode(data, codes.at(1), standsFor, left);
            }
            line = next + 1;
        }
        at = stop;
    }
    return mended;
}

} // namespace

bool mendPdfTextLayer(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    QByteArray data = file.readAll();
    file.close();
    // The fonts are read only for a file whose text layer names radicals.
    bool tableRead = false;
    QHash<ushort, ushort> table;
    const FStandsFor standsForCode = [&](ushort code) -> ushort {
        if (!isRadical(code))
            return 0;
        if (!tableRead) {
            table = sharedGlyphTable(data);
            tableRead = true;
        }
        return standsFor(code, table);
    };
    int left = 0;
    const int mended = mendSections(data, "beginbfrange", "endbfrange", true, standsForCode, &left)
                       + mendSections(data, "beginbfchar", "endbfchar", false, standsForCode, &left);
    if (left > 0)
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("%1: %2 radicals left in the text layer").arg(path, QString::number(left)));
    if (mended == 0)
        return true;
    // Same length: the file's cross-reference table stays right.
    kalvora::CDurableFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Cannot write %1: %2").arg(path, out.errorString()));
        return false;
    }
    return true;
}

bool mendPdfTextLayer(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return true;
    return mendPdfTextLayer(printer.outputFileName());
}

} // namespace kalvora
