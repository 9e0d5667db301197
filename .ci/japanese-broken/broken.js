// Every fault .ci/japanese.py finds in the web page's words, each on a line of its own.
var WORDS = {
    paste: "問題を貼り付ける (81文字の行)",
    link: "この問題へのリンク:",
    skipped: "%1行目に 3 個あります",
    others: "他に問題があります",
    repeated: "同じ数字が重なっています",
};
