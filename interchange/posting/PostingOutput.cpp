#include "interchange/posting/PostingOutput.h"

#include "framework/procs/CodePage1250.h"

namespace interchange {

std::optional<QByteArray> PostingOutput::bytes() const
{
    QString text;
    for (const PacketRecord& r : records) {
        text += r.docData;
        text += QLatin1String("\r\n");
    }
    return framework::CodePage1250::encode(text);
}

} // namespace interchange
