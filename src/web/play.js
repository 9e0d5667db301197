// Play mode: the learner fills the board of the coach's puzzle, and asks for a hint from the
// board as it stands. It runs in the module's scope after page.js and draws on the same
// board. Every hint is the module's: the coach's own narration of the board made of the
// givens and the learner's digits (page_play_hint), never worked out here; the script keeps
// only the rules a player sees at once (a digit twice in a unit, the candidates left).

Object.assign(PAGE_WORDS.ja, {
  "mode-coach": "コーチに教わる",
  "mode-play": "自分で解く",
  "mode-now-coach": "いまは：コーチに教わる",
  "mode-now-play": "いまは：自分で解く",
  "play-keys": "数字を入れる",
  "clear-cell": "消す",
  pencil: "メモ（M）",
  undo: "元に戻す",
  redo: "やり直す",
  "play-check": "確かめる（C）",
  "play-hint": "ヒント（?）",
  "play-fill": "候補をすべてメモする",
  "auto-marks": "数字を入れたら、同じ縦・横・小領域のメモからその数字を消す",
  "hint-wrong": "(%1,%2)の数字がちがいます。",
  "check-none": "まちがいはありません。",
  "check-some": "まちがいが%1個あります。",
  "no-single-none": "この問題には答えがありません。確かめることはできません。",
  "no-single-many": "この問題には答えが二つ以上あります。確かめることはできません。",
  solved: "完成です！ かかった時間は%1、ヒントは%2回でした。",
  "puzzle-of": "%1問目（全%2問）",
  "puzzle-previous": "前の問題",
  "puzzle-next": "次の問題",
  "puzzle-pick": "問題を選ぶ",
  "puzzle-line": "%1問目（%2行目）",
  "hint-none": "ヒントはまだありません。「ヒント」を押してください。",
});
Object.assign(PAGE_WORDS.en, {
  "mode-coach": "Coach me",
  "mode-play": "Play it myself",
  "mode-now-coach": "Mode: coach",
  "mode-now-play": "Mode: play",
  "play-keys": "Enter a digit",
  "clear-cell": "Clear",
  pencil: "Pencil (M)",
  undo: "Undo",
  redo: "Redo",
  "play-check": "Check (C)",
  "play-hint": "Hint (?)",
  "play-fill": "Fill in all candidates",
  "auto-marks": "A digit written removes that digit's marks from its row, column and box",
  "hint-wrong": "The digit in (%1,%2) is wrong.",
  "check-none": "No mistakes so far.",
  "check-some": { one: "%1 mistake.", other: "%1 mistakes." },
  "no-single-none": "This puzzle has no solution, so nothing can be checked.",
  "no-single-many": "This puzzle has more than one solution, so nothing can be checked.",
  solved: { by: 2, one: "Solved in %1, with %2 hint.", other: "Solved in %1, with %2 hints." },
  "puzzle-of": "Puzzle %1 of %2",
  "puzzle-previous": "Previous",
  "puzzle-next": "Next",
  "puzzle-pick": "Pick a puzzle",
  "puzzle-line": "Puzzle %1 (line %2)",
  "hint-none": "No hint yet. Press Hint.",
});

// How many puzzles a reload can come back to.
var PLAY_KEPT_PUZZLES = 5;
var PLAY_STORE = "masumekuri-play";
// The most puzzles of a collection kept for a reload.
var PLAY_KEPT_COLLECTION = 1000;

var play = {
  givens: "",          // the puzzle's 81 cells, "0" for an empty one
  cells: [],           // the board as it stands: 0 empty, else the digit
  origins: [],         // per cell: "given", "coach" (placed by the coach) or "learner"
  marks: [],           // per cell: bit d - 1 for each pencil mark d
  undo: [],            // steps, each a list of [cell, before, after] (see playCellState)
  redo: [],
  selected: 0,
  pencil: false,
  autoMarks: true,
  solution: null,      // the one solution's 81 digits, or null
  solutions: 0,        // 0, 1, or 2 for two or more
  wrong: {},           // cells marked by check or by a hint, until they change
  hint: null,          // the hint for `board`: its texts (and reports), how many shown
  hints: 0,            // hints asked in this game
  elapsed: 0,          // milliseconds played before `since`
  since: 0,            // performance.now() when the clock last started; 0 when stopped
  solved: false,
  handedToCoach: "",   // the board the coach was last started from
  collection: [],      // the puzzles of the last file or text: {line, digits}
  collectionIndex: 0,
  hintMarks: [],       // what the hint shown lights, by cell (page.js: pageNoMarks)
  decoder: new TextDecoder("shift_jis"),
  clock: 0,
};

