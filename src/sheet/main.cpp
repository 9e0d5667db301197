// masumekuri-sheet: a lesson sheet to print, as one HTML page: the puzzles of a
// collection, what each needs, and their answers with the first advanced steps marked.
#include <cstdio>
#include <cstring>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/version.h"
#include "collection/skip_messages.h"
#include "platform/platform.h"
#include "platform/standard_c.h"
#include "sheet/qr_code.h"
#include "sheet/sheet_html.h"

namespace {

enum { SHEET_PUZZLES_MAX = 1000 };

const char ABOUT[] =
    // TRANSLATORS: lines of at most 80 columns.
    N_("Writes a lesson sheet to print: one HTML page (UTF-8) with the puzzles, what\n"
       "each needs (basic moves, box-line, twins), and their answers with the first\n"
       "box-line and twins steps marked. Reads puzzles as masumekuri-rate does, from\n"
       "each FILE, or from standard input when no FILE is given or for -.\n");

const char MORE[] =
    // TRANSLATORS: lines of at most 80 columns.
    N_("Exit status\n"
       "  0  all drawn with answers\n"
       "  1  a puzzle without exactly one solution, or input skipped\n"
       "  2  the run failed\n"
       "See masumekuri-sheet(6).\n");

// The order must match SHEET_OPTIONS, since take_name_fields indexes that array by
// SHEET_OPTION_NAME_LINE and each entry's id is cast back to this enum in read_options.
enum SheetOption {
    SHEET_OPTION_TITLE,
    SHEET_OPTION_NAME_LINE,
    SHEET_OPTION_PER_PAGE,
    SHEET_OPTION_NO_LABELS,
    SHEET_OPTION_NO_ANSWERS,
    SHEET_OPTION_PAGE_URL,
};

// Each word's value becomes a NameField in take_name_fields; the null entry ends the list.
const OptionWord NAME_FIELD_WORDS[] = {
    {"name", NAME_FIELD_NAME, N_("Name, and a blank to write it in"), false},
    {"date", NAME_FIELD_DATE, N_("Date, and a blank"), false},
    {"class", NAME_FIELD_CLASS, N_("Class, and a blank"), false},
    {nullptr, 0, nullptr, false},
};

// The value of the word given is stored as the layout's per_page, so it is always one of these
// four, within the range start_sheet asserts.
const OptionWord PER_PAGE_WORDS[] = {
    {"1", 1, nullptr, false}, {"2", 2, nullptr, false},     {"4", 4, nullptr, false},
    {"6", 6, nullptr, false}, {nullptr, 0, nullptr, false},
};

// Entries stay in SheetOption order, as the enum indexes this array.
const OptionEntry SHEET_OPTIONS[] = {
    {"--title", SHEET_OPTION_TITLE, OPTION_TEXT, N_("TEXT"),
     N_("the title at the head of every page of puzzles"), 0, 0, nullptr},
    {"--name-line", SHEET_OPTION_NAME_LINE, OPTION_WORD_LIST, N_("FIELDS"),
     N_("a line for the pupil, with these, in the order given:"), 0, 0, NAME_FIELD_WORDS},
    {"--per-page", SHEET_OPTION_PER_PAGE, OPTION_WORD, N_("N"),
     N_("puzzles a page: 1, 2, 4 or 6 (the default)"), 0, 0, PER_PAGE_WORDS},
    {"--no-labels", SHEET_OPTION_NO_LABELS, OPTION_FLAG, nullptr,
     N_("what each puzzle needs is said on the answer pages only"), 0, 0, nullptr},
    {"--no-answers", SHEET_OPTION_NO_ANSWERS, OPTION_FLAG, nullptr, N_("the puzzles only"), 0, 0,
     nullptr},
    {"--page-url", SHEET_OPTION_PAGE_URL, OPTION_TEXT, N_("URL"),
     N_("QR codes of URL#puzzle (URL: masumekuri.html online)"), 0, 0, nullptr},
};

const CommandLine SHEET_COMMAND_LINE = {
    "masumekuri-sheet",
    MASUMEKURI_VERSION,
    N_("[FILE]..."),
    ABOUT,
    MORE,
    SHEET_OPTIONS,
    sizeof SHEET_OPTIONS / sizeof SHEET_OPTIONS[0],
};

// One run for the whole process: puzzles from every input share the numbering, the limit and the
// exit status.
struct SheetRun {
    SheetLayout layout;
    SheetWriter writer;
    bool answers;
    // The puzzles drawn, kept for their answers, which follow them all.
    SheetPuzzle puzzles[SHEET_PUZZLES_MAX];
    int puzzle_count;
    uint64_t left_out;  // puzzles past SHEET_PUZZLES_MAX
    bool noted;         // a puzzle without exactly one solution, or input skipped
    bool failed;        // an input that could not be opened or read
    PuzzleReader reader;
};

// Static storage zero-initializes it, so no title, no name line and no page address are set unless
// an option sets them.
SheetRun run;

// The fields of --name-line, in the order given; a field named twice is drawn once.
void take_name_fields(const char* list) {
    const OptionEntry& entry = SHEET_OPTIONS[SHEET_OPTION_NAME_LINE];
    SheetLayout& layout = run.layout;
    // Reset on each --name-line, so the last one given replaces any earlier one.
    layout.name_field_count = 0;
    int field;
    while (next_listed_word(entry, list, field)) {
        bool named = false;
        // Linear scan of the fields kept so far: "name date name" keeps name and date, in that
        // order.
        for (int i = 0; i < layout.name_field_count; i++)
            named = named || layout.name_fields[i] == field;
        if (!named) layout.name_fields[layout.name_field_count++] = static_cast<NameField>(field);
    }
}

// After a mistake in the arguments, said on standard error.
[[noreturn]] void end_with_usage() {
    // Usage goes out before the exit, which gives status 2.
    write_usage(SHEET_COMMAND_LINE);
    exit_process(EXIT_RUN_FAILED);
}

// A title is never cut: one that would not fit its two lines is refused.
void take_title(const char* title) {
    // Measured in display columns, not bytes, since the title's wide characters take two columns
    // on the sheet.
    const int columns = display_width(title);
    if (columns > TITLE_COLUMNS_MAX) {
        report(_("--title takes at most %d columns (two lines on the sheet), not %d"),
               TITLE_COLUMNS_MAX, columns);
        end_with_usage();
    }
    run.layout.title = title;
}

// An address goes whole into a QR code and after it "#" and the puzzle: printable ASCII
// (anything else percent-encoded, as in any link), with no "#" of its own.
void take_page_url(const char* url) {
    // Checked before the address itself: without libqrencode the option can never work, so the
    // usage text is not shown.
    if (!qr_codes_available()) {
        report(
            _("--page-url needs QR codes, and this masumekuri-sheet was built without "
              "libqrencode: install libqrencode-dev (Debian) and build it again"));
        exit_process(EXIT_RUN_FAILED);
    }
    const std::size_t length = std::strlen(url);
    // The bound keeps "URL#" and the 81 digits within PuzzleLink's buffer, which
    // write_puzzle_figure relies on when it asserts the QR code is made.
    if (length == 0 || length > PAGE_URL_BYTES_MAX) {
        report(_("--page-url takes an address of 1 to %d bytes, not %d"), PAGE_URL_BYTES_MAX,
               static_cast<int>(length));
        end_with_usage();
    }
    for (std::size_t i = 0; i < length; i++) {
        const unsigned char byte = static_cast<unsigned char>(url[i]);
        // Bytes up to space are controls and space; 0x7F and above are DEL and every non-ASCII
        // byte; "#" is refused because the sheet appends its own.
        if (byte <= ' ' || byte >= 0x7F || byte == '#') {
            report(_("--page-url takes an address of printable ASCII with no space and no # (the "
                     "sheet adds # and the puzzle); percent-encode the rest: %s"),
                   url);
            end_with_usage();
        }
    }
    // The pointer into argv is kept, not a copy; argv lives for the whole run.
    run.layout.page_url = url;
}

void read_options(int argc, char** argv, OptionReader& reader) {
    // Defaults first, so options can override them; a repeated option keeps its last value.
    run.layout.per_page = PER_PAGE_MAX;
    run.layout.labels = true;
    run.answers = true;
    start_options(reader, SHEET_COMMAND_LINE, argc, argv);
    OptionValue option;
    while (next_option(reader, option)) {
        switch (static_cast<SheetOption>(option.id)) {
            case SHEET_OPTION_TITLE:
                take_title(option.text);
                break;
            case SHEET_OPTION_NAME_LINE:
                take_name_fields(option.text);
                break;
            case SHEET_OPTION_PER_PAGE:
                run.layout.per_page = option.word;
                break;
            case SHEET_OPTION_NO_LABELS:
                run.layout.labels = false;
                break;
            case SHEET_OPTION_NO_ANSWERS:
                run.answers = false;
                break;
            case SHEET_OPTION_PAGE_URL:
                take_page_url(option.text);
                break;
        }
    }
}

// The sink's puzzle hook; the context is the SkippedInput of the input being read, used here for
// its name.
void draw_puzzle(void* context, uint64_t line, const Board& cells) {
    const SkippedInput& input = *static_cast<SkippedInput*>(context);
    // Past the limit only the first puzzle left out gets a message (left_out is 0 just then);
    // every one left out still makes the exit status 1.
    if (run.puzzle_count == SHEET_PUZZLES_MAX) {
        if (run.left_out++ == 0) {
            write_message(
                _("%s:%llu: a sheet holds at most %d puzzles; this one and the rest are left out"),
                input_name(input.source), wide(line), SHEET_PUZZLES_MAX);
        }
        run.noted = true;
        return;
    }
    SheetPuzzle& puzzle = run.puzzles[run.puzzle_count];
    // Numbers run from 1 across all inputs, in the order puzzles arrive.
    prepare_sheet_puzzle(run.puzzle_count + 1, cells, puzzle);
    run.puzzle_count++;
    // A puzzle without exactly one solution is still drawn; only its answer is withheld, and the
    // message says which case it is.
    if (!has_answer(puzzle)) {
        run.noted = true;
        if (puzzle.needs == SHEET_NO_SOLUTION) {
            // TRANSLATORS: FILE:LINE: and the puzzle's number in the sheet.
            write_message(_("%s:%llu: puzzle %d has no solution; drawn without an answer"),
                          input_name(input.source), wide(line), puzzle.number);
        } else {
            write_message(_("%s:%llu: puzzle %d has more than one solution; drawn without an"
                            " answer"),
                          input_name(input.source), wide(line), puzzle.number);
        }
    }
    // Puzzle figures are written as they arrive; only the answers wait in run.puzzles until every
    // input is read.
    write_puzzle_figure(run.writer, puzzle);
}

// Nothing is shown as the bytes are read.
void nothing_to_show(void*, uint64_t) {}

void write_sheet_bytes(void*, const char* bytes, std::size_t length) {
    write_standard_output(bytes, length);
}

void read_input(const char* name) {
    // The count starts at 0; any skip counted in it during the read makes the run noted.
    SkippedInput skipped = {name, 0};
    const SourceSink sink = {&skipped,           draw_puzzle,    skip_short_line,
                             skip_short_rows,    skip_bad_row,   skip_unlisted_problems,
                             note_coach_reading, nothing_to_show};
    // A failed input sets the exit status to 2 but does not stop the run: later inputs are still
    // read.
    if (!read_named_input(run.reader, name, sink, nullptr)) run.failed = true;
    run.noted = run.noted || skipped.count > 0;
}

}  // namespace

