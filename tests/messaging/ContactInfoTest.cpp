/*
 * Checks two contact helpers: picking a mobile number out of a comma-separated phone list, and
 * shortening a name to a length while recasting it in proper case. The name helper also trims the
 * caller's string in place, so each case checks that string after the call as well.
 */
#include "messaging/ContactInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(PickMobileNumberTest, LastPartOfTenOrElevenCharacters) {
    // Parts are split at commas and the last one of 10 or 11 characters wins, counted as is:
    // "98765432101 " is 12 long and "+919876543210" 13, so both give nothing, while in
    // "987654321,98765432101," the 9-character and empty parts are passed over.
    const std::pair<const char*, const char*> cases[] = {
        {"9876543210", "9876543210"},
        {"08182-22345,9876543210", "9876543210"},   // landline first: the later number wins
        {"9876543210,08182-22345", "08182-22345"},  // the later part wins, whatever it holds
        {"9876543210, 9123456789", " 9123456789"},  // the blank is kept
        {"9876543210, Ramu Gowda", " Ramu Gowda"},  // only the length counts
        {"+919876543210", ""},
        {"987654321", ""},
        {"98765432101 ", ""},
        {"987654321,98765432101,", "98765432101"},
        {"", ""},
        {",,", ""},
    };
    for (auto [phones, expected] : cases)
        EXPECT_EQ(PickMobileNumber(QString::fromUtf8(phones)), QString::fromUtf8(expected)) << phones;
}

TEST(AbbreviateNameTest, LongNamesKeepTheLastWordBehindInitialsInProperCase) {
    struct Case {
        const char* name;
        int maxLen;
        bool keepWhole;
        const char* result;
        const char* trimmed;
    };
    // With keepWhole false the result is cut at maxLen, so "A B VERYLONGLASTNAME" ends as its
    // first 12 characters, "A B Verylong"; with it true the last word stays whole even past
    // maxLen.
    const Case cases[] = {
        {"FIRST MIDDLE LASTNAME", 12, true, "F M Lastname", "FIRST MIDDLE LASTNAME"},
        {"  LASTNAME  ", 12, true, "Lastname", "LASTNAME"},
        {"FIRSTNAMEXX Y", 12, true, "Firstnamexx Y", "FIRSTNAMEXX Y"},
        {"FIRSTNAMEXX Y", 12, false, "Firstnamexx ", "FIRSTNAMEXX Y"},
        {"ABCDEFGHIJKLMNOP Y", 12, true, "Abcdefghijklmnop", "ABCDEFGHIJKLMNOP Y"},
        {"ABCDEFGHIJKLMNOP X Y", 12, true, "Abcdefghijklmnop", "ABCDEFGHIJKLMNOP X Y"},
        {"ABCDEFGHIJKLMNOP Y", 12, false, "Abcdefghijkl", "ABCDEFGHIJKLMNOP Y"},
        {"ABCDEFGHIJ", 12, true, "Abcdefghij", "ABCDEFGHIJ"},
        {"RAMACHANDRA KUMAR Y", 12, true, "Ramachandra Kumar Y", "RAMACHANDRA KUMAR Y"},
        // At maxLen - 3 characters the name stays whole; one more and the initials start.
        {"ABCD EFGH", 12, true, "Abcd Efgh", "ABCD EFGH"},
        {"ABCD EFGHI", 12, true, "A Efghi", "ABCD EFGHI"},
        {"ab cdefgh", 12, false, "Ab Cdefgh", "ab cdefgh"},
        // Two blanks give an empty word, whose initial is nothing.
        {"ANIL  KUMAR SHARMA", 12, true, "A  K Sharma", "ANIL  KUMAR SHARMA"},
        {"A B VERYLONGLASTNAME", 12, false, "A B Verylong", "A B VERYLONGLASTNAME"},
        {"A B VERYLONGLASTNAME", 12, true, "A B Verylonglastname", "A B VERYLONGLASTNAME"},
        {"mary d'souza", 8, true, "M D'souza", "mary d'souza"},
        {"", 12, true, "", ""},
        {"   ", 12, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.keepWhole ? " whole" : " cut"));
        QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(AbbreviateName(name, c.maxLen, c.keepWhole), QString::fromUtf8(c.result));
        // The name is passed by reference and comes back trimmed but with its case unchanged.
        EXPECT_EQ(name, QString::fromUtf8(c.trimmed));
    }
}

}  // namespace
