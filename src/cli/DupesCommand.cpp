// shelvo-cli dupes: the groups of entries that one or more catalogs hold more than once, by
// the rule the window's Mark menu uses.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CliCatalogs.h"
#include "CliCommand.h"
#include "CliContext.h"
#include "CliSelection.h"
#include "ParseAsRead.h"
#include "catfile/CatalogExport.h"
#include "model/Duplicates.h"
#include "shell/text/CodePage.h"

namespace shelvo {

namespace {

// The exit status when a catalog could not be read (or a directory walked): as search's.
constexpr int kTrouble = 2;

// The word for a group's "kind" in JSON Lines output; the empty string is returned only for a
// value outside the three kinds.
const char* kindName(DuplicateKind kind) {
    switch (kind) {
        case DuplicateKind::SameFile:
            return "same";
        case DuplicateKind::Superseded:
            return "superseded";
        case DuplicateKind::Moved:
            return "moved";
    }
    return "";
}

// The prefix of a group's heading line in text output, followed by the kept entry's file name and
// uploader.
const char* kindHeading(DuplicateKind kind) {
    switch (kind) {
        case DuplicateKind::SameFile:
            return "same file: ";
        case DuplicateKind::Superseded:
            return "superseded: ";
        case DuplicateKind::Moved:
            return "moved: ";
    }
    return "";
}

// What a member line says of the entry: kept, or what a purge does with it.
const char* roleOf(DuplicateKind kind, bool kept) {
    // The first member of a group (k == 0) is the kept one; the others of a moved group are only
    // where the file used to be, so they are not shown for deletion.
    if (kept) return "  keep    ";
    return kind == DuplicateKind::Moved ? "  was in  " : "  delete  ";
}

// YYYYMMDD as 1994-01-15; "none" for 0.
std::string isoDate(std::int32_t date) {
    // Assumes eight digits: 19940115 gives "1994", "01" and "15", which become 1994-01-15.
    if (date == 0) return "none";
    const std::string d = std::to_string(date);
    return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
}

// The order of captures the groups were made with, when there is more than one catalog.
void printOrder(CliContext& context, const std::vector<std::string>& paths,
                const std::vector<CatalogOrigin>& origins, const DuplicateReport& report) {
    // With one catalog there is no order to show, so nothing is printed.
    if (report.captures.size() < 2) return;
    // In JSON Lines the order is a single object line before the group lines, so a reader can tell
    // it apart by its "order" key.
    if (context.options.format == ExportFormat::Jsonl) {
        context.out << "{\"order\":[";
        for (std::size_t r = 0; r < report.captures.size(); ++r) {
            const CaptureRank& c = report.captures[r];
            // c.catalog indexes paths and origins, which RunDupes fills in step with the catalogs
            // passed to FindDuplicates.
            context.out << (r == 0 ? "" : ",") << "{\"catalog\":" << JsonPath(paths[c.catalog])
                        << ",\"forum\":" << JsonPath(origins[c.catalog].forum) << ",\"latest\":\""
                        << isoDate(c.latestDate) << "\"}";
        }
        context.out << "]}\n";
        return;
    }
    context.out << "captures, oldest first (by the latest file date listed, then the time of "
                   "the file):\n";
    for (const CaptureRank& c : report.captures) {
        context.out << "  " << isoDate(c.latestDate) << "  " << VisibleText(paths[c.catalog])
                    << "  forum " << VisibleText(origins[c.catalog].forum) << '\n';
    }
}

void printText(CliContext& context, const std::vector<std::string>& paths,
               const DuplicateReport& report) {
    for (const DuplicateGroup& g : report.groups) {
        // A group's members lie together in report.members, from g.first for g.count members; the
        // first one is the kept copy named in the heading.
        const TCatObject& kept = *report.members[g.first].entry;
        context.out << kindHeading(g.kind) << VisibleText(Cp1252ToUtf8(kept.FileName)) << " ["
                    << VisibleText(Cp1252ToUtf8(UploaderId(kept))) << "]\n";
        // Each member line shows its role, its catalog, and where and what the entry is. The names
        // and dates are converted from Windows-1252 and cleaned for the terminal.
        for (std::uint32_t k = 0; k < g.count; ++k) {
            const DuplicateMember& m = report.members[g.first + k];
            const TCatObject& e = *m.entry;
            context.out << roleOf(g.kind, k == 0) << VisibleText(paths[m.catalog]) << "  seq "
                        << e.SeqNo << "  session " << e.SessionNo << "  lib " << e.LibNo << "  "
                        << VisibleText(Cp1252ToUtf8(e.FileName)) << "  "
                        << VisibleText(Cp1252ToUtf8(e.FileDate)) << "  "
                        << VisibleText(Cp1252ToUtf8(e.SizeText)) << '\n';
        }
    }
}

void printJson(CliContext& context, const std::vector<std::string>& paths,
               const DuplicateReport& report) {
    for (const DuplicateGroup& g : report.groups) {
        context.out << "{\"kind\":\"" << kindName(g.kind) << "\",\"entries\":[";
        for (std::uint32_t k = 0; k < g.count; ++k) {
            const DuplicateMember& m = report.members[g.first + k];
            const TCatObject& e = *m.entry;
            context.out << (k == 0 ? "" : ",") << "{\"kept\":" << (k == 0 ? "true" : "false")
                        << ",\"catalog\":" << JsonPath(paths[m.catalog]) << ",\"seq\":" << e.SeqNo
                        << ",\"session\":" << e.SessionNo << ",\"lib\":" << e.LibNo
                        << ",\"file\":" << JsonString(e.FileName)
                        << ",\"id\":" << JsonString(UploaderId(e))
                        << ",\"date\":" << JsonString(e.FileDate)
                        << ",\"size\":" << JsonString(e.SizeText) << '}';
        }
        context.out << "]}\n";
    }
}

// The catalogs, each file once: one named twice (a.cat and ./a.cat, a directory and a file in
// it) would pair every entry with itself. The file is known by its device and inode; a path
// that cannot be looked at stays, and its read says what is wrong.
std::vector<std::string> eachFileOnce(CliContext& context, const std::vector<std::string>& paths,
                                      std::vector<std::int64_t>& modified) {
    std::vector<std::string> out;
    // Files are identified by (device, inode), so two spellings of one path collapse into one
    // entry.
    std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
    for (const std::string& path : paths) {
        FileStatus status;
        // A path whose status fails, or that is missing, skips the check and is kept. Its read
        // then reports the problem.
        if (context.fs.status(path, status) == 0 && status.kind != FileKind::Missing) {
            if (!seen.insert({status.device, status.inode}).second) continue;
        }
        out.push_back(path);
        // modified grows in step with out, so RunDupes can take modified[i] for found[i].
        modified.push_back(status.modifiedNs);
    }
    return out;
}

int RunDupes(CliContext& context) {
    const CliOptions& o = context.options;
    // Compared by FinishCliOutput: any message reported from here on makes the run fail.
    const int reportedBefore = context.host.reported();
    // A directory stands for the catalogs under it, as for info, export and search.
    bool trouble = false;
    std::vector<std::int64_t> modified;
    const std::vector<std::string> named = ExpandCatalogOperands(context, o.catalogs, trouble);
    // Nothing to read at all: exit status 2 with no output.
    if (named.empty()) return kTrouble;
    const std::vector<std::string> found = eachFileOnce(context, named, modified);
    // Every catalog is read as if opened alone and stays loaded: the groups span them all. A
    // catalog that cannot be read is reported under its name and left out; the others are
    // still compared, and the command ends in trouble (2).
    std::vector<std::unique_ptr<Catalog>> loaded;
    std::vector<Catalog*> catalogs;
    std::vector<std::string> paths;
    std::vector<CatalogOrigin> origins;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::string& path = found[i];
        // The first readable catalog goes into the caller's catalog. Each later one gets a Catalog
        // of its own, because all of them must stay loaded at once.
        Catalog* catalog = &context.catalog;
        if (!catalogs.empty()) {
            // A catalog left empty by a failed read is reused instead of allocating another.
            if (loaded.empty() || !loaded.back()->entries.isEmpty())
                loaded.push_back(std::make_unique<Catalog>());
            catalog = loaded.back().get();
        }
        // These counters are reset so that each catalog is read as if opened alone, with no
        // sessions or library numbers carried over from a previous file.
        catalog->emptyAll();
        catalog->SessionCounter = 0;
        catalog->EntriesSinceBreak = 0;
        catalog->RunningLibNo = 0;
        // A context that differs only in its catalog, so ReadCliCatalog reads into this one.
        CliContext one{context.options, context.host, context.fs,
                       context.out,     context.err,  *catalog};
        ParseAsRead parser(*catalog);
        std::int16_t suspected = 0;
        // Messages raised during the read are reported under this path. The subject is cleared
        // afterwards so that later messages are not attributed to it.
        context.host.setSubject(path);
        const bool read = ReadCliCatalog(one, path, &parser, suspected);
        context.host.setSubject("");
        if (!read) {
            // Emptied so that a partly read catalog adds nothing to the comparison and its slot
            // can be reused.
            catalog->emptyAll();
            trouble = true;
            continue;
        }
        catalogs.push_back(catalog);
        paths.push_back(path);
        // --forum, when given, is used for every catalog; otherwise the forum comes from the
        // file's name. The catalog's modification time ranks captures that share the same latest
        // date.
        origins.push_back({o.forum ? *o.forum : ForumOfCatalog(path), modified[i]});
    }
    DuplicateReport report;
    try {
        // Same-file and moved groups are always sought here, whereas DuplicateSeqs for purge takes
        // both rules from the options.
        FindDuplicates(
            catalogs,
            {.sameFile = true, .superseded = o.superseded, .moved = true, .origins = origins},
            report);
    } catch (const std::bad_alloc&) {
        // Running short of memory while comparing prints no groups and gives kCliFailed rather
        // than 2.
        context.err << "shelvo-cli: not enough memory to compare the entries\n";
        return kCliFailed;
    }
    printOrder(context, paths, origins, report);
    if (o.format == ExportFormat::Jsonl) {
        printJson(context, paths, report);
    } else {
        printText(context, paths, report);
    }
    const int finished = FinishCliOutput(context, reportedBefore);
    // A catalog that could not be read gives 2 even when the output was written cleanly.
    return trouble ? kTrouble : finished;
}

// Every operand becomes a catalog or directory to compare, and only text and jsonl are accepted
// formats.
void checkDupes(CliOptions& o, const std::vector<std::string>& operands, std::string& error) {
    if (operands.empty()) {
        error = "no catalog file given";
        return;
    }
    o.catalogs = operands;
    TakeFormat(o, "dupes", {{"text", ExportFormat::Text}, {"jsonl", ExportFormat::Jsonl}}, error);
}

}  // namespace

