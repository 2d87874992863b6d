#pragma once
// Creates whose outcome is not known yet, shown where their records would
// be: a row each with its words (plain text) and a "Check again" button.
// Rows are named for tests and the skin: "wdg<kind>", "lbl<kind>" and
// "btnCheck<kind>"; the strip itself "wdg<kind>s". Shown only while it
// holds rows.

#include <QString>
#include <QWidget>

#include <functional>

class CUnsettledStrip : public QWidget
{
    Q_OBJECT
public:
    CUnsettledStrip(const QString& kind, const QMargins& margins, QWidget* parent = nullptr);

    // Rows go later: a row's own "Check again" may be what asked for this.
    void clear();
    void addRow(const QString& text, std::function<void()> checkAgain);

private:
    QString m_kind;
};
