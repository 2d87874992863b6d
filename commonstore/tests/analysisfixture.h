#pragma once
// Test helpers for the analysis definitions: the fixture registry of
// testdata/analysis and a capture of the "Main" log lines.

#include "analysis/canalysisdata.h"
#include "ctestenvironment.h"
#include "logsink.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace analysistest {

// The root object of a reply file of testdata/analysis.
inline QJsonObject replyObject(const QString& fileName)
{
    QFile file(ktest::CTestEnvironment::testDataDir() + QStringLiteral("/analysis/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline QByteArray replyBytes(const QString& fileName)
{
    QFile file(ktest::CTestEnvironment::testDataDir() + QStringLiteral("/analysis/") + fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fills a registry from the fixture replies, as a full load would, and marks it loaded.
inline void loadFixture(kalvora::CAnalysisData& registry)
{
    registry.takeModalitiesReply(replyObject(QStringLiteral("recordsetmodalitiesp2.json")));
    registry.takeAnalysesReply(replyObject(QStringLiteral("analysesbyallmodalities.json")));
    registry.takeLandmarksReply(replyObject(QStringLiteral("landmarksbyallmodalities.json")));
    registry.takeGuidelinesReply(replyObject(QStringLiteral("guidelinesbyallmodalities.json")));
    registry.takeMeasurementsReply(replyObject(QStringLiteral("measurementsbyallmodalities.json")));
    registry.takeFormulasReply(replyObject(QStringLiteral("formulas.json")));
    registry.takeSimulationLandmarksReply(replyObject(QStringLiteral("landmarksp4.json")));
    registry.setState(kalvora::AData::eLoaded, true);
}

// Collects the lines the logger writes to its console target while it lives.
class CLogCapture
{
public:
    CLogCapture()
    {
        const QString ini = ktest::environment().root() + QStringLiteral("/Logsink.ini");
        QFile file(ini);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write("[Logsink]\ntarget=console\ncomponent=Main\nlevel=trace\ntimestamp=off\n");
            file.close();
        }
        Logsink::GetInstance().LoadConfig(ini.toUtf8().constData());
        s_lines().clear();
        m_previous = qInstallMessageHandler(&CLogCapture::handler);
    }
    ~CLogCapture() { qInstallMessageHandler(m_previous); }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    QStringList lines() const { return s_lines(); }
    void clear() { s_lines().clear(); }
    // Lines of `level` ('D', 'I', 'W') whose text after the prefix equals `text`.
    int count(char level, const QString& text) const
    {
        int n = 0;
        const QString tag = QStringLiteral("[%1]").arg(QLatin1Char(level));
        for (const QString& line : s_lines()) {
            const int end = line.indexOf(QLatin1String("] "), line.indexOf(QLatin1String("[Main")));
            if (line.startsWith(tag) && end >= 0 && line.mid(end + 2) == text)
                ++n;
        }
        return n;
    }

private:
    static QStringList& s_lines()
    {
        static QStringList lines;
        return lines;
    }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        s_lines().append(message);
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace analysistest
