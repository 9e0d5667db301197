// The page holds its module whole and fetches nothing: not even the module's own data:
// address, which the loader would otherwise fetch before it decodes the base64 itself.
// eslint-disable-next-line no-var
var fetch;

// What the C library writes to standard error goes to the browser's console only: what
// the page says to the learner it is told as events (a repeated given, a skipped line),
// in the page's own words.
Module["printErr"] = function (line) {
  console.warn(line);
};
