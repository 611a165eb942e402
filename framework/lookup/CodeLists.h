#pragma once
// The code lists a layer keeps as data: each descriptor of the layer's folder is
// registered under its form name, as the plain code list unless the layer names a
// class of its own for it.

#include "framework/lookup/CodeListDescriptor.h"

#include <QHash>
#include <functional>

namespace framework {

class xfrmsetdatastd;

class CodeLists {
public:
    using Factory = std::function<xfrmsetdatastd*(const CodeListDescriptor&)>;

    // The folder of a layer's descriptors among the program's resources.
    static QString folder(const QString& layer) { return QStringLiteral(":/data/codelists/") + layer; }
    // Registers every descriptor; `own` gives the class of a form name that has one.
    // The number registered.
    static int registerAll(const QList<CodeListDescriptor>& descriptors, const QHash<QString, Factory>& own = {});
    // The same for the descriptors of a layer's folder.
    static int registerLayer(const QString& layer, const QHash<QString, Factory>& own = {}, QString* error = nullptr);
};

} // namespace framework
