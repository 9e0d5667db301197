// The page's own script. It runs inside the module's scope (emscripten's --post-js): the
// module calls the page* functions below, and they call the module's exports. The
// narration itself is the module's; this shows it, hands it keys, and draws beside it
// what the module tells: each stage of a hint, each report with the engine's own record
// of its strikes, the ending. Nothing here works out what the coach would say.

// The page's own words; the narration stays the program's Japanese. A word with a count
// has its plural forms (Intl.PluralRules), Japanese one form.
var PAGE_WORDS = {
  ja: {
    title: "マスメクリ",
    subtitle: "次の数字をどこに置くか、一手ずつ教える数独のコーチ",
    coach: "コーチ",
    "board-label": "盤面",
    "hint-label": "いまのヒント",
    "hint-start": "「次へ」かスペースキーで、最初のヒントが出ます。",
    keys: "キー",
    next: "次へ",
    "show-board": "盤面（B）",
    "show-candidates": "候補（H）",
    automatic: "自動回答（A）",
    quit: "終了（Q）",
    "quit-ask": "終わりにしますか。もう一度 Q を押すと終わります。",
    "quit-yes": "終わりにする",
    "quit-no": "続ける",
    log: "コーチの説明（全文）",
    another: "別の問題へ",
    "show-solution": "答えを見る",
    "end-solved": "できあがり！ 最後まで解けました。",
    "end-stopped": "コーチはここで止まりました。これ以上、出せるヒントがありません。",
    "end-quit": "ここで終わりにしました。",
    "no-solution": "この問題には答えがありません。",
    "solution-shown": "答えを薄い色で書き入れました。",
    load: "問題",
    paste: "問題を貼り付ける（81マスの行、または9行の盤面）",
    "start-pasted": "貼り付けた問題で始める",
    file: "ファイルから",
    sample: "見本",
    "start-sample": "見本で始める",
    make: "問題を作る",
    needs: "必要な手",
    "needs-singles": "基本の手だけ",
    "needs-box-line": "ボックス・ライン",
    "needs-twins": "双子",
    symmetry: "対称",
    "symmetry-half-turn": "点対称",
    "symmetry-none": "なし",
    "start-made": "作って始める",
    link: "この問題へのリンク：",
    "try-now": "どのマスだと思いますか。盤面のマスを選んでください。",
    "try-right": "正解です。続けるには「次へ」かスペースキーを押してください。",
    "try-wrong": "そのマスではありません。もう一度どうぞ。",
    "no-puzzle": "問題が見つかりません。",
    "taken-line": "%1行目の問題を使います。",
    others: "ほかに%1問あります。",
    "skip-short-line": "%1行目: マスが%2個の行を飛ばしました。",
    "skip-short-rows": "%1行目: %2行で終わる盤面を飛ばしました。",
    "skip-bad-row": "%1行目: 盤面の行が%2マスで9マスではないため、この盤面を飛ばしました。",
    "skip-unlisted": "%1〜%3行目: ほかに%2行を飛ばしました。",
    "more-notes": "ほかに%1件あります。",
    making: "問題を作っています…",
    made: "%1回目で作れました。",
    "bad-link": "リンクの問題は81マスではありません。",
    "row-twice": "警告: 横%1行目に数字 %2 が二つあります。答えが出る前にヒントが終わることがあります",
    "column-twice": "警告: 縦%1列目に数字 %2 が二つあります。答えが出る前にヒントが終わることがあります",
    "box-twice": "警告: 小領域(%1,%2)に数字 %3 が二つあります。答えが出る前にヒントが終わることがあります",
    "sample-singles.txt": "基本の手だけで解ける問題",
    "sample-box_line.txt": "ボックス・ラインを使う問題",
    "sample-hidden_pair.txt": "双子を使う問題",
    "sample-mixed_eliminations.txt": "ボックス・ラインと双子を使う問題",
    "sample-give_up.txt": "コーチがとちゅうで止まる問題",
    "sample-box_pair_give_up.txt": "双子のあとでコーチが止まる問題",
    "sample-two_fives.txt": "きまりやぶりの問題（横1行目に5が二つ。警告の見本）",
    glossary: "ことばの説明",
  },
  en: {
    title: "masumekuri",
    subtitle: "A Sudoku coach that tells you, one step at a time, where the next digit goes (in Japanese)",
    coach: "Coach",
    "board-label": "Board",
    "hint-label": "The hint",
    "hint-start": "Next, or Space, gives the first hint (in Japanese, with plain words beneath).",
    keys: "Keys",
    next: "Next",
    "show-board": "Board (B)",
    "show-candidates": "Candidates (H)",
    automatic: "Automatic (A)",
    quit: "Quit (Q)",
    "quit-ask": "Stop here? Press Q again to quit.",
    "quit-yes": "Quit",
    "quit-no": "Go on",
    log: "The coach's words (all of them)",
    another: "Another puzzle",
    "show-solution": "Show the solution",
    "end-solved": "Solved! The puzzle is complete.",
    "end-stopped": "The coach stopped here: it has no more hints it can give.",
    "end-quit": "You stopped the session.",
    "no-solution": "This puzzle has no solution.",
    "solution-shown": "The solution is written in, in a lighter colour.",
    load: "Puzzle",
    paste: "Paste a puzzle (a line of 81 cells, or a grid of 9 rows)",
    "start-pasted": "Start the pasted puzzle",
    file: "From a file",
    sample: "Sample",
    "start-sample": "Start the sample",
    make: "Make a puzzle",
    needs: "Needs",
    "needs-singles": "basic moves",
    "needs-box-line": "box-line",
    "needs-twins": "twins",
    symmetry: "Symmetry",
    "symmetry-half-turn": "half turn",
    "symmetry-none": "none",
    "start-made": "Make it and start",
    link: "Link to this puzzle:",
    "try-now": "Which cell do you think it is? Pick it on the board.",
    "try-right": "Right! Press Next or Space to go on.",
    "try-wrong": "Not that cell. Try again.",
    "no-puzzle": "No puzzle found.",
    "taken-line": "Taking the puzzle on line %1.",
    others: { one: "%1 more puzzle follows it.", other: "%1 more puzzles follow it." },
    "skip-short-line": { by: 2, one: "Line %1: skipped a line of %2 cell.", other: "Line %1: skipped a line of %2 cells." },
    "skip-short-rows": { by: 2, one: "Line %1: skipped a grid that ends after %2 row.", other: "Line %1: skipped a grid that ends after %2 rows." },
    "skip-bad-row": { by: 2, one: "Line %1: skipped a grid whose row has %2 cell, not 9.", other: "Line %1: skipped a grid whose row has %2 cells, not 9." },
    "skip-unlisted": { by: 2, one: "Lines %1 to %3: %2 more line skipped.", other: "Lines %1 to %3: %2 more lines skipped." },
    "more-notes": { one: "…and %1 more.", other: "…and %1 more." },
    making: "Making a puzzle…",
    made: { one: "Made in %1 try.", other: "Made in %1 tries." },
    "bad-link": "The puzzle in the link does not have 81 cells.",
    "row-twice": "Warning: row %1 has two %2s; the hints may end without a solution.",
    "column-twice": "Warning: column %1 has two %2s; the hints may end without a solution.",
    "box-twice": "Warning: the box at (%1,%2) has two %3s; the hints may end without a solution.",
    "sample-singles.txt": "Basic moves only",
    "sample-box_line.txt": "Needs box-line",
    "sample-hidden_pair.txt": "Needs twins",
    "sample-mixed_eliminations.txt": "Needs box-line and twins",
    "sample-give_up.txt": "The coach stops partway",
    "sample-box_pair_give_up.txt": "The coach stops after twins",
    "sample-two_fives.txt": "Breaks the rules (two 5s in row 1): shows the warning",
    glossary: "Words the coach uses",
    // The hint in plain words, built from what the coach tells.
    "plain-column": "Look at column %1.",
    "plain-row": "Look at row %1.",
    "plain-box": "Look at the 3×3 box whose top-left cell is (%1,%2).",
    "plain-digit": "Look at the digit %1: where can it still go?",
    "plain-column-too": "Now look at column %1 too.",
    "plain-column-cell": "In column %1, only %2 can hold a %3.",
    "plain-row-cell": "In row %1, only %2 can hold a %3.",
    "plain-box-cell": "In this box, only %1 can hold a %2.",
    "plain-only-value": "%1 can hold nothing but a %2.",
    "plain-advanced": "No cell is forced yet, so the coach first crosses out candidates.",
    "plain-line-in-box": "In %1, a %2 can go only in %3, inside one box; so the %2 goes from the box's other cells: %4.",
    "plain-box-on-line": "In the box at (%1,%2), a %3 can go only in %4, on %5; so the %3 goes from the rest of %5: %6.",
    "plain-twins": "In %1, %2 and %3 can go only in %4 and %5, so those two cells hold nothing else: %6.",
    "plain-lost": "%1 loses %2",
    "plain-solved": "The puzzle is solved.",
    "plain-stopped": "The coach cannot find another hint.",
    "unit-column": "column %1",
    "unit-row": "row %1",
    "unit-box": "the box at (%1,%2)",
  },
};
var pageLanguage = /^ja\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || "")
  ? "ja" : "en";
