#include "sheet/sheet_html.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"

static struct {
    SheetLayout layout;
    WriteBytes write;
    bool page_open;
    bool answers;  // the pages of answers have begun
    int figures_on_page;
} sheet;

// Markup, as it is.
static void put(const char* markup) {
    sheet.write(markup, std::strlen(markup));
}

// U+FFFD, the character that stands for one the page cannot hold.
static const char REPLACEMENT[] = "\xEF\xBF\xBD";

// How many bytes at `text` are a control character that HTML does not allow in text:
// C0 controls but tab, line feed and carriage return; DEL; C1 (U+0080 to U+009F, in
// UTF-8 0xC2 0x80 to 0xC2 0x9F). 0 for any other character.
static std::size_t control_length(const char* text, std::size_t left) {
    const unsigned char byte = static_cast<unsigned char>(text[0]);
    if (byte == '\t' || byte == '\n' || byte == '\r') return 0;
    if (byte < 0x20 || byte == 0x7F) return 1;
    const bool c1 = byte == 0xC2 && left > 1 && static_cast<unsigned char>(text[1]) >= 0x80 &&
                    static_cast<unsigned char>(text[1]) <= 0x9F;
    return c1 ? 2 : 0;
}

// UTF-8 text with the characters that HTML gives a meaning escaped, and each control
// character it does not allow replaced by U+FFFD.
static void put_escaped(const char* text, std::size_t length) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < length; i++) {
        const std::size_t control = control_length(text + i, length - i);
        if (control > 0) {
            sheet.write(text + run, i - run);
            put(REPLACEMENT);
            i += control - 1;
            run = i + 1;
            continue;
        }
        const char* escape = nullptr;
        switch (text[i]) {
            case '&':
                escape = "&amp;";
                break;
            case '<':
                escape = "&lt;";
                break;
            case '>':
                escape = "&gt;";
                break;
            case '"':
                escape = "&quot;";
                break;
        }
        if (escape == nullptr) continue;
        sheet.write(text + run, i - run);
        put(escape);
        run = i + 1;
    }
    sheet.write(text + run, length - run);
}

// Text in the locale's character set (a message, the title), as UTF-8 and escaped.
static void put_text(const char* text) {
    write_as_utf8(text, put_escaped);
}

static void put_formatted(const char* format, ...) MESSAGE_FORMAT(1);
static void put_formatted(const char* format, ...) {
    char text[512];  // the longest sentence with its numbers, in any language
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    put_text(text);
}

static void put_number(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    put(digits);
}

