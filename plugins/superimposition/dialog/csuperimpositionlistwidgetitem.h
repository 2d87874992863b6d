#pragma once
// One row of the definition list: the definition, shown by its label and
// sorted by its order (kept as the row's user-role data).

#include "zezedor/ssuperimpositioninfo.h"

#include <QListWidgetItem>

class CSuperimpositionListWidgetItem : public QListWidgetItem
{
public:
    explicit CSuperimpositionListWidgetItem(const kpquellarclient::zezedor::SSuperimpositionInfo& info,
                                            QListWidget* parent = nullptr);
    ~CSuperimpositionListWidgetItem() override;

    bool operator<(const QListWidgetItem& other) const override;

    void setSuperimposition(const kpquellarclient::zezedor::SSuperimpositionInfo& info);
    kpquellarclient::zezedor::SSuperimpositionInfo getSuperimposition() const { return m_info; }
    // The order alone (sort key included).
    void setOrder(int nOrder);

private:
    kpquellarclient::zezedor::SSuperimpositionInfo m_info;
};
