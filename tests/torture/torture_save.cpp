// Several writers at once on one catalog and its request file, stopped and killed at random,
// over paths that take links, ".." and backup names two catalogs share; after each round the
// files are checked against what the writers said they did.
//
//   torture_save --cli PATH [--rounds N] [--seconds S] [--dir DIR] [--full-disk]
//                [--no-appender] [--seed N]
//
// Writers of a round: window saves made through the core as the window makes them (one or two
// saves, the second keeping the first backup, answering #741 Yes or No), `purge --match`,
// `purge --duplicates`, `request --match`, a purge of a second catalog whose backup name is
// the first one's, and an outside program that appends a capture in place or replaces the file
// with a copy plus a capture (taking no lock, as the navigator does). Each entry has a file name
// of its own, so where an entry went is a matter of names.
//
// Checked after each round:
//  - every entry that existed is in a catalog or a backup, unless a writer that succeeded (or
//    was killed, so may have) deleted it;
//  - every request that succeeded has its file in the request file;
//  - an entry a purge or window save said it deleted is gone (unless an outside program or a
//    Yes to #741 put a copy of an older file in place afterwards);
//  - then, one writer at a time: a purge keeps the file it replaces as the backup byte for byte,
//    deletes exactly its entry, the other catalog's purge never replaces that backup, and no
//    temporary file is left.
// --full-disk runs every other round on a small tmpfs filled almost to the brim (as root).
// --no-appender leaves out the outside program that appends in place. Such a program may open
// the catalog before a save renames the new file over it and write after: its capture then
// lands in the replaced file, which is the backup until the next save replaces that. It is a
// known race of a program that takes no lock; the brief run in ctest leaves it out so that it
// fails only on what the writers themselves do.
// Exit status 0 when no round found anything, 1 otherwise.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catfile/CatalogReader.h"
#include "catfile/CatalogWriter.h"
#include "shell/platform/FileSystem.h"
#include "shell/text/CharCase.h"
#include "shell/text/Messages.h"
#include "shell/ui/SilentProgress.h"

namespace fs = std::filesystem;
using namespace shelvo;

namespace {

std::mt19937 rng;
int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

// An entry with its own file name; the id carries the number too.
std::string entry(const std::string& name, int n) {
    return "[" + std::to_string(70000 + n) + ",1] Lib: 1\r\n" + name +
           "/Bin  Bytes: 1000, Count: 5, 01-Feb-93\r\n\r\nTitle " + name + "\r\nKeywords: k" +
           std::to_string(n) + "\r\n\r\nDescription of " + name + "\r\n\r\n";
}

std::string capture(const std::vector<std::string>& names, int first) {
    std::string text = "LIB 1\r\n!LONG!\r\n\r\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += entry(names[i], first + static_cast<int>(i));
    return text + "LIB 1 !\b\r\n";
}

// The file names of the entries a catalog (or any file) holds: "<letter><digits>.ZIP".
std::multiset<std::string> namesIn(const std::string& text) {
    std::multiset<std::string> out;
    for (std::size_t at = text.find(".ZIP"); at != std::string::npos;
         at = text.find(".ZIP", at + 4)) {
        std::size_t start = at;
        while (start > 0 && std::isalnum(static_cast<unsigned char>(text[start - 1]))) --start;
        // Only the file line counts: the name starts a line and "/Bin" follows.
        if ((start == 0 || text[start - 1] == '\n') && text.compare(at + 4, 4, "/Bin") == 0)
            out.insert(text.substr(start, at + 4 - start));
    }
    return out;
}

std::set<std::string> distinct(const std::multiset<std::string>& names) {
    return {names.begin(), names.end()};
}

// The host of a window nobody looks at: a question gets the answer it was given.
class AnsweringHost : public Host {
public:
    explicit AnsweringHost(int answer) : answer_(answer) {}
    int messageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon) override {
        said += caption.substr(caption.rfind('#')) + " " + text + "\n";
        return buttons == MsgButtons::Ok ? kIdOk : answer_;
    }
    void beep(MsgIcon) override {}
    std::unique_ptr<ProgressDialog> createProgress() override {
        return std::make_unique<SilentProgress>();
    }
    void pumpMessages() override {}
    void requestQuit() override {}
    bool openHelp(int) override { return false; }
    void closeHelp() override {}
    void setClipboardText(const std::string&) override {}
    std::string said;

private:
    int answer_;
};

