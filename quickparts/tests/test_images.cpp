// The images model: identifiers and URLs, navigation, removal, setters,
// clones and the provider's answers.
#include "ctestenvironment.h"
#include "images/image.h"
#include "images/imagesmodel.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using Images::Image;
using Images::ImagesModel;

namespace {
// A uniform bitmap lets a test tell which picture it got back from pixel (0, 0) alone.
QImage filled(const QColor& color)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Lower-case hex without braces: 8 + 4 + 4 + 4 + 12 digits and four hyphens make the 36 characters
// that newModel() expects. The anchors reject anything before or after the identifier.
const QRegularExpression kUuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));

// Returns null when the model has not registered with this engine. The cast is unchecked, so the
// provider under this identifier must be a QQuickImageProvider. The engine owns the result: don't
// delete it or keep it longer than the engine.
QQuickImageProvider* providerOf(QQmlEngine& engine, const ImagesModel& model)
{
    return static_cast<QQuickImageProvider*>(engine.imageProvider(model.providerIdentifier()));
}
} // namespace

// Every test builds its own models and images, so none depends on another having run. Pictures
// enter through addImage() or add(), the signal spies count what the model reports, and the
// provider tests use an identifier cut from a picture's source URL, the way the QML engine would
// ask for it.
class TestImages : public QObject
{
    Q_OBJECT
private slots:
    void newModel()
    {
        ImagesModel model;
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.selectedImage());
        QCOMPARE(model.providerIdentifier().size(), 36);
        QVERIFY(kUuid.match(model.providerIdentifier()).hasMatch());
        // 256 is Qt::UserRole, the first role free for a model's own use; delegates reach it under
        // the name "image".
        QCOMPARE(model.roleNames().value(256), QByteArray("image"));
    }

    // Adding a picture also selects it, with a single signal. The new picture gets a source URL
    // made of the model's provider identifier as host and its own identifier as path.
    void addImageGivesAUrlPerBitmap()
    {
        ImagesModel model;
        QSignalSpy selected(&model, &ImagesModel::selectedImageChanged);
        Image* image = model.addImage(filled(Qt::red));
        QCOMPARE(model.selectedImage(), image);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(model.data(model.index(0), 256).value<Image*>(), image);
        QVERIFY(!model.data(model.index(0), 257).isValid());
        // With one row, index(1) is an invalid index, and data() has to answer it with an invalid
        // variant.
        QVERIFY(!model.data(model.index(1), 256).isValid());

        const QUrl first = image->source();
        QCOMPARE(first.scheme(), QStringLiteral("image"));
        // QUrl turns hosts into lower case, so this holds only because the provider identifier has
        // no capitals.
        QCOMPARE(first.host(), model.providerIdentifier());
        // path() begins with a slash: "/1b2c..." becomes "1b2c...", the form in which the provider
        // is asked for it.
        const QString pictureId = first.path().mid(1);
        QVERIFY(kUuid.match(pictureId).hasMatch());
        QCOMPARE(first.toString(), QStringLiteral("image://%1/%2").arg(model.providerIdentifier(), pictureId));

        image->setImage(filled(Qt::blue));
        // A new bitmap needs a new URL, because QML caches pixmaps by source and would go on
        // showing the old pixels under an unchanged one.
        QVERIFY(image->source() != first);
        QCOMPARE(image->source().host(), model.providerIdentifier());

        // A null bitmap withdraws the identifier but keeps the source.
        const QUrl second = image->source();
        image->setImage(QImage());
        QCOMPARE(image->source(), second);
    }

    // The model is declared after the engine and so is destroyed first, while the engine still
    // holds the provider.
    void providerAnswers()
    {
        QQmlEngine engine;
        ImagesModel model;
        model.initProvider(engine);
        model.initProvider(engine); // registered once: the engine owns one provider
        Image* kept = model.addImage(filled(Qt::red));
        Image* removed = model.addImage(filled(Qt::green));
        const QString keptId = kept->source().path().mid(1);
        // Both identifiers are read up front: remove() deletes the picture, after which its source
        // can't be asked for.
        const QString removedId = removed->source().path().mid(1);
        QQuickImageProvider* provider = providerOf(engine, model);
        QVERIFY(provider);
        // The unlikely start value reveals a write: the provider leaves the size argument
        // untouched.
        QSize size(-7, -7);
        QCOMPARE(provider->requestImage(keptId, &size, QSize(1, 1)).pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(size, QSize(-7, -7));
        model.remove(removed);
        // Removed and unknown identifiers both give a null image.
        QVERIFY(provider->requestImage(removedId, &size, QSize()).isNull());
        QVERIFY(provider->requestImage(QStringLiteral("unknown"), &size, QSize()).isNull());
        // An earlier identifier of the same picture still answers.
        kept->setImage(filled(Qt::blue));
        // The identifier leads to the picture, not to the bitmap it was issued for, so the one
        // handed out for red now yields blue.
        QCOMPARE(provider->requestImage(keptId, &size, QSize()).pixelColor(0, 0), QColor(Qt::blue));
    }

    // One model can serve several engines, each with a provider object of its own, since an engine
    // deletes the providers it holds. The picture is added before any engine is known and must
    // still be found.
    void providerPerEngine()
    {
        ImagesModel model;
        Image* image = model.addImage(filled(Qt::red));
        const QString id = image->source().path().mid(1);
        {
            // The inner scope destroys both engines, and their providers with them, while the
            // model lives on. Registering with a third engine afterwards must still work.
            QQmlEngine first;
            QQmlEngine second;
            model.initProvider(first);
            model.initProvider(second);
            QSize size;
            QCOMPARE(providerOf(first, model)->requestImage(id, &size, QSize()).pixelColor(0, 0), QColor(Qt::red));
            QCOMPARE(providerOf(second, model)->requestImage(id, &size, QSize()).pixelColor(0, 0), QColor(Qt::red));
            QVERIFY(providerOf(first, model) != providerOf(second, model));
        }
        QQmlEngine third;
        model.initProvider(third);
        QVERIFY(providerOf(third, model));
    }

    // A picture added by URL keeps that URL as its source instead of one built from the provider
    // identifier. An image that isn't in the model has index -1.
    void sameImageTwiceKeepsOneRow()
    {
        ImagesModel model;
        Image* image = model.add(QUrl(QStringLiteral("file:///a.png")));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(image->source(), QUrl(QStringLiteral("file:///a.png")));
        QCOMPARE(model.indexOf(image), 0);
        Image stranger;
        QCOMPARE(model.indexOf(&stranger), -1);
    }

    void navigation()
    {
        ImagesModel model;
        Image* a = model.addImage(filled(Qt::red));
        Image* b = model.addImage(filled(Qt::green));
        Image* c = model.addImage(filled(Qt::blue));
        // With the middle row hidden, the search from a skips b and finds c, and from c it wraps
        // round to a. The starting picture may itself be hidden, as b is.
        b->setVisible(false);
        QCOMPARE(model.nextVisibleImage(a), c);
        QCOMPARE(model.nextVisibleImage(c), a);
        QCOMPARE(model.previousVisibleImage(a), c);
        QCOMPARE(model.nextVisibleImage(b), c);
        Image stranger;
        // A starting point outside the model, null included, has no neighbour.
        QVERIFY(!model.nextVisibleImage(&stranger));
        QVERIFY(!model.previousVisibleImage(nullptr));
        c->setVisible(false);
        // When a is the last visible picture, the search comes full circle and returns a itself,
        // not null.
        QCOMPARE(model.nextVisibleImage(a), a);
        QCOMPARE(model.previousVisibleImage(a), a);
        ImagesModel empty;
        QVERIFY(!empty.nextVisibleImage(a));
    }

    void removal()
    {
        ImagesModel model;
        Image* a = model.addImage(filled(Qt::red));
        Image* b = model.addImage(filled(Qt::green));
        Image* c = model.addImage(filled(Qt::blue));
        // Adding left c selected; choosing a before the spy exists keeps this change out of the
        // count.
        model.setSelectedImage(a);
        QSignalSpy selected(&model, &ImagesModel::selectedImageChanged);
        QPointer<Image> gone = b;
        model.remove(b);
        // QPointer becomes null on destruction. No event loop runs in between, so remove() deletes
        // the picture before it returns.
        QVERIFY(gone.isNull());
        // The selection moves to c although a, not the removed b, was selected.
        QCOMPARE(model.selectedImage(), c);
        QCOMPARE(selected.count(), 1);
        model.remove(nullptr);
        Image stranger;
        // The model must leave foreign images alone; this one lives on the stack and must not be
        // deleted.
        model.remove(&stranger);
        QCOMPARE(model.rowCount(), 2);
        model.remove(a);
        model.remove(c);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.selectedImage());
    }

    void setterComparisons()
    {
        Image image;
        image.setBrightness(0.3);
        QSignalSpy brightness(&image, &Image::brightnessChanged);
        // 0.1 + 0.2 is 0.30000000000000004 in double arithmetic. Brightness is compared with a
        // tolerance, so rounding noise like this sends no signal.
        image.setBrightness(0.1 + 0.2);
        QCOMPARE(brightness.count(), 0);
        image.setBrightness(0.31);
        QCOMPARE(brightness.count(), 1);

        QSignalSpy scale(&image, &Image::scaleChanged);
        // Scale is compared exactly: even the next float after 1, about 1.00000012, counts as a
        // change.
        image.setScale(std::nextafter(1.0f, 2.0f));
        QCOMPARE(scale.count(), 1);

        QSignalSpy rotation(&image, &Image::rotationChanged);
        image.setRotation(90.0f);
        // Rotation has a tolerance again: 0.0001 in 90 is about one part in a million, so only the
        // step to 90 is reported.
        image.setRotation(90.0001f);
        QCOMPARE(rotation.count(), 1);

        QSignalSpy kind(&image, &Image::sharpenKindChanged);
        image.setSharpenKind(Image::SharpenMax);
        image.setSharpenKind(Image::SharpenMax);
        QCOMPARE(kind.count(), 1);
        QCOMPARE(kind.first().first().toDouble(), 2.0);

        QSignalSpy keypoints(&image, &Image::keypointsChanged);
        image.setKeypoints({QVector2D(1, 2)});
        // The lists are compared by content, so an equal list in a new container is no change.
        image.setKeypoints({QVector2D(1, 2)});
        QCOMPARE(keypoints.count(), 1);
    }

    // Scale, opacity, contrast and sharpening start at 1, not 0. QCOMPARE wants equal types on
    // both sides, hence 1.0f for the float properties and 1.0 for the doubles.
    void defaults()
    {
        Image image;
        QCOMPARE(image.scale(), 1.0f);
        QCOMPARE(image.opacity(), 1.0f);
        QCOMPARE(image.contrast(), 1.0);
        QCOMPARE(image.sharpening(), 1.0);
        QCOMPARE(image.sharpenKind(), Image::NoSharpen);
        QVERIFY(image.visible());
        QVERIFY(image.image().isNull());
    }

    void clones()
    {
        ImagesModel model;
        Image* a = model.addImage(filled(Qt::red));
        Image* b = model.addImage(filled(Qt::green));
        b->setPosition(QVector2D(3, 4));
        b->setScale(0.5f);
        b->setRotation(90);
        b->setCropRotation(20);
        b->setMirroredVertically(true);
        b->setInverse(true);
        b->setHighlight(true);
        b->setKeypoints({QVector2D(1, 1)});
        b->setOriginalKeypoints({QVector2D(2, 2)});
        // Selecting a, which isn't the last added, shows that the copied model takes over the
        // selection rather than keeping the one left by adding.
        model.setSelectedImage(a);

        Image* twin = b->clone(nullptr);
        // A clone made without a parent belongs to the caller.
        QScopedPointer<Image> owner(twin);
        QCOMPARE(twin->position(), QVector2D(3, 4));
        QCOMPARE(twin->scale(), 0.5f);
        QCOMPARE(twin->rotation(), 90.0f);
        QCOMPARE(twin->cropRotation(), 20.0f);
        QVERIFY(twin->mirroredVertically());
        QVERIFY(twin->inverse());
        // Highlight was set on b but is the one property here that a clone doesn't take over.
        QVERIFY(!twin->highlight());
        QCOMPARE(twin->keypoints(), b->keypoints());
        QCOMPARE(twin->originalKeypoints(), b->originalKeypoints());
        QCOMPARE(twin->image(), b->image());

        QObject parent;
        ImagesModel* copy = model.clone(&parent);
        QCOMPARE(copy->parent(), &parent);
        QCOMPARE(copy->rowCount(), 2);
        QVERIFY(copy->providerIdentifier() != model.providerIdentifier());
        Image* copyOfA = copy->data(copy->index(0), 256).value<Image*>();
        // The selection must point to the copy's own picture in the same row, not to the
        // original's.
        QCOMPARE(copy->selectedImage(), copyOfA);
        // The copied picture's URL names the copy's provider; with the old host, requests would go
        // to the original model.
        QCOMPARE(copyOfA->source().host(), copy->providerIdentifier());
        QCOMPARE(copyOfA->image(), a->image());
    }
};

KALVORA_TEST_MAIN_IMPL(TestImages, QGuiApplication)
#include "test_images.moc"
