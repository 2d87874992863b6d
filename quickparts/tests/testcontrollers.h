/*
 * Pairs test scenes with the values they show: each controller hands its QML file to the base
 * class and offers the scene's data as properties. These are CONSTANT, so a scene reads them
 * without watching for changes, and they have to be set in the constructor.
 */
#pragma once
// View controllers of the test scenes in scenes/.

#include "images/imagesmodel.h"
#include "layout/viewcontroller.h"

#include <QColor>

namespace quicktest {

// "qrc:/testscenes/solid.qml": the view is filled with `color`.
class CSolidController : public Layout::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QColor color MEMBER m_color CONSTANT)
public:
    // Another file can be given, for instance one that does not exist, to test a failing load.
    explicit CSolidController(const QColor& color, QObject* parent = nullptr,
                              const QString& qmlFile = QStringLiteral("qrc:/testscenes/solid.qml"))
        : Layout::ViewController(qmlFile, parent)
        , m_color(color)
    {
    }
    // The copy keeps colour and file and belongs to the new parent.
    Layout::ViewController* clone(QObject* parent) const override { return new CSolidController(m_color, parent, qmlFile()); }

private:
    QColor m_color;
};

// "qrc:/testscenes/pictures.qml": the pictures of `images`.
class CPicturesController : public Layout::ViewController
{
    Q_OBJECT
    Q_PROPERTY(Images::ImagesModel* images READ images CONSTANT)
    Q_PROPERTY(bool dragEnabled MEMBER m_dragEnabled CONSTANT)
public:
    explicit CPicturesController(bool dragEnabled = false, QObject* parent = nullptr)
        : Layout::ViewController(QStringLiteral("qrc:/testscenes/pictures.qml"), parent)
        , m_images(new Images::ImagesModel(this))
        , m_dragEnabled(dragEnabled)
    {
    }
    Images::ImagesModel* images() const { return m_images; }

private:
    // A child of the controller, deleted with it.
    Images::ImagesModel* m_images;
    bool m_dragEnabled;
};

} // namespace quicktest
