// The page holds its module whole and fetches nothing: not even the module's own data:
// address, which the loader would otherwise fetch before it decodes the base64 itself.
// eslint-disable-next-line no-var
var fetch;

// What the C library writes to standard error (a warning about the givens) is shown on
// the page, one line at a time.
Module["printErr"] = function (line) {
  pageNote(line);
};
