// Times a keystroke in a "Make it yours" field to the preview cells handed to
// the chart, on a 150 × 150 cross-stitch chart with a words fill-in and a
// date fill-in placed as the designer places them. Each keystroke does what
// the panel does: the typed words cut to the field's letters, the form set in
// the store, every field's words read and fitted again (drawings of words
// already tried come from the fill-in cache), and the preview composited and
// shown. Run through bench/fill-ins.
import { summary } from "../../../bench-support/summary";
import type { LetteringPlaceholder } from "../../../document";
import { DEFAULT_LETTERING_SETTINGS } from "../../../fonts";
import { cutToLetters } from "../../../lettering";
import type { EditorCore } from "../../core/core";
import { DEFAULT_DATE_LAYOUT, monthNames, type PlaceholderField, type PlaceholderFit } from "../../helpers";
import { builtinFontLoader } from "../../testing/font-stack";
import { editorHarness } from "../../testing/harness";
import { updateTextSpec } from "../draft";
import { chooseTextTool } from "../open";
import { formFits, formKey, typeWords, typeYear } from "../make-it-yours-form";
import { commitDraft } from "../place";
import { placeholderFields, previewPlaceholders, setPlaceholderSpec } from "../placeholders";
import { setTextTyping, typeText } from "../typing";

const RUNS = Number(process.env.FILL_INS_BENCH_RUNS ?? 5);
const TARGET_MS = 50;
const NAME = "MAXIMILIANA";
const ARCHIVO = "google:archivoblack";

const fonts = builtinFontLoader();
await fonts.load(ARCHIVO);

const WORDS: LetteringPlaceholder = {
  label: "Baby's name",
  kind: "words",
  sample: "EMMA",
  overflow: "shrink",
  maxLetters: 10,
};
const DATE: LetteringPlaceholder = {
  label: "Birthday",
  kind: "date",
  sample: "03.14.2026",
  overflow: "shrink",
  dateFormat: DEFAULT_DATE_LAYOUT,
};

const CASES = [
  { name: "Sampler Block 14 rows", font: "vq.sampler-block", rows: 14 },
  { name: "Archivo Black 60 rows", font: ARCHIVO, rows: 60 },
];

/** Places words with the More tab's fill-in settings, as the designer does in the advanced mode. */
function placeFillIn(
  core: EditorCore,
  spec: LetteringPlaceholder,
  at: { col: number; row: number },
  font: string,
  rows: number,
) {
  chooseTextTool(core, at);
  updateTextSpec(core, { alphabetId: font, sizeRows: rows, key: 1 });
  setTextTyping(core, true, "chart");
  typeText(core, spec.sample, spec.sample.length, spec.sample.length, "forward");
  setPlaceholderSpec(core, spec);
  if (!commitDraft(core)) throw new Error(`${spec.label}: not placed`);
}

/** The chart, opened afresh (so nothing is cached yet), and its fields as the panel lists them. */
function openChart(c: (typeof CASES)[number]) {
  const h = editorHarness({
    cols: 150,
    rows: 150,
    props: { lettering: { fonts, settings: DEFAULT_LETTERING_SETTINGS } },
  });
  const core = h.ctl.core;
  placeFillIn(core, WORDS, { col: 40, row: 10 }, c.font, c.rows);
  placeFillIn(core, DATE, { col: 5, row: 90 }, c.font, c.rows);
  const fields = placeholderFields(core);
  if (fields.length !== 2 || fields.some((f) => f.font.state !== "ready"))
    throw new Error(`${c.name}: fields not ready`);
  core.store.set({ makeItYours: { words: {}, dates: {}, open: true } });
  return { core, fields };
}

/** The panel's last fits and the form key they were made for (its memo: the same words fit nothing again). */
const memo = new WeakMap<EditorCore, { key: string; fits: (PlaceholderFit | null)[] }>();

/** The panel's render and effect after the form changed: every field's words fitted, the fills previewed. */
function previewForm(core: EditorCore, fields: readonly PlaceholderField[]) {
  const key = formKey(core, fields, monthNames(core.t));
  const last = memo.get(core);
  if (last?.key === key) return last.fits;
  const fits = formFits(fields, key);
  previewPlaceholders(
    core,
    fits.flatMap((fit) => (fit?.fill ? [fit.fill] : [])),
  );
  memo.set(core, { key, fits });
  return fits;
}

/** A keystroke in a words field, then the preview. */
function keyInWords(core: EditorCore, fields: readonly PlaceholderField[], field: PlaceholderField, value: string) {
  typeWords(core, field, value);
  return previewForm(core, fields);
}

/** A keystroke in a date's Year (only a year from 1900 to 2200 is taken), then the preview. */
function keyInYear(core: EditorCore, fields: readonly PlaceholderField[], field: PlaceholderField, typed: string) {
  typeYear(core, field, monthNames(core.t), typed);
  return previewForm(core, fields);
}

const time = (run: () => unknown) => {
  const start = performance.now();
  run();
  return performance.now() - start;
};

console.log(
  "# a 150 × 150 cross-stitch chart; a words fill-in (10 letters, shrink) 40 columns in and a date fill-in in the same font",
);
console.log(
  "# each keystroke: cut, form set, both fields fitted (drawings cached by words and size), preview composited and shown",
);
console.log(`# each run opens the chart afresh, so the cache starts empty; ${RUNS} runs`);
for (const c of CASES) {
  const first: number[] = [];
  const letters: number[] = [];
  const back: number[] = [];
  const years: number[] = [];
  let shrunkTo = 0;
  let designer = 0;
  for (let run = 0; run < RUNS; run++) {
    const { core, fields } = openChart(c);
    const [words, date] = fields;
    for (let n = 1; n <= NAME.length; n++) {
      const ms = time(() => keyInWords(core, fields, words, NAME.slice(0, n)));
      (n === 1 ? first : letters).push(ms);
      if (!core.previewShown) throw new Error(`${c.name}: no preview after ${NAME.slice(0, n)}`);
    }
    // Backspace: these words were fitted two keystrokes ago (the eleventh letter is cut).
    back.push(time(() => keyInWords(core, fields, words, NAME.slice(0, 9))));
    let fits: (PlaceholderFit | null)[] = [];
    // The year typed over 2026: "2", "20" and "203" are outside the years and change nothing; "2030" is taken.
    for (const typed of ["2", "20", "203", "2030"]) {
      const ms = time(() => (fits = keyInYear(core, fields, date, typed)));
      if (typed === "2030") years.push(ms);
    }
    const fit = fits[0]!;
    if (!fit.fit?.ok || !core.previewShown) throw new Error(`${c.name}: ${NAME} not fitted`);
    shrunkTo = fit.size;
    designer = fit.designerSize;
  }
  console.log(`# ${c.name}: "${cutToLetters(WORDS, NAME)}" fitted at ${shrunkTo} rows (the designer's ${designer})`);
  const cold = summary(`first keystroke (cold), ${c.name}`, "ms", first, 2);
  const typing = summary(`keystroke typing ${NAME}, ${c.name}`, "ms", letters, 2);
  const backspace = summary(`backspace (cached), ${c.name}`, "ms", back, 2);
  const year = summary(`date year keystroke, ${c.name}`, "ms", years, 2);
  for (const [name, ms] of [
    [`first keystroke (cold), ${c.name}`, cold],
    [`keystroke typing ${NAME}, ${c.name}`, typing],
    [`backspace (cached), ${c.name}`, backspace],
    [`date year keystroke, ${c.name}`, year],
  ] as const)
    console.log(`${name} vs ${TARGET_MS} ms target: ${(ms / TARGET_MS).toFixed(2)}`);
}
