// Installing the accessibility factory of one of the editor's own widgets.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

namespace kestrel {

// Installs, once, a factory that gives each object of exactly the class Widget an Interface
// made from it. Qt asks the factories for each class an object is of, most derived first: only
// the object's own class counts, compared by its meta-object, which is cheaper than by its name
// for the many other objects. Call it as the first Widget is made.
template <class Widget, class Interface> void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (object == nullptr || object->metaObject() != &Widget::staticMetaObject)
                return nullptr;
            return new Interface(static_cast<Widget*>(object));
        });
        return true;
    }();
    (void)installed;
}

} // namespace kestrel