// The extern declaration gives this namespace-scope const object external linkage, which a const
// object would otherwise lack, so it can be referred to from other files.
extern const CliCommandSpec kDupesCommand;
// Its fields are the name, the usage line, the help text, the options accepted beyond the common
// ones, the check run on the operands, and the command itself.
const CliCommandSpec kDupesCommand = {
    "dupes",
    "CATALOG|DIR... [--superseded] [--forum NAME] [--format text|jsonl]\n"
    "[options]",
    "the entries the catalogs hold more than once, as a group per file,\n"
    "across all the catalogs named (a directory: every catalog under it,\n"
    "as for search; a file named twice is read once): one forum (the\n"
    "file name without date tails, or --forum) and library number, the\n"
    "same file name (any case), uploader id, size and file date. Kept and\n"
    "listed first: of the copies with the longest text (title, keywords,\n"
    "description), the one of the newest capture; a copy whose text the\n"
    "kept one does not hold is never listed. Captures are ordered by the\n"
    "latest file date each catalog lists, then its time; the order is\n"
    "printed first when there are several catalogs. With --superseded\n"
    "also the older versions (same library, name and uploader, an older\n"
    "date, or the same date in another size that the newest capture no\n"
    "longer lists), the newest version first. \"moved\" groups: the same\n"
    "file in another library in older captures (never purged). Each\n"
    "entry: catalog, seq (as export prints it), session, lib, file, date\n"
    "(YYMMDD), size. Text, or one JSON object per group with --format\n"
    "jsonl. A catalog that cannot be read is named and left out; the\n"
    "exit status is then 2.",
    {"--format", "--superseded", "--forum"},
    checkDupes,
    RunDupes,
};

}  // namespace shelvo
