#pragma once
// A form or form set that ends its life on request: it closes what it opened,
// leaves its caller's slot and goes (deleted later, so that a handler that
// releases its own window may still return through it).

#include <QObject>

namespace framework {

class Releasable {
public:
    virtual ~Releasable() = default;
    virtual void release() = 0;

    // Releases a linked object: a form or form set by its own release, anything
    // else is deleted later.
    static void releaseobject(QObject* object)
    {
        if (!object)
            return;
        if (auto* r = dynamic_cast<Releasable*>(object))
            r->release();
        else
            object->deleteLater();
    }
};

} // namespace framework
