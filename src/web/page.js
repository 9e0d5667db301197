// The page's own script. It runs inside the module's scope (emscripten's --post-js): the
// module calls the page* functions below, and they call the module's exports. The
// narration itself is the module's; this only shows it, hands it keys, and lights up
// the board from the hints and strikes the module reports.

// The page's own words; the narration stays the program's Japanese.
var PAGE_WORDS = {
  ja: {
    title: "マスメクリ",
    subtitle: "次の数字をどこに置くか、一手ずつ教える数独のコーチ",
    coach: "コーチ",
    "board-label": "盤面",
    keys: "キー",
    next: "次へ",
    "show-board": "盤面 (B)",
    "show-candidates": "候補 (H)",
    automatic: "自動回答 (A)",
    quit: "終了 (Q)",
    another: "別の問題へ",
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
    "try-right": "正解です。続けるには「次へ」を押してください。",
    "try-wrong": "そのマスではありません。もう一度どうぞ。",
    ended: "終わりました。",
    "no-puzzle": "問題が見つかりません。",
    "taken-line": "%1行目の問題を使います。",
    "others": "ほかに%1問あります。",
    "skip-short-line": "%1行目: マスが%2個の行を飛ばしました。",
    "skip-short-rows": "%1行目: %2行で終わる盤面を飛ばしました。",
    "skip-bad-row": "%1行目: 盤面の行が%2マスで9マスではないため、この盤面を飛ばしました。",
    "skip-unlisted": "%1行目から%3行目までに、飛ばした行が%2個あります。",
    making: "問題を作っています…",
    made: "%1回目で作れました。",
    "bad-link": "リンクの問題は81マスではありません。",
    "row-twice": "警告: 横%1行目に数字 %2 が二つあります。答えが出る前にヒントが終わることがあります",
    "column-twice": "警告: 縦%1列目に数字 %2 が二つあります。答えが出る前にヒントが終わることがあります",
    "box-twice": "警告: 小領域(%1,%2)に数字 %3 が二つあります。答えが出る前にヒントが終わることがあります",
  },
  en: {
    title: "masumekuri",
    subtitle: "A Sudoku coach that tells you, one step at a time, where the next digit goes (in Japanese)",
    coach: "Coach",
    "board-label": "Board",
    keys: "Keys",
    next: "Next",
    "show-board": "Board (B)",
    "show-candidates": "Candidates (H)",
    automatic: "Automatic (A)",
    quit: "Quit (Q)",
    another: "Another puzzle",
    load: "Puzzle",
    paste: "Paste a puzzle (a line of 81 cells, or a grid of 9 rows)",
    "start-pasted": "Start the pasted puzzle",
    file: "From a file",
    sample: "Sample",
    "start-sample": "Start the sample",
    make: "Make one:",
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
    "try-right": "Right! Press Next to go on.",
    "try-wrong": "Not that cell. Try again.",
    ended: "The session is over.",
    "no-puzzle": "No puzzle found.",
    "taken-line": "Taking the puzzle on line %1.",
    "others": "%1 more puzzles follow it.",
    "skip-short-line": "Line %1: skipped a line of %2 cells.",
    "skip-short-rows": "Line %1: skipped a grid that ends after %2 rows.",
    "skip-bad-row": "Line %1: skipped a grid at a line that is no row (%2 cells).",
    "skip-unlisted": "Lines %1 to %3: %2 lines skipped.",
    making: "Making a puzzle…",
    made: "Made in %1 tries.",
    "bad-link": "The puzzle in the link does not have 81 cells.",
  },
};
var pageLanguage = /^ja\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || "")
  ? "ja" : "en";

// A page word with %1, %2, %3 filled in.
function pageWord(name, a, b, c) {
  var text = PAGE_WORDS[pageLanguage][name];
  if (text === undefined) text = PAGE_WORDS.en[name];
  return text.replace("%1", a).replace("%2", b).replace("%3", c);
}

function pageElement(id) {
  return document.getElementById(id);
}

// The session: one puzzle's dialogue, from the first text to its exit.
var page = {
  state: "working",      // data-state of <body>
  puzzle: "",            // the 81 digits in play
  pointer: 0,            // the puzzle text handed to the module
  stack: 0,              // the module's stack pointer before the session
  decoder: new TextDecoder("shift_jis"),
  unshown: "",           // narration decoded since the last pause
  keyWaiter: null,       // resolves the module's key wait
  lastKey: 0,            // the key given at the last pause
  hint: null,            // the hint being narrated: kind, row, column, digit, texts
  newHint: null,         // a hint told since the last pause
  struck: null,          // per cell, the digits a report struck since the last pause
  lastEvent: "",         // "hint" or "struck": which came last
  light: {},             // data-focus by cell index
  candidatesShown: false,
  sessionEnded: null,    // resolves when the session has ended
  keyWaits: 0,
};

