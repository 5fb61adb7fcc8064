// Whether a written text sends the maker to the chart, so that a document
// printing the text must print the chart pages with it. The words cover the
// instruction languages (English, German, French, Spanish, Italian,
// Portuguese, Dutch).

const CHART_WORDS = [
  "chart",
  "charts",
  "graph",
  "graphs",
  "grid",
  "grids",
  "diagram",
  "diagrams",
  "diagramm",
  "diagramma",
  "diagramme",
  "diagrammi",
  "diagrammen",
  "diagramms",
  "schaubild",
  "schaubilder",
  "schaubilds",
  "schéma",
  "schémas",
  "graphique",
  "graphiques",
  "grille",
  "grilles",
  "gráfico",
  "gráficos",
  "grafico",
  "grafici",
  "graficos",
  "schemi",
  "schema",
  "esquema",
  "esquemas",
  "grafiek",
  "grafieken",
  "telpatroon",
  "telpatronen",
];
const REFERENCE_WORDS = [
  "follow",
  "following",
  "repeat",
  "repeating",
  "use",
  "using",
  "consult",
  "see",
  "refer to",
  "referring to",
  "according to",
  "as shown in",
  "as shown on",
  "folgen",
  "folge",
  "folgt",
  "suivez",
  "suivant",
  "selon",
  "sigue",
  "siga",
  "segui",
  "secondo",
  "volg",
  "volgens",
];
const WORKING_WORDS = [
  "work",
  "make",
  "repeat",
  "repeating",
  "join",
  "attach",
  "place",
  "position",
  "pick up",
  "sew",
  "embroider",
  "stitch",
  "crochet",
  "knit",
  "complete",
  "finish",
  "continue",
];
const SHAPING_WORDS = [
  "shaping",
  "placements?",
  "positions?",
  "heights?",
  "pickups?",
  "buttonholes?",
  "patch(?:es)?",
  "motifs?",
  "patterns?",
  "panels?",
  "hood",
  "collar",
  "mask",
  "bands?",
  "borders?",
  "edging",
];

/** A whole word (or phrase, blanks between its words), not inside a longer word. */
const phrase = (words: readonly string[]): string =>
  `(?<![\\p{L}\\p{N}])(?:${words.map((w) => w.replace(/ /g, "\\s+")).join("|")})(?![\\p{L}\\p{N}])`;
const has = (words: readonly string[]) => new RegExp(phrase(words), "iu");

const CHART_WORD = new RegExp(phrase(CHART_WORDS), "giu");
const REFERENCE_WORD = new RegExp(phrase(REFERENCE_WORDS), "giu");
const PLAIN_TAIL = /^[\p{L}\p{N}' -]*$/u;
const BLOCKER = new RegExp(
  `${phrase(["but", "then", "because", "while", "although", "whereas", "when", "which", "who"])}|${phrase(["and"])}\\s+${phrase(["the", "this", "that", "these", "those", "your", "their", "its"])}`,
  "iu",
);
const WORKING = has(WORKING_WORDS);
const SHAPING = has(SHAPING_WORDS);
const WORKED_FROM = new RegExp(
  `${phrase(["from", "using", "following", "on", "in"])}(?:\\s+${phrase(["the", "this", "that", "these", "those", "their", "its", "saved", "marked", "numbered"])})*\\s*$`,
  "iu",
);
const READ = has(["read"]);
const READ_FOR = new RegExp(
  `${phrase(["for", "to find", "to locate", "to place"])}|${phrase(["row", "rows", "round", "rounds"])}\\s*\\d`,
  "iu",
);
const GERMAN_BY = new RegExp(`${phrase(["nach", "gemäß"])}\\s+${phrase(["dem", "der", "den"])}\\s*$`, "iu");
const GERMAN_WORK = has(["gearbeitet", "arbeiten", "häkeln", "stricken"]);
const AS_CHARTED = new RegExp(
  `${phrase(["as charted"])}|${phrase(["charted"])}\\s+${phrase(["join counts?", "buttonholes?", "positions?", "heights?", "shaping", "pickups?", "patch(?:es)?"])}`,
  "iu",
);

/** The leftmost reference word in `before` from which only letters, digits, apostrophes, blanks and hyphens run to its end, unblocked. */
function referenceLeadsTo(before: string): boolean {
  for (const match of before.matchAll(REFERENCE_WORD)) {
    const rest = before.slice(match.index + match[0].length);
    if (PLAIN_TAIL.test(rest)) return !BLOCKER.test(rest);
  }
  return false;
}

function sentenceRefersToChart(sentence: string): boolean {
  if (AS_CHARTED.test(sentence)) return true;
  for (const match of sentence.matchAll(CHART_WORD)) {
    const before = sentence.slice(0, match.index);
    const after = sentence.slice(match.index + match[0].length);
    if (referenceLeadsTo(before)) return true;
    const working = WORKING.test(before);
    if (working && WORKED_FROM.test(before)) return true;
    if (working && SHAPING.test(`${before} ${after}`)) return true;
    if (READ.test(before) && READ_FOR.test(after)) return true;
    if (GERMAN_BY.test(before) && GERMAN_WORK.test(after)) return true;
  }
  return false;
}

/**
 * Whether any line of the text, other than the ignored ones, holds a
 * sentence that sends the maker to the chart ("Follow the chart for the
 * yoke", "Work the hood as charted"). Sentences end at ".", "!", "?" or ";"
 * followed by white space; curly single quotes count as straight ones.
 */
export function refersToChart(text: string, ignoredLines: readonly string[] = []): boolean {
  const ignored = new Set(ignoredLines);
  return text
    .split(/\r\n|\r|\n/)
    .filter((line) => !ignored.has(line))
    .some((line) =>
      line
        .replace(/[\u2018\u2019]/g, "'")
        .split(/(?<=[.!?;])\s+/)
        .some(sentenceRefersToChart),
    );
}