var pagePlural = new Intl.PluralRules(pageLanguage);

// A page word with %1, %2, ... filled in; the form for `count` where the word has forms.
function pageWord(name) {
  var values = Array.prototype.slice.call(arguments, 1);
  var text = PAGE_WORDS[pageLanguage][name];
  if (text === undefined) text = PAGE_WORDS.en[name];
  if (typeof text === "object") text = text[pagePlural.select(Number(values[(text.by || 1) - 1]))] || text.other;
  return text.replace(/%(\d)/g, function (all, n) {
    return String(values[Number(n) - 1]);
  });
}

function pageElement(id) {
  return document.getElementById(id);
}

// The engine's numbers for hints, reports and units (page_tell_kinds).
var KIND = {};

function pageTakeKinds(kinds) {
  KIND = kinds;
}

// The session: one puzzle's dialogue, from the first text to its exit.
var page = {
  state: "working",      // data-state of <body>
  puzzle: "",            // the 81 digits in play
  pointer: 0,            // the puzzle text handed to the module
  stack: 0,              // the module's stack pointer before the session
  decoder: new TextDecoder("shift_jis"),
  unshown: "",           // narration decoded and not yet in the transcript
  keyWaiter: null,       // resolves the module's key wait
  keyWaits: 0,
  said: null,            // what the coach last told: a stage, a report, advanced, an ending
  cardText: "",          // the narration's text of what it last told
  collecting: false,     // whether the text written now belongs to the card
  quitAsked: false,
  ending: "",            // "solved", "stopped" or "quit" once the session is over
  solution: null,        // the solver's digits, once shown
  candidatesShown: false,
  sessionEnded: null,    // resolves when the session has ended
  starting: false,       // a start is under way
  text: null,            // the bytes being read for a puzzle
};