// The kinds of hint, as engine/singles.h numbers them.
var HINT_ONLY_VALUE = 1;
var HINT_COLUMN_SINGLE = 2;
var HINT_ROW_SINGLE = 3;

// Called by the module --------------------------------------------------------------

function pageWrite(bytes) {
  page.unshown += page.decoder.decode(bytes);
}

function pageHint(kind, row, column, digit) {
  page.newHint = { kind: kind, row: row, column: column, digit: digit, texts: 0 };
  page.lastEvent = "hint";
}

function pageStruck(digitsByCell) {
  page.struck = Array.from(digitsByCell);
  page.lastEvent = "struck";
}

function pageNote(line) {
  var text = line.replace(/^masumekuri: /, "");
  var twice = [
    [/^warning: row (\d+) has two (\d)s;/, "row-twice"],
    [/^warning: column (\d+) has two (\d)s;/, "column-twice"],
    [/^warning: the box with top-left cell \((\d),(\d)\) has two (\d)s;/, "box-twice"],
  ];
  for (var i = 0; i < twice.length && pageLanguage === "ja"; i++) {
    var found = twice[i][0].exec(text);
    if (found) text = pageWord(twice[i][1], found[1], found[2], found[3]);
  }
  pageElement("notes").textContent += text + "\n";
}

function pageSkipped(kind, line, count, lastLine) {
  var names = ["skip-short-line", "skip-short-rows", "skip-bad-row", "skip-unlisted"];
  pageLoadNote(pageWord(names[kind], line, count, lastLine));
}

// A key wait of the module: a new pause, or the same one after B or H.
function pageNextKey() {
  var samePause = "bBhH".indexOf(String.fromCharCode(page.lastKey)) >= 0 && page.lastKey !== 0;
  if (!samePause) pageNewPause();
  // For the benchmark (bench/page_bench.py): when the work after a key ended.
  performance.mark("masumekuri-key-wait");
  // Every key wait counted, so that a program driving the page knows a key was taken.
  page.keyWaits++;
  document.body.dataset.keyWaits = String(page.keyWaits);
  pageSetState("waiting");
  pageShow();
  return new Promise(function (resolve) {
    page.keyWaiter = resolve;
  });
}

// The lit cells ----------------------------------------------------------------------

function pageUnitCells(kind, row, column) {
  var cells = [];
  for (var i = 0; i < 9; i++) {
    if (kind === HINT_COLUMN_SINGLE) cells.push(i * 9 + column);
    else if (kind === HINT_ROW_SINGLE || kind === HINT_ONLY_VALUE) cells.push(row * 9 + i);
    else cells.push((Math.floor(row / 3) * 3 + Math.floor(i / 3)) * 9 + Math.floor(column / 3) * 3 + i % 3);
  }
  return cells;
}

// What the hint's texts so far name: after the first, its unit; after the second of the
// only-value hint, its column too; after the third, its cell.
function pageHintLight(hint) {
  var light = {};
  if (hint.texts >= 3) {
    light[hint.row * 9 + hint.column] = "cell";
    return light;
  }
  if (hint.texts >= 1) {
    pageUnitCells(hint.kind, hint.row, hint.column).forEach(function (cell) {
      light[cell] = "unit";
    });
  }
  if (hint.texts >= 2 && hint.kind === HINT_ONLY_VALUE) {
    pageUnitCells(HINT_COLUMN_SINGLE, hint.row, hint.column).forEach(function (cell) {
      light[cell] = "unit";
    });
  }
  return light;
}

function pageStruckLight() {
  var light = {};
  page.struck.forEach(function (digits, cell) {
    if (digits) light[cell] = "struck";
  });
  return light;
}

// A pause comes after each text of a hint (and before its first); a report's pause
// comes after the report. In automatic mode only the last key's pause is left.
function pageNewPause() {
  var automatic = page.lastKey === 65 || page.lastKey === 97;
  if (automatic) {
    if (page.newHint) page.hint = page.newHint;
    if (page.lastEvent === "hint" && page.hint) {
      page.hint.texts = 3;
      page.light = pageHintLight(page.hint);
    } else if (page.lastEvent === "struck") {
      page.light = pageStruckLight();
    }
    page.newHint = null;
    page.struck = null;
    return;
  }
  if (page.struck) {
    page.light = pageStruckLight();
    page.hint = null;
  } else if (page.newHint) {
    if (page.hint && page.hint.texts === 2) {
      page.hint.texts = 3;
      page.light = pageHintLight(page.hint);
    }
    page.hint = page.newHint;
  } else if (page.hint && page.hint.texts < 3) {
    page.hint.texts++;
    page.light = pageHintLight(page.hint);
  }
  page.newHint = null;
  page.struck = null;
}

