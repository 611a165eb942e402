/*
 * Checks a numbering of texts: a new text gets the next number from 0, a text added again keeps
 * the one it has, and looking up an unknown text gives -1.
 */
#include "interchange/KeyTexts.h"

#include <gtest/gtest.h>

using interchange::KeyTexts;

TEST(KeyTextsTest, EveryKeyKeepsItsNumberAsTheTableGrows)
{
    KeyTexts keys;
    EXPECT_EQ(keys.find(u"A"), -1) << "nothing added yet";
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(keys.add(QString::number(i * 7919)), i);
    // The repeats run downwards in steps of three, 4999, 4996 and so on, so a right answer cannot
    // come from counting the calls.
    for (int i = 4999; i >= 0; i -= 3)
        ASSERT_EQ(keys.add(QString::number(i * 7919)), i) << "added again: its own number";
    EXPECT_EQ(keys.size(), 5000);
    for (int i = 0; i < 5000; ++i) {
        // For i = 1 the text is "x7919" and two blanks, 7 characters; sliced(1, 4) leaves "7919".
        const QString text = QStringLiteral("x") + QString::number(i * 7919) + QStringLiteral("  ");
        ASSERT_EQ(keys.find(QStringView(text).sliced(1, text.size() - 3)), i) << "found by a view of a longer text";
        ASSERT_EQ(keys.find(QString::number(i * 7919 + 1)), -1) << "no key";
    }
    EXPECT_EQ(keys.find(u""), -1);
    EXPECT_EQ(keys.add(u""), 5000) << "an empty text is a key like another";
    EXPECT_EQ(keys.texts().value(5000), QString());
    EXPECT_EQ(keys.texts().value(2), QString::number(2 * 7919));
}