// Called by the module --------------------------------------------------------------

function pageWrite(bytes) {
  var text = page.decoder.decode(bytes);
  page.unshown += text;
  if (page.collecting) page.cardText += text;
}

// What the coach tells starts the card's text afresh, but for the later stages of a hint,
// which the card adds to the earlier ones.
function pageTold(said) {
  if (!(said.type === "stage" && said.stage > 1)) page.cardText = "";
  page.said = said;
  page.collecting = true;
}

function pageStage(kind, row, column, digit, stage) {
  var ending = kind === KIND.SOLVED || kind === KIND.NONE;
  pageTold({ type: ending ? "ending" : "stage", kind: kind, row: row, column: column, digit: digit,
             stage: stage });
}

function pageAdvanced() {
  pageTold({ type: "advanced" });
}

function pageReport(kind, indexA, indexB, digitA, digitB) {
  pageTold({ type: "report", kind: kind, indexA: indexA, indexB: indexB, digitA: digitA,
             digitB: digitB, lost: null, confinements: [], pairs: [] });
}

function pageReportLost(lostByCell) {
  page.said.lost = lostByCell;
}

function pageReportConfinement(line, box, held, struck) {
  page.said.confinements.push({ line: line, box: box, held: held, struck: struck });
}

function pageReportPair(cells, digits, lost) {
  page.said.pairs.push({ cells: cells, digits: digits, lost: lost });
}

function pageRepeatedGiven(unit, index, digit) {
  var note = unit === KIND.UNIT_ROW ? pageWord("row-twice", index + 1, digit + 1)
    : unit === KIND.UNIT_COLUMN ? pageWord("column-twice", index + 1, digit + 1)
    : pageWord("box-twice", Math.floor(index / 3) * 3 + 1, index % 3 * 3 + 1, digit + 1);
  pageElement("notes").textContent = note;
}

// A key wait of the module: the page draws what the coach has told, then waits.
function pageNextKey() {
  page.collecting = false;
  // Every key wait counted, so that a program driving the page knows a key was taken.
  page.keyWaits++;
  document.body.dataset.keyWaits = String(page.keyWaits);
  pageSetState("waiting");
  pageDraw();
  // For the benchmark (bench/page_bench.py): the page has drawn what the key brought.
  performance.mark("masumekuri-key-wait");
  return new Promise(function (resolve) {
    page.keyWaiter = resolve;
  });
}

// What a step lights ---------------------------------------------------------------------

function pageCell(row, column) {
  return row * 9 + column;
}

function pageColumnCells(column) {
  var cells = [];
  for (var row = 0; row < 9; row++) cells.push(pageCell(row, column));
  return cells;
}

function pageRowCells(row) {
  var cells = [];
  for (var column = 0; column < 9; column++) cells.push(pageCell(row, column));
  return cells;
}

// The nine cells of the box whose top-left cell is (top, left).
function pageBoxCells(top, left) {
  var cells = [];
  for (var i = 0; i < 9; i++) cells.push(pageCell(top + Math.floor(i / 3), left + i % 3));
  return cells;
}

function pageBoxOf(row, column) {
  return pageBoxCells(Math.floor(row / 3) * 3, Math.floor(column / 3) * 3);
}

// The marks of a hint at a stage, 81 entries of { focus, same }: its unit from the first
// text (and the only-value hint's column from its second), the digit's other places from
// "look at the number", its cell alone from the third.
function pageHintMarks(hint, board) {
  var marks = pageNoMarks();
  function light(cells) {
    cells.forEach(function (cell) { marks[cell].focus = "unit"; });
  }
  if (hint.stage >= 3) {
    marks[pageCell(hint.row, hint.column)].focus = "cell";
  } else if (hint.kind === KIND.COLUMN_SINGLE) {
    light(pageColumnCells(hint.column));
  } else if (hint.kind === KIND.BOX_SINGLE) {
    light(pageBoxOf(hint.row, hint.column));
  } else {
    light(pageRowCells(hint.row));
    if (hint.kind === KIND.ONLY_VALUE && hint.stage >= 2) light(pageColumnCells(hint.column));
  }
  if (hint.stage >= 2 && hint.kind !== KIND.ONLY_VALUE) {
    for (var cell = 0; cell < 81; cell++) marks[cell].same = board[cell] === hint.digit;
  }
  return marks;
}

