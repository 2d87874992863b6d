// Times a CThumbnailWidget with many recordset images against a bare
// icon-mode QListWidget with the same icons and cell size: first complete
// paint, scrolling top to bottom a page at a time, and filling.
//   QT_QPA_PLATFORM=offscreen thumbnailbench [items=500]
#include "cthumbnaillistwidget.h"
#include "cthumbnailwidget.h"
#include "data/recordset/crecordsetimage.h"
#include "sthumbnailstyle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QSize kCell(180, 180);
const QSize kViewport(1000, 700);

QImage thumbnail(int i)
{
    QImage image(kCell, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 90, 200));
    QPainter painter(&image);
    painter.drawEllipse(QRect(30, 30, 120, 120));
    return image;
}

std::vector<kalvora::CRecordsetImage> images(int count)
{
    static const char* modalities[] = {"Cephalo_Lateral", "Photo_Lateral", "Panorama", "Intraoral_Front"};
    std::vector<kalvora::CRecordsetImage> list;
    for (int i = 0; i < count; ++i) {
        kalvora::CRecordsetImage image(QString::fromLatin1(modalities[i % 4]), QDateTime(QDate(2024, 3, 1), QTime(9, 0)),
                                       QStringLiteral("image_%1.dcm").arg(i), false, QDateTime(), QString());
        image.setThumbnailImage(thumbnail(i));
        list.push_back(image);
    }
    return list;
}

double msOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A complete paint of everything the viewport shows.
void paintAll(QWidget* viewport)
{
    viewport->grab();
}

void scrollThrough(QScrollBar* bar, QWidget* viewport)
{
    bar->setValue(0);
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        paintAll(viewport);
    }
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

struct SFigures {
    double fill = 0;
    double firstPaint = 0;
    double scroll = 0;
};

SFigures thumbnailWidget(const std::vector<kalvora::CRecordsetImage>& list)
{
    SFigures f;
    QScrollArea area;
    area.resize(kViewport);
    area.setWidgetResizable(true);
    auto* widget = new CThumbnailWidget(SThumbnailStyle(), nullptr, nullptr);
    widget->setThumbnailSize(kCell.width(), kCell.height());
    area.setWidget(widget); // the area owns it
    area.show();
    f.fill = msOf([&]() {
        for (const kalvora::CRecordsetImage& image : list)
            widget->addRecordsetImage(image);
        settle();
    });
    f.firstPaint = msOf([&]() { paintAll(area.viewport()); });
    f.scroll = msOf([&]() { scrollThrough(area.verticalScrollBar(), area.viewport()); });
    return f;
}

SFigures bareList(const std::vector<kalvora::CRecordsetImage>& list)
{
    SFigures f;
    QListWidget bare;
    bare.resize(kViewport);
    bare.setViewMode(QListView::IconMode);
    bare.setResizeMode(QListView::Adjust);
    bare.setGridSize(kCell);
    bare.setIconSize(kCell - QSize(10, 30));
    bare.show();
    f.fill = msOf([&]() {
        for (kalvora::CRecordsetImage image : list)
            bare.addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(image.getThumbnailImage())), image.getModality()));
        settle();
    });
    f.firstPaint = msOf([&]() { paintAll(bare.viewport()); });
    f.scroll = msOf([&]() { scrollThrough(bare.verticalScrollBar(), bare.viewport()); });
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
    const auto list = images(count);
    std::vector<double> paintT, scrollT, paintB, scrollB;
    for (int run = 0; run < 5; ++run) {
        const SFigures t = thumbnailWidget(list);
        const SFigures b = bareList(list);
        paintT.push_back(t.firstPaint);
        scrollT.push_back(t.scroll);
        paintB.push_back(b.firstPaint);
        scrollB.push_back(b.scroll);
    }
    std::printf("%d items, median of 5 runs (ms)\n", count);
    std::printf("  first paint: thumbnail widget %.2f, bare list %.2f, ratio %.2f\n", median(paintT), median(paintB),
                median(paintT) / median(paintB));
    std::printf("  scroll:      thumbnail widget %.2f, bare list %.2f, ratio %.2f\n", median(scrollT), median(scrollB),
                median(scrollT) / median(scrollB));
    for (int n : {100, 500, 2000}) {
        const auto fillList = images(n);
        std::vector<double> fills;
        for (int run = 0; run < 3; ++run)
            fills.push_back(thumbnailWidget(fillList).fill);
        std::printf("  fill %4d items: %.2f ms (%.3f ms per item)\n", n, median(fills), median(fills) / n);
    }
    return 0;
}