function playMode() {
  return document.body.dataset.mode === "play";
}

// One cell as the history keeps it.
function playCellState(cell) {
  return [play.cells[cell], play.origins[cell], play.marks[cell]];
}

function playSetCell(cell, state) {
  play.cells[cell] = state[0];
  play.origins[cell] = state[1];
  play.marks[cell] = state[2];
}

function playPeers(cell) {
  var row = Math.floor(cell / 9);
  var column = cell % 9;
  var top = row - row % 3;
  var left = column - column % 3;
  var peers = [];
  for (var i = 0; i < 9; i++) {
    peers.push(row * 9 + i, i * 9 + column, (top + Math.floor(i / 3)) * 9 + left + i % 3);
  }
  return peers.filter(function (peer) {
    return peer !== cell;
  });
}

// The board as 81 characters, "0" for an empty cell.
function playBoard() {
  return play.cells.join("");
}

// Changes -----------------------------------------------------------------------------------

// Makes one undoable step of `changes` (cell -> new state), and redraws.
function playStep(changes) {
  var step = [];
  Object.keys(changes).forEach(function (key) {
    var cell = Number(key);
    var before = playCellState(cell);
    var after = changes[key];
    if (before.join() === after.join()) return;
    step.push([cell, before, after]);
    playSetCell(cell, after);
    delete play.wrong[cell];
  });
  if (step.length === 0) return;
  play.undo.push(step);
  play.redo = [];
  playChanged();
}

function playUndo(redo) {
  var from = redo ? play.redo : play.undo;
  var to = redo ? play.undo : play.redo;
  var step = play.solved ? null : from.pop();
  if (!step) return;
  step.forEach(function (change) {
    playSetCell(change[0], redo ? change[2] : change[1]);
    delete play.wrong[change[0]];
  });
  to.push(step);
  playChanged();
}

function playWrite(digit) {
  var cell = play.selected;
  if (play.origins[cell] === "given" || play.solved) return;
  var changes = {};
  if (play.pencil && digit > 0) {
    if (play.cells[cell] !== 0) return;
    changes[cell] = [0, "", play.marks[cell] ^ (1 << (digit - 1))];
  } else if (digit === 0) {
    changes[cell] = [0, "", play.cells[cell] !== 0 ? play.marks[cell] : 0];
  } else {
    changes[cell] = [digit, "learner", play.marks[cell]];
    if (play.autoMarks) {
      playPeers(cell).forEach(function (peer) {
        var bit = 1 << (digit - 1);
        if (play.marks[peer] & bit) changes[peer] = [play.cells[peer], play.origins[peer], play.marks[peer] & ~bit];
      });
    }
  }
  playStep(changes);
}

// The digits the rules leave each empty cell: none that its row, column or box holds.
function playFillCandidates() {
  if (play.solved) return;
  var changes = {};
  for (var cell = 0; cell < 81; cell++) {
    if (play.cells[cell] !== 0) continue;
    var marks = 511;
    playPeers(cell).forEach(function (peer) {
      if (play.cells[peer]) marks &= ~(1 << (play.cells[peer] - 1));
    });
    changes[cell] = [0, play.origins[cell], marks];
  }
  playStep(changes);
}

// Cells whose digit stands twice in a row, column or box.
function playConflicts() {
  var conflicts = {};
  for (var cell = 0; cell < 81; cell++) {
    if (!play.cells[cell]) continue;
    playPeers(cell).forEach(function (peer) {
      if (play.cells[peer] === play.cells[cell]) conflicts[cell] = true;
    });
  }
  return conflicts;
}

// The first cell, in reading order, whose digit is not the solution's.
function playWrongCells() {
  var wrong = [];
  if (!play.solution) return wrong;
  for (var cell = 0; cell < 81; cell++) {
    if (play.cells[cell] && String(play.cells[cell]) !== play.solution[cell]) wrong.push(cell);
  }
  return wrong;
}

function playCheck() {
  if (play.solutions !== 1 || play.solved) return;
  var wrong = playWrongCells();
  wrong.forEach(function (cell) {
    play.wrong[cell] = true;
  });
  playSay(wrong.length === 0 ? pageWord("check-none") : pageWord("check-some", wrong.length));
  playDraw();
}