// The marks of a report, from the engine's record of its strikes: the unit (each
// confinement's line and box, or the twins' unit), where the digits are held (the
// confinement's crossing cells that hold its digit, the twins' cells), and each cell
// that lost candidates with the digits it lost (`struck`, "37" for 3 and 7).
function pageReportMarks(report) {
  var marks = pageNoMarks();
  function mark(cells, focus) {
    cells.forEach(function (cell) { marks[cell].focus = focus; });
  }
  var stack = report.kind === KIND.REPORT_COLUMNS;
  report.confinements.forEach(function (confinement) {
    var top = Math.floor(confinement.box / 3) * 3;
    var left = confinement.box % 3 * 3;
    mark(stack ? pageColumnCells(confinement.line) : pageRowCells(confinement.line), "unit");
    mark(pageBoxCells(top, left), "unit");
  });
  if (report.kind === KIND.REPORT_ROW_PAIR) mark(pageRowCells(report.indexA), "unit");
  else if (report.kind === KIND.REPORT_COLUMN_PAIR) mark(pageColumnCells(report.indexB), "unit");
  else if (report.kind === KIND.REPORT_BOX_PAIR) mark(pageBoxCells(report.indexA, report.indexB), "unit");
  report.confinements.forEach(function (confinement) {
    mark(pageHeldCells(confinement, stack), "confine");
  });
  report.pairs.forEach(function (pair) {
    mark(pair.cells, "confine");
  });
  for (var cell = 0; cell < 81; cell++) {
    if (report.lost[cell]) {
      marks[cell].focus = "struck";
      marks[cell].struck = pageDigitsOf(report.lost[cell]);
    }
  }
  return marks;
}

// The crossing cells of a confinement's line and box that hold its digit.
function pageHeldCells(confinement, stack) {
  var cells = [];
  var top = Math.floor(confinement.box / 3) * 3;
  var left = confinement.box % 3 * 3;
  for (var k = 0; k < 3; k++) {
    if (!(confinement.held & (1 << k))) continue;
    cells.push(stack ? pageCell(top + k, confinement.line) : pageCell(confinement.line, left + k));
  }
  return cells;
}

// "37" for the bits of 3 and 7 (bit d: digit d + 1).
function pageDigitsOf(bits) {
  var digits = "";
  for (var d = 0; d < 9; d++) if (bits & (1 << d)) digits += String(d + 1);
  return digits;
}

function pageNoMarks() {
  var marks = [];
  for (var cell = 0; cell < 81; cell++) marks.push({ focus: "", same: false, struck: "" });
  return marks;
}

// What the board shows for what the coach last told.
function pageMarksOf(said, board) {
  if (said && said.type === "stage") return pageHintMarks(said, board);
  if (said && said.type === "report") return pageReportMarks(said);
  return pageNoMarks();
}

// The try: at the pause before a hint's third text, the learner may pick its cell.
function pageTrying() {
  return page.state === "waiting" && page.said !== null &&
    page.said.type === "stage" && page.said.stage === 2;
}

// Drawing ---------------------------------------------------------------------------------

function pageSetState(state) {
  page.state = state;
  document.body.dataset.state = state;
}

// Draws what changed since the last pause: the transcript's new text, the board, the card.
function pageDraw() {
  pageShowTranscript();
  var board = HEAP8.subarray(_page_board(), _page_board() + 81);
  var flags = HEAPU8.subarray(_page_candidates(), _page_candidates() + 729);
  pageDrawBoard(board, flags, pageMarksOf(page.said, board));
  pageDrawHint(page.said, page.cardText);
  pageElement("board").classList.toggle("trying", pageTrying());
  var tryLine = pageElement("try");
  if (pageTrying()) tryLine.textContent = pageWord("try-now");
  else if (!tryLine.dataset.result) tryLine.textContent = "";
  pageDrawEnd();
}

// New text goes into the log as it is; an open log is kept at its end.
function pageShowTranscript() {
  if (page.unshown === "") return;
  var transcript = pageElement("transcript");
  transcript.appendChild(document.createTextNode(page.unshown));
  page.unshown = "";
  if (pageElement("log").open) transcript.scrollTop = transcript.scrollHeight;
}

// The board: digits, givens, the marks of the step and, with H or on a struck cell, the
// candidates (a struck cell's lost ones crossed out). Each cell is redrawn only when it
// changed.
function pageDrawBoard(board, flags, marks) {
  var cells = pageElement("board").querySelectorAll("[data-cell]");
  for (var i = 0; i < 81; i++) {
    var digit = board[i] + 1;
    var shown = digit === 0 && page.solution ? Number(page.solution[i]) : digit;
    var small = null;
    if (digit === 0 && !page.solution && (page.candidatesShown || marks[i].struck)) {
      small = "";
      for (var d = 0; d < 9; d++) small += flags[i * 9 + d] ? String(d + 1) : " ";
    }
    pageDrawCell(cells[i], {
      digit: String(digit),
      given: page.puzzle[i] !== "0" ? "1" : "0",
      solution: digit === 0 && page.solution ? "yes" : "",
      focus: marks[i].focus,
      same: marks[i].same ? "yes" : "",
      struck: marks[i].struck,
      text: shown > 0 ? String(shown) : "",
      small: small,
    });
  }
}

function pageSetData(element, name, value) {
  if (value) {
    if (element.dataset[name] !== value) element.dataset[name] = value;
  } else if (name in element.dataset) {
    delete element.dataset[name];
  }
}

function pageDrawCell(cell, look) {
  pageSetData(cell, "digit", look.digit);
  pageSetData(cell, "given", look.given);
  pageSetData(cell, "solution", look.solution);
  pageSetData(cell, "focus", look.focus);
  pageSetData(cell, "same", look.same);
  pageSetData(cell, "struck", look.struck);
  var key = look.small === null ? look.text : "c" + look.small + "/" + look.struck;
  if (cell.dataset.drawn === key) return;
  cell.dataset.drawn = key;
  cell.textContent = "";
  if (look.small === null) {
    cell.textContent = look.text;
    return;
  }
  var grid = document.createElement("span");
  grid.className = "candidates";
  for (var d = 0; d < 9; d++) {
    var mark = document.createElement(look.struck.indexOf(String(d + 1)) >= 0 ? "s" : "span");
    mark.textContent = look.small[d] === " " && mark.tagName !== "S" ? "" : String(d + 1);
    grid.appendChild(mark);
  }
  cell.appendChild(grid);
}

