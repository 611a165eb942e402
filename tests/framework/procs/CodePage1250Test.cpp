/*
 * Checks that text and the bytes of code page 1250 convert into each other without loss, and that
 * a character or byte without a counterpart is refused with its position instead of being
 * replaced.
 */
#include "framework/procs/CodePage1250.h"

#include <gtest/gtest.h>

using framework::CodePage1250;

TEST(CodePage1250Test, CroatianLettersBothWays)
{
    const QString text = QStringLiteral("ČĆŽŠĐ čćžšđ €„“”–");
    auto bytes = CodePage1250::encode(text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, QByteArray("\xC8\xC6\x8E\x8A\xD0 \xE8\xE6\x9E\x9A\xF0 \x80\x84\x93\x94\x96"));
    auto back = CodePage1250::decode(*bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);
    // Empty text is a success with no bytes, not a refusal.
    EXPECT_EQ(CodePage1250::encode(QString())->size(), 0);
}

TEST(CodePage1250Test, RefusesWhatTheCodePageLacks)
{
    struct Case {
        QString text;
        // Counted in UTF-16 units from zero. The emoji takes two units, and the first of them, at
        // 1, is reported.
        qsizetype bad;
    };
    const Case cases[] = {
        {QStringLiteral("ab\u00F1c"), 2},                   // ñ is not in 1250
        {QStringLiteral("x") + QString::fromUtf8("😀"), 1}, // outside the BMP
        {QStringLiteral("Σ"), 0},
    };
    for (const Case& c : cases) {
        qsizetype bad = -1;
        EXPECT_FALSE(CodePage1250::encode(c.text, &bad).has_value()) << c.text.toStdString();
        EXPECT_EQ(bad, c.bad) << c.text.toStdString();
        EXPECT_FALSE(CodePage1250::canEncode(c.text));
    }
    qsizetype bad = -1;
    EXPECT_FALSE(CodePage1250::decode(QByteArray("ab\x81", 3), &bad).has_value());
    EXPECT_EQ(bad, 2);
}

TEST(CodePage1250Test, EveryByteBackToItself)
{
    int characters = 0;
    for (int b = 0; b < 0x100; ++b) {
        const QByteArray one(1, char(b));
        const auto text = CodePage1250::decode(one);
        if (!text)
            continue;   // the five bytes that stand for no character
        ++characters;
        ASSERT_EQ(text->size(), 1) << b;
        EXPECT_TRUE(CodePage1250::hasByte(text->at(0))) << b;
        EXPECT_EQ(CodePage1250::encode(*text), one) << b;
    }
    // The loop skips bytes that do not decode, so a lost character would pass unnoticed there; 256
    // - 5 = 251 catches it.
    EXPECT_EQ(characters, 251);
    EXPECT_FALSE(CodePage1250::hasByte(QChar(0x00F1)));
    // Half of a surrogate pair is no character and has no byte.
    EXPECT_FALSE(CodePage1250::hasByte(QChar(0xD83D)));
}
