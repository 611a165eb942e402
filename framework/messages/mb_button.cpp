/*
 * Builds message-box buttons from one table that maps an answer code to object name, caption and
 * access key. The constructor and the static lookups both go through kindOf(), so a new answer
 * needs just a table row and its code.
 */
#include "framework/messages/mb_button.h"

namespace framework {

namespace {

struct ButtonKind {
    int code;
    const char* name;
    const char16_t* caption;
    // 0 means no access key.
    char16_t key;
};

constexpr ButtonKind kinds[] = {
    {mb_button::Ok, "mb_ok", u"U redu", 0},
    {mb_button::Cancel, "mb_cancel", u"Odustani", 0},
    {mb_button::Abort, "mb_abort", u"Odbaci", u'O'},
    {mb_button::Retry, "mb_retry", u"Ponovi", u'P'},
    {mb_button::Ignore, "mb_ignore", u"Ignoriraj", u'I'},
    {mb_button::Yes, "mb_yes", u"Da", u'D'},
    {mb_button::No, "mb_no", u"Ne", u'N'},
};

const ButtonKind* kindOf(int code)
{
    for (const auto& k : kinds)
        if (k.code == code)
            return &k;
    // Callers must expect null for an unknown code: they then give an empty caption and no key.
    return nullptr;
}

} // namespace

mb_button::mb_button(int code, QWidget* parent) : QPushButton(parent), i_rtnvalue_(code)
{
    const ButtonKind* k = kindOf(code);
    if (k)
        setObjectName(QString::fromLatin1(k->name));
    caption_ = captionOf(code);
    accessKey_ = accessKeyOf(code);
    QString text = caption_;
    if (!accessKey_.isNull()) {
        const qsizetype at = text.indexOf(accessKey_);
        // The mark goes before the key's first, case-sensitive match, so "Odbaci" with O is
        // displayed from "&Odbaci". Only the local text gets it; caption() stays plain.
        text.insert(at < 0 ? 0 : at, u'&');
    }
    setText(text);
}

QString mb_button::captionOf(int code)
{
    const ButtonKind* k = kindOf(code);
    return k ? QString::fromUtf16(k->caption) : QString();
}

QChar mb_button::accessKeyOf(int code)
{
    const ButtonKind* k = kindOf(code);
    return k && k->key ? QChar(k->key) : QChar();
}

} // namespace framework