// The hint card: the coach's lines for what it last told (the stages of a hint so far,
// a report, the ending's closing line), and beneath them, where the page is not in
// Japanese, the same in plain words.
function pageDrawHint(said, text) {
  var lines = text.split("\n").filter(function (line) { return line.trim() !== ""; });
  if (said && said.type === "ending") lines = lines.slice(0, 1);
  var key = lines.join("\n");
  var card = pageElement("hint");
  if (card.dataset.drawn === key) return;
  card.dataset.drawn = key;
  var coach = pageElement("hint-coach");
  coach.textContent = "";
  lines.forEach(function (line) {
    var element = document.createElement("p");
    pageWriteWithTerms(element, line);
    coach.appendChild(element);
  });
  var plain = "";
  if (!said) plain = pageWord("hint-start");
  else if (pageLanguage !== "ja") plain = pagePlainWords(said);
  pageElement("hint-plain").textContent = plain;
}

// The hint in plain words, from what the coach told.
function pagePlainWords(said) {
  if (said.type === "advanced") return pageWord("plain-advanced");
  if (said.type === "ending") return pageWord(said.kind === KIND.SOLVED ? "plain-solved" : "plain-stopped");
  if (said.type === "report") return pagePlainReport(said);
  var cell = pageCellName(pageCell(said.row, said.column));
  var digit = said.digit + 1;
  var words = [];
  var onlyValue = said.kind === KIND.ONLY_VALUE;
  if (said.kind === KIND.COLUMN_SINGLE) words.push(pageWord("plain-column", said.column + 1));
  else if (said.kind === KIND.BOX_SINGLE) {
    words.push(pageWord("plain-box", Math.floor(said.row / 3) * 3 + 1, Math.floor(said.column / 3) * 3 + 1));
  } else words.push(pageWord("plain-row", said.row + 1));
  if (said.stage >= 2) {
    words.push(onlyValue ? pageWord("plain-column-too", said.column + 1) : pageWord("plain-digit", digit));
  }
  if (said.stage >= 3) {
    if (onlyValue) words.push(pageWord("plain-only-value", cell, digit));
    else if (said.kind === KIND.COLUMN_SINGLE) words.push(pageWord("plain-column-cell", said.column + 1, cell, digit));
    else if (said.kind === KIND.ROW_SINGLE) words.push(pageWord("plain-row-cell", said.row + 1, cell, digit));
    else words.push(pageWord("plain-box-cell", cell, digit));
  }
  return words.join(" ");
}

// Each confinement and each pair of twins with its own strikes.
function pagePlainReport(report) {
  var stack = report.kind === KIND.REPORT_COLUMNS;
  var words = report.confinements.map(function (confinement) {
    var digit = report.digitA + 1;
    var line = pageWord(stack ? "unit-column" : "unit-row", confinement.line + 1);
    var held = pageHeldCells(confinement, stack).map(pageCellName).join(" ");
    var struck = confinement.struck.map(pageCellName).join(" ");
    var top = Math.floor(confinement.box / 3) * 3;
    var left = confinement.box % 3 * 3;
    var inBox = confinement.struck.every(function (cell) {
      return pageBoxCells(top, left).indexOf(cell) >= 0;
    });
    return inBox ? pageWord("plain-line-in-box", line, digit, held, struck)
      : pageWord("plain-box-on-line", top + 1, left + 1, digit, held, line, struck);
  });
  var unit = report.kind === KIND.REPORT_ROW_PAIR ? pageWord("unit-row", report.indexA + 1)
    : report.kind === KIND.REPORT_COLUMN_PAIR ? pageWord("unit-column", report.indexB + 1)
    : pageWord("unit-box", report.indexA + 1, report.indexB + 1);
  report.pairs.forEach(function (pair) {
    var lost = [0, 1].filter(function (k) { return pair.lost[k]; }).map(function (k) {
      return pageWord("plain-lost", pageCellName(pair.cells[k]), pageDigitsOf(pair.lost[k]).split("").join(" "));
    });
    words.push(pageWord("plain-twins", unit, pair.digits[0] + 1, pair.digits[1] + 1,
                        pageCellName(pair.cells[0]), pageCellName(pair.cells[1]), lost.join(", ")));
  });
  return words.join(" ");
}

function pageCellName(cell) {
  return "(" + (Math.floor(cell / 9) + 1) + "," + (cell % 9 + 1) + ")";
}

// The coach's words, the glossary's terms in them made buttons that open their entries.
// 数 is a term where it names a digit ("数1", "数字"), not in 数独.
var PAGE_BEFORE_DIGIT = "(?=\\d)";
var PAGE_TERMS = ["ボックス・ライン", "小領域", "双子", "候補", "修正", "縦", "横", "数字",
                  "数" + PAGE_BEFORE_DIGIT];

function pageWriteWithTerms(element, line) {
  var pattern = new RegExp("(" + PAGE_TERMS.join("|") + ")");
  line.split(pattern).forEach(function (part, index) {
    if (index % 2 === 0) {
      if (part) element.appendChild(document.createTextNode(part));
      return;
    }
    var term = document.createElement("button");
    term.type = "button";
    term.className = "term";
    term.dataset.term = part === "数字" ? "数" : part;
    term.textContent = part;
    element.appendChild(term);
  });
}

