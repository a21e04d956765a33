#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace shelvo {

// A catalog the walk found, or one named as a file.
struct WalkedCatalog {
    // The path to open: the name given, or a folder given joined with the names below it.
    std::string path;
    // The path below the folder it was found in ("2024/ibmnet.cat"); for a file named, the
    // name as given.
    std::string relative;
    // The place in the list walked of the name that led to it.
    std::size_t root = 0;
    // Named itself rather than found in a folder: a catalog named that cannot be read is
    // trouble, one found in a folder that cannot be read is reported and passed over.
    bool named = false;
};

// Something about a folder that the person is told; the walk goes on after it.
struct WalkProblem {
    enum class Kind {
        Unreadable,  // a folder (given or found) that could not be listed
        NoCatalog,   // a folder given that holds no catalog at all
    };
    Kind kind;
    std::string path;
    std::string reason;  // why a folder could not be listed, as the system says it
};

struct ArchiveWalk {
    std::vector<WalkedCatalog> catalogs;
    std::vector<WalkProblem> problems;
};

// The catalogs the names lead to, in their order: a name that is not a folder as it is (a
// symbolic link named is followed; the reader says what is wrong with a name that is no
// catalog), a folder as every "*.cat" and "*.lbr" (any case) under it, recursively, each
// folder's names in byte order. Inside a folder symbolic links are not followed, to folders or
// to files, as grep -r and ripgrep do: a catalog is never found twice, and a link cannot lead
// the walk round in a circle. Problems of a name come after its catalogs. A walk asked to stop
// (cancel set) ends at the next folder with what it found so far.
ArchiveWalk WalkArchive(const std::vector<std::string>& names,
                        const std::atomic<bool>* cancel = nullptr);

}  // namespace shelvo
