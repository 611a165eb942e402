#include "interchange/posting/PostingOutput.h"

#include "framework/procs/CodePage1250.h"

namespace interchange {

std::optional<QByteArray> PostingOutput::bytes() const
{
    qsizetype size = 0;
    for (const PacketRecord& r : records)
        size += r.docData.size() + 2;
    QString text;
    text.reserve(size);
    for (const PacketRecord& r : records) {
        text += r.docData;
        text += QLatin1String("\r\n");
    }
    return framework::CodePage1250::encode(text);
}

} // namespace interchange