// The try: at the pause before a hint's third text, the learner may pick its cell.
function pageTrying() {
  var automatic = page.lastKey === 65 || page.lastKey === 97;
  return page.state === "waiting" && !automatic && page.hint !== null && page.hint.texts === 2;
}

// Showing -----------------------------------------------------------------------------

function pageSetState(state) {
  page.state = state;
  document.body.dataset.state = state;
}

function pageShow() {
  if (page.unshown !== "") {
    pageElement("transcript").appendChild(document.createTextNode(page.unshown));
    page.unshown = "";
    var transcript = pageElement("transcript");
    transcript.scrollTop = transcript.scrollHeight;
  }
  var board = HEAP8.subarray(_page_board(), _page_board() + 81);
  var flags = HEAPU8.subarray(_page_candidates(), _page_candidates() + 729);
  var cells = pageElement("board").querySelectorAll("[data-cell]");
  for (var i = 0; i < 81; i++) {
    var cell = cells[i];
    var digit = board[i] + 1;
    cell.dataset.digit = String(digit);
    cell.dataset.given = page.puzzle[i] !== "0" ? "yes" : "no";
    if (page.light[i]) cell.dataset.focus = page.light[i];
    else delete cell.dataset.focus;
    var text = digit > 0 ? String(digit) : "";
    var small = null;
    if (digit === 0 && page.candidatesShown) {
      small = "";
      for (var d = 0; d < 9; d++) small += flags[i * 9 + d] ? String(d + 1) : " ";
    }
    pageDrawCell(cell, text, small);
  }
  pageElement("board").classList.toggle("trying", pageTrying());
  pageElement("try").textContent = pageTrying() ? pageWord("try-now") : "";
}

function pageDrawCell(cell, text, small) {
  var key = small === null ? text : "c" + small;
  if (cell.dataset.drawn === key) return;
  cell.dataset.drawn = key;
  cell.textContent = "";
  if (small === null) {
    cell.textContent = text;
    return;
  }
  var grid = document.createElement("span");
  grid.className = "candidates";
  for (var d = 0; d < 9; d++) {
    var mark = document.createElement("span");
    mark.textContent = small[d] === " " ? "" : small[d];
    grid.appendChild(mark);
  }
  cell.appendChild(grid);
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

// Arrows move among the cells; Enter or space picks one.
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
  } else if ((event.key === "Enter" || event.key === " ") && pageTrying()) {
    pageTry(cell);
    event.preventDefault();
    event.stopPropagation();
  }
}

function pageTry(cell) {
  if (!pageTrying()) return;
  var right = cell.dataset.cell === String(page.hint.row + 1) + String(page.hint.column + 1);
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
  page.lastKey = code;
  performance.mark("masumekuri-key");
  var letter = String.fromCharCode(code);
  if (letter === "H" || letter === "h") page.candidatesShown = true;
  else if (letter !== "B" && letter !== "b") page.candidatesShown = false;
  delete pageElement("try").dataset.result;
  pageSetState("working");
  resolve(code);
}

function pageKeyDown(event) {
  if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
  var target = event.target;
  if (target.closest && target.closest("input, textarea, select")) return;
  // Space and Enter on a button or a cell are that control's own.
  if ((event.key === " " || event.key === "Enter") && target.closest &&
      target.closest("button, a, [data-cell]")) return;
  var code = 0;
  if (event.key === "Enter") code = 13;
  else if (event.key.length === 1) code = event.key.charCodeAt(0) < 128 ? event.key.charCodeAt(0) : 32;
  if (code === 0 || page.state !== "waiting") return;
  event.preventDefault();
  pageGiveKey(code);
}

// Sessions --------------------------------------------------------------------------------

// Ends the open session with Q, which writes nothing; resolves once it has ended.
function pageCloseSession() {
  if (!page.sessionEnded) return Promise.resolve();
  var ended = page.sessionEnded;
  if (page.state === "waiting") pageGiveKey(81);
  return ended;
}

function pageSessionOver(error) {
  if (error && !(error instanceof ExitStatus)) {
    pageNote(String(error));
  }
  pageShow();
  performance.mark("masumekuri-key-wait");
  stackRestore(page.stack);
  _free(page.pointer);
  page.pointer = 0;
  page.keyWaiter = null;
  pageSetState("ended");
  var done = page.resolveEnded;
  page.sessionEnded = null;
  done();
}

