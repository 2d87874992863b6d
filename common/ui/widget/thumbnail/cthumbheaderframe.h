/*
 * Declares a header that owns its buttons and reports user actions by signals, leaving the
 * reaction to the pane that uses it. State flows in through the setters and out through the
 * signals; the accessors give direct access to the buttons, for example to show the hidden ones.
 */
#pragma once
// The header of a thumbnail pane: expand button, title button and the menu,
// help and smart recordset buttons kept at the right edge.

#include <QFrame>
#include <QVariant>

class QPushButton;
class CDPushButton;

class CThumbHeaderFrame : public QFrame
{
    Q_OBJECT
public:
    CThumbHeaderFrame(const QString& title, QWidget* parent);

    QString getTitle() const { return m_title; }
    void setExpandButtonVisible(bool visible);
    // The expand button is checked while the pane is collapsed.
    void setExpanded(bool expanded);
    bool isTitleChecked() const;
    void setTitleChecked(bool checked);
    // Tells whether title clicks are reported, not whether the title is checked.
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable);
    // Passes the title to the button as a single line; the constructor calls it once the button
    // exists.
    void updateTitleButton();

    // The buttons are children of the header and are deleted with it; callers must not delete
    // them.
    QPushButton* expandButton() const { return m_pBtnExpand; }
    CDPushButton* titleButton() const { return m_pBtnTitle; }
    QPushButton* menuButton() const { return m_pBtnMenu; }
    QPushButton* helpButton() const { return m_pBtnHelp; }
    QPushButton* smartRecordsetButton() const { return m_pBtnSmartRecordset; }

signals:
    void signalIconClicked();
    // The point is in screen coordinates, ready for placing a popup.
    void signalMenuClicked(const QPoint& pt);
    void signalLabelClicked();
    void signalLabelDoubleClicked();
    void signalSmartRecordsetClicked();
    void signalSmartRecordsetHelpClicked(const QPoint& pt);

public slots:
    void slotIconClicked(bool checked);
    void slotMenuClicked(bool checked);
    void slotLabelClicked(bool checked);
    void slotLabelDoubleClicked();
    void slotSmartRecordsetHelpClicked(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The offset is the distance of the help button's left edge from the right edge of the header.
    void placeRightButtons(int helpOffset);

    QString m_title;
    bool m_selectable = true;
    QPushButton* m_pBtnExpand = nullptr;
    CDPushButton* m_pBtnTitle = nullptr;
    QPushButton* m_pBtnMenu = nullptr;
    QPushButton* m_pBtnHelp = nullptr;
    QPushButton* m_pBtnSmartRecordset = nullptr;
};
