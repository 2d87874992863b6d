#pragma once
// The measurements of the chosen analysis: one value per row, or the values
// before and after the simulation, coloured by their distance to the mean.

#include <QAbstractTableModel>
#include <QPair>
#include <QString>
#include <QVector>

class CMeasurementTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    typedef QPair<QString, QVector<double>> Row;
    static constexpr double kMissing = -999999.0;

    explicit CMeasurementTableModel(QObject* parent = nullptr);

    void addResultRow(const QString& name, double value, double mean, double sd);
    void addBeforeAfterRow(const QString& name, double before, double mean, double sd, double after);
    void clearRows();
    Row getRow(int index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The colour name of a value against its mean and standard deviation.
    static QString valueColor(double value, double mean, double sd);

private:
    void appendRow(const Row& row, int columns);
    QString valueText(double value) const;

    QVector<Row> m_rows;
    int m_columnCount = 0;
};