function playSay(text) {
  pageElement("play-status").textContent = text;
}

// After every change: the hint's lights go (they were for the board before), the game may
// be won, and the place is kept.
function playChanged() {
  playClearHintLight();
  playSay("");
  playSolvedTest();
  playDraw();
  playKeep();
}

// A board full and right (the solution, or with none to compare, breaking no rule) is
// solved: the clock stops.
function playSolvedTest() {
  var full = play.cells.every(function (digit) {
    return digit !== 0;
  });
  var right = play.solution ? playBoard() === play.solution : Object.keys(playConflicts()).length === 0;
  if (!full || !right) return;
  play.solved = true;
  playStopClock();
}

// The hint ----------------------------------------------------------------------------------

// Called by the module, for page_play_hint: one text of the hint, and the report it ends
// with (play_hint.cpp lays it out) or null.
function playHintText(bytes, report) {
  play.hint.texts.push({ text: play.decoder.decode(bytes), report: report ? playReportSaid(report) : null });
}

function playHintFound(kind, row, column, digit) {
  play.hint.kind = kind;
  play.hint.row = row;
  play.hint.column = column;
  play.hint.digit = digit;
}

// A report as the page's coach keeps what it is told (page.js: pageReport and the rest).
function playReportSaid(flat) {
  var said = {
    type: "report", kind: flat[0], indexA: flat[1], indexB: flat[2], digitA: flat[3], digitB: flat[4],
    lost: Array.from(flat.slice(5, 86)), confinements: [], pairs: [],
  };
  var at = 87;
  for (var i = 0; i < flat[86]; i++, at += 10) {
    said.confinements.push({
      line: flat[at], box: flat[at + 1], held: flat[at + 2],
      struck: Array.from(flat.slice(at + 4, at + 4 + flat[at + 3])),
    });
  }
  var first = 148;
  for (var p = 0; p < flat[147]; p++, first += 6) {
    said.pairs.push({
      cells: [flat[first], flat[first + 1]], digits: [flat[first + 2], flat[first + 3]],
      lost: [flat[first + 4], flat[first + 5]],
    });
  }
  return said;
}

// The next hint for the board as it stands: a wrong digit first; else the coach's next
// hint, one text at a time.
function playAskHint() {
  if (play.solved) return;
  var board = playBoard();
  if (play.hint && play.hint.board === board) {
    if (play.hint.shown < play.hint.texts.length) play.hint.shown++;
    playShowHint();
    return;
  }
  play.hints++;
  var wrong = playWrongCells();
  if (wrong.length > 0) {
    play.wrong[wrong[0]] = true;
    play.hint = { board: board, shown: 1, kind: 0, wrongCell: wrong[0], texts: [{ text: "", report: null }] };
  } else {
    play.hint = { board: board, shown: 1, kind: 0, texts: [] };
    var pointer = pageCopyIn(new TextEncoder().encode(board));
    performance.mark("masumekuri-play-hint");
    play.hint.kind = _page_play_hint(pointer);
    performance.measure("masumekuri-play-hint-cost", "masumekuri-play-hint");
    _free(pointer);
  }
  playShowHint();
  playKeep();
}

// What the coach has told with the hint's texts shown so far, as page.js keeps it: a
// report, the advanced-puzzle text alone, a stage of the hint, or the ending.
function playSaid(hint) {
  var last = hint.texts[hint.shown - 1];
  if (last.report) return last.report;
  var ending = hint.kind === KIND.SOLVED || hint.kind === KIND.NONE;
  var stage = hint.shown - (hint.texts.length - (ending ? 1 : 3));
  if (stage < 1) return { type: "advanced" };
  if (ending) return { type: "ending", kind: hint.kind };
  return { type: "stage", kind: hint.kind, row: hint.row, column: hint.column, digit: hint.digit, stage: stage };
}

// The card's text for it: a stage's with the stages before it, as the coach's card has.
function playCardText(hint, said) {
  var first = said.type === "stage" ? hint.shown - said.stage : hint.shown - 1;
  return hint.texts.slice(first, hint.shown).map(function (text) {
    return text.text;
  }).join("");
}

