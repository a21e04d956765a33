// The archive as an SQLite database, written through SQLite's own library.
#include "SqliteExport.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <new>
#include <string_view>

#include "CliCatalogs.h"
#include "ParseAsRead.h"
#include "archive/MatchAsRead.h"
#include "catfile/CatalogExport.h"
#include "shell/platform/SafeReplace.h"
#include "shell/text/CodePage.h"
#include "shell/text/Messages.h"

namespace shelvo {

const char* const kSqliteSchema = R"sql(
CREATE TABLE catalogs (
    id INTEGER PRIMARY KEY,        -- 1, 2, ... in the order the catalogs were read
    path TEXT NOT NULL,            -- as given or found under a directory given
    type TEXT NOT NULL,            -- 'tapcis' or 'wincis'
    entries INTEGER NOT NULL,
    damaged INTEGER NOT NULL       -- 1 when the reader found damage (entries may be missing)
);
CREATE TABLE libraries (
    catalog INTEGER NOT NULL REFERENCES catalogs(id),
    number INTEGER NOT NULL,
    name TEXT NOT NULL,            -- from the catalog's section file
    PRIMARY KEY (catalog, number)
);
CREATE TABLE entries (
    catalog INTEGER NOT NULL REFERENCES catalogs(id),
    seq INTEGER NOT NULL,          -- place in reading order, from 0, as search and purge number
    session INTEGER NOT NULL,
    library INTEGER NOT NULL,
    library_name TEXT,             -- NULL when the section file names none
    file_name TEXT NOT NULL,       -- lower case, as the sort orders compare it
    size INTEGER,                  -- bytes; the text as written when it is no number
    file_date TEXT,                -- ISO 8601 (1993-02-01); 70-99 is 19xx, 00-69 20xx
    paren_date TEXT,               -- the date in parentheses on the file line, the same way
    id TEXT,                       -- the whole id line
    title TEXT,
    keywords TEXT,
    keywords2 TEXT,                -- the line after the keywords
    description TEXT,
    UNIQUE (catalog, seq)
);
)sql";

// Made once the entries are in: one sort each instead of an index kept in order through
// every insert.
const char* const kSqliteIndexes = R"sql(
CREATE INDEX entries_file_name ON entries(file_name);
CREATE INDEX entries_file_date ON entries(file_date);
)sql";

const char* const kSqliteFtsSchema = R"sql(
CREATE VIRTUAL TABLE entries_fts USING fts5(
    file_name, title, keywords, keywords2, description,
    content='entries', content_rowid='rowid'
);
)sql";

namespace {

// One database connection and its statements; everything is finalized and closed on every
// path.
class Database {
public:
    ~Database() {
        for (sqlite3_stmt* s : {catalog_, library_, entry_}) sqlite3_finalize(s);
        if (db_) sqlite3_close(db_);
    }

    // Opens path (an empty new file) and makes the tables; false with error set on failure.
    bool create(const std::string& path, bool fts, std::string& error) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            return fail(error);
        }
        // The file has no name of its own until it is complete: a crash leaves only a
        // temporary file, so SQLite's journal would guard nothing.
        if (!exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;", error) ||
            !exec(kSqliteSchema, error) || (fts && !exec(kSqliteFtsSchema, error))) {
            return false;
        }
        return prepare("INSERT INTO catalogs VALUES (?,?,?,?,?)", catalog_, error) &&
               prepare("INSERT INTO libraries VALUES (?,?,?)", library_, error) &&
               prepare("INSERT INTO entries VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)", entry_, error);
    }

    bool addCatalog(std::int64_t id, const std::string& path, bool tapcis, std::int64_t entries,
                    bool damaged, std::string& error) {
        sqlite3_bind_int64(catalog_, 1, id);
        bindText(catalog_, 2, path);
        sqlite3_bind_text(catalog_, 3, tapcis ? "tapcis" : "wincis", -1, SQLITE_STATIC);
        sqlite3_bind_int64(catalog_, 4, entries);
        sqlite3_bind_int(catalog_, 5, damaged ? 1 : 0);
        return step(catalog_, error);
    }

    bool addLibrary(std::int64_t catalog, int number, const std::string& name, std::string& error) {
        sqlite3_bind_int64(library_, 1, catalog);
        sqlite3_bind_int(library_, 2, number);
        bindText(library_, 3, Cp1252ToUtf8(name));
        return step(library_, error);
    }

    bool addEntry(std::int64_t catalog, const ExportRecord& r, std::string& error) {
        sqlite3_bind_int64(entry_, 1, catalog);
        sqlite3_bind_int(entry_, 2, r.seqNo);
        sqlite3_bind_int(entry_, 3, r.session);
        sqlite3_bind_int(entry_, 4, r.library);
        bindLine(5, r.libraryName ? r.libraryName->c_str() : nullptr);
        bindLine(6, r.fileName.c_str());
        bindLine(7, r.sizeText.c_str());
        bindText(entry_, 8, IsoDate(r.fileDate));
        bindText(entry_, 9, IsoDate(r.parenDate));
        bindLine(10, r.idLine);
        bindLine(11, r.title);
        bindLine(12, r.keywords);
        bindLine(13, r.keywords2);
        bindLine(14, r.description);
        return step(entry_, error);
    }

    // Takes out the entries of a catalog that turned out unreadable.
    bool dropEntries(std::int64_t catalog, std::string& error) {
        sqlite3_stmt* drop = nullptr;
        if (!prepare("DELETE FROM entries WHERE catalog = ?", drop, error)) return false;
        sqlite3_bind_int64(drop, 1, catalog);
        const bool done = step(drop, error);
        sqlite3_finalize(drop);
        return done;
    }

    // Fills the full-text index and commits the one transaction.
    bool finish(bool fts, std::string& error) {
        if (!exec(kSqliteIndexes, error)) return false;
        if (fts && !exec("INSERT INTO entries_fts(entries_fts) VALUES('rebuild');", error)) {
            return false;
        }
        return exec("COMMIT;", error);
    }

