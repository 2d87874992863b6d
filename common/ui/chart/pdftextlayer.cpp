#include "pdftextlayer.h"

#include "logsink.h"

#include <QFile>
#include <QPrinter>
#include <QSaveFile>

namespace kalvora {

namespace {

// The character a compatibility code point stands for (⼭ → 山), or 0.
ushort standsFor(ushort code)
{
    // Kangxi radicals and the CJK radicals supplement.
    if (code < 0x2E80 || code > 0x2FDF)
        return 0;
    const QString plain = QString(QChar(code)).normalized(QString::NormalizationForm_KC);
    return plain.size() == 1 && plain.at(0).unicode() != code ? plain.at(0).unicode() : 0;
}

// Mends the four hex digits at `at` when they name such a code point.
bool mendCode(QByteArray& data, int at)
{
    bool ok = false;
    const ushort code = data.mid(at, 4).toUShort(&ok, 16);
    const ushort plain = ok ? standsFor(code) : 0;
    if (!plain)
        return false;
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
int mendSections(QByteArray& data, const QByteArray& begin, const QByteArray& end, bool ranges, int* left)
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
                    mended += mendCode(data, codes.at(i));
            } else if (ranges && codes.size() == 3) {
                // A run of glyphs to consecutive code points: one glyph only can be mended in place.
                if (data.mid(codes.at(0), 4) == data.mid(codes.at(1), 4))
                    mended += mendCode(data, codes.at(2));
                else if (standsFor(data.mid(codes.at(2), 4).toUShort(nullptr, 16)))
                    ++*left;
            } else if (!ranges && codes.size() == 2) {
                mended += mendCode(data, codes.at(1));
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
    int left = 0;
    const int mended = mendSections(data, "beginbfrange", "endbfrange", true, &left)
                       + mendSections(data, "beginbfchar", "endbfchar", false, &left);
    if (left > 0)
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("%1: %2 runs of radicals left in the text layer").arg(path, QString::number(left)));
    if (mended == 0)
        return true;
    // Same length: the file's cross-reference table stays right.
    QSaveFile out(path);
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
