// Builds the empty database template sysinc.dat: an encrypted database made from the schema
// script, filled with the catalogues (one CSV file per table, header row = column names) and the
// one institution row with its default logo, and the first user account ADMIN (password ADMIN,
// to be changed at the first sign-in) with full rights.
//
// mktemplate <out file> <key> <schema.sql> <data folder> <logo picture> <cipher key>

#include "platform/db/Database.h"
#include "CsvReader.h"
#include "common/CryptText.h"
#include "common/PasswordHash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + path).toStdString());
    return f.readAll();
}

void loadCsv(db::Database& database, const QString& path) {
    const QString table = QFileInfo(path).completeBaseName();
    const QList<QStringList> rows = csv::parse(QString::fromUtf8(readAll(path)));
    if (rows.isEmpty()) return;
    const QStringList header = rows.first();
    QStringList marks;
    for (int i = 0; i < header.size(); ++i) marks << QStringLiteral("?");
    db::Statement insert = database.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(table, header.join(u','), marks.join(u',')));
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        if (row.size() == 1 && row.first().isEmpty()) continue;
        if (row.size() != header.size())
            throw std::runtime_error(QStringLiteral("%1 line %2: %3 values for %4 columns")
                                         .arg(path).arg(r + 1).arg(row.size()).arg(header.size())
                                         .toStdString());
        insert.reset();
        for (int c = 0; c < row.size(); ++c) insert.bind(c + 1, row.at(c));
        insert.run();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: mktemplate <out> <key> <schema.sql> <data folder> <logo> <cipher key>\n");
        return 2;
    }
    const QString out = args.at(1);
    try {
        const QString partial = out + QStringLiteral(".part");
        QFile::remove(partial);
        {
            auto database = db::Database::open(partial, args.at(2).toUtf8(), true);
            db::Transaction tx(*database);
            database->execScript(QString::fromUtf8(readAll(args.at(3))));
            const QDir data(args.at(4));
            for (const QString& name : data.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
                loadCsv(*database, data.filePath(name));
            database->exec(QStringLiteral("INSERT INTO MSSysInfo (ID, F21, F23, F24, F25) "
                                          "VALUES (1, ?, 0, 0, 0)"),
                           {readAll(args.at(5))});
            // The rights text keeps its leading blank, as the staff register writes it.
            const auto rights = EncipherToBytes(QStringLiteral(" 1"), args.at(6));
            if (!rights) throw std::runtime_error("cannot encipher the rights of the first account");
            database->exec(QStringLiteral("INSERT INTO mastar (Name, UID, PWD, USR, Sex) VALUES (?, ?, ?, ?, 1)"),
                           {QStringLiteral("Administrator"), QStringLiteral("ADMIN"),
                            password::hash(QStringLiteral("ADMIN")), *rights});
            tx.commit();
        }
        QFile::remove(out);
        if (!QFile::rename(partial, out)) throw std::runtime_error("cannot write the template");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mktemplate: %s\n", e.what());
        return 1;
    }
    return 0;
}