// A window that opens path, marks the entries named for deletion and saves, as Save does;
// a second save keeps the backup the first made. Exit status 0 when every save succeeded,
// 10 + n when the first n did and the next failed, 1 when the first failed.
[[noreturn]] void windowSaves(const std::string& path, const std::vector<std::string>& deletes,
                              int answer, int pauseMs) {
    AnsweringHost host(answer);
    MessageReporter messages(host);
    FileSystem& files = realFileSystem();
    Catalog catalog;
    std::int16_t corruption = 0;
    FileStatus status;
    files.status(path, status);
    ReaderEnv readEnv{host, messages, files, true, "/nonexistent", corruption};
    if (!ReadCatalog(catalog, readEnv, path)) _exit(2);
    std::string current = path;
    for (std::size_t s = 0; s < deletes.size(); ++s) {
        int marked = 0;
        for (std::int32_t i = 0; i < catalog.entries.count(); ++i) {
            TCatObject* e = catalog.entries.at(i);
            if (!e->Parsed) e->Parse();
            if (EqualNoCaseAscii(deletes[s], e->FileName) && e->DeleteMark == 0) {
                e->DeleteMark = 1;
                ++marked;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        std::int32_t deleteCount = 0;
        for (std::int32_t i = 0; i < catalog.entries.count(); ++i)
            deleteCount += catalog.entries.at(i)->DeleteMark;
        WriterEnv env{host, messages, files, true, true, current, deleteCount, corruption};
        env.readStatus = &status;
        env.keepBackup = s > 0;
        // A later save that fails leaves the earlier ones done: the status tells how many.
        if (!WriteCatalog(catalog, env, current)) _exit(s == 0 ? 1 : 10 + static_cast<int>(s));
        if (files.status(current, status) != 0) _exit(3);
    }
    _exit(0);
}

// The outside program: a capture added in place (as the navigator appends), or the file
// replaced by a copy of it with the capture (as an editor saves). It takes no lock.
[[noreturn]] void outsideProgram(const std::string& path, const std::string& added, bool replace) {
    if (!replace) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0) _exit(1);
        const bool ok =
            ::write(fd, added.data(), added.size()) == static_cast<ssize_t>(added.size());
        ::close(fd);
        _exit(ok ? 0 : 1);
    }
    const std::string text = readAll(path);
    if (text.empty()) _exit(1);
    const std::string temp = path + ".editor";
    if (!writeAll(temp, text + added)) {
        ::unlink(temp.c_str());
        _exit(1);
    }
    _exit(::rename(temp.c_str(), path.c_str()) == 0 ? 0 : 1);
}

pid_t spawnCli(const std::string& cli, const std::string& dir, std::vector<std::string> args) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(dir.c_str()) != 0) _exit(127);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(cli.c_str()));
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(cli.c_str(), argv.data());
    _exit(127);
}

int runCli(const std::string& cli, const std::string& dir, const std::vector<std::string>& args) {
    const pid_t pid = spawnCli(cli, dir, args);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

enum class Kind { Window, Purge, Duplicates, Request, Other, Append, Replace };
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Window:
            return "window save";
        case Kind::Purge:
            return "purge";
        case Kind::Duplicates:
            return "purge --duplicates";
        case Kind::Request:
            return "request";
        case Kind::Other:
            return "purge of the other catalog";
        case Kind::Append:
            return "outside append";
        case Kind::Replace:
            return "outside replace";
    }
    return "?";
}

struct Writer {
    Kind kind;
    pid_t pid = 0;
    std::vector<std::string> names;  // deleted, requested or added
    std::string path;
    int answer = kIdNo;
    bool killed = false;
    int exit = -1;
};

struct Totals {
    int rounds = 0, writers = 0, succeeded = 0, failed = 0, killed = 0, paused = 0;
    int fullDiskRounds = 0;
    std::map<std::string, int> byKind;
    std::vector<std::string> findings;
};

