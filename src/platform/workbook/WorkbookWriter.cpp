/*
 * Builds an .xlsx workbook through libxlsxwriter in a hidden temporary file beside the target, and
 * on save closes it, gives it the user's usual file mode and renames it over the target. Impl
 * holds the workbook, the current sheet and a map of formats keyed by CellStyle::key(), so equal
 * styles share one format. Each write turns the 1-based row and column into libxlsxwriter's
 * 0-based ones and any libxlsxwriter error into WorkbookError CannotWrite. addSheet must come
 * before the first write and save after the last; a writer destroyed unsaved removes its temporary
 * file.
 */
#include "platform/workbook/WorkbookWriter.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cstdio>

namespace workbook {

struct WorkbookWriter::Impl {
    QString path;
    QString temporary;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    // Formats made by workbook_add_format on book, found again by key; the map only holds their
    // pointers.
    std::map<decltype(CellStyle().key()), lxw_format*> formats;

    // The message leads with the native path, as "C:\out\list.xlsx: no sheet".
    [[noreturn]] void fail(const QString& what) const {
        throw WorkbookError(WorkbookError::Kind::CannotWrite,
                            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), what));
    }

    // Any write before the first addSheet ends here.
    lxw_worksheet* current() {
        if (!sheet) fail(QStringLiteral("no sheet"));
        return sheet;
    }

    // Most cells of a large sheet share one or two styles: those skip the map.
    lxw_format* plain = nullptr;
    CellStyle lastStyle;
    lxw_format* lastFormat = nullptr;

    // nullptr for an inherit style means no format of the cell's own. The plain pointer and the
    // last non-plain style are checked before the map; a sheet alternating among several non-plain
    // styles goes to lookup each time, which still returns the same format per key.
    lxw_format* format(const CellStyle& style) {
        if (style.inherit) return nullptr;
        // True exactly when every field keeps CellStyle's default.
        const bool isPlain = style.fontName.isEmpty() && style.fontSize <= 0 && !style.bold &&
                             !style.fontColor.isValid() && !style.text && style.locked && style.numberFormat.isEmpty();
        if (isPlain && plain) return plain;
        if (!isPlain && lastFormat && style.fontName == lastStyle.fontName && style.fontSize == lastStyle.fontSize &&
            style.bold == lastStyle.bold && style.fontColor == lastStyle.fontColor && style.text == lastStyle.text &&
            style.locked == lastStyle.locked && style.numberFormat == lastStyle.numberFormat)
            return lastFormat;
        lxw_format* f = lookup(style);
        if (isPlain) {
            plain = f;
        } else {
            lastStyle = style;
            lastFormat = f;
        }
        return f;
    }

    // A new format is made only for a key not yet in the map, and only the fields that differ from
    // the defaults are set on it.
    lxw_format* lookup(const CellStyle& style) {
        const auto key = style.key();
        if (const auto found = formats.find(key); found != formats.end()) return found->second;
        lxw_format* f = workbook_add_format(book);
        if (!style.fontName.isEmpty()) format_set_font_name(f, style.fontName.toUtf8().constData());
        if (style.fontSize > 0) format_set_font_size(f, style.fontSize);
        if (style.bold) format_set_bold(f);
        // QColor::rgb() carries the alpha in its top byte: opaque red 0xFFFF0000 becomes 0xFF0000.
        if (style.fontColor.isValid()) format_set_font_color(f, lxw_color_t(style.fontColor.rgb() & 0xFFFFFF));
        // Text format wins over numberFormat when both are set.
        if (style.text) format_set_num_format(f, "@");
        else if (!style.numberFormat.isEmpty()) format_set_num_format(f, style.numberFormat.toUtf8().constData());
        // Cells are locked by default, so only unlocking needs a call.
        if (!style.locked) format_set_unlocked(f);
        formats.emplace(key, f);
        return f;
    }

    void check(lxw_error error, const char* what) const {
        if (error != LXW_NO_ERROR)
            fail(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(lxw_strerror(error))));
    }
};

namespace {
// umask can only be read by setting it, so it is set to 0 and put back at once.
mode_t userUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
}  // namespace

WorkbookWriter::WorkbookWriter(const QString& path) : WorkbookWriter(path, false) {}

