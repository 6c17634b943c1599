#pragma once
// How the admission window codes the columns of Students into what its controls show, and the
// small rules its commands share. Plain functions of the stored text, so that each coding can
// be checked on its own.

#include <QDate>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace admission {

// Every bit of mask is set in rights.
bool HasRight(qint16 rights, qint16 mask);

// The window's caption: "Admission Register", ", External -" or " -", and the tag.
QString AdmissionCaption(int ext, const QString& tag);

// Sex: 1 is male, anything else female.
bool IsMale(const QString& sexText);
// PH: the entry of the handicap list to select ("0" and "" are "No").
QString HandicapEntry(const QString& phText);
// A stored date (ISO "2012-06-01", with or without a time, or one of the program's written
// forms); none for an empty or unreadable text.
std::optional<QDate> StoredDate(const QString& text);
// A list position from a stored number: the text's leading number, rounded, minus offset;
// none when the text is empty (the position is then the caller's default).
std::optional<int> ListPosition(const QString& text, int offset = 0);
// ClassStudied: the class before the first comma; empty without a comma or when it begins
// with one.
QString ClassStudiedShown(const QString& text);
// quota: management seat only for exactly "M".
bool IsManagementSeat(const QString& quotaText);
// The Transfer check box's caption for ext.
QString TransferCaption(const QString& extText);
// Lang: the two Subjects ids of the four-digit code (leading zeros added); none when empty.
std::optional<std::pair<int, int>> LanguageIds(const QString& langText);
// feecode: the list position to show, and whether the row needs the repair to 1 (a value
// below 0).
struct FeeCodeShown {
    int position = 0;
    bool repair = false;
};
FeeCodeShown FeeCodeEntry(const QString& feecodeText);

// The number the window reports for a failure: the database's result code, else a fixed
// number per kind of failure.
int FailureNumber(const std::exception& e);
// The failure's description for a message.
QString FailureText(const std::exception& e);

}  // namespace admission
