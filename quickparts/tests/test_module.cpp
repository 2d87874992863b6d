// The library as a QML module: resources at load time, the plug-in entry,
// the import of class and file types, and the uncreatable types' reasons.
#include "quickharness.h"
#include "dragdrop/objectdroparea.h"
#include "quickpartsplugin.h"

#include <QFile>
#include <QGuiApplication>
#include <QPluginLoader>
#include <QPointer>
#include <QQmlComponent>
#include <QtTest>

// The function is generated for the plug-in class and has no header, so it is declared here. C
// linkage is needed for the name to match.
extern "C" QObject* qt_plugin_instance();

class TestModule : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs the slots in the order of their declaration, so this one comes before the tests
    // that create an engine. It shows that the resources are registered by loading the library
    // alone.
    void resourcesBeforeAnyEngine()
    {
        QFile qmldir(QStringLiteral(":/Quickparts/qmldir"));
        QVERIFY(qmldir.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = qmldir.readAll().split('\n');
        QCOMPARE(lines.value(0), QByteArray("module Quickparts"));
        QCOMPARE(lines.value(1), QByteArray());
        QVERIFY(lines.contains("View 1.0 LayoutView.qml"));
        const int plugin = lines.indexOf("plugin Quickparts");
        // Also rules out -1 for a line that isn't found, so the loop over the type lines below has
        // a valid range starting at index 2.
        QVERIFY(plugin > 1);
        QCOMPARE(lines.value(plugin + 1), QByteArray("classname QuickpartsPlugin"));
        // Type lines keep the order of the module's table.
        const QByteArrayList expected = {"ImageRenderingItem", "GridLinesItem", "OverlayItem", "Layout", "View", "LayoutTile",
                                         "MemoPresetDialog", "MorphMeshView", "Base3DScene", "SimpleScene", "MeshView",
                                         "CameraControlToolbar", "CameraMouseController", "MorphScene", "MorphMaterial",
                                         "MagnifierItem", "MagnifierViewerItem", "PaintView", "ImageFilters", "ImageManipulator",
                                         "VideoRenderingItem", "VideoControlToolbar", "ViewTitle", "SimpleImageDelegate"};
        QByteArrayList types;
        // The type lines lie between the empty line and the plug-in line. The first word of each
        // is the type's name.
        for (int i = 2; i < plugin; ++i)
            types << lines.at(i).split(' ').value(0);
        QCOMPARE(types, expected);
        // View is served by LayoutView.qml. A View.qml beside it must not exist.
        QVERIFY(!QFile::exists(QStringLiteral(":/Quickparts/View.qml")));
        QVERIFY(QFile(QStringLiteral(":/assets/cursor/cur_move.png")).open(QIODevice::ReadOnly));
        QVERIFY(QFile(QStringLiteral(":/shaders/imagefilters.frag")).open(QIODevice::ReadOnly));
        for (const QByteArray& type : expected)
            QVERIFY2(QFile::exists(QStringLiteral(":/Quickparts/") + lines.at(2 + expected.indexOf(type)).split(' ').value(2)), type);
        for (const char* resource : {":/shaders/morph.vert", ":/shaders/morph.frag", ":/assets/3dview_left45_over.png",
                                     ":/assets/btn_fastforward_press.png", ":/assets/btn_repeatsingle_selected.png"})
            QVERIFY2(QFile::exists(QLatin1String(resource)), resource);
    }

    // Type ids grow with each registration, so they show the order.
    void registrationOrder()
    {
        QuickpartsPlugin plugin;
        // A module name used nowhere else in this test makes the ids come from this call and not
        // from registrations under the real name.
        plugin.registerTypes("OrderProbe");
        const QStringList names = {"OverlayBaseItem", "OverlayBackgroundItem", "LabelsModel", "LayoutModel", "Tile",
                                   "ViewController", "ImagesModel", "Image", "FaceWarp", "ObjectDropArea", "SimpleMesh",
                                   "MorphMesh", "CameraController", "MagnifierBaseItem", "GridLinesModel",
                                   "FixedGridLinesModel", "FixedWidthLinesModel", "GridLinesItemImpl", "RefLineItem",
                                   "PaintOverlay", "PaintModel", "ScaleRotationTracker", "OverrideCursor"};
        // qmlTypeId gives -1 for an unknown type. Starting at -1 with a strict comparison makes an
        // unregistered first name fail, and a later one fails against the id before it.
        int previous = -1;
        for (const QString& name : names) {
            const int id = qmlTypeId("OrderProbe", 1, 0, qPrintable(name));
            QVERIFY2(id > previous, qPrintable(name));
            previous = id;
        }
    }

    void pluginMetadata()
    {
        // Reading the metadata doesn't load the plug-in, so this tests what is embedded in the
        // library file itself.
        QPluginLoader loader(quicktest::pluginFolder() + QStringLiteral("/libQuickparts.so"));
        const QJsonObject meta = loader.metaData();
        // Qt accepts a library as a QML extension by this interface id, so it has to match
        // exactly.
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(),
                 QStringLiteral("org.qt-project.Qt.QQmlExtensionInterface/1.0"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("QuickpartsPlugin"));
        QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());
    }

    // Repeated calls must return the same object. After that object is deleted, the next call must
    // create a new one that is kept in turn.
    void instanceIsKeptUntilDeleted()
    {
        // The guarded pointer turns null when the object is deleted, which the check after the
        // delete relies on.
        QPointer<QObject> first = qt_plugin_instance();
        QVERIFY(qobject_cast<QuickpartsPlugin*>(first));
        QCOMPARE(qt_plugin_instance(), first.data());
        delete first.data();
        QVERIFY(first.isNull());
        QObject* second = qt_plugin_instance();
        // The new object isn't compared with the old address, because the allocator may hand out
        // the same memory again.
        QVERIFY(second);
        QCOMPARE(qt_plugin_instance(), second);
    }

    // One document names enum values, a typed property and creatable types from C++ and from QML
    // files, so a single failed registration makes the whole component fail.
    void importsClassAndFileTypes()
    {
        QQmlEngine engine;
        quicktest::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.9\n"
                          "import Quickparts 1.0 as Vo\n"
                          "Vo.View {\n"
                          "  property int disabled: Vo.ViewController.Disabled\n"
                          "  property int selected: Vo.ViewController.Selected\n"
                          "  property Vo.Tile tile: null\n"
                          "  Vo.ImagesModel { id: images }\n"
                          "  Vo.ObjectDropArea {}\n"
                          "  Vo.OverrideCursor {}\n"
                          "  Vo.ScaleRotationTracker {}\n"
                          "  Vo.LayoutTile {}\n"
                          "  Vo.FaceWarp {}\n"
                          "  Vo.MagnifierItem {}\n"
                          "  Vo.MagnifierViewerItem {}\n"
                          "}\n",
                          QUrl(QStringLiteral("file:///import.qml")));
        // create() returns null on an error, and the component's error string then tells which
        // type or line failed.
        QScopedPointer<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("disabled").toInt(), 0);
        QCOMPARE(root->property("selected").toInt(), 3);
        // The file type View is LayoutView.qml: it has the view's properties.
        QCOMPARE(root->property("uiStatus").toInt(), 0);
        QCOMPARE(root->property("enabled").toBool(), false);
        // The engine mapped the library this test linked: its types are ours, casts work.
        QQuickItem* area = nullptr;
        // The drop area is a visual item, so it is found among the root's child items.
        for (QQuickItem* child : qobject_cast<QQuickItem*>(root.data())->childItems()) {
            // The cast compares meta-object addresses. If the engine had mapped a second copy of
            // the library, the item would have another static meta-object and the cast would give
            // null.
            if (qobject_cast<DragDrop::ObjectDropArea*>(child))
                area = child;
        }
        QVERIFY(area);
        QCOMPARE(area->metaObject(), &DragDrop::ObjectDropArea::staticMetaObject);
    }

    // The reasons are compared letter for letter with the engine's message, so a text changed at
    // the registration has to be changed here too.
    void uncreatableTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reason");
        QTest::newRow("Tile") << "Tile" << "Internal to Layout Management";
        QTest::newRow("LayoutModel") << "LayoutModel" << "Internal to Layout Management";
        QTest::newRow("ViewController") << "ViewController" << "Internal to Layout Management";
        QTest::newRow("Image") << "Image" << "Internal to ImagesModel";
        QTest::newRow("LabelsModel") << "LabelsModel" << "Inernal to Overlay Renderer";
    }
    // The type must be known to the module and yet refuse creation. Checking for the reason tells
    // this from other errors, such as an unknown type, which would also leave the root null.
    void uncreatableTypes()
    {
        QFETCH(QString, type);
        QFETCH(QString, reason);
        QQmlEngine engine;
        quicktest::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick 2.9\nimport Quickparts 1.0 as Vo\nItem { Vo.%1 {} }\n")
                              .arg(type).toUtf8(),
                          QUrl(QStringLiteral("file:///uncreatable.qml")));
        QScopedPointer<QObject> root(component.create());
        QVERIFY(!root);
        QVERIFY2(component.errorString().contains(reason), qPrintable(component.errorString()));
    }
};

// The tests create Qt Quick items, which need a QGuiApplication and not just a core application.
KALVORA_TEST_MAIN_IMPL(TestModule, QGuiApplication)
#include "test_module.moc"