WorkbookWriter::WorkbookWriter(const QString& path, bool rowByRow) : d(std::make_unique<Impl>()) {
    d->path = path;
    const QFileInfo info(path);
    // A name of our own beside the target, so the rename stays within one file system.
    QTemporaryFile placeholder(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!placeholder.open()) d->fail(QStringLiteral("the folder cannot be written"));
    d->temporary = placeholder.fileName();
    // Without this, closing or destroying placeholder would delete the name libxlsxwriter is about
    // to write to.
    placeholder.setAutoRemove(false);
    placeholder.close();
    // Zeroed so every option but constant_memory keeps libxlsxwriter's default.
    lxw_workbook_options options = {};
    options.constant_memory = rowByRow ? LXW_TRUE : LXW_FALSE;
    d->book = workbook_new_opt(QFile::encodeName(d->temporary).constData(), &options);
    if (!d->book) {
        QFile::remove(d->temporary);
        d->fail(QStringLiteral("cannot create the workbook"));
    }
}

WorkbookWriter::~WorkbookWriter() {
    if (d->book) {
        // Not saved: close into the temporary name and drop it.
        workbook_close(d->book);
        QFile::remove(d->temporary);
    }
}

void WorkbookWriter::addSheet(const QString& name) {
    // An empty name passes nullptr, so libxlsxwriter picks its default sheet name; a name it
    // refuses gives a null sheet and throws.
    d->sheet = workbook_add_worksheet(d->book, name.isEmpty() ? nullptr : name.toUtf8().constData());
    if (!d->sheet) d->fail(QStringLiteral("sheet name ") + name);
}

void WorkbookWriter::writeText(int row, int column, const QString& text, const CellStyle& style) {
    // Row 1, column 1 becomes (0, 0), cell A1.
    d->check(worksheet_write_string(d->current(), lxw_row_t(row - 1), lxw_col_t(column - 1),
                                    text.toUtf8().constData(), d->format(style)),
             "write");
}

void WorkbookWriter::writeNumber(int row, int column, double value, const CellStyle& style) {
    d->check(worksheet_write_number(d->current(), lxw_row_t(row - 1), lxw_col_t(column - 1), value, d->format(style)),
             "write");
}

void WorkbookWriter::writeDate(int row, int column, const QDate& date, const CellStyle& style) {
    CellStyle dateStyle = style;
    if (dateStyle.numberFormat.isEmpty()) dateStyle.numberFormat = QStringLiteral("dd-mm-yyyy");
    // Cleared because lookup sets "@" ahead of any number format, which would hide the date
    // format.
    dateStyle.text = false;
    // Only the date is written; the time of day is midnight.
    lxw_datetime dt = {date.year(), date.month(), date.day(), 0, 0, 0};
    d->check(worksheet_write_datetime(d->current(), lxw_row_t(row - 1), lxw_col_t(column - 1), &dt,
                                      d->format(dateStyle)),
             "write");
}

void WorkbookWriter::writeBlank(int row, int column, const CellStyle& style) {
    d->check(worksheet_write_blank(d->current(), lxw_row_t(row - 1), lxw_col_t(column - 1), d->format(style)), "write");
}

void WorkbookWriter::setColumn(int column, double width, const CellStyle& style) {
    d->check(worksheet_set_column(d->current(), lxw_col_t(column - 1), lxw_col_t(column - 1), width, d->format(style)),
             "column");
}

void WorkbookWriter::setRow(int row, const CellStyle& style) {
    // LXW_DEF_ROW_HEIGHT keeps the default height while the row's format is set.
    d->check(worksheet_set_row(d->current(), lxw_row_t(row - 1), LXW_DEF_ROW_HEIGHT, d->format(style)), "row");
}

void WorkbookWriter::protect(const QString& password) {
    lxw_protection options = {};
    // An empty password protects the sheet without one; the zeroed options keep the default
    // protection settings.
    worksheet_protect(d->current(), password.isEmpty() ? nullptr : password.toUtf8().constData(), &options);
}

void WorkbookWriter::save() {
    lxw_workbook* book = d->book;
    // Cleared before closing so the destructor never closes the workbook a second time, also when
    // closing fails.
    d->book = nullptr;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(d->temporary);
        d->fail(QString::fromUtf8(lxw_strerror(error)));
    }
    // The temporary file was made owner-only; the workbook gets the mode of any new file of the user.
    ::chmod(QFile::encodeName(d->temporary).constData(), 0666 & ~userUmask());
    // On POSIX, rename replaces an existing target in one step, so the target is never left half
    // written.
    if (std::rename(QFile::encodeName(d->temporary).constData(), QFile::encodeName(d->path).constData()) != 0) {
        QFile::remove(d->temporary);
        d->fail(QStringLiteral("the file cannot be replaced"));
    }
}

}  // namespace workbook