// Each page is one block, never split: its figures are sized for A4 portrait so that
// they fit under the puzzle pages' head (a title of up to two lines, the name line) or
// the answers' heading (12 mm margins leave 186 x 273 mm). An answer's figure is wider
// than its grid, so that the words of two marked steps fit in few lines. The fonts: the
// common Japanese ones first, then what the browser has. Japanese text breaks only where a
// space or a mark allows, so that no word is split, unless it is longer than its line.
static const char STYLE[] =
    "@page{size:A4 portrait;margin:12mm}\n"
    "html{print-color-adjust:exact;-webkit-print-color-adjust:exact}\n"
    "body{margin:0;color:#000;background:#fff;font-family:\"Hiragino Kaku Gothic ProN\","
    "\"Hiragino Sans\",\"Yu Gothic\",YuGothic,Meiryo,\"Noto Sans CJK JP\",\"Noto Sans JP\","
    "\"IPAexGothic\",\"IPAGothic\",sans-serif}\n"
    "@media screen{body{width:186mm;margin:8mm auto}.page{margin-bottom:12mm}}\n"
    ".page{display:grid;column-gap:6mm;row-gap:4mm;align-content:start;"
    "justify-content:space-around;break-after:page;page-break-after:always}\n"
    ".page:last-child{break-after:auto;page-break-after:auto}\n"
    "h1,h2,.legend,.name-line{grid-column:1/-1;margin:0}\n"
    "h2,.legend{white-space:nowrap;overflow:hidden;text-overflow:ellipsis}\n"
    "h1{font-size:18pt;line-height:9mm;overflow-wrap:anywhere;word-break:keep-all}\n"
    "h1.long{font-size:14pt;line-height:7mm}\n"
    "h2{font-size:14pt;line-height:7mm;height:7mm}\n"
    ".legend{font-size:9pt;line-height:5mm;height:5mm}\n"
    ".name-line{display:flex;column-gap:8mm;font-size:11pt;line-height:8mm;height:8mm}\n"
    ".name-line .field{display:flex;flex:1 1 0}\n"
    ".name-line .name{flex-grow:3}\n"
    ".name-line .blank{flex:1;margin-left:2mm;border-bottom:.3mm solid #000}\n"
    "figure{margin:0;break-inside:avoid;page-break-inside:avoid}\n"
    "figcaption{font-size:10pt;line-height:6mm;height:6mm;white-space:nowrap;overflow:hidden}\n"
    ".number{font-weight:bold;margin-right:3mm}\n"
    "figure p{font-size:9pt;line-height:4.5mm;margin:1mm 0 0;word-break:keep-all;"
    "overflow-wrap:anywhere}\n"
    ".note span{display:block}\n"
    "svg{display:block}\n"
    "svg .thin{stroke:#000;stroke-width:.3;fill:none}\n"
    "svg .thick{stroke:#000;stroke-width:1.2;fill:none;stroke-linecap:square}\n"
    "svg text{font-size:6.5px;text-anchor:middle;dominant-baseline:central}\n"
    "svg .given{font-weight:bold}\n"
    "svg .found{fill:#505050}\n"
    "svg .area{fill:#e6e6e6}\n"
    "svg .focus{fill:#c4c4c4}\n"
    "svg .struck{fill:none;stroke:#000;stroke-width:.5;stroke-dasharray:1.5 1}\n"
    ".per-6 .page,.per-4 .page{grid-template-columns:repeat(2,auto)}\n"
    ".per-6 .puzzle svg{width:70mm;height:70mm}\n"
    ".per-6 .answer{width:88mm}\n"
    ".per-6 .answer svg{width:50mm}\n"
    ".per-4 .puzzle svg{width:85mm;height:85mm}\n"
    ".per-4 .answer{width:88mm}\n"
    ".per-4 .answer svg{width:76mm}\n"
    ".per-2 .puzzle svg{width:110mm;height:110mm}\n"
    ".per-2 .answer{width:100mm}\n"
    ".per-2 .answer svg{width:84mm}\n"
    ".per-1 .puzzle svg{width:170mm;height:170mm}\n"
    ".per-1 .answer{width:160mm}\n"
    ".per-1 .answer svg{width:150mm}\n"
    ".answer svg{height:auto}\n"
    ".answer p.step{font-size:8pt;line-height:4mm}\n";

// Each cell is 10 units; the frame's thick line is half outside the cells.
static const char GRID_LINES[] =
    "<path class=\"thin\" d=\"M10 0V90M20 0V90M40 0V90M50 0V90M70 0V90M80 0V90"
    "M0 10H90M0 20H90M0 40H90M0 50H90M0 70H90M0 80H90\"/>"
    "<path class=\"thick\" d=\"M0 0H90V90H0ZM30 0V90M60 0V90M0 30H90M0 60H90\"/>";

// A title up to this many columns is set large; a longer one smaller, so that any title
// the sheet takes (TITLE_COLUMNS_MAX) fits its two lines.
enum { LARGE_TITLE_COLUMNS = 40 };

