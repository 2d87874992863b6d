#pragma once
// A QML harness window for Qt Quick tests: an engine that imports
// "Quickparts" 1.0 from the library's resources and maps bin/libQuickparts.so,
// the file the test program linked, as its plug-in.

#include "ctestenvironment.h"

#include <QColor>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariantMap>

namespace quicktest {

inline QString pluginFolder() { return ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin"); }

// Prepares an engine the way the view host does, plus the plug-in folder.
inline void prepareEngine(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addPluginPath(pluginFolder());
}

class CHarness
{
public:
    CHarness() { prepareEngine(m_engine); }

    // Loads a document whose root is a Window; false with the engine's errors printed.
    bool load(const QByteArray& qml, const QVariantMap& context = {},
              const QUrl& url = QUrl(QStringLiteral("file:///harness.qml")))
    {
        for (auto it = context.cbegin(); it != context.cend(); ++it)
            m_engine.rootContext()->setContextProperty(it.key(), it.value());
        QObject::connect(&m_engine, &QQmlApplicationEngine::warnings, [](const QList<QQmlError>& errors) {
            for (const QQmlError& e : errors)
                qWarning("%s", qPrintable(e.toString()));
        });
        m_engine.loadData(qml, url);
        if (m_engine.rootObjects().isEmpty())
            return false;
        m_window = qobject_cast<QQuickWindow*>(m_engine.rootObjects().first());
        if (!m_window)
            return false;
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window);
    }

    // Items by object name along the item tree (delegates are no QObject children).
    QList<QQuickItem*> items(const QString& name) const
    {
        QList<QQuickItem*> found;
        QList<QQuickItem*> pending{m_window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->objectName() == name)
                found << item;
            pending << item->childItems();
        }
        return found;
    }

    QQmlApplicationEngine& engine() { return m_engine; }
    QQuickWindow* window() const { return m_window; }
    template <class T = QQuickItem> T* find(const QString& name) const { return m_window->findChild<T*>(name); }

    // A frame of the window after the scene settled.
    QImage frame()
    {
        QTest::qWait(50);
        return m_window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    }

private:
    QQmlApplicationEngine m_engine;
    QQuickWindow* m_window = nullptr;
};

// Channels of two colours differ by at most tolerance (0..255).
inline bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

inline QByteArray colorText(const QColor& c)
{
    return QByteArray::number(c.red()) + ',' + QByteArray::number(c.green()) + ',' + QByteArray::number(c.blue()) + ','
        + QByteArray::number(c.alpha());
}

} // namespace quicktest

#define QUICK_COMPARE_COLOR(actual, expected, tolerance)                                                   \
    QVERIFY2(quicktest::near((actual), (expected), (tolerance)),                                         \
             (quicktest::colorText(actual) + " != " + quicktest::colorText(expected)).constData())
