#pragma once
// A label that shows a reference image stretched over it and named landmark
// marks in label coordinates on top.

#include <QLabel>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVector>

class CImageLabel : public QLabel
{
    Q_OBJECT
public:
    struct SMark
    {
        int type = 0; // 0 black, 1 blue, any other red
        QString name;
        int x = 0;
        int y = 0;
    };

    explicit CImageLabel(QWidget* parent = nullptr);

    // An unreadable file gives an empty image.
    void setImage(const QImage& image);
    void setMarks(const QVector<SMark>& marks);
    void clearMarks();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    QVector<SMark> m_marks;
};

// The picture a landmark, guideline or measurement description shows until
// the user chooses one.
QPixmap defaultDescriptionPicture();