function playShowHint() {
  var hint = play.hint;
  var card = pageElement("hint");
  card.dataset.shown = String(hint.shown);
  card.dataset.texts = String(hint.texts.length);
  delete card.dataset.stale;
  if (hint.wrongCell !== undefined) {
    var row = Math.floor(hint.wrongCell / 9) + 1;
    var column = hint.wrongCell % 9 + 1;
    playCardWords(PAGE_WORDS.ja["hint-wrong"].replace("%1", row).replace("%2", column),
                  pageLanguage === "ja" ? "" : pageWord("hint-wrong", row, column));
    play.hintMarks = pageNoMarks();
    play.hintMarks[hint.wrongCell].focus = "cell";
  } else {
    var said = playSaid(hint);
    pageDrawHint(said, playCardText(hint, said));
    play.hintMarks = pageMarksOf(said, play.cells.map(function (digit) {
      return digit - 1;
    }));
  }
  playDraw();
}

// The card with the coach's line (Japanese) and plain words beneath.
function playCardWords(coachLine, plain) {
  var card = pageElement("hint");
  delete card.dataset.drawn;
  var coach = pageElement("hint-coach");
  coach.textContent = "";
  if (coachLine) {
    var line = document.createElement("p");
    line.textContent = coachLine;
    coach.appendChild(line);
  }
  pageElement("hint-plain").textContent = plain;
}

function playClearHintLight() {
  play.hintMarks = pageNoMarks();
  if (playMode()) pageElement("hint").dataset.stale = "1";
}

// Drawing -------------------------------------------------------------------------------------

function playDraw() {
  if (!playMode()) return;
  var conflicts = playConflicts();
  var cells = pageElement("board").querySelectorAll("[data-cell]");
  for (var i = 0; i < 81; i++) {
    var cell = cells[i];
    var digit = play.cells[i];
    var mark = play.hintMarks[i];
    var marks = "";
    var small = "";
    for (var d = 1; d <= 9; d++) {
      var on = digit === 0 && play.marks[i] & (1 << (d - 1));
      if (on) marks += String(d);
      small += on ? String(d) : " ";
    }
    // The learner's marks, and the digits a step struck crossed out among them.
    pageDrawCell(cell, {
      digit: String(digit),
      given: play.origins[i] === "given" ? "1" : "0",
      solution: "",
      focus: mark.focus,
      same: mark.same ? "yes" : "",
      struck: mark.struck,
      text: digit ? String(digit) : "",
      small: digit === 0 && (marks || mark.struck) ? small : null,
    });
    playAttribute(cell, "by", digit && play.origins[i] !== "given" ? play.origins[i] : null);
    playAttribute(cell, "selected", i === play.selected ? "1" : null);
    cell.setAttribute("aria-selected", i === play.selected ? "true" : "false");
    playAttribute(cell, "conflict", conflicts[i] ? "1" : null);
    playAttribute(cell, "wrong", play.wrong[i] ? "1" : null);
    playAttribute(cell, "marks", marks || null);
    cell.tabIndex = i === play.selected ? 0 : -1;
  }
  pageElement("pencil").setAttribute("aria-pressed", play.pencil ? "true" : "false");
  pageElement("undo").disabled = play.undo.length === 0;
  pageElement("redo").disabled = play.redo.length === 0;
  pageElement("play-check").hidden = play.solutions !== 1;
  document.body.dataset.solved = play.solved ? "1" : "0";
  playShowClock();
}

function playAttribute(element, name, value) {
  pageSetData(element, name, value || "");
}

// What play draws, gone for the coach.
function playUndraw() {
  pageElement("board").querySelectorAll("[data-cell]").forEach(function (cell) {
    ["by", "selected", "conflict", "wrong", "struck", "same", "marks", "focus"].forEach(function (name) {
      delete cell.dataset[name];
    });
    cell.removeAttribute("aria-selected");
  });
}

function playClockText() {
  var seconds = Math.floor(playElapsed() / 1000);
  var minutes = Math.floor(seconds / 60);
  var hours = Math.floor(minutes / 60);
  var two = function (n) {
    return (n < 10 ? "0" : "") + n;
  };
  return (hours > 0 ? hours + ":" + two(minutes % 60) : String(minutes)) + ":" + two(seconds % 60);
}

function playElapsed() {
  return play.elapsed + (play.since ? performance.now() - play.since : 0);
}

function playStopClock() {
  play.elapsed = playElapsed();
  play.since = 0;
}

