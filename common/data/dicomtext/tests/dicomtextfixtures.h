#pragma once
// DICOM files for the image dialog tests, made with DCMTK's tools in the
// test process's own temporary root: img2dcm for the picture, dcmodify for
// the patient attributes, dcmcjpeg for a JPEG-compressed twin.

#include "ctestenvironment.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace dicomtexttest {

// Runs a tool; its standard output, or a null array when it failed.
inline QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(ktest::environment().processEnvironment());
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(' ')),
                 process.readAllStandardError().constData());
        return QByteArray();
    }
    const QByteArray out = process.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

// A grey picture of width x height as DICOM at `path`, with the attributes
// given as "(gggg,eeee)=value" (dcmodify's -i form; an empty value inserts
// an empty attribute). With `jpeg` the pixel data are JPEG baseline.
inline bool makeDicom(const QString& path, int width, int height, const QStringList& attributes, bool jpeg = false)
{
    const QString work = path + QStringLiteral(".work");
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 5) % 256, (y * 7) % 256, ((x + y) * 3) % 256));
    if (!picture.save(work + QStringLiteral(".bmp")))
        return false;
    if (runTool(QStringLiteral("img2dcm"), {QStringLiteral("-i"), QStringLiteral("BMP"), work + QStringLiteral(".bmp"), work})
            .isNull())
        return false;
    QStringList modify = {QStringLiteral("-nb")};
    for (const QString& attribute : attributes)
        modify << QStringLiteral("-i") << attribute;
    if (!attributes.isEmpty() && runTool(QStringLiteral("dcmodify"), modify << work).isNull())
        return false;
    QFile::remove(path);
    if (jpeg) {
        if (runTool(QStringLiteral("dcmcjpeg"), {work, path}).isNull())
            return false;
        QFile::remove(work);
    } else if (!QFile::rename(work, path)) {
        return false;
    }
    QFile::remove(work + QStringLiteral(".bmp"));
    return true;
}

// The value dcmdump prints for a tag ("(0010,0010)"), without brackets;
// "<absent>" when the tag is not there, "<empty>" for no value.
inline QString dumpValue(const QString& path, const QString& tag)
{
    const QByteArray out = runTool(QStringLiteral("dcmdump"), {QStringLiteral("+L"), QStringLiteral("-Un"), path});
    for (const QByteArray& raw : out.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(tag))
            continue;
        if (line.contains(QLatin1String("(no value available)")))
            return QStringLiteral("<empty>");
        const int open = line.indexOf(QLatin1Char('['));
        const int close = line.indexOf(QLatin1Char(']'), open + 1);
        if (open >= 0 && close > open)
            return line.mid(open + 1, close - open - 1);
        return line.section(QLatin1Char(' '), 2, 2);
    }
    return QStringLiteral("<absent>");
}

// dciodvfy's error lines for the file, each once.
inline QStringList verifierErrors(const QString& path)
{
    QProcess process;
    process.setProcessEnvironment(ktest::environment().processEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("dciodvfy"), {path});
    if (!process.waitForFinished(60000))
        return {QStringLiteral("dciodvfy did not finish")};
    QStringList errors;
    for (const QString& line : QString::fromLatin1(process.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Error")) && !errors.contains(line.trimmed()))
            errors << line.trimmed();
    }
    return errors;
}

inline QString transferSyntax(const QString& path)
{
    return dumpValue(path, QStringLiteral("(0002,0010)"));
}

} // namespace dicomtexttest