// The ways a writer names the catalog; all of them are archive/forum.cat to the kernel.
const char* const kPaths[] = {"archive/forum.cat", "home/cats/../forum.cat", "home/link.cat",
                              "./archive//forum.cat"};

void round(int r, const std::string& base, const std::string& cli, bool fullDisk, bool appender,
           Totals& t) {
    const std::string dir = base + "/round" + std::to_string(r);
    fs::remove_all(dir);
    fs::create_directories(dir + "/archive/cats");
    fs::create_directories(dir + "/home");
    fs::create_directory_symlink("../archive/cats", dir + "/home/cats");
    fs::create_symlink("../archive/forum.cat", dir + "/home/link.cat");
    const std::string ini = dir + "/shelvo.ini";
    writeAll(ini, "[Options]\r\nRetainBakFiles=1\r\n");
    auto report = [&](const std::string& what) {
        t.findings.push_back("round " + std::to_string(r) + ": " + what);
    };

    // The catalog: two captures, the second holding copies of three entries of the first.
    std::vector<std::string> first, second;
    for (int k = 0; k < 24; ++k) first.push_back("T" + std::to_string(k) + ".ZIP");
    for (int k = 24; k < 36; ++k) second.push_back("T" + std::to_string(k) + ".ZIP");
    std::string text = capture(first, 1);
    std::string copies = "LIB 1\r\n!LONG!\r\n\r\n";
    for (int k = 0; k < 3; ++k) copies += entry(first[k], 1 + k);
    for (std::size_t i = 0; i < second.size(); ++i)
        copies += entry(second[i], 100 + static_cast<int>(i));
    text += copies + "LIB 1 !\b\r\n\r\n";
    const std::string catalog = dir + "/archive/forum.cat";
    const std::string other = dir + "/archive/forum.Cat";
    std::vector<std::string> otherNames;
    for (int k = 0; k < 8; ++k) otherNames.push_back("U" + std::to_string(k) + ".ZIP");
    // On the full disk even the round's own files may not fit: nothing to torture then.
    if (!writeAll(catalog, text) || !writeAll(other, capture(otherNames, 500) + "\r\n")) return;
    std::set<std::string> existed = distinct(namesIn(text));
    for (const auto& n : otherNames) existed.insert(n);

    // The writers, each with names of its own.
    std::vector<Writer> writers;
    const int count = 4 + pick(4);
    int nextName = 0, nextOther = 0, nextAdded = 0;
    auto takeName = [&]() { return "T" + std::to_string((nextName++ * 7 + r) % 36) + ".ZIP"; };
    std::set<std::string> used;
    int outside = 0;
    for (int w = 0; w < count; ++w) {
        Writer wr;
        wr.kind = static_cast<Kind>(pick(7));
        switch (wr.kind) {
            case Kind::Window:
            case Kind::Purge:
            case Kind::Request: {
                const int n = wr.kind == Kind::Window ? 1 + pick(2) : 1;
                for (int i = 0; i < n; ++i) {
                    std::string name = takeName();
                    if (used.insert(name).second) wr.names.push_back(name);
                }
                if (wr.names.empty()) continue;
                wr.answer = pick(2) ? kIdYes : kIdNo;
                break;
            }
            case Kind::Other:
                if (nextOther >= static_cast<int>(otherNames.size())) continue;
                wr.names.push_back(otherNames[static_cast<std::size_t>(nextOther++)]);
                break;
            case Kind::Append:
            case Kind::Replace:
                // Two outside programs write each other's changes away: they take no lock.
                if ((wr.kind == Kind::Append && !appender) || outside++ > 0) continue;
                for (int i = 0; i < 2; ++i)
                    wr.names.push_back("C" + std::to_string(nextAdded++) + ".ZIP");
                break;
            case Kind::Duplicates:
                break;
        }
        writers.push_back(wr);
    }

    for (Writer& wr : writers) {
        wr.path = kPaths[pick(4)];
        const std::string& path = wr.path;
        switch (wr.kind) {
            case Kind::Window: {
                const pid_t pid = ::fork();
                if (pid == 0) {
                    if (::chdir(dir.c_str()) != 0) _exit(127);
                    windowSaves(path, wr.names, wr.answer, pick(30));
                }
                wr.pid = pid;
                break;
            }
            case Kind::Purge:
                wr.pid = spawnCli(cli, dir,
                                  {"purge", path, "--match", wr.names[0], "--in", "file",
                                   "--tapcis", "--settings", ini});
                break;
            case Kind::Duplicates:
                wr.pid = spawnCli(cli, dir,
                                  {"purge", path, "--duplicates", "--tapcis", "--settings", ini});
                break;
            case Kind::Request:
                wr.pid = spawnCli(cli, dir,
                                  {"request", path, "--match", wr.names[0], "--in", "file",
                                   "--tapcis", "--settings", ini, "-o",
                                   pick(2) ? "archive/forum.dow" : "home/cats/../forum.dow"});
                break;
            case Kind::Other:
                wr.path = "archive/forum.Cat";
                wr.pid = spawnCli(cli, dir,
                                  {"purge", "archive/forum.Cat", "--match", wr.names[0], "--in",
                                   "file", "--tapcis", "--settings", ini});
                break;
            case Kind::Append:
            case Kind::Replace: {
                const std::string added = capture(wr.names, 900 + nextAdded) + "\r\n";
                const pid_t pid = ::fork();
                if (pid == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(pick(40)));
                    outsideProgram(catalog, added, wr.kind == Kind::Replace);
                }
                wr.pid = pid;
                break;
            }
        }
    }

    // Random pauses and kills while they run.
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        bool running = false;
        for (Writer& wr : writers) {
            if (wr.exit >= 0) continue;
            int status = 0;
            const pid_t got = ::waitpid(wr.pid, &status, WNOHANG);
            if (got == wr.pid) {
                wr.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                continue;
            }
            running = true;
            const int dice = pick(1000);
            if (dice < 6) {
                ::kill(wr.pid, SIGKILL);
                wr.killed = true;
            } else if (dice < 20) {
                ::kill(wr.pid, SIGSTOP);
                std::this_thread::sleep_for(std::chrono::milliseconds(1 + pick(20)));
                ::kill(wr.pid, SIGCONT);
                ++t.paused;
            }
        }
        if (!running) break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
            for (Writer& wr : writers)
                if (wr.exit < 0) {
                    ::kill(wr.pid, SIGKILL);
                    wr.killed = true;
                }
            report("a writer hung for a minute and was killed");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + pick(800)));
    }

    // What ran, for a round kept to be looked at.
    {
        std::ofstream log(dir + "/writers.txt");
        for (const Writer& wr : writers) {
            log << kindName(wr.kind) << " via " << wr.path << ":";
            for (const auto& n : wr.names) log << " " << n;
            log << (wr.kind == Kind::Window ? (wr.answer == kIdYes ? " (Yes)" : " (No)") : "")
                << " exit " << wr.exit << (wr.killed ? " killed" : "") << "\n";
        }
    }

    // What the round's writers said.
    std::set<std::string> mayBeGone;  // deleted by a writer that succeeded or was killed
    std::set<std::string> saidGone;   // deleted by a writer that said so
    std::set<std::string> requested;
    bool olderCopyPutBack = false;
    // A Yes to #741 is the person's choice to replace a changed file: the backup keeps what
    // was replaced, but a later save of the round may replace that backup in turn.
    bool yesGiven = false;
    for (const Writer& wr : writers) {
        ++t.writers;
        ++t.byKind[kindName(wr.kind)];
        const bool ok = wr.exit == 0 && !wr.killed;
        if (wr.killed && wr.exit != 0)
            ++t.killed;
        else if (ok)
            ++t.succeeded;
        else
            ++t.failed;
        const bool mayHave = ok || (wr.killed && wr.exit != 0);
        switch (wr.kind) {
            case Kind::Window:
            case Kind::Purge:
            case Kind::Other:
                for (std::size_t i = 0; i < wr.names.size(); ++i) {
                    const std::string& n = wr.names[i];
                    const bool savedThis = ok || (wr.kind == Kind::Window && !wr.killed &&
                                                  wr.exit >= 10 + static_cast<int>(i) + 1);
                    if (mayHave || savedThis) mayBeGone.insert(n);
                    if (savedThis) saidGone.insert(n);
                }
                if (wr.kind == Kind::Window && wr.answer == kIdYes && mayHave)
                    olderCopyPutBack = yesGiven = true;
                break;
            case Kind::Request:
                if (ok) requested.insert(wr.names[0]);
                break;
            case Kind::Append:
            case Kind::Replace:
                if (mayHave) olderCopyPutBack = olderCopyPutBack || wr.kind == Kind::Replace;
                if (ok)
                    for (const auto& n : wr.names) existed.insert(n);
                break;
            case Kind::Duplicates:
                break;
        }
    }

    // Everything that existed is somewhere, unless a writer deleted it.
    std::multiset<std::string> everywhere;
    for (const auto& e : fs::directory_iterator(dir + "/archive")) {
        const std::string name = e.path().filename().string();
        if (name == "forum.dow" || name == "forum.~ow") continue;
        if (e.is_regular_file()) {
            const auto found = namesIn(readAll(e.path().string()));
            everywhere.insert(found.begin(), found.end());
        }
    }
    for (const auto& n : existed) {
        if (yesGiven && n[0] == 'C') continue;
        if (everywhere.count(n) == 0 && mayBeGone.count(n) == 0)
            report("entry " + n + " is in no catalog and no backup, and nobody deleted it");
    }
    // Request records name the file in lower case, as the navigator takes it.
    std::string requests = readAll(dir + "/archive/forum.dow");
    for (char& c : requests) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& n : requested) {
        if (requests.find(n) == std::string::npos)
            report("request for " + n + " said done, but the request file lacks it");
    }
    const std::string now = readAll(catalog);
    const auto inCatalog = namesIn(now);
    if (!olderCopyPutBack) {
        for (const auto& n : saidGone) {
            if (n[0] == 'T' && inCatalog.count(n) != 0)
                report("entry " + n + " said deleted is still in the catalog");
        }
    }

    // One writer at a time: a purge keeps what it replaces as the backup, byte for byte, and
    // deletes exactly its entry; the other catalog's purge leaves that backup alone.
    // The other catalog may have made the shared backup name its own first: then this
    // catalog's purge must refuse (#747) and leave everything as it is.
    char owner[64] = {};
    const ssize_t ownerLength = ::getxattr((dir + "/archive/forum.~at").c_str(),
                                           "user.shelvo.backup-of", owner, sizeof owner - 1);
    const bool backupIsTheOthers = ownerLength > 0 && std::string(owner) == "forum.Cat";
    if (backupIsTheOthers && !inCatalog.empty()) {
        const std::string backup = readAll(dir + "/archive/forum.~at");
        const int code = runCli(cli, dir,
                                {"purge", "archive/forum.cat", "--match", *inCatalog.begin(),
                                 "--in", "file", "--tapcis", "--settings", ini});
        if (code == 0) report("a purge replaced the backup of the other catalog");
        if (readAll(catalog) != now || readAll(dir + "/archive/forum.~at") != backup)
            report("a refused purge changed the catalog or the other catalog's backup");
    } else if (!inCatalog.empty() && fs::exists(catalog)) {
        const std::string victim = *inCatalog.begin();
        const int code = runCli(cli, dir,
                                {"purge", "archive/forum.cat", "--match", victim, "--in", "file",
                                 "--tapcis", "--settings", ini});
        const std::string backup = readAll(dir + "/archive/forum.~at");
        if (code == 0) {
            if (backup != now) report("the backup of a purge is not the file it replaced");
            auto expected = namesIn(now);
            expected.erase(victim);
            if (namesIn(readAll(catalog)) != expected)
                report("a purge changed other entries than the one it deleted");
            const std::string before = readAll(other);
            const int otherCode = runCli(cli, dir,
                                         {"purge", "archive/forum.Cat", "--match", "U7.ZIP", "--in",
                                          "file", "--tapcis", "--settings", ini});
            if (readAll(dir + "/archive/forum.~at") != backup)
                report("the other catalog's purge replaced this catalog's backup");
            if (otherCode == 0 && readAll(other) == before && namesIn(before).count("U7.ZIP"))
                report("the other catalog's purge said done but wrote nothing");
        } else if (!fullDisk) {
            report("a purge alone failed with exit " + std::to_string(code));
        }
    }
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("SHLV", 0) == 0) {
            // A killed writer may leave one where files cannot be nameless; the next writer
            // in that directory removes it, so after the purge above none is left there.
            if (e.path().parent_path() == fs::path(dir + "/archive"))
                report("temporary file " + name + " left behind");
        }
    }
    ++t.rounds;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cli, base = fs::temp_directory_path().string();
    int rounds = 20;
    long seconds = 0;
    bool fullDisk = false;
    bool appender = true;
    unsigned seed = std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--cli")
            cli = value();
        else if (a == "--rounds")
            rounds = std::atoi(value().c_str());
        else if (a == "--seconds")
            seconds = std::atol(value().c_str());
        else if (a == "--dir")
            base = value();
        else if (a == "--full-disk")
            fullDisk = true;
        else if (a == "--no-appender")
            appender = false;
        else if (a == "--seed")
            seed = static_cast<unsigned>(std::atol(value().c_str()));
        else {
            std::cerr << "usage: torture_save --cli PATH [--rounds N] [--seconds S] [--dir DIR] "
                         "[--full-disk] [--no-appender] [--seed N]\n";
            return 2;
        }
    }
    if (cli.empty()) {
        std::cerr << "torture_save: --cli names shelvo-cli\n";
        return 2;
    }
    cli = fs::absolute(cli).string();
    rng.seed(seed);
    char pattern[] = "torture-XXXXXX";
    const std::string work = base + "/" + pattern;
    std::string made = work;
    if (!::mkdtemp(made.data())) {
        std::cerr << "torture_save: cannot make a directory in " << base << "\n";
        return 2;
    }
    std::string small;
    if (fullDisk) {
        small = made + "/small";
        fs::create_directories(small);
        if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=160k") != 0) {
            std::cerr << "torture_save: no small tmpfs (needs root); full-disk rounds skipped\n";
            small.clear();
        }
    }
    Totals t;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; seconds > 0 || r < rounds; ++r) {
        if (seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds))
            break;
        const bool onSmall = !small.empty() && r % 2 == 1;
        if (onSmall) {
            fs::remove(small + "/filler");
            // Leave room for the catalogs and about one more copy of them, not for everything.
            const std::uintmax_t free = fs::space(small).available;
            const std::uintmax_t room = 8 * 1024 + static_cast<std::uintmax_t>(pick(24 * 1024));
            if (free > room) writeAll(small + "/filler", std::string(free - room, 'f'));
            ++t.fullDiskRounds;
        }
        const std::size_t findingsBefore = t.findings.size();
        round(r, onSmall ? small : made, cli, onSmall, appender, t);
        // A round that found something is kept to be looked at (the small disk's go with it).
        if (t.findings.size() == findingsBefore || onSmall)
            fs::remove_all((onSmall ? small : made) + "/round" + std::to_string(r));
    }
    if (!small.empty()) {
        fs::remove_all(small + "/filler");
        ::umount(small.c_str());
    }
    std::cout << "torture_save: seed " << seed << ", " << t.rounds << " rounds ("
              << t.fullDiskRounds << " on a full disk), " << t.writers
              << " writers: " << t.succeeded << " succeeded, " << t.failed << " refused or failed, "
              << t.killed << " killed; " << t.paused << " pauses\n";
    for (const auto& [kind, n] : t.byKind) std::cout << "  " << kind << ": " << n << "\n";
    for (const auto& f : t.findings) std::cout << "FINDING " << f << "\n";
    std::cout << "torture_save: " << t.findings.size() << " findings"
              << (t.findings.empty() ? "" : " (their rounds are kept in " + made + ")") << "\n";
    if (t.findings.empty()) fs::remove_all(made);
    return t.findings.empty() ? 0 : 1;
}
