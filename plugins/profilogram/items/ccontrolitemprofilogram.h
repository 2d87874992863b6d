#pragma once
// The profilogram's options: the point of origin (Nasion or Sella), the line
// the profiles are made parallel to (FH or S-N), the sex of the normal data
// and whether the current age class or all of them are shown. Each click
// emits its choice's signal, also on a button already checked; the getters
// read the choices back as 0 or 1.

#include "cuifxcontrolpanelitem.h"

#include <QString>

class QGridLayout;
class QLabel;
class QRadioButton;

class CControlitemProfilogram : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemProfilogram(QWidget* parent = nullptr);
    ~CControlitemProfilogram() override;

    int isSellaOrigin() const;
    int isSNLine() const;
    int getGender() const;
    int isAllAge() const;

    // Female when the text holds a capital "F", else male; emits the choice's signal.
    void setGenderFromPatient(const QString& gender);

signals:
    void signalNasion();
    void signalSella();
    void signalFHLine();
    void signalSNLine();
    void signalMale();
    void signalFemale();
    void signalCurrentAge();
    void signalAllAge();

private:
    QRadioButton* addPair(QGridLayout* grid, int row, const char* group, const char* layout, const char* label,
                          const QString& labelText, const char* first, const QString& firstText,
                          const char* second, const QString& secondText, QRadioButton** secondButton);

    QRadioButton* m_pRdoNasion = nullptr;
    QRadioButton* m_pRdoSella = nullptr;
    QRadioButton* m_pRdoFHLine = nullptr;
    QRadioButton* m_pRdoSNLine = nullptr;
    QRadioButton* m_pRdoMale = nullptr;
    QRadioButton* m_pRdoFemale = nullptr;
    QRadioButton* m_pRdoCurrentAge = nullptr;
    QRadioButton* m_pRdoAllAge = nullptr;
};
