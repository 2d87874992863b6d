// Export and import of an analysis exchange file against a server, for the
// test that evaluates the moved analysis in a process of its own.
//   formulary_exchange_tool export <base url> <token> <modality> <analysis> <file>
//   formulary_exchange_tool import <base url> <token> <file> <name> <with standard data: 0|1>
#include "analysisexchange.h"
#include "analysisimport.h"
#include "canalysisdata.h"
#include "chttpclient.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 7 || (args.at(1) != QLatin1String("export") && args.at(1) != QLatin1String("import"))) {
        std::fprintf(stderr, "usage: formulary_exchange_tool export|import ...\n");
        return 2;
    }
    kprestclient::CHttpClient client;
    client.setBaseUrl(args.at(2));
    client.setBearerToken(args.at(3));
    kalvora::CAnalysisData data(&client);
    if (data.loadAllAnalysisDataFromServer(false) != 0) {
        std::fprintf(stderr, "formulary_exchange_tool: the definitions did not load\n");
        return 1;
    }
    if (args.at(1) == QLatin1String("export")) {
        QSaveFile file(args.at(6));
        if (!file.open(QIODevice::WriteOnly) || !formulary::exchange::writeAnalysis(data, args.at(4), args.at(5), &file)
            || !file.commit()) {
            std::fprintf(stderr, "formulary_exchange_tool: the export failed\n");
            return 1;
        }
        return 0;
    }
    QFile file(args.at(4));
    formulary::exchange::SExchangeFile exchange;
    QString reason;
    if (!file.open(QIODevice::ReadOnly)
        || formulary::exchange::readAnalysisFile(&file, &client, &exchange, &reason) != formulary::exchange::eReadDone) {
        std::fprintf(stderr, "formulary_exchange_tool: %s\n", qPrintable(reason));
        return 1;
    }
    formulary::CAnalysisImport import(&data, &client);
    QString failure;
    if (!import.store(exchange, {args.at(5), false, args.at(6) == QLatin1String("1")}, &failure)) {
        std::fprintf(stderr, "formulary_exchange_tool: %s failed\n", qPrintable(failure));
        return 1;
    }
    return 0;
}