// Starts the console's dialogue on 81 digits ("0" for an empty cell).
function pageStart(digits) {
  return pageCloseSession().then(function () {
    page.puzzle = digits;
    page.unshown = "";
    page.lastKey = 0;
    page.hint = page.newHint = page.struck = null;
    page.lastEvent = "";
    page.light = {};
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
  });
}

// Copies bytes into the module's memory, 0-terminated; free it with _free.
function pageCopyIn(bytes) {
  var pointer = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, pointer);
  HEAPU8[pointer + bytes.length] = 0;
  return pointer;
}

// Loading ---------------------------------------------------------------------------------

function pageLoadNote(text) {
  pageElement("load-notes").textContent += text + "\n";
}

// The first puzzle of a text or a file, read as masumekuri-rate reads one.
function pageStartText(bytes) {
  pageElement("load-notes").textContent = "";
  var text = pageCopyIn(bytes);
  var out = _malloc(82);
  var others = _malloc(8);
  var line = _page_read_puzzle(text, bytes.length, out, others);
  var digits = UTF8ToString(out, 81);
  var more = HEAPF64[others >> 3];
  _free(text);
  _free(out);
  _free(others);
  if (line === 0) {
    pageLoadNote(pageWord("no-puzzle"));
    return Promise.resolve(false);
  }
  pageLoadNote(pageWord("taken-line", line));
  if (more > 0) pageLoadNote(pageWord("others", more));
  return pageStart(digits).then(function () {
    return true;
  });
}

function pageStartMade() {
  pageElement("load-notes").textContent = pageWord("making") + "\n";
  var needs = Number(pageElement("needs").value);
  var symmetry = Number(pageElement("symmetry").value);
  var seed = new Uint32Array(2);
  crypto.getRandomValues(seed);
  // Let the note be drawn before the module works.
  setTimeout(function () {
    var out = _malloc(82);
    var tries = _page_make_puzzle(needs, symmetry, seed[0] * 2097152 + (seed[1] & 2097151), out);
    var digits = UTF8ToString(out, 81);
    _free(out);
    pageElement("load-notes").textContent = pageWord("made", tries) + "\n";
    pageStart(digits);
  }, 0);
}

// "#" and 81 cells, "0" or "." for an empty one.
function pageLinkedPuzzle() {
  var hash = decodeURIComponent(location.hash.slice(1));
  if (hash === "") return null;
  if (!/^[0-9.]{81}$/.test(hash)) {
    pageLoadNote(pageWord("bad-link"));
    return null;
  }
  return hash.replace(/\./g, "0");
}

var pageSamples = {};

function pageStartSample() {
  pageStartText(new TextEncoder().encode(pageSamples[pageElement("sample").value]));
}

function pageWire() {
  document.documentElement.lang = pageLanguage;
  document.title = pageWord("title");
  document.querySelectorAll("[data-text]").forEach(function (element) {
    element.textContent = pageWord(element.dataset.text);
  });
  pageMakeBoard();
  pageSamples = JSON.parse(pageElement("samples").textContent);
  Object.keys(pageSamples).forEach(function (name) {
    var option = document.createElement("option");
    option.value = name;
    option.textContent = name.replace(/\.txt$/, "");
    pageElement("sample").appendChild(option);
  });
  if (pageSamples["singles.txt"]) pageElement("sample").value = "singles.txt";
  document.querySelectorAll("button[data-key]").forEach(function (button) {
    button.addEventListener("click", function () {
      pageGiveKey(button.dataset.key.charCodeAt(0));
    });
  });
  document.addEventListener("keydown", pageKeyDown);
  pageElement("paste-start").addEventListener("click", function () {
    pageStartText(new TextEncoder().encode(pageElement("paste").value));
  });
  pageElement("file").addEventListener("change", function () {
    var file = pageElement("file").files[0];
    if (file) file.arrayBuffer().then(function (buffer) {
      pageStartText(new Uint8Array(buffer));
    });
  });
  pageElement("sample-start").addEventListener("click", pageStartSample);
  pageElement("make-start").addEventListener("click", pageStartMade);
  pageElement("another").addEventListener("click", function () {
    pageElement("load").scrollIntoView();
    pageElement("paste").focus();
  });
  window.addEventListener("hashchange", function () {
    var linked = pageLinkedPuzzle();
    if (linked) pageStart(linked);
  });
}

Module["onRuntimeInitialized"] = function () {
  pageWire();
  var linked = pageLinkedPuzzle();
  if (linked) pageStart(linked);
  else pageStartSample();
};