function playShowClock() {
  pageElement("play-time").textContent = playClockText();
  if (play.solved) playSay(pageWord("solved", playClockText(), play.hints));
}

// Modes ---------------------------------------------------------------------------------------

function playSetMode(mode) {
  document.body.dataset.mode = mode;
  pageElement("mode-now").textContent = pageWord(mode === "play" ? "mode-now-play" : "mode-now-coach");
}

// Play on `givens` from `cells` (81 characters each), with `origins` by cell; a kept game
// (from the browser's storage) comes back whole.
function playBegin(givens, cells, origins, kept) {
  playSetMode("play");
  play.givens = givens;
  play.cells = Array.from(cells, Number);
  play.origins = origins;
  play.marks = new Array(81).fill(0);
  play.undo = [];
  play.redo = [];
  play.wrong = {};
  play.hint = null;
  play.hints = 0;
  play.elapsed = 0;
  play.solved = false;
  if (kept) {
    play.marks = kept.marks;
    play.undo = kept.undo;
    play.redo = kept.redo;
    play.hints = kept.hints;
    play.elapsed = kept.elapsed;
  }
  play.since = performance.now();
  var pointer = pageCopyIn(new TextEncoder().encode(givens));
  play.solutions = _page_count_solutions(pointer);
  play.solution = play.solutions === 1 && _page_solve(pointer) ? UTF8ToString(pointer, 81) : null;
  _free(pointer);
  var card = pageElement("hint");
  delete card.dataset.shown;
  delete card.dataset.texts;
  playCardWords("", pageWord("hint-none"));
  playClearHintLight();
  if (play.solutions === 0) playSay(pageWord("no-single-none"));
  else if (play.solutions > 1) playSay(pageWord("no-single-many"));
  else playSay("");
  playSolvedTest();
  playDraw();
  playKeep();
  pageElement("board").querySelectorAll("[data-cell]")[play.selected].focus();
}

// "Play it myself" from the coach: the board as the coach has it. The coach's digits are
// set apart from the givens; a board the coach was handed from play keeps its learner's
// digits and its givens.
function playFromCoach() {
  if (playMode()) return;
  var coached = page.puzzle;
  if (coached === "") return;
  var board = Array.from(HEAP8.subarray(_page_board(), _page_board() + 81), function (cell) {
    return cell + 1;
  });
  var fromPlay = coached === play.handedToCoach;
  var givens = fromPlay ? play.givens : coached;
  var origins = board.map(function (digit, cell) {
    if (givens[cell] !== "0") return "given";
    if (digit === 0) return "";
    return fromPlay && coached[cell] !== "0" ? play.origins[cell] : "coach";
  });
  pageCloseSession().then(function () {
    playUndraw();
    playBegin(givens, board.join(""), origins, null);
  });
}

// "Coach me from here": the console's narration on the board as it stands.
function playToCoach() {
  if (!playMode()) return;
  play.handedToCoach = playBoard();
  pageStart(play.handedToCoach);
}

// Called by page.js as a coach session starts, on `digits`: play, if it was on, is kept
// and leaves the board to the coach.
function playCoachStarts(digits) {
  if (playMode()) {
    playStopClock();
    playKeep();
    playUndraw();
  }
  playSetMode("coach");
  delete document.body.dataset.solved;
  playAddress("#" + digits, false);
}

// The address and the kept games -----------------------------------------------------------------

function playAddress(hash, push) {
  if (location.hash === hash) return;
  if (push) history.pushState(null, "", hash);
  else history.replaceState(null, "", hash);
}

function playStored() {
  try {
    var stored = JSON.parse(localStorage.getItem(PLAY_STORE) || "{}");
    return stored && typeof stored === "object" ? stored : {};
  } catch (error) {
    return {};
  }
}

function playStore(stored) {
  try {
    localStorage.setItem(PLAY_STORE, JSON.stringify(stored));
  } catch (error) {
    // A full or forbidden storage only loses the resume.
  }
}

