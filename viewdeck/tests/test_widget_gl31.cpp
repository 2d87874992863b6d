// The host widget where OpenGL 3.2 is missing (Mesa told to offer 3.1).
#include "ctestenvironment.h"
#include "logcapture.h"
#include "layout/clayout.h"
#include "layout/layoutmodel.h"
#include "layout/tile.h"
#include "view/cview.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QOpenGLFramebufferObject>
#include <QQuickWindow>
#include <QtTest>

class TestWidgetGl31 : public QObject
{
    Q_OBJECT
private slots:
    void compatibilityProfile()
    {
        // The capture is set up before the widget is built, because the two expected lines are
        // logged by the widget's constructor.
        CLogCapture log({QStringLiteral("Main")});
        viewdeck::CWidget widget;
        // Taken before show(), so that later messages cannot disturb the count of two.
        const QStringList lines = log.lines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("[I]")) && lines.at(0).endsWith(QStringLiteral("opengl version 3.1")),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("[W]")) && lines.at(1).endsWith(QStringLiteral("OpenGL 3.2 is not available.")));
        QCOMPARE(widget.format().profile(), QSurfaceFormat::CompatibilityProfile);
        // The tiles still show.
        widget.resize(300, 200);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCOMPARE(widget.views().size(), 1);
        // The layout may size the tile only some time after the window is exposed, so this check
        // retries. The tile is expected to span the widget's full width of 300.
        QTRY_COMPARE(widget.layout()->layoutModel()->tiles().first()->width(), 300.0);
        QVERIFY(widget.quickWindow()->renderTarget());
        // The fallback profile must still draw into a multisampled framebuffer.
        QCOMPARE(widget.quickWindow()->renderTarget()->format().samples(), 4);
    }
};

KALVORA_TEST_MAIN_IMPL(TestWidgetGl31, QApplication)
#include "test_widget_gl31.moc"
