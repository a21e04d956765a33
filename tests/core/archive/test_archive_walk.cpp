/*
 * Tests how catalogs are told apart by name and how WalkArchive builds its list from the folders
 * and files it is given. Each walked catalog has a path, a path relative to its root, the index of
 * that root in the list, and whether it was named directly. Folders that yield no catalog are
 * listed as problems. described turns a walk into one string per catalog so that whole walks
 * compare in one expectation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CatalogText.h"
#include "TempDir.h"
#include "archive/ArchiveWalk.h"
#include "archive/CatalogNames.h"

namespace shelvo {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// "relative (root, named)" per catalog, to compare a walk in one line.
std::vector<std::string> described(const ArchiveWalk& walk) {
    std::vector<std::string> out;
    for (const WalkedCatalog& c : walk.catalogs) {
        // root is the index, in WalkArchive's argument list, of the folder or file the catalog
        // came from.
        out.push_back(c.relative + " (" + std::to_string(c.root) + (c.named ? ", named)" : ")"));
    }
    return out;
}

TEST(CatalogNames, TheTypeComesFromTheEndOfTheNameInAnyCase) {
    const struct {
        const char* name;
        std::optional<bool> tapcis;
    } cases[] = {
        {"a.cat", true},   {"B.CAT", true},      {"c.Lbr", false}, {"d.lbr", false},
        {"e.capture", {}}, {"f.cat.bak", {}},    {"cat", {}},      {".cat", true},
        {"g.lbrx", {}},    {"dir/h.LBR", false},
    };
    for (const auto& c : cases) {
        // Only the last suffix counts, in any case: .cat gives true for TapCIS and .lbr false.
        // Anything else, "f.cat.bak" and a bare "cat" included, gives no value and is not a
        // catalog name. ".cat" alone still counts.
        EXPECT_EQ(CatalogTypeFromName(c.name), c.tapcis) << c.name;
        EXPECT_EQ(IsCatalogName(c.name), c.tapcis.has_value()) << c.name;
    }
}

TEST(ArchiveWalk, FoldersAreWalkedInNameOrderAndNamedFilesKeptAsGiven) {
    TempDir dir;
    fs::create_directories(dir.file("tree/sub/deeper"));
    fs::create_directories(dir.file("tree/empty"));
    dir.write("tree/b.cat", test::tapcisCatalog({1}));
    dir.write("tree/a.LBR", "x");
    dir.write("tree/sub/c.cat", "x");
    dir.write("tree/sub/deeper/d.Cat", "x");
    dir.write("tree/notes.txt", "x");
    dir.write("tree/z.cat.bak", "x");
    const std::string tree = dir.file("tree");

    // tree is root 0, walked recursively in name order, so "a.LBR" comes before "b.cat". notes.txt
    // and z.cat.bak are skipped. b.cat named directly appears again as root 1, and the missing
    // gone.cat is kept as root 2; named files keep the full path as given.
    const ArchiveWalk walk = WalkArchive({tree, dir.file("tree/b.cat"), dir.file("gone.cat")});
    EXPECT_EQ(described(walk),
              (std::vector<std::string>{
                  "a.LBR (0)", "b.cat (0)", "sub/c.cat (0)", "sub/deeper/d.Cat (0)",
                  dir.file("tree/b.cat") + " (1, named)", dir.file("gone.cat") + " (2, named)"}));
    // path is the root joined to the relative path with '/'.
    EXPECT_EQ(walk.catalogs[2].path, tree + "/sub/c.cat");
    // The empty subfolder is no problem, since tree as a whole holds catalogs.
    EXPECT_TRUE(walk.problems.empty());
}

TEST(ArchiveWalk, LinksInsideAFolderAreNotFollowedButALinkNamedIs) {
    TempDir dir;
    fs::create_directories(dir.file("tree/sub"));
    fs::create_directories(dir.file("elsewhere"));
    dir.write("tree/a.cat", "x");
    dir.write("tree/sub/b.cat", "x");
    dir.write("elsewhere/c.cat", "x");
    fs::create_symlink(dir.file("tree/a.cat"), dir.file("tree/again.cat"));
    fs::create_symlink(dir.file("elsewhere/c.cat"), dir.file("tree/outside.cat"));
    fs::create_directory_symlink(dir.file("tree"), dir.file("tree/sub/loop"));
    fs::create_directory_symlink(dir.file("elsewhere"), dir.file("tree/linked"));

    // Inside a walked folder every link is skipped, files and folders alike, so the sub/loop link
    // back to tree cannot make the walk go round.
    EXPECT_EQ(described(WalkArchive({dir.file("tree")})),
              (std::vector<std::string>{"a.cat (0)", "sub/b.cat (0)"}));
    // Named, a link is what it leads to: a file, or a folder walked as the folder.
    EXPECT_EQ(
        described(WalkArchive({dir.file("tree/outside.cat"), dir.file("tree/linked")})),
        (std::vector<std::string>{dir.file("tree/outside.cat") + " (0, named)", "c.cat (1)"}));
}

TEST(ArchiveWalk, AFolderWithoutCatalogsIsAProblemAndTheWalkGoesOn) {
    TempDir dir;
    fs::create_directories(dir.file("empty/sub"));
    fs::create_directories(dir.file("full"));
    dir.write("empty/sub/notes.txt", "x");
    dir.write("full/a.cat", "x");
    // empty holds only a text file, deep down, so it is listed as one NoCatalog problem under its
    // own path. The walk goes on to full, which is root 1.
    const ArchiveWalk walk = WalkArchive({dir.file("empty"), dir.file("full")});
    EXPECT_EQ(described(walk), (std::vector<std::string>{"a.cat (1)"}));
    ASSERT_EQ(walk.problems.size(), 1u);
    EXPECT_EQ(walk.problems[0].kind, WalkProblem::Kind::NoCatalog);
    EXPECT_EQ(walk.problems[0].path, dir.file("empty"));
}

TEST(ArchiveWalk, AWalkAskedToStopFindsNothingMore) {
    TempDir dir;
    dir.write("a.cat", "x");
    const std::atomic<bool> stop{true};
    // With the stop flag already set, neither root is walked, and nothing is reported as a problem
    // either.
    const ArchiveWalk walk = WalkArchive({dir.path(), dir.path()}, &stop);
    EXPECT_TRUE(walk.catalogs.empty());
    EXPECT_TRUE(walk.problems.empty());
}

}  // namespace
}  // namespace shelvo