// The game in play, first among the last few kept; and its address.
function playKeep() {
  if (!playMode()) return;
  playAddress("#" + play.givens + "/" + playBoard(), false);
  var stored = playStored();
  var games = (stored.games || []).filter(function (game) {
    return game.givens !== play.givens;
  });
  games.unshift({
    givens: play.givens, cells: playBoard(), origins: play.origins, marks: play.marks,
    undo: play.undo, redo: play.redo, hints: play.hints, elapsed: playElapsed(),
  });
  stored.games = games.slice(0, PLAY_KEPT_PUZZLES);
  stored.autoMarks = play.autoMarks;
  // A large collection is not kept: it would be written again at every move.
  stored.collection = play.collection.length <= PLAY_KEPT_COLLECTION ? play.collection : [];
  stored.collectionIndex = play.collectionIndex;
  playStore(stored);
}

// The kept game of `givens` (and of `cells`, when given), if the storage holds a whole one.
function playKeptGame(givens, cells) {
  return (playStored().games || []).filter(function (game) {
    return game && game.givens === givens && (cells === undefined || game.cells === cells) &&
      [game.origins, game.marks].every(function (list) {
        return Array.isArray(list) && list.length === 81;
      }) && Array.isArray(game.undo) && Array.isArray(game.redo) &&
      typeof game.hints === "number" && typeof game.elapsed === "number" &&
      /^[0-9]{81}$/.test(game.cells);
  })[0] || null;
}

// "#" + 81 givens + "/" + 81 cells: play from there, and from the kept game when it is the
// same board. Returns whether the address was play's.
function playOpenAddress() {
  var found = /^#([0-9.]{81})\/([0-9.]{81})$/.exec(location.hash);
  if (!found) return false;
  var givens = found[1].replace(/\./g, "0");
  var cells = found[2].replace(/\./g, "0");
  var kept = playKeptGame(givens, cells);
  var origins = Array.from(cells, function (digit, cell) {
    if (givens[cell] !== "0") return "given";
    return digit === "0" ? "" : "learner";
  });
  pageCloseSession().then(function () {
    playUndraw();
    playBegin(givens, playMerged(givens, cells), kept ? kept.origins : origins, kept);
  });
  return true;
}

// The givens always stand, whatever the address says of their cells.
function playMerged(givens, cells) {
  return Array.from(cells, function (digit, cell) {
    return givens[cell] !== "0" ? givens[cell] : digit;
  }).join("");
}

// A collection of puzzles ---------------------------------------------------------------------------

// Called by the module for every puzzle the page's reader finds (page_session.cpp), in
// order: 81 cells, -1 for an empty one. A reading starts with playCollectionStarts.
function playCollectionPuzzle(line, cells) {
  var digits = Array.from(cells, function (cell) {
    return cell + 1;
  }).join("");
  play.collection.push({ line: line, digits: digits });
}

function playCollectionStarts() {
  play.collection = [];
  play.collectionIndex = 0;
}

function playShowCollection() {
  var many = play.collection.length > 1;
  pageElement("collection").hidden = !many;
  if (!many) return;
  pageElement("puzzle-of").textContent = pageWord("puzzle-of", play.collectionIndex + 1, play.collection.length);
  var pick = pageElement("puzzle-pick");
  if (pick.options.length !== play.collection.length || pick.dataset.first !== play.collection[0].digits) {
    pick.textContent = "";
    play.collection.forEach(function (puzzle, index) {
      var option = document.createElement("option");
      option.value = String(index);
      option.textContent = pageWord("puzzle-line", index + 1, puzzle.line);
      pick.appendChild(option);
    });
    pick.dataset.first = play.collection[0].digits;
  }
  pick.value = String(play.collectionIndex);
  pageElement("puzzle-previous").disabled = play.collectionIndex === 0;
  pageElement("puzzle-next").disabled = play.collectionIndex === play.collection.length - 1;
}

// The collection's puzzle `index`, in the mode the page is in.
function playGoTo(index) {
  if (index < 0 || index >= play.collection.length) return;
  play.collectionIndex = index;
  playShowCollection();
  var digits = play.collection[index].digits;
  if (playMode()) {
    playKeep();
    var kept = playKeptGame(digits);
    playAddress("#" + digits, true);
    if (kept) playBegin(digits, kept.cells, kept.origins, kept);
    else playBegin(digits, digits, Array.from(digits, function (d) {
      return d !== "0" ? "given" : "";
    }), null);
  } else {
    playAddress("#" + digits, true);
    pageStart(digits);
  }
}

// Keys ----------------------------------------------------------------------------------------