function pageOpenTerm(term) {
  var entry = document.querySelector('#glossary dl:not([hidden]) [data-entry="' + term + '"]');
  if (!entry) return;
  pageElement("glossary").open = true;
  entry.scrollIntoView({ block: "nearest" });
  entry.focus();
}

// The end card: how the session ended, and what the learner can do next.
function pageDrawEnd() {
  var card = pageElement("end");
  var ending = page.ending || (page.said && page.said.type === "ending"
    ? (page.said.kind === KIND.SOLVED ? "solved" : "stopped") : "");
  card.hidden = ending === "";
  if (ending === "" || card.dataset.ending === ending) return;
  card.dataset.ending = ending;
  pageElement("end-words").textContent = pageWord("end-" + ending);
  pageElement("show-solution").hidden = ending !== "stopped";
  pageElement("solution-note").textContent = "";
}

function pageShowSolution() {
  var out = pageCopyIn(new TextEncoder().encode(page.puzzle));
  var solved = _page_solve(out);
  var digits = UTF8ToString(out, 81);
  _free(out);
  pageElement("solution-note").textContent = pageWord(solved ? "solution-shown" : "no-solution");
  if (!solved) return;
  page.solution = digits;
  pageDrawBoard(HEAP8.subarray(_page_board(), _page_board() + 81),
                HEAPU8.subarray(_page_candidates(), _page_candidates() + 729), pageNoMarks());
}

function pageMakeBoard() {
  var board = pageElement("board");
  for (var row = 0; row < 9; row++) {
    var line = document.createElement("div");
    line.setAttribute("role", "row");
    for (var column = 0; column < 9; column++) {
      var cell = document.createElement("div");
      cell.setAttribute("role", "gridcell");
      cell.dataset.cell = String(row + 1) + String(column + 1);
      cell.dataset.digit = "0";
      cell.tabIndex = row === 0 && column === 0 ? 0 : -1;
      line.appendChild(cell);
    }
    board.appendChild(line);
  }
  board.addEventListener("click", function (event) {
    var cell = event.target.closest("[data-cell]");
    if (cell) pageTry(cell);
  });
  board.addEventListener("keydown", pageBoardKey);
}

// Arrows move among the cells; while the learner may try, Enter picks one, and so does
// Space until a cell is picked: after a try, Space continues (pageKeyDown).
function pageBoardKey(event) {
  var cell = event.target.closest("[data-cell]");
  if (!cell) return;
  var row = Number(cell.dataset.cell[0]);
  var column = Number(cell.dataset.cell[1]);
  var moves = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
  var move = moves[event.key];
  if (move) {
    row = Math.min(9, Math.max(1, row + move[0]));
    column = Math.min(9, Math.max(1, column + move[1]));
    var next = pageElement("board").querySelector('[data-cell="' + row + column + '"]');
    cell.tabIndex = -1;
    next.tabIndex = 0;
    next.focus();
    event.preventDefault();
  } else if ((event.key === "Enter" || (event.key === " " && !pageElement("try").dataset.result)) &&
             pageTrying()) {
    pageTry(cell);
    event.preventDefault();
    event.stopPropagation();
  }
}

function pageTry(cell) {
  if (!pageTrying()) return;
  var right = cell.dataset.cell === String(page.said.row + 1) + String(page.said.column + 1);
  var line = pageElement("try");
  line.textContent = pageWord(right ? "try-right" : "try-wrong");
  line.dataset.result = right ? "right" : "wrong";
}

// Keys ----------------------------------------------------------------------------------

// Hands a key (its character code) to the module waiting at a pause.
function pageGiveKey(code) {
  if (page.state !== "waiting" || !page.keyWaiter) return;
  var resolve = page.keyWaiter;
  page.keyWaiter = null;
  performance.mark("masumekuri-key");
  var letter = String.fromCharCode(code);
  if (letter === "H" || letter === "h") page.candidatesShown = true;
  else if (letter !== "B" && letter !== "b") page.candidatesShown = false;
  delete pageElement("try").dataset.result;
  pageSetState("working");
  resolve(code);
}

// Q asks first: a second Q (or the confirm button) quits; anything else keeps the session.
function pageAskQuit() {
  if (page.state !== "waiting") return;
  page.quitAsked = true;
  pageElement("quit-ask").hidden = false;
  pageElement("quit-yes").focus();
}

function pageAnswerQuit(quit) {
  page.quitAsked = false;
  pageElement("quit-ask").hidden = true;
  if (quit) pageGiveKey(81);
}

function pageKeyDown(event) {
  if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
  var target = event.target;
  if (target.closest && target.closest("input, textarea, select")) return;
  var isQ = event.key === "q" || event.key === "Q";
  if (page.quitAsked) {
    // Shift for a capital Q, and the like, neither quit nor keep the session.
    if (event.key.length > 1 && event.key !== "Enter" && event.key !== "Escape") return;
    if (event.key === "Enter" && target.closest && target.closest("button")) return;
    event.preventDefault();
    pageAnswerQuit(isQ);
    return;
  }
  // Space and Enter on a control are that control's own.
  if ((event.key === " " || event.key === "Enter") && target.closest &&
      target.closest("button, a, summary")) return;
  var code = 0;
  if (event.key === "Enter") code = 13;
  else if (event.key.length === 1) code = event.key.charCodeAt(0) < 128 ? event.key.charCodeAt(0) : 32;
  if (code === 0 || page.state !== "waiting") return;
  event.preventDefault();
  if (isQ) pageAskQuit();
  else pageGiveKey(code);
}

