// A message catalogue that someone else put beside a copy of a program: the program looks
// for its catalogue beside itself (share/locale from games/), so a copy under /tmp would
// find one that any user can make there. A catalogue is used only from a folder nobody
// else can write to, and a translation only where it takes the same arguments as its
// message: a planted "%n" must never reach printf.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;

// The rater's message for a line that is no puzzle, and a file that makes it.
const char MESSAGE_ID[] = "%s:%llu: only %d of 81 cells; line skipped";
const std::string ENGLISH = "only 3 of 81 cells; line skipped";
const std::string PUZZLE =
    "000000010400000000020000000000050407008000300001090000300400200050100000000806000";

// What the planter changes beyond the catalogue itself.
enum class Folders {
    AS_MADE,               // every folder the user's own, writable by the user alone
    LOCALE_OPEN_TO_GROUP,  // share/locale writable by its group
    LOCALE_OPEN_TO_ALL,    // share/locale writable by anyone
    SHARE_OPEN_TO_ALL,     // share/, above the catalogue folder, writable by anyone
    TREE_STICKY_AND_OPEN,  // the folder of the whole tree as /tmp is: sticky, open to all
    LOCALE_ANOTHER_USERS,  // share/locale belongs to another user (root only can do it)
};

struct PlantedCase {
    const char* name;
    std::string translation;
    Folders folders;
    bool translation_used;
};

void PrintTo(const PlantedCase& planted, std::ostream* out) {
    *out << planted.name;
}

// A tree such as an install makes, under a folder of the test's own: the rater in games/
// and a catalogue in share/locale/ja/LC_MESSAGES, compiled from one translation.
class PlantedTree {
  public:
    explicit PlantedTree(const std::string& translation) {
        std::string pattern = ::testing::TempDir() + "masumekuri-planted-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        root_ = pattern;
        fs::create_directories(root_ / "games");
        fs::copy_file(RATE_BINARY, rater());
        const fs::path messages = locale() / "ja" / "LC_MESSAGES";
        fs::create_directories(messages);
        const fs::path po = root_ / "planted.po";
        std::ofstream(po) << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                          << "msgid \"" << MESSAGE_ID << "\"\nmsgstr \"" << translation << "\"\n";
        const std::string compile = std::string(MSGFMT_BINARY) + " -o '" +
                                    (messages / "masumekuri.mo").string() + "' '" + po.string() +
                                    "'";
        if (std::system(compile.c_str()) != 0) throw std::runtime_error("msgfmt: " + compile);
        for (const fs::path& folder : {root_ / "games", root_ / "share", locale()}) {
            chmod(folder.c_str(), 0755);
        }
    }
    ~PlantedTree() {
        chmod(root_.c_str(), 0700);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    PlantedTree(const PlantedTree&) = delete;
    PlantedTree& operator=(const PlantedTree&) = delete;

    fs::path root() const { return root_; }
    fs::path rater() const { return root_ / "games" / "masumekuri-rate"; }
    fs::path locale() const { return root_ / "share" / "locale"; }

  private:
    fs::path root_;
};

class PlantedCatalogue : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedCatalogue, IsUsedOnlyWhereSafe) {
#if !HAVE_CATALOGUES
    GTEST_SKIP() << "built without message catalogues";
#endif
    const PlantedCase& planted = GetParam();
    if (planted.folders == Folders::LOCALE_ANOTHER_USERS && geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    PlantedTree tree(planted.translation);
    switch (planted.folders) {
        case Folders::AS_MADE:
            break;
        case Folders::LOCALE_OPEN_TO_GROUP:
            ASSERT_EQ(chmod(tree.locale().c_str(), 0775), 0);
            break;
        case Folders::LOCALE_OPEN_TO_ALL:
            ASSERT_EQ(chmod(tree.locale().c_str(), 0777), 0);
            break;
        case Folders::SHARE_OPEN_TO_ALL:
            ASSERT_EQ(chmod(tree.locale().parent_path().c_str(), 0777), 0);
            break;
        case Folders::TREE_STICKY_AND_OPEN:
            ASSERT_EQ(chmod(tree.root().c_str(), 01777), 0);
            break;
        case Folders::LOCALE_ANOTHER_USERS:
            ASSERT_EQ(chown(tree.locale().c_str(), 65534, 65534), 0);
            break;
    }
    const std::string file = write_temp_file("lines.txt", PUZZLE + "\n1 2 3\n");
    RunSetup setup;
    setup.env = {"LC_ALL=C.UTF-8", "LANGUAGE=ja"};
    const ProgramRun run = run_program(tree.rater().string(), {file}, setup);

    EXPECT_EQ(run.status, 1) << run.errors;  // a line skipped; no crash
    const std::string english = file + ":2: " + ENGLISH + "\n";
    if (planted.translation_used) {
        EXPECT_NE(run.errors.find(": planted 3"), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find(english), std::string::npos) << run.errors;
    } else {
        EXPECT_NE(run.errors.find(english), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find(": planted"), std::string::npos) << run.errors;
    }
    EXPECT_EQ(run.output.substr(0, 7), "source,");
}

INSTANTIATE_TEST_SUITE_P(
    Translations, PlantedCatalogue,
    ::testing::Values(
        // The translation is taken when it takes the same arguments; "%%" is none.
        PlantedCase{"same_arguments", "%s:%llu: planted %d", Folders::AS_MADE, true},
        PlantedCase{"same_arguments_and_a_percent_sign", "%s:%llu: planted %d (100%%)",
                    Folders::AS_MADE, true},
        PlantedCase{"other_widths", "%-4s:%5llu: planted %d", Folders::AS_MADE, true},
        // Anything else, and the English message is shown.
        PlantedCase{"writes_memory", "%s: %n", Folders::AS_MADE, false},
        PlantedCase{"writes_memory_at_the_end", "%s:%llu: planted %d%n", Folders::AS_MADE, false},
        PlantedCase{"other_order", "%d:%llu: planted %s", Folders::AS_MADE, false},
        PlantedCase{"other_type", "%s:%s: planted %d", Folders::AS_MADE, false},
        PlantedCase{"one_more", "%s:%llu: planted %d %s", Folders::AS_MADE, false},
        PlantedCase{"one_fewer", "%s:%llu: planted", Folders::AS_MADE, false},
        PlantedCase{"width_from_the_arguments", "%*s:%llu: planted %d", Folders::AS_MADE, false},
        PlantedCase{"numbered", "%1$s:%2$llu: planted %3$d", Folders::AS_MADE, false},
        PlantedCase{"cut_short", "%s:%llu: planted %d %", Folders::AS_MADE, false}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Folders, PlantedCatalogue,
    ::testing::Values(PlantedCase{"locale_open_to_its_group", "%s:%llu: planted %d",
                                  Folders::LOCALE_OPEN_TO_GROUP, false},
                      PlantedCase{"locale_open_to_all", "%s:%llu: planted %d",
                                  Folders::LOCALE_OPEN_TO_ALL, false},
                      PlantedCase{"folder_above_open_to_all", "%s:%llu: planted %d",
                                  Folders::SHARE_OPEN_TO_ALL, false},
                      PlantedCase{"locale_of_another_user", "%s:%llu: planted %d",
                                  Folders::LOCALE_ANOTHER_USERS, false},
                      // Nobody else can rename or remove what the user made in a sticky folder.
                      PlantedCase{"tree_in_a_sticky_folder", "%s:%llu: planted %d",
                                  Folders::TREE_STICKY_AND_OPEN, true}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return info.param.name; });

}  // namespace