private:
    bool fail(std::string& error) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    bool exec(const char* sql, std::string& error) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail(error);
    }
    bool prepare(const char* sql, sqlite3_stmt*& statement, std::string& error) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
                   SQLITE_OK ||
               fail(error);
    }
    bool step(sqlite3_stmt* statement, std::string& error) {
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return code == SQLITE_DONE || fail(error);
    }
    static void bindText(sqlite3_stmt* statement, int column, const std::string& utf8) {
        sqlite3_bind_text(statement, column, utf8.data(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
    }
    // A line of the catalog (Windows-1252) as UTF-8, or NULL when the entry lacks it.
    void bindLine(int column, const char* line) {
        if (line) {
            bindText(entry_, column, Cp1252ToUtf8(line));
        } else {
            sqlite3_bind_null(entry_, column);
        }
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* catalog_ = nullptr;
    sqlite3_stmt* library_ = nullptr;
    sqlite3_stmt* entry_ = nullptr;
};

// Gives the temporary file the output's permissions (when it exists), syncs it and puts it
// in the output's place.
int putInPlace(FileSystem& fs, const std::string& temporary, const std::string& target) {
    FileSystem::Handle h = FileSystem::kNoHandle;
    int code = fs.open(temporary, FileSystem::Mode::ReadWrite, h);
    if (code != 0) return code;
    if (fs.exists(target)) code = fs.keepPermissions(target, h);
    if (code == 0) code = fs.sync(h);
    const int closed = fs.close(h);
    if (code == 0) code = closed;
    if (code == 0) code = fs.rename(temporary, target);
    if (code == 0) {
        const std::string dir = std::filesystem::path(target).parent_path().string();
        code = fs.syncDirectory(dir.empty() ? "." : dir);
    }
    return code;
}

}  // namespace

int ExportSqlite(CliContext& context, const std::vector<std::string>& paths, bool fts) {
    const std::string& output = context.options.output;
    const TSettings settings = ReadCliSettings(context);
    const int reportedBefore = context.host.reported();
    auto sqliteFailed = [&](const std::string& error) {
        context.err << "shelvo-cli: " << VisibleText(output) << ": SQLite: " << error << '\n';
        return kCliFailed;
    };
    auto fileFailed = [&](int code, const std::string& path) {
        MessageReporter(context.host).ReportMessage(code, path.empty() ? output : path);
        return kCliFailed;
    };

    // A new file beside the output, named, unlocked and closed for SQLite to open. Only a
    // regular file (or none) is replaced: the checks are the replacement's.
    SafeReplacement replacement(context.fs, output);
    std::string temporary;
    int code = replacement.prepare();
    if (code == 0) code = replacement.release(temporary);
    // Whatever happens below, a database that was not put in place goes.
    struct Leftover {
        FileSystem& fs;
        std::string path;
        ~Leftover() {
            if (!path.empty()) fs.remove(path);
        }
    } leftover{context.fs, temporary};
    if (code != 0) return fileFailed(code, replacement.failedPath());

    bool allRead = true;
    std::string error;
    {
        Database db;
        if (!db.create(temporary, fts, error)) return sqliteFailed(error);
        std::int64_t id = 0;
        for (const std::string& path : paths) {
            Catalog& catalog = context.catalog;
            catalog.emptyAll();
            catalog.SessionCounter = 0;
            catalog.EntriesSinceBreak = 0;
            catalog.RunningLibNo = 0;
            const std::int64_t catalogId = id + 1;
            std::int64_t entries = 0;
            bool written = true;
            // Each entry goes in as the reader makes it: the catalog is held only until the
            // next one is read.
            ParseAsRead parser(catalog, [&](const TCatObject& entry) {
                if (!written) return;
                ++entries;
                written = db.addEntry(
                    catalogId, MakeExportRecord(catalog, const_cast<TCatObject&>(entry)), error);
            });
            std::int16_t suspected = 0;
            context.host.setSubject(path);
            const int reported = context.host.reported();
            const bool read = ReadCliCatalog(context, path, &parser, suspected) &&
                              context.host.reported() == reported;
            context.host.setSubject("");
            if (!written) return sqliteFailed(error);
            if (!read) {
                // Reported; the entries it gave before the reader refused it go again, as the
                // other formats print nothing of such a catalog.
                allRead = false;
                if (!db.dropEntries(catalogId, error)) return sqliteFailed(error);
                continue;
            }
            id = catalogId;
            if (!db.addCatalog(id, path, CliCatalogIsTapcis(context, path, settings), entries,
                               suspected != 0, error)) {
                return sqliteFailed(error);
            }
            for (std::int32_t n = 0; n <= catalog.libraries.upperBound(); ++n) {
                const TLibObject* lib = catalog.libraries.at(n);
                if (lib && !db.addLibrary(id, n, lib->name(), error)) return sqliteFailed(error);
            }
        }
        context.catalog.emptyAll();
        if (!db.finish(fts, error)) return sqliteFailed(error);
    }
    code = putInPlace(context.fs, temporary, replacement.target());
    if (code != 0) return fileFailed(code, output);
    leftover.path.clear();
    const int status = FinishCliOutput(context, reportedBefore);
    return allRead ? status : kCliFailed;
}

}  // namespace shelvo
