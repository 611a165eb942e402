/*
 * Carries calls, answers and the end of a script over a file descriptor as length-prefixed
 * messages. The static functions turn a call or a result into bytes and back, while send() and
 * receive() move whole messages without looking inside. Every message opens with a tag byte, and
 * each reader must take the fields in the order its writer put them. No QDataStream version is
 * set, so both ends need the same default one. Malformed or cut-off input gives nullopt rather
 * than a partial result.
 */
#include "platform/script/ScriptChannel.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QIODevice>

#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace platform {

namespace {

// Messages larger than this are taken for damage.
constexpr quint32 MaxMessage = 256u << 20;

bool writeAll(int fd, const char* data, std::size_t n)
{
    // One write may take only part of the data, so the loop goes on from where it stopped; a call
    // interrupted by a signal is repeated.
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        data += w;
        n -= std::size_t(w);
    }
    return true;
}

bool readAll(int fd, char* data, std::size_t n)
{
    while (n > 0) {
        const ssize_t r = ::read(fd, data, n);
        if (r < 0 && errno == EINTR)
            continue;
        // Zero means the other side has closed. That is a failure even when some of the bytes have
        // already arrived.
        if (r <= 0)
            return false;
        data += r;
        n -= std::size_t(r);
    }
    return true;
}

// These numbers travel in the messages, so both processes must agree on them.
enum Tag : quint8 { Call = 1, Done = 2, Answer = 3, Refusal = 4 };
enum ResultTag : quint8 { Nothing = 0, OneValue = 1, OneRow = 2, Rows = 3 };

void putValue(QDataStream& s, const Value& v)
{
    // The kind goes first, because getValue() needs it to know what to read next.
    s << quint8(v.kind());
    switch (v.kind()) {
    case ValueKind::Empty:
        break;
    case ValueKind::Text:
        s << v.text();
        break;
    case ValueKind::Number:
        // Sent as decimal text, so the number does not pass through binary floating point.
        s << v.number().toString();
        break;
    case ValueKind::Date:
        // INT64_MIN marks a blank date, which getValue() turns back into an invalid QDate.
        s << qint64(v.date().isValid() ? v.date().toJulianDay() : INT64_MIN);
        break;
    case ValueKind::DateTime:
        s << v.dateTime().toString(Qt::ISODateWithMs);
        break;
    case ValueKind::Logical:
        s << v.logical();
        break;
    }
}

bool getValue(QDataStream& s, Value& out)
{
    quint8 kind = 0;
    s >> kind;
    switch (static_cast<ValueKind>(kind)) {
    case ValueKind::Empty:
        out = Value();
        break;
    case ValueKind::Text: {
        QString t;
        s >> t;
        out = Value(t);
        break;
    }
    case ValueKind::Number: {
        QString t;
        s >> t;
        std::optional<Decimal> d = Decimal::parse(t);
        if (!d)
            return false;
        out = Value(*d);
        break;
    }
    case ValueKind::Date: {
        qint64 jd = 0;
        s >> jd;
        out = Value(jd == INT64_MIN ? QDate() : QDate::fromJulianDay(jd));
        break;
    }
    case ValueKind::DateTime: {
        QString t;
        s >> t;
        out = Value(t.isEmpty() ? QDateTime() : QDateTime::fromString(t, Qt::ISODateWithMs));
        break;
    }
    case ValueKind::Logical: {
        bool b = false;
        s >> b;
        out = Value(b);
        break;
    }
    default:
        return false;
    }
    // Reads past the end do not throw; they only set the stream's status, so a value cut short is
    // caught here. On false, out may already have been overwritten and must not be used.
    return s.status() == QDataStream::Ok;
}

void putValues(QDataStream& s, const QList<Value>& values)
{
    s << quint32(values.size());
    for (const Value& v : values)
        putValue(s, v);
}

bool getValues(QDataStream& s, QList<Value>& out)
{
    quint32 n = 0;
    s >> n;
    // The count comes from the message, so nothing is reserved for it; if it promises more values
    // than follow, the first missing one ends the loop.
    if (s.status() != QDataStream::Ok || n > MaxMessage)
        return false;
    out.clear();
    for (quint32 i = 0; i < n; ++i) {
        Value v;
        if (!getValue(s, v))
            return false;
        out.append(v);
    }
    return true;
}

void putRecord(QDataStream& s, const Record& r)
{
    s << r.names();
    putValues(s, r.values());
}

