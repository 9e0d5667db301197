#include "sheet/sheet_html.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cli/messages.h"

static void put_bytes(SheetWriter& sheet, const char* bytes, std::size_t length) {
    sheet.write(sheet.context, bytes, length);
}

// Markup, as it is.
static void put(SheetWriter& sheet, const char* markup) {
    put_bytes(sheet, markup, std::strlen(markup));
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
// character it does not allow replaced by U+FFFD; the writer comes as the context of
// write_as_utf8.
static void put_escaped(void* context, const char* text, std::size_t length) {
    SheetWriter& sheet = *static_cast<SheetWriter*>(context);
    std::size_t run = 0;
    for (std::size_t i = 0; i < length; i++) {
        const std::size_t control = control_length(text + i, length - i);
        if (control > 0) {
            put_bytes(sheet, text + run, i - run);
            put(sheet, REPLACEMENT);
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
        put_bytes(sheet, text + run, i - run);
        put(sheet, escape);
        run = i + 1;
    }
    put_bytes(sheet, text + run, length - run);
}

// Text in the locale's character set (a message, the title), as UTF-8 and escaped.
static void put_text(SheetWriter& sheet, const char* text) {
    write_as_utf8(text, put_escaped, &sheet);
}

static void put_formatted(SheetWriter& sheet, const char* format, ...) MESSAGE_FORMAT(2);
static void put_formatted(SheetWriter& sheet, const char* format, ...) {
    char text[512];  // the longest sentence with its numbers, in any language
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    put_text(sheet, text);
}

static void put_number(SheetWriter& sheet, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    put(sheet, digits);
}

// Each page is one block, never split: its figures are sized for A4 portrait so that
// they fit under the puzzle pages' head (a title of up to two lines, the name line) or
// the answers' (12 mm margins leave 186 x 273 mm). Grids are the size of the page they
// fill: cells of 7.6 mm at six a page, 9.8 at four, 12.2 at two, 19.6 at one. A QR code
// stands beside the grid where the column has room, under it elsewhere. The answers go
// six a page in three columns, each grid over its steps. The fonts: the common Japanese
// ones first, then what the browser has. Japanese text breaks only where a space or a mark
// allows, so that no word is split, unless it is longer than its line.
static const char STYLE[] =
    "@page{size:A4 portrait;margin:12mm}\n"
    "html{print-color-adjust:exact;-webkit-print-color-adjust:exact}\n"
    "body{margin:0;color:#000;background:#fff;font-family:\"Hiragino Kaku Gothic ProN\","
    "\"Hiragino Sans\",\"Yu Gothic\",YuGothic,Meiryo,\"Noto Sans CJK JP\",\"Noto Sans JP\","
    "\"IPAexGothic\",\"IPAGothic\",sans-serif}\n"
    "@media screen{body{width:186mm;margin:8mm auto}.page{margin-bottom:12mm}}\n"
    ".page{display:grid;grid-template-columns:1fr;column-gap:6mm;row-gap:3mm;"
    "align-content:space-evenly;justify-items:center;min-height:273mm;"
    "break-after:page;page-break-after:always}\n"
    ".page:last-child{break-after:auto;page-break-after:auto}\n"
    "@media screen{.page{min-height:0}}\n"
    ".per-6 .page,.per-4 .page{grid-template-columns:repeat(2,1fr)}\n"
    ".page.answers{grid-template-columns:repeat(3,1fr);column-gap:4mm;align-content:start}\n"
    "h1,h2,.legend,.name-line{grid-column:1/-1;justify-self:stretch;margin:0}\n"
    "h1,h2{overflow-wrap:anywhere;word-break:keep-all}\n"
    "h1{font-size:18pt;line-height:9mm}\n"
    "h1.long{font-size:14pt;line-height:7mm}\n"
    "h2{font-size:13pt;line-height:6.5mm}\n"
    ".legend{font-size:8pt;line-height:4mm;word-break:keep-all;overflow-wrap:anywhere}\n"
    ".legend span{margin:0 3mm 0 1mm;white-space:nowrap}\n"
    ".name-line{display:flex;column-gap:6mm;font-size:11pt;line-height:8mm;height:8mm}\n"
    ".name-line .field{display:flex;flex:1 1 0;white-space:nowrap}\n"
    ".name-line .name{flex-grow:2}\n"
    ".name-line .blank{flex:1 0 37mm;margin-left:2mm;border-bottom:.3mm solid #000}\n"
    "figure{margin:0;break-inside:avoid;page-break-inside:avoid}\n"
    "figcaption{font-size:10pt;line-height:6mm;height:6mm;white-space:nowrap;overflow:hidden}\n"
    ".number{font-weight:bold;margin-right:3mm}\n"
    "figure p{font-size:8pt;line-height:3.8mm;margin:1mm 0 0;word-break:keep-all;"
    "overflow-wrap:anywhere}\n"
    ".note span{display:block}\n"
    ".stars{letter-spacing:.3mm;margin-right:2mm}\n"
    "figure p.link{font-size:6pt;line-height:2.6mm;word-break:break-all}\n"
    ".puzzle .body{display:flex;column-gap:2mm;align-items:flex-end}\n"
    ".per-4 .puzzle .body,.per-1 .puzzle .body{flex-direction:column;align-items:flex-end;"
    "row-gap:1mm}\n"
    "svg{display:block}\n"
    "svg.qr{width:16mm;height:16mm;flex:none}\n"
    "svg.qr path{fill:#000;shape-rendering:crispEdges}\n"
    "svg .thin{stroke:#000;stroke-width:.3;fill:none}\n"
    "svg .thick{stroke:#000;stroke-width:1.2;fill:none;stroke-linecap:square}\n"
    "svg text{font-size:6.5px;text-anchor:middle;dominant-baseline:central}\n"
    "svg .given{font-weight:bold}\n"
    "svg .found{fill:#505050}\n"
    "svg .solved{fill:none;stroke:#707070;stroke-width:.2}\n"
    "svg .candidates text{font-size:3px}\n"
    "svg .cross{stroke:#000;stroke-width:.35}\n"
    "svg .area{fill:#ececec}\n"
    "svg .focus{fill:#d4d4d4}\n"
    ".per-6 .puzzle .grid{width:70mm;height:70mm}\n"
    ".per-4 .puzzle .grid{width:90mm;height:90mm}\n"
    ".per-2 .puzzle .grid{width:112mm;height:112mm}\n"
    ".per-1 .puzzle .grid{width:180mm;height:180mm}\n"
    ".answer{width:58mm}\n"
    ".answer .grid{width:58mm;height:58mm}\n";

// Each cell is 10 units; the frame's thick line is half outside the cells.
static const char GRID_LINES[] =
    "<path class=\"thin\" d=\"M10 0V90M20 0V90M40 0V90M50 0V90M70 0V90M80 0V90"
    "M0 10H90M0 20H90M0 40H90M0 50H90M0 70H90M0 80H90\"/>"
    "<path class=\"thick\" d=\"M0 0H90V90H0ZM30 0V90M60 0V90M0 30H90M0 60H90\"/>";

// A title up to this many columns is set large; a longer one smaller, so that any title
// the sheet takes (TITLE_COLUMNS_MAX) fits its two lines.
enum { LARGE_TITLE_COLUMNS = 40 };

static void put_name_line(SheetWriter& sheet) {
    static const char* const field_class[NAME_FIELDS_MAX] = {"name", "date", "class"};
    put(sheet, "<p class=\"name-line\">");
    for (int i = 0; i < sheet.layout.name_field_count; i++) {
        const NameField field = sheet.layout.name_fields[i];
        put(sheet, "<span class=\"field ");
        put(sheet, field_class[field]);
        put(sheet, "\">");
        // TRANSLATORS: the name line of a sheet, each word before a blank to write in.
        put_text(sheet, field == NAME_FIELD_NAME   ? _("Name")
                        : field == NAME_FIELD_DATE ? _("Date")
                                                   : _("Class"));
        put(sheet, "<span class=\"blank\"></span></span>");
    }
    put(sheet, "</p>\n");
}

// What heads every page of puzzles: the title and the name line.
static void put_puzzle_page_head(SheetWriter& sheet) {
    const SheetLayout& layout = sheet.layout;
    if (layout.title != nullptr) {
        put(sheet,
            display_width(layout.title) > LARGE_TITLE_COLUMNS ? "<h1 class=\"long\">" : "<h1>");
        put_text(sheet, layout.title);
        put(sheet, "</h1>\n");
    }
    if (layout.name_field_count > 0) put_name_line(sheet);
}

// What heads every page of answers: the sheet's title, said to be the answers.
static void put_answer_page_head(SheetWriter& sheet) {
    put(sheet, "<h2>");
    if (sheet.layout.title != nullptr) {
        // TRANSLATORS: heads each page of answers; %s is the sheet's title.
        put_formatted(sheet, _("Answers: %s"), sheet.layout.title);
    } else {
        put_text(sheet, _("Answers"));
    }
    put(sheet, "</h2>\n");
}

static void open_page(SheetWriter& sheet) {
    put(sheet, sheet.answers ? "<section class=\"page answers\">\n" : "<section class=\"page\">\n");
    sheet.page_open = true;
    sheet.figures_on_page = 0;
    if (sheet.answers) {
        put_answer_page_head(sheet);
    } else {
        put_puzzle_page_head(sheet);
    }
}

static void close_page(SheetWriter& sheet) {
    if (!sheet.page_open) return;
    put(sheet, "</section>\n");
    sheet.page_open = false;
}

static void open_figure(SheetWriter& sheet, const char* kind, int number) {
    if (!sheet.page_open) open_page(sheet);
    put(sheet, "<figure class=\"");
    put(sheet, kind);
    put(sheet, "\" id=\"");
    put(sheet, kind);
    put(sheet, "-");
    put_number(sheet, number);
    put(sheet, "\">");
}

static void close_figure(SheetWriter& sheet) {
    put(sheet, "</figure>\n");
    const int per_page = sheet.answers ? ANSWERS_PER_PAGE : sheet.layout.per_page;
    if (++sheet.figures_on_page == per_page) close_page(sheet);
}

void start_sheet(SheetWriter& sheet, const SheetLayout& layout, WriteBytes write, void* context) {
    assert(layout.per_page >= 1 && layout.per_page <= PER_PAGE_MAX);
    sheet = {};
    sheet.layout = layout;
    sheet.write = write;
    sheet.context = context;
    put(sheet, "<!DOCTYPE html>\n<html lang=\"");
    // TRANSLATORS: the language of this translation as HTML names it: ja for Japanese.
    put_text(sheet, _("en"));
    put(sheet, "\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    put_text(sheet, layout.title != nullptr ? layout.title : _("Sudoku lesson sheet"));
    put(sheet, "</title>\n<style>\n");
    put(sheet, STYLE);
    put(sheet, "</style>\n</head>\n<body class=\"per-");
    put_number(sheet, layout.per_page);
    put(sheet, "\">\n");
    open_page(sheet);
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

static void put_caption(SheetWriter& sheet, const char* format, int number, const char* label) {
    put(sheet, "<figcaption><span class=\"number\">");
    put_formatted(sheet, format, number);
    put(sheet, "</span>");
    if (label != nullptr) {
        put(sheet, "<span class=\"needs\">");
        put_text(sheet, label);
        put(sheet, "</span>");
    }
    put(sheet, "</figcaption>");
}

// The 81 digits of a board, 0 for an empty cell, as the coach's page takes them after "#".
static void digits_of(const Board& board, char (&digits)[82]) {
    for (int cell = 0; cell < 81; cell++) digits[cell] = static_cast<char>('1' + board.cells[cell]);
    digits[81] = '\0';
}

static void put_digit_attribute(SheetWriter& sheet, const char* name, const Board& board) {
    char digits[82];
    digits_of(board, digits);
    put(sheet, " ");
    put(sheet, name);
    put(sheet, "=\"");
    put(sheet, digits);
    put(sheet, "\"");
}

static void put_cell_rect(SheetWriter& sheet, const char* kind, int cell) {
    char rect[112];
    std::snprintf(rect, sizeof rect,
                  "<rect class=\"%s\" x=\"%d\" y=\"%d\" width=\"10\" height=\"10\"/>", kind,
                  cell % 9 * 10, cell / 9 * 10);
    put(sheet, rect);
}

static void put_digit(SheetWriter& sheet, const char* kind, int cell, int digit) {
    char text[96];
    std::snprintf(text, sizeof text, "<text class=\"%s\" x=\"%d\" y=\"%d\">%d</text>", kind,
                  cell % 9 * 10 + 5, cell / 9 * 10 + 5, digit + 1);
    put(sheet, text);
}

// The address of the coach's page with the puzzle after "#".
struct PuzzleLink {
    char text[PAGE_URL_BYTES_MAX + 1 + 81 + 1];
};

static PuzzleLink link_to(const SheetWriter& sheet, const SheetPuzzle& puzzle) {
    char digits[82];
    digits_of(puzzle.givens, digits);
    PuzzleLink link;
    std::snprintf(link.text, sizeof link.text, "%s#%s", sheet.layout.page_url, digits);
    return link;
}

// The modules as one path, a rectangle for each run of dark ones in a row, inside a quiet
// zone of four modules, as readers need.
static void put_qr_code(SheetWriter& sheet, const QrCode& code) {
    enum { QUIET_ZONE = 4 };
    char piece[128];
    std::snprintf(piece, sizeof piece, "<svg class=\"qr\" viewBox=\"-%d -%d %d %d\"><path d=\"",
                  QUIET_ZONE, QUIET_ZONE, code.width + 2 * QUIET_ZONE, code.width + 2 * QUIET_ZONE);
    put(sheet, piece);
    for (int row = 0; row < code.width; row++) {
        const uint8_t* modules = code.dark + row * code.width;
        for (int column = 0; column < code.width;) {
            int run = 0;
            while (column + run < code.width && modules[column + run]) run++;
            if (run == 0) {
                column++;
                continue;
            }
            std::snprintf(piece, sizeof piece, "M%d %dh%dv1h-%dz", column, row, run, run);
            put(sheet, piece);
            column += run;
        }
    }
    put(sheet, "\"/></svg>");
}

void write_puzzle_figure(SheetWriter& sheet, const SheetPuzzle& puzzle) {
    open_figure(sheet, "puzzle", puzzle.number);
    // TRANSLATORS: a puzzle's number in the sheet, above its grid.
    put_caption(sheet, _("No. %d"), puzzle.number,
                sheet.layout.labels ? needs_label(puzzle.needs) : nullptr);
    put(sheet, "<div class=\"body\"><svg class=\"grid\" viewBox=\"-1 -1 92 92\"");
    put_digit_attribute(sheet, "data-puzzle", puzzle.givens);
    put(sheet, ">");
    put(sheet, GRID_LINES);
    for (int cell = 0; cell < 81; cell++) {
        if (puzzle.givens.cells[cell] >= 0)
            put_digit(sheet, "given", cell, puzzle.givens.cells[cell]);
    }
    put(sheet, "</svg>");
    if (sheet.layout.page_url != nullptr) {
        const bool made = encode_qr(link_to(sheet, puzzle).text, sheet.qr_code);
        assert(made);  // the address's length was checked when it was taken
        if (made) put_qr_code(sheet, sheet.qr_code);
    }
    put(sheet, "</div>");
    close_figure(sheet);
}

// One point of the difficulty scale: its stars, then what earns them.
static void put_scale_point(SheetWriter& sheet, int stars, const char* meaning) {
    put(sheet, "<span>");
    for (int i = 0; i < stars; i++) put(sheet, "\xE2\x98\x85");  // U+2605 black star
    put(sheet, " ");
    put_text(sheet, meaning);
    put(sheet, "</span>");
}

// Said once, on the first page of answers: what the marks mean, how cells are named, and
// the scale of the stars.
static void put_legend(SheetWriter& sheet) {
    put(sheet, "<p class=\"legend\">");
    put_text(sheet, _("Bold digits were there from the start. Shaded, the first box-line and twins"
                      " steps; in their cells, small, the candidates just before the step, those it"
                      " removes crossed out, behind the cell's answer in outline."));
    put(sheet, " ");
    put_text(sheet,
             _("A cell is written (row,column): (2,4) is the 2nd row from the top and the 4th"
               " column from the left; a box is named by its top-left cell."));
    put(sheet, "<br>");
    put_text(sheet, _("Difficulty:"));
    put_scale_point(sheet, 1, _("basic moves only, 45 empty cells or fewer"));
    put_scale_point(sheet, 2, _("basic moves only"));
    put_scale_point(sheet, 3, _("one box-line or twins step"));
    put_scale_point(sheet, 4, _("more such steps"));
    put_scale_point(sheet, 5, _("more than the coach can finish"));
    put(sheet, "</p>\n");
}

void start_answers(SheetWriter& sheet) {
    close_page(sheet);
    sheet.answers = true;
    open_page(sheet);
    put_legend(sheet);
}

namespace {

// Cells written "(row,column)", one space apart, in reading order.
struct CellList {
    char text[81 * 6];
    std::size_t length;
};

// A row, a column or a box, named as the sheet names them.
struct UnitName {
    char text[64];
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

static UnitName row_name(int row) {
    UnitName name;
    // TRANSLATORS: a row of the grid, counted from 1 at the top.
    std::snprintf(name.text, sizeof name.text, _("row %d"), row + 1);
    return name;
}

static UnitName column_name(int column) {
    UnitName name;
    // TRANSLATORS: a column of the grid, counted from 1 at the left.
    std::snprintf(name.text, sizeof name.text, _("column %d"), column + 1);
    return name;
}

static UnitName box_name(int top, int left) {
    UnitName name;
    // TRANSLATORS: a 3x3 box, named by its top-left cell (row,column).
    std::snprintf(name.text, sizeof name.text, _("the box at (%d,%d)"), top + 1, left + 1);
    return name;
}

// One confinement: where the digit is held (the segment's cells), and where it goes from.
// Its strikes lie either on its line outside the box (the box holds the digit on the line
// alone) or in its box off the line (the line holds it in the box alone).
static void put_confinement(SheetWriter& sheet, const Confinement& confinement, bool stack,
                            int digit) {
    assert(confinement.struck_count > 0);
    const int top = confinement.box / 3 * 3;
    const int left = confinement.box % 3 * 3;
    bool held[81] = {};
    for (int i = 0; i < 3; i++) {
        if (confinement.held >> i & 1)
            held[stack ? (top + i) * 9 + confinement.line : confinement.line * 9 + left + i] = true;
    }
    bool struck[81] = {};
    for (int k = 0; k < confinement.struck_count; k++) struck[confinement.struck_cells[k]] = true;
    const int first_struck = confinement.struck_cells[0];
    const bool struck_on_line =
        stack ? first_struck % 9 == confinement.line : first_struck / 9 == confinement.line;
    const UnitName line = stack ? column_name(confinement.line) : row_name(confinement.line);
    const UnitName box = box_name(top, left);
    const UnitName& holder = struck_on_line ? box : line;
    const UnitName& other = struck_on_line ? line : box;
    put(sheet, "<br>");
    // TRANSLATORS: "In row 6, 3 fits only in (6,1) (6,2), all in the box at (4,1), so 3 is
    // removed from the rest of the box at (4,1): (4,3) (5,1)." The units are those above;
    // each list of cells as "(2,4) (2,5)".
    put_formatted(sheet,
                  _("In %s, %d fits only in %s, all in %s, so %d is removed from the rest"
                    " of %s: %s."),
                  holder.text, digit + 1, list_of(held).text, other.text, digit + 1, other.text,
                  list_of(struck).text);
}

static void put_pair(SheetWriter& sheet, const TwinPair& pair, const UnitName& unit) {
    bool cells[81] = {};
    bool struck[81] = {};
    for (int k = 0; k < 2; k++) {
        cells[pair.cells[k]] = true;
        struck[pair.cells[k]] = pair.lost[k] != 0;
    }
    put(sheet, "<br>");
    // TRANSLATORS: "In column 4, 4 and 9 fit only in (1,4) (2,4), so the other candidates
    // are removed from (1,4) (2,4)." The unit is one of those above.
    put_formatted(sheet,
                  _("In %s, %d and %d fit only in %s, so the other candidates are removed"
                    " from %s."),
                  unit.text, pair.digits[0] + 1, pair.digits[1] + 1, list_of(cells).text,
                  list_of(struck).text);
}

// The step's heading, then a sentence for each confinement or pair of twins that struck,
// each with its own strikes.
static void put_step_sentences(SheetWriter& sheet, const SheetStep& step) {
    const EliminationReport& report = step.report;
    const StrikeRecord& record = step.strikes;
    if (report.kind == REPORT_COLUMNS || report.kind == REPORT_ROWS) {
        put_text(sheet, _("First box-line:"));
        for (int k = 0; k < record.confinement_count; k++) {
            put_confinement(sheet, record.confinements[k], report.kind == REPORT_COLUMNS,
                            report.digit_a);
        }
        return;
    }
    put_text(sheet, _("First twins:"));
    const UnitName unit = report.kind == REPORT_ROW_PAIR ? row_name(report.index_a)
                          : report.kind == REPORT_COLUMN_PAIR
                              ? column_name(report.index_b)
                              : box_name(report.index_a, report.index_b);
    for (int k = 0; k < record.pair_count; k++) put_pair(sheet, record.pairs[k], unit);
}

// In a cell the marked steps touch, over its answer in outline: the candidates it had
// before the first step that touched it, small, each struck one crossed out.
static void put_candidates(SheetWriter& sheet, const SheetStep& step, int cell) {
    put(sheet, "<g class=\"candidates\">");
    for (int digit = 0; digit < 9; digit++) {
        if (!(step.candidates[cell] >> digit & 1)) continue;
        const double x = cell % 9 * 10 + 1.8 + digit % 3 * 3.2;
        const double y = cell / 9 * 10 + 1.8 + digit / 3 * 3.2;
        char text[160];
        std::snprintf(text, sizeof text, "<text x=\"%.1f\" y=\"%.1f\">%d</text>", x, y, digit + 1);
        put(sheet, text);
        if (step.strikes.lost[cell] >> digit & 1) {
            std::snprintf(text, sizeof text, "<path class=\"cross\" d=\"M%.1f %.1fl2.4 -2.4\"/>",
                          x - 1.2, y + 1.2);
            put(sheet, text);
        }
    }
    put(sheet, "</g>");
}

// The index of the first marked step that touches the cell, or -1.
static int step_touching(const SheetPuzzle& puzzle, int cell) {
    for (int k = 0; k < puzzle.step_count; k++) {
        if (puzzle.steps[k].touched[cell]) return k;
    }
    return -1;
}

static void put_answer_grid(SheetWriter& sheet, const SheetPuzzle& puzzle) {
    put(sheet, "<svg class=\"grid\" viewBox=\"-1 -1 92 92\">");
    for (int cell = 0; cell < 81; cell++) {
        bool area = false;
        bool focus = false;
        for (int k = 0; k < puzzle.step_count; k++) {
            area |= puzzle.steps[k].area[cell];
            focus |= puzzle.steps[k].focus[cell];
        }
        if (focus) {
            put_cell_rect(sheet, "focus", cell);
        } else if (area) {
            put_cell_rect(sheet, "area", cell);
        }
    }
    put(sheet, GRID_LINES);
    // The 81 digits of the answer in a group of their own, the candidates after it.
    put(sheet, "<g");
    put_digit_attribute(sheet, "data-solution", puzzle.solution);
    put(sheet, ">");
    for (int cell = 0; cell < 81; cell++) {
        const char* kind = step_touching(puzzle, cell) >= 0 ? "solved"
                           : puzzle.givens.cells[cell] >= 0 ? "given"
                                                            : "found";
        put_digit(sheet, kind, cell, puzzle.solution.cells[cell]);
    }
    put(sheet, "</g>");
    for (int cell = 0; cell < 81; cell++) {
        const int k = step_touching(puzzle, cell);
        if (k >= 0) put_candidates(sheet, puzzle.steps[k], cell);
    }
    put(sheet, "</svg>");
}

static void put_rating(SheetWriter& sheet, const SheetPuzzle& puzzle) {
    assert(puzzle.stars >= 1 && puzzle.stars <= STARS_MAX);
    put(sheet, "<p class=\"rating\"><span class=\"stars\">");
    for (int i = 0; i < STARS_MAX; i++)
        put(sheet, i < puzzle.stars ? "\xE2\x98\x85" : "\xE2\x98\x86");
    put(sheet, "</span>");
    // TRANSLATORS: how many times the coach's narration takes each step for the puzzle.
    put_formatted(sheet, _("box-line %d, twins %d"), puzzle.box_line, puzzle.hidden_pairs);
    put(sheet, "</p>");
}

void write_answer_figure(SheetWriter& sheet, const SheetPuzzle& puzzle) {
    open_figure(sheet, "answer", puzzle.number);
    // TRANSLATORS: above the answer's grid.
    put_caption(sheet, _("Answer to No. %d"), puzzle.number, nullptr);
    if (!has_answer(puzzle)) {
        // Two short lines, each shorter than the narrowest column.
        put(sheet, "<p class=\"note\"><span>");
        put_text(sheet, _("No answer is printed."));
        put(sheet, "</span><span>");
        put_text(sheet, puzzle.needs == SHEET_NO_SOLUTION
                            ? _("This puzzle has no solution.")
                            : _("This puzzle has two solutions or more."));
        put(sheet, "</span></p>");
    } else {
        put_answer_grid(sheet, puzzle);
        put_rating(sheet, puzzle);
        for (int k = 0; k < puzzle.step_count; k++) {
            put(sheet, "<p class=\"step\">");
            put_step_sentences(sheet, puzzle.steps[k]);
            put(sheet, "</p>");
        }
    }
    if (sheet.layout.page_url != nullptr) {
        put(sheet, "<p class=\"link\">");
        put_text(sheet, link_to(sheet, puzzle).text);
        put(sheet, "</p>");
    }
    close_figure(sheet);
}

void end_sheet(SheetWriter& sheet) {
    close_page(sheet);
    put(sheet, "</body>\n</html>\n");
}