// Play's keys, before the coach's: in play no key reaches the coach.
function playKeyDown(event) {
  if (!playMode() || event.isComposing) return;
  var target = event.target;
  if (target.closest && target.closest("input, textarea, select")) return;
  var key = event.key;
  var handled = true;
  if ((event.ctrlKey || event.metaKey) && !event.altKey) {
    var letter = key.toLowerCase();
    if (letter === "z" && !event.shiftKey) playUndo(false);
    else if (letter === "y" || (letter === "z" && event.shiftKey)) playUndo(true);
    else handled = false;
  } else if (event.ctrlKey || event.metaKey || event.altKey) {
    handled = false;
  } else if (/^[1-9]$/.test(key)) {
    playWrite(Number(key));
  } else if (key === "0" || key === "Backspace" || key === "Delete") {
    playWrite(0);
  } else if (key === "m" || key === "M") {
    play.pencil = !play.pencil;
    playDraw();
  } else if (key === "c" || key === "C") {
    playCheck();
  } else if (key === "?") {
    playAskHint();
  } else if (key === "p" || key === "P") {
    playToCoach();
  } else if (key.indexOf("Arrow") === 0) {
    var moves = { ArrowUp: -9, ArrowDown: 9, ArrowLeft: -1, ArrowRight: 1 };
    var next = play.selected + moves[key];
    var sameRow = Math.floor(next / 9) === Math.floor(play.selected / 9);
    if (next >= 0 && next < 81 && (moves[key] % 9 !== 0 ? sameRow : true)) playSelect(next);
  } else {
    // Buttons keep Space and Enter; every other key stops here, short of the coach.
    handled = false;
    if ((key === " " || key === "Enter") && target.closest && target.closest("button, a")) return;
  }
  if (handled) event.preventDefault();
  event.stopImmediatePropagation();
}

function playSelect(cell) {
  play.selected = cell;
  playDraw();
  pageElement("board").querySelectorAll("[data-cell]")[cell].focus();
}

function playWire() {
  window.addEventListener("keydown", playKeyDown, true);
  pageElement("board").addEventListener("click", function (event) {
    var cell = event.target.closest("[data-cell]");
    if (!cell || !playMode()) return;
    var cells = Array.from(pageElement("board").querySelectorAll("[data-cell]"));
    playSelect(cells.indexOf(cell));
  });
  var buttons = {
    "mode-play": playFromCoach,
    "mode-coach": playToCoach,
    pencil: function () {
      play.pencil = !play.pencil;
      playDraw();
    },
    undo: function () {
      playUndo(false);
    },
    redo: function () {
      playUndo(true);
    },
    "play-check": playCheck,
    "play-hint": playAskHint,
    "play-fill": playFillCandidates,
    "puzzle-previous": function () {
      playGoTo(play.collectionIndex - 1);
    },
    "puzzle-next": function () {
      playGoTo(play.collectionIndex + 1);
    },
  };
  Object.keys(buttons).forEach(function (id) {
    pageElement(id).addEventListener("click", buttons[id]);
  });
  document.querySelectorAll("[data-play-digit]").forEach(function (button) {
    button.addEventListener("click", function () {
      playWrite(Number(button.dataset.playDigit));
    });
  });
  pageElement("puzzle-pick").addEventListener("change", function () {
    playGoTo(Number(pageElement("puzzle-pick").value));
  });
  var stored = playStored();
  play.autoMarks = stored.autoMarks !== false;
  pageElement("auto-marks").checked = play.autoMarks;
  pageElement("auto-marks").addEventListener("change", function () {
    play.autoMarks = pageElement("auto-marks").checked;
    playKeep();
  });
  if (Array.isArray(stored.collection)) {
    play.collection = stored.collection.filter(function (puzzle) {
      return puzzle && /^[0-9]{81}$/.test(puzzle.digits) && typeof puzzle.line === "number";
    });
    var index = Number(stored.collectionIndex);
    play.collectionIndex = index >= 0 && index < play.collection.length ? index : 0;
  }
  playShowCollection();
  playSetMode("coach");
  // The clock shows whole seconds; the time kept is the clock's.
  play.clock = setInterval(function () {
    if (playMode() && !play.solved) playShowClock();
  }, 1000);
  document.addEventListener("visibilitychange", function () {
    if (!playMode() || play.solved) return;
    if (document.hidden) {
      playStopClock();
      playKeep();
    } else if (!play.since) {
      play.since = performance.now();
    }
  });
  window.addEventListener("pagehide", playKeep);
}