bool getRecord(QDataStream& s, Record& out)
{
    QStringList names;
    QList<Value> values;
    s >> names;
    // Names and values travel as two separate lists, paired by position, so their lengths have to
    // match.
    if (!getValues(s, values) || names.size() != values.size())
        return false;
    out = Record();
    for (qsizetype i = 0; i < names.size(); ++i)
        out.add(names[i], values[i]);
    return true;
}

} // namespace

bool ScriptChannel::send(const QByteArray& message) const
{
    const quint32 n = quint32(message.size());
    // The length goes lowest byte first, whatever the machine's byte order: 300 is sent as 44, 1,
    // 0, 0.
    const char head[4] = {char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff), char(n >> 24)};
    return writeAll(fd_, head, 4) && writeAll(fd_, message.constData(), std::size_t(message.size()));
}

std::optional<QByteArray> ScriptChannel::receive() const
{
    unsigned char head[4];
    if (!readAll(fd_, reinterpret_cast<char*>(head), 4))
        return std::nullopt;
    const quint32 n = quint32(head[0]) | quint32(head[1]) << 8 | quint32(head[2]) << 16 | quint32(head[3]) << 24;
    // Checked before the buffer is allocated. The body stays unread, so the channel cannot be used
    // for receiving after this: the next call would take body bytes for a length.
    if (n > MaxMessage)
        return std::nullopt;
    QByteArray bytes(qsizetype(n), Qt::Uninitialized);
    if (!readAll(fd_, bytes.data(), n))
        return std::nullopt;
    return bytes;
}

QByteArray ScriptChannel::call(int index, const QList<Value>& args)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << quint8(Call) << qint32(index);
    putValues(s, args);
    return bytes;
}

QByteArray ScriptChannel::done(const ScriptResult& result)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << quint8(Done) << result.ok << result.value << result.message;
    return bytes;
}

std::optional<ScriptChannel::Request> ScriptChannel::request(const QByteArray& message)
{
    QDataStream s(message);
    quint8 tag = 0;
    s >> tag;
    Request r;
    // An empty message leaves the tag at 0, which is neither Done nor Call, and is refused.
    if (tag == Done) {
        r.done = true;
        s >> r.result.ok >> r.result.value >> r.result.message;
    } else if (tag == Call) {
        qint32 index = -1;
        s >> index;
        r.index = index;
        if (!getValues(s, r.args))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (s.status() != QDataStream::Ok)
        return std::nullopt;
    return r;
}

QByteArray ScriptChannel::reply(const ScriptObject::Result& result)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << quint8(Answer);
    if (const auto* v = std::get_if<Value>(&result)) {
        s << quint8(OneValue);
        putValue(s, *v);
    } else if (const auto* row = std::get_if<Record>(&result)) {
        s << quint8(OneRow);
        putRecord(s, *row);
    } else if (const auto* rows = std::get_if<QList<Record>>(&result)) {
        s << quint8(Rows) << quint32(rows->size());
        for (const Record& r : *rows)
            putRecord(s, r);
    } else {
        // A result holding no value, row or list still gets an answer, since the reader expects a
        // result tag after Answer.
        s << quint8(Nothing);
    }
    return bytes;
}

QByteArray ScriptChannel::refusal(const QString& error)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << quint8(Refusal) << error;
    return bytes;
}

std::optional<ScriptChannel::Reply> ScriptChannel::reply(const QByteArray& message)
{
    QDataStream s(message);
    quint8 tag = 0;
    s >> tag;
    Reply r;
    if (tag == Refusal) {
        r.refused = true;
        s >> r.error;
    } else if (tag == Answer) {
        quint8 kind = 0;
        s >> kind;
        switch (kind) {
        // The result keeps its default state, as for a function that returned nothing.
        case Nothing:
            break;
        case OneValue: {
            Value v;
            if (!getValue(s, v))
                return std::nullopt;
            r.result = v;
            break;
        }
        case OneRow: {
            Record rec;
            if (!getRecord(s, rec))
                return std::nullopt;
            r.result = rec;
            break;
        }
        case Rows: {
            quint32 n = 0;
            s >> n;
            if (n > MaxMessage)
                return std::nullopt;
            QList<Record> rows;
            for (quint32 i = 0; i < n; ++i) {
                Record rec;
                // One bad record discards the whole list, so the caller never gets only some of
                // the rows.
                if (!getRecord(s, rec))
                    return std::nullopt;
                rows.append(rec);
            }
            r.result = rows;
            break;
        }
        default:
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // Catches a cut-off refusal text or row count, which the branches above do not test
    // themselves.
    if (s.status() != QDataStream::Ok)
        return std::nullopt;
    return r;
}

} // namespace platform