// Sessions --------------------------------------------------------------------------------

// Ends the open session with Q, which writes nothing; resolves once it has ended.
function pageCloseSession() {
  if (!page.sessionEnded) return Promise.resolve();
  var ended = page.sessionEnded;
  pageAnswerQuit(false);
  if (page.state === "waiting") pageGiveKey(81);
  return ended;
}

function pageSessionOver(error) {
  if (error && !(error instanceof ExitStatus)) {
    pageElement("notes").textContent = String(error);
  }
  // The narration's end has told its ending; any other end is a quit key.
  if (page.said && page.said.type === "ending") page.ending = page.said.kind === KIND.SOLVED ? "solved" : "stopped";
  else page.ending = "quit";
  pageAnswerQuit(false);
  stackRestore(page.stack);
  _free(page.pointer);
  page.pointer = 0;
  page.keyWaiter = null;
  pageSetState("ended");
  pageDraw();
  performance.mark("masumekuri-key-wait");
  var done = page.resolveEnded;
  page.sessionEnded = null;
  done();
}

// Starts the console's dialogue on 81 digits ("0" for an empty cell). A start asked for
// while another is under way does nothing.
function pageStart(digits) {
  if (page.starting) return Promise.resolve(false);
  page.starting = true;
  return pageCloseSession().then(function () {
    page.starting = false;
    pageBeginSession(digits);
    return true;
  });
}

function pageBeginSession(digits) {
  playCoachStarts(digits);
  page.puzzle = digits;
  page.unshown = "";
  page.said = null;
  page.cardText = "";
  page.collecting = false;
  page.ending = "";
  page.solution = null;
  page.candidatesShown = false;
  pageElement("transcript").textContent = "";
  pageElement("notes").textContent = "";
  pageElement("try").textContent = "";
  var link = pageElement("link");
  link.href = "#" + digits;
  link.textContent = location.href.replace(/#.*$/, "") + "#" + digits;
  page.sessionEnded = new Promise(function (resolve) {
    page.resolveEnded = resolve;
  });
  page.pointer = pageCopyIn(new TextEncoder().encode(digits));
  page.stack = stackSave();
  pageSetState("working");
  try {
    _page_coach(page.pointer);
  } catch (error) {
    pageSessionOver(error);
    return;
  }
  Asyncify.whenDone().then(function () {
    pageSessionOver(null);
  }, pageSessionOver);
}

// Copies bytes into the module's memory, 0-terminated; free it with _free.
function pageCopyIn(bytes) {
  var pointer = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, pointer);
  HEAPU8[pointer + bytes.length] = 0;
  return pointer;
}

// Loading ---------------------------------------------------------------------------------

// The notes of one reading: the first few dozen in full, then how many more.
var PAGE_NOTES_SHOWN = 30;
var pageLoadNotes = { lines: [], more: 0 };

// A note of the reading, or one more past those shown; `words` makes its text only when
// it is shown.
function pageLoadNote(words) {
  if (pageLoadNotes.lines.length < PAGE_NOTES_SHOWN) pageLoadNotes.lines.push(words());
  else pageLoadNotes.more++;
}

// The notes so far, then `last` (the puzzle taken), which are never left out.
function pageShowLoadNotes(last) {
  var lines = pageLoadNotes.lines.slice();
  if (pageLoadNotes.more > 0) lines.push(pageWord("more-notes", pageLoadNotes.more));
  lines = lines.concat(last || []);
  pageElement("load-notes").textContent = lines.length ? lines.join("\n") + "\n" : "";
}

function pageClearLoadNotes() {
  pageLoadNotes = { lines: [], more: 0 };
}

function pageSkipped(kind, line, count, lastLine) {
  var names = ["skip-short-line", "skip-short-rows", "skip-bad-row", "skip-unlisted"];
  pageLoadNote(function () { return pageWord(names[kind], line, count, lastLine); });
}

// The text being read, handed to the reader a piece at a time.
function pageTextPiece(buffer, room, offset) {
  var piece = page.text.subarray(offset, Math.min(page.text.length, offset + room));
  HEAPU8.set(piece, buffer);
  return piece.length;
}

function pageTextLength() {
  return page.text.length;
}

// The first puzzle of a text or a file, read as masumekuri-rate reads one; the notes of
// the reading follow those already made.
function pageStartText(bytes) {
  if (page.starting) return Promise.resolve(false);
  page.text = bytes;
  var out = _malloc(82);
  var others = _malloc(8);
  playCollectionStarts();
  var line = _page_read_puzzle(out, others);
  var digits = UTF8ToString(out, 81);
  var more = HEAPF64[others >> 3];
  _free(out);
  _free(others);
  page.text = null;
  if (line === 0) {
    pageShowLoadNotes([pageWord("no-puzzle")]);
    return Promise.resolve(false);
  }
  playShowCollection();
  pageShowLoadNotes(more > 0 ? [pageWord("taken-line", line), pageWord("others", more)]
                             : [pageWord("taken-line", line)]);
  return pageStart(digits);
}