int main(int argc, char** argv) {
    start_messages("masumekuri-sheet");
    OptionReader reader;
    read_options(argc, argv, reader);

    // The page head is written before any input is read, so even a run that draws nothing writes a
    // whole HTML page.
    start_sheet(run.writer, run.layout, write_sheet_bytes, nullptr);
    // With no operands standard input is read, named "-" as on the command line.
    if (reader.operand_count == 0) read_input("-");
    for (int i = 1; i <= reader.operand_count; i++) read_input(reader.argv[i]);
    // The answer pages follow every puzzle page and are left out when no puzzle was drawn.
    if (run.answers && run.puzzle_count > 0) {
        start_answers(run.writer);
        for (int i = 0; i < run.puzzle_count; i++) write_answer_figure(run.writer, run.puzzles[i]);
    }
    end_sheet(run.writer);

    // Only an empty sheet with no other message gets this one; it also makes the exit status 1.
    if (run.puzzle_count == 0 && !run.noted && !run.failed) {
        report(_("no puzzle in the input; the sheet is empty"));
        run.noted = true;
    }
    // A failure outranks a note: status 2 even when status 1 also applies.
    if (run.failed) exit_process(EXIT_RUN_FAILED);
    exit_process(run.noted ? EXIT_INPUT_NOTED : EXIT_OK);
}
