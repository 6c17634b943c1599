#pragma once
// The store in which a hosting window keeps the saved properties of the controls it places.

#include <QString>
#include <QVariant>

class GIFPropertyStore {
public:
    virtual ~GIFPropertyStore() = default;
    // The saved value of name, or defaultValue when none is saved.
    virtual QVariant ReadProperty(const QString& name, const QVariant& defaultValue) = 0;
    // Saves value under name; a store may leave out a value equal to defaultValue.
    virtual void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) = 0;
    // Tells the host that name has changed and is to be saved.
    virtual void PropertyChanged(const QString& name) = 0;
};
