#pragma once
// What the demo documents read of the code lists: a field's text without the blanks
// at its ends, and the row of a code list by its code.

#include "framework/procs/TextUtil.h"
#include "platform/db/DataSession.h"

class DemoRows {
public:
    static QString trimmed(const platform::Value& v) { return framework::TextUtil::trimBlanks(v.text()); }

    // The row of a code list whose sifra is the code; empty when there is none.
    static platform::Record codeRow(platform::DataSession& s, const char* table, const QString& code)
    {
        const QString t = QString::fromLatin1(table);
        if (!s.isOpen(t))
            s.use(t, t);
        platform::Cursor& c = *s.cursor(t);
        for (c.goTop(); !c.eof(); c.skip())
            if (trimmed(c.value(u"sifra")) == code)
                return c.scatter();
        return {};
    }
};
