#pragma once
// Controls of the class-list windows made with their names: a drop-down list as wide as a given
// number of characters.

#include <QComboBox>
#include <QString>

namespace classlists {

inline QComboBox* NamedList(const char* name, int characters, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(characters);
    return list;
}

}  // namespace classlists