static void put_name_line() {
    static const char* const field_class[NAME_FIELDS_MAX] = {"name", "date", "class"};
    put("<p class=\"name-line\">");
    for (int i = 0; i < sheet.layout.name_field_count; i++) {
        const NameField field = sheet.layout.name_fields[i];
        put("<span class=\"field ");
        put(field_class[field]);
        put("\">");
        // TRANSLATORS: the name line of a sheet, each word before a blank to write in.
        put_text(field == NAME_FIELD_NAME   ? _("Name")
                 : field == NAME_FIELD_DATE ? _("Date")
                                            : _("Class"));
        put("<span class=\"blank\"></span></span>");
    }
    put("</p>\n");
}

// What heads every page of puzzles: the title and the name line.
static void put_puzzle_page_head() {
    const SheetLayout& layout = sheet.layout;
    if (layout.title != nullptr) {
        put(display_width(layout.title) > LARGE_TITLE_COLUMNS ? "<h1 class=\"long\">" : "<h1>");
        put_text(layout.title);
        put("</h1>\n");
    }
    if (layout.name_field_count > 0) put_name_line();
}

static void open_page() {
    put("<section class=\"page\">\n");
    sheet.page_open = true;
    sheet.figures_on_page = 0;
    if (!sheet.answers) put_puzzle_page_head();
}

static void close_page() {
    if (!sheet.page_open) return;
    put("</section>\n");
    sheet.page_open = false;
}

static void open_figure(const char* kind, int number) {
    if (!sheet.page_open) open_page();
    put("<figure class=\"");
    put(kind);
    put("\" id=\"");
    put(kind);
    put("-");
    put_number(number);
    put("\">");
}

static void close_figure() {
    put("</figure>\n");
    if (++sheet.figures_on_page == sheet.layout.per_page) close_page();
}

