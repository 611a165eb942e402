/*
 * Builds the file in one buffer sized beforehand, relying on code page 1250 using one byte for
 * each UTF-16 unit it can encode.
 */
#include "interchange/posting/PostingOutput.h"

#include "framework/procs/CodePage1250.h"

namespace interchange {

std::optional<QByteArray> PostingOutput::bytes() const
{
    qsizetype size = 0;
    for (const PacketRecord& r : records)
        size += r.docData.size() + 2;
    QByteArray out(size, Qt::Uninitialized);
    char* o = out.data();
    for (const PacketRecord& r : records) {
        // Zero or more means failure here, and no partial file is returned.
        if (framework::CodePage1250::encodeInto(r.docData, o) >= 0)
            return std::nullopt;
        o += r.docData.size();
        *o++ = '\r';
        *o++ = '\n';
    }
    return out;
}

} // namespace interchange