function pageStartMade() {
  if (page.starting) return;
  pageElement("load-notes").textContent = pageWord("making") + "\n";
  var needs = Number(pageElement("needs").value);
  var symmetry = Number(pageElement("symmetry").value);
  var seed = new Uint32Array(2);
  crypto.getRandomValues(seed);
  page.starting = true;
  // Let the note be drawn before the module works.
  setTimeout(function () {
    var out = _malloc(82);
    var tries = _page_make_puzzle(needs, symmetry, seed[0] * 2097152 + (seed[1] & 2097151), out);
    var digits = UTF8ToString(out, 81);
    _free(out);
    pageElement("load-notes").textContent = pageWord("made", tries) + "\n";
    page.starting = false;
    pageStart(digits);
  }, 0);
}

// "#" and 81 cells, "0" or "." for an empty one; null, with a note for a bad link.
function pageLinkedPuzzle() {
  var hash = location.hash.slice(1);
  try {
    hash = decodeURIComponent(hash);
  } catch (error) {
    hash = null;
  }
  if (hash === "") return null;
  if (hash === null || !/^[0-9.]{81}$/.test(hash)) {
    pageLoadNote(function () { return pageWord("bad-link"); });
    pageShowLoadNotes();
    return null;
  }
  return hash.replace(/\./g, "0");
}

var pageSamples = {};

// The samples in the page's words, from easy to hard; the one that breaks the rules last.
var PAGE_SAMPLE_ORDER = ["singles.txt", "box_line.txt", "hidden_pair.txt", "mixed_eliminations.txt",
                         "give_up.txt", "box_pair_give_up.txt", "two_fives.txt"];

function pageSampleNames() {
  var names = Object.keys(pageSamples);
  function rank(name) {
    var at = PAGE_SAMPLE_ORDER.indexOf(name);
    return at < 0 ? PAGE_SAMPLE_ORDER.length - 1 : at;
  }
  return names.sort(function (a, b) { return rank(a) - rank(b) || (a < b ? -1 : 1); });
}

function pageStartSample() {
  return pageStartText(new TextEncoder().encode(pageSamples[pageElement("sample").value]));
}

function pageWire() {
  _page_tell_kinds();
  document.documentElement.lang = pageLanguage;
  document.title = pageWord("title");
  document.querySelectorAll("[data-text]").forEach(function (element) {
    element.textContent = pageWord(element.dataset.text);
  });
  document.querySelectorAll("[data-lang]").forEach(function (element) {
    element.hidden = element.dataset.lang !== pageLanguage;
  });
  pageMakeBoard();
  pageSamples = JSON.parse(pageElement("samples").textContent);
  pageSampleNames().forEach(function (name) {
    var option = document.createElement("option");
    option.value = name;
    option.textContent = PAGE_WORDS.en["sample-" + name] ? pageWord("sample-" + name) : name.replace(/\.txt$/, "");
    pageElement("sample").appendChild(option);
  });
  document.querySelectorAll("button[data-key]").forEach(function (button) {
    button.addEventListener("click", function () {
      if (button.dataset.key === "Q") pageAskQuit();
      else pageGiveKey(button.dataset.key.charCodeAt(0));
    });
  });
  pageElement("quit-yes").addEventListener("click", function () { pageAnswerQuit(true); });
  pageElement("quit-no").addEventListener("click", function () { pageAnswerQuit(false); });
  document.addEventListener("keydown", pageKeyDown);
  pageElement("hint").addEventListener("click", function (event) {
    var term = event.target.closest("[data-term]");
    if (term) pageOpenTerm(term.dataset.term);
  });
  pageWireLog();
  pageElement("paste-start").addEventListener("click", function () {
    pageClearLoadNotes();
    pageStartText(new TextEncoder().encode(pageElement("paste").value));
  });
  pageElement("file").addEventListener("change", function () {
    var file = pageElement("file").files[0];
    if (file) file.arrayBuffer().then(function (buffer) {
      pageClearLoadNotes();
      pageStartText(new Uint8Array(buffer));
    });
  });
  pageElement("sample-start").addEventListener("click", function () {
    pageClearLoadNotes();
    pageStartSample();
  });
  pageElement("make-start").addEventListener("click", pageStartMade);
  pageElement("show-solution").addEventListener("click", pageShowSolution);
  pageElement("another").addEventListener("click", function () {
    pageElement("load").scrollIntoView();
    pageElement("sample").focus();
  });
  window.addEventListener("hashchange", function () {
    if (playOpenAddress()) return;
    pageClearLoadNotes();
    var linked = pageLinkedPuzzle();
    if (linked) pageStart(linked);
  });
}

// The log is open on a wide screen and closed on a narrow one, until the learner opens
// or closes it: that choice is kept for the next visit.
function pageWireLog() {
  var log = pageElement("log");
  var kept = null;
  try {
    kept = localStorage.getItem("masumekuri-log");
  } catch (error) {
    kept = null;
  }
  log.open = kept !== null ? kept === "open" : window.matchMedia("(min-width: 60rem)").matches;
  log.addEventListener("toggle", function () {
    try {
      localStorage.setItem("masumekuri-log", log.open ? "open" : "closed");
    } catch (error) {
      // A page opened from a file may have no storage; the choice is then not kept.
    }
    if (log.open) pageElement("transcript").scrollTop = pageElement("transcript").scrollHeight;
  });
}

Module["onRuntimeInitialized"] = function () {
  pageWire();
  playWire();
  if (playOpenAddress()) return;
  var linked = pageLinkedPuzzle();
  if (linked) pageStart(linked);
  else pageStartSample();
};