void start_sheet(const SheetLayout& layout, WriteBytes write) {
    sheet.layout = layout;
    sheet.write = write;
    put("<!DOCTYPE html>\n<html lang=\"");
    // TRANSLATORS: the language of this translation as HTML names it: ja for Japanese.
    put_text(_("en"));
    put("\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    put_text(layout.title != nullptr ? layout.title : _("Sudoku lesson sheet"));
    put("</title>\n<style>\n");
    put(STYLE);
    put("</style>\n</head>\n<body class=\"per-");
    put_number(layout.per_page);
    put("\">\n");
    sheet.answers = false;
    open_page();
}

static const char* needs_label(SheetNeeds needs) {
    switch (needs) {
        case SHEET_BASIC_MOVES:
            return _("Basic moves only");
        case SHEET_BOX_LINE:
            return _("Box-line elimination");
        case SHEET_TWINS:
            return _("Twins (a hidden pair)");
        case SHEET_BOX_LINE_AND_TWINS:
            return _("Box-line elimination and twins");
        case SHEET_NEEDS_MORE:
            return _("More than the coach can finish");
        case SHEET_NO_SOLUTION:
            return _("No solution");
        case SHEET_TWO_SOLUTIONS:
            return _("More than one solution");
    }
    return "";
}

static void put_caption(const char* format, int number, const char* label) {
    put("<figcaption><span class=\"number\">");
    put_formatted(format, number);
    put("</span>");
    if (label != nullptr) {
        put("<span class=\"needs\">");
        put_text(label);
        put("</span>");
    }
    put("</figcaption>");
}

static void put_digit_attribute(const char* name, const Board& board) {
    char digits[82];
    for (int cell = 0; cell < 81; cell++) digits[cell] = static_cast<char>('1' + board.cells[cell]);
    digits[81] = '\0';
    put(" ");
    put(name);
    put("=\"");
    put(digits);
    put("\"");
}

// A square of `size` units in the middle of the cell.
static void put_cell_rect(const char* kind, int cell, int size = 10) {
    const int inset = (10 - size) / 2;
    char rect[112];
    std::snprintf(rect, sizeof rect,
                  "<rect class=\"%s\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/>", kind,
                  cell % 9 * 10 + inset, cell / 9 * 10 + inset, size, size);
    put(rect);
}

static void put_digit(const char* kind, int cell, int digit) {
    char text[96];
    std::snprintf(text, sizeof text, "<text class=\"%s\" x=\"%d\" y=\"%d\">%d</text>", kind,
                  cell % 9 * 10 + 5, cell / 9 * 10 + 5, digit + 1);
    put(text);
}

void write_puzzle_figure(const SheetPuzzle& puzzle) {
    open_figure("puzzle", puzzle.number);
    // TRANSLATORS: a puzzle's number in the sheet, above its grid.
    put_caption(_("No. %d"), puzzle.number,
                sheet.layout.labels ? needs_label(puzzle.needs) : nullptr);
    put("<svg class=\"grid\" viewBox=\"-1 -1 92 92\"");
    put_digit_attribute("data-puzzle", puzzle.givens);
    put(">");
    put(GRID_LINES);
    for (int cell = 0; cell < 81; cell++) {
        if (puzzle.givens.cells[cell] >= 0) put_digit("given", cell, puzzle.givens.cells[cell]);
    }
    put("</svg>");
    close_figure();
}

void start_answers() {
    close_page();
    sheet.answers = true;
    open_page();
    put("<h2>");
    put_text(_("Answers"));
    put("</h2>\n<p class=\"legend\">");
    put_text(
        _("Givens in bold; shaded, the first box-line and twins steps; dashed, the cells"
          " that lose a candidate."));
    put("</p>\n");
}

static void put_step_where(const EliminationReport& step) {
    const int digit_a = step.digit_a + 1;
    const int digit_b = step.digit_b + 1;
    switch (step.kind) {
        case REPORT_COLUMNS:
            put_formatted(_("First box-line: columns %d to %d, number %d"), step.index_a + 1,
                          step.index_a + 3, digit_a);
            break;
        case REPORT_ROWS:
            put_formatted(_("First box-line: rows %d to %d, number %d"), step.index_b + 1,
                          step.index_b + 3, digit_a);
            break;
        case REPORT_ROW_PAIR:
            put_formatted(_("First twins: row %d, %d and %d"), step.index_a + 1, digit_a, digit_b);
            break;
        case REPORT_COLUMN_PAIR:
            put_formatted(_("First twins: column %d, %d and %d"), step.index_b + 1, digit_a,
                          digit_b);
            break;
        case REPORT_BOX_PAIR:
            put_formatted(_("First twins: the box with top-left cell (%d,%d), %d and %d"),
                          step.index_a + 1, step.index_b + 1, digit_a, digit_b);
            break;
    }
}

namespace {

// Cells written "(row,column)", one space apart, in reading order.
struct CellList {
    char text[81 * 6];
    std::size_t length;
};

}  // namespace

static void add_cell(CellList& list, int cell) {
    const int written =
        std::snprintf(list.text + list.length, sizeof list.text - list.length, "%s(%d,%d)",
                      list.length > 0 ? " " : "", cell / 9 + 1, cell % 9 + 1);
    if (written > 0) list.length += static_cast<std::size_t>(written);
}

static CellList list_of(const bool (&cells)[81]) {
    CellList list = {};
    for (int cell = 0; cell < 81; cell++) {
        if (cells[cell]) add_cell(list, cell);
    }
    return list;
}

// The cells of a confinement's segment that hold the digit.
static CellList confined_cells(const Confinement& confinement, bool stack) {
    bool held[81] = {};
    const int top = confinement.box / 3 * 3;
    const int left = confinement.box % 3 * 3;
    for (int i = 0; i < 3; i++) {
        if (!(confinement.held >> i & 1)) continue;
        held[stack ? (top + i) * 9 + confinement.line : confinement.line * 9 + left + i] = true;
    }
    return list_of(held);
}

static CellList struck_cells(const Confinement& confinement) {
    bool struck[81] = {};
    for (int k = 0; k < confinement.struck_count; k++) struck[confinement.struck_cells[k]] = true;
    return list_of(struck);
}

// What goes, for each confinement or pair of twins the step applied: where the digit, or
// the twins' digits, are confined, and the cells that it struck.
static void put_step_what(const SheetStep& step) {
    const StrikeRecord& record = step.strikes;
    if (step.report.kind == REPORT_COLUMNS || step.report.kind == REPORT_ROWS) {
        const bool stack = step.report.kind == REPORT_COLUMNS;
        for (int k = 0; k < record.confinement_count; k++) {
            if (k > 0) put("<br>");
            // TRANSLATORS: %d is a digit; each %s is a list of cells, as "(2,4) (2,5)".
            put_formatted(_("%d only in %s, so it goes from %s"), step.report.digit_a + 1,
                          confined_cells(record.confinements[k], stack).text,
                          struck_cells(record.confinements[k]).text);
        }
        return;
    }
    for (int k = 0; k < record.pair_count; k++) {
        const TwinPair& pair = record.pairs[k];
        bool cells[81] = {};
        cells[pair.cells[0]] = true;
        cells[pair.cells[1]] = true;
        bool struck[81] = {};
        struck[pair.cells[0]] = pair.lost[0] != 0;
        struck[pair.cells[1]] = pair.lost[1] != 0;
        if (k > 0) put("<br>");
        // TRANSLATORS: each %s is a list of cells, as "(2,4) (2,5)"; the first is the twins'.
        put_formatted(_("Both only in %s, so other candidates go from %s"), list_of(cells).text,
                      list_of(struck).text);
    }
}

static void put_step_sentence(const SheetStep& step) {
    put_step_where(step.report);
    put("<br>");
    put_step_what(step);
}

static void put_answer_grid(const SheetPuzzle& puzzle) {
    put("<svg class=\"grid\" viewBox=\"-1 -1 92 92\"");
    put_digit_attribute("data-solution", puzzle.solution);
    put(">");
    for (int cell = 0; cell < 81; cell++) {
        bool area = false;
        bool focus = false;
        for (int k = 0; k < puzzle.step_count; k++) {
            area |= puzzle.steps[k].area[cell];
            focus |= puzzle.steps[k].focus[cell];
        }
        if (focus) {
            put_cell_rect("focus", cell);
        } else if (area) {
            put_cell_rect("area", cell);
        }
    }
    for (int cell = 0; cell < 81; cell++) {
        bool struck = false;
        for (int k = 0; k < puzzle.step_count; k++)
            struck |= puzzle.steps[k].strikes.lost[cell] != 0;
        if (struck) put_cell_rect("struck", cell, 8);
    }
    put(GRID_LINES);
    for (int cell = 0; cell < 81; cell++) {
        const bool given = puzzle.givens.cells[cell] >= 0;
        put_digit(given ? "given" : "found", cell, puzzle.solution.cells[cell]);
    }
    put("</svg>");
}

void write_answer_figure(const SheetPuzzle& puzzle) {
    open_figure("answer", puzzle.number);
    // TRANSLATORS: above the answer's grid.
    put_caption(_("Answer to No. %d"), puzzle.number, nullptr);
    if (!has_answer(puzzle)) {
        // Two short lines, each shorter than the narrowest column.
        put("<p class=\"note\"><span>");
        put_text(_("No answer."));
        put("</span><span>");
        put_text(puzzle.needs == SHEET_NO_SOLUTION ? _("It has no solution.")
                                                   : _("It has two solutions or more."));
        put("</span></p>");
        close_figure();
        return;
    }
    put_answer_grid(puzzle);
    put("<p class=\"rating\">");
    put_formatted(_("Hints %d, box-line %d, twins %d"), puzzle.hints, puzzle.box_line,
                  puzzle.hidden_pairs);
    put("</p>");
    for (int k = 0; k < puzzle.step_count; k++) {
        put("<p class=\"step\">");
        put_step_sentence(puzzle.steps[k]);
        put("</p>");
    }
    close_figure();
}

void end_sheet() {
    close_page();
    put("</body>\n</html>\n");
}
