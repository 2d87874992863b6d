// Entry of the analysis-definition editor.
#include "cformularyinstance.h"
#include "cformularymainwindow.h"
#include "cuifxmessagedialog.h"
#include "translation.h"
#include "useronly.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    kalvora::keepFilesToUser();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    // The executable's base name: the setting writer keeps the editor's
    // folder only for this name.
    QApplication::setApplicationName(QStringLiteral("formulary"));
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    int result = 0;
    {
        CFormularyMainWindow window;
        if (window.startupEnded())
            return 0;
        CFormularyInstance instance;
        if (!instance.claim()) {
            kalvora::showMessageBox(kalvora::msg("WARNING"),
                                    kalvora::msg("The program is already running."), 2, nullptr);
            return 0;
        }
        result = app.exec();
        instance.release();
    }
    Q_UNUSED(result)
    return 0;
}
