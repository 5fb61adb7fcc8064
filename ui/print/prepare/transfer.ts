// Prepared documents on their way out of the preparation worker. What
// cannot be copied across is left behind: the fonts (sent once as bytes),
// the wording's text functions and the part-stitch objects. The interface
// builds them again: the same wording from the same chart and choice, with
// the worker's texts laid over it and its materials lede made the same way.
import { BackstitchLines, FractionalStitches, type Pattern } from "../../document";
import type { BackstitchLine, FractionalCell } from "../../base/vocabulary";
import { printFontSetFromBytes, type PrintFontSet } from "../fonts/print-fonts";
import { makePrintTranslator } from "../languages/languages";
import { printLanguagePack } from "../languages/pack";
import type { PrintDocument } from "../pages/document";
import { formedLede, joinedLede, materialsLedeForm } from "../sizes/blocks";
import type { PrintTranslate, PrintWording } from "../wording/wording";
import { requestTranslator, type PrintPrepareRequest, type PrintPrepareResult } from "./garments";

/** A document as it crosses: its wording's texts only, its lede as made, its part stitches as lists. */
export interface PackedPrintDocument extends Omit<PrintDocument, "fonts" | "wording" | "objects"> {
  readonly wording: Readonly<Record<string, string>>;
  /** What the document's lede adds after the default lede (or after `materialsLedeText`). */
  readonly materialsLedeSuffix: string;
  /** A lede in place of the default one: a catalogue text counted by the key's colours. */
  readonly materialsLedeText?: {
    readonly key: string;
    readonly values: Readonly<Record<string, string | number>>;
  };
  readonly fractional: readonly (readonly [index: number, cell: FractionalCell])[];
  readonly backstitch: readonly BackstitchLine[];
}

export type PackedPrintResult = Omit<PrintPrepareResult, "documents"> & {
  readonly documents: readonly PackedPrintDocument[];
};

type Wordings = Pick<PrintPrepareRequest, "strings" | "locale" | "choice">;

export const LEDE_NOT_TRANSFERABLE = "The materials wording could not be transferred safely.";

/** The wording a document's chart prints with by default in the request's language. */
/** The request's translators, made once for all of a result's documents. */
interface Words extends Wordings {
  readonly t: PrintTranslate;
  readonly printed: PrintTranslate;
}

function wordsOf(request: Wordings): Words {
  const t = requestTranslator(request);
  return { ...request, t, printed: makePrintTranslator(t, request.choice) };
}

const defaultWording = (pattern: Pattern, words: Words): PrintWording =>
  printLanguagePack(words.t, words.locale, pattern, words.choice).wording;

type LedeArguments = Parameters<PrintWording["materialsLede"]>;
const EMPTY_PROBE: LedeArguments = ["yarn", "", 0];
const YARN_PROBE: LedeArguments = ["yarn", "worsted", 3];
const ledeOf = (wording: PrintWording, probe: LedeArguments) => wording.materialsLede(...probe);

function packDocument(doc: PrintDocument, words: Words): PackedPrintDocument {
  const { fonts: _fonts, wording, objects, ...rest } = doc;
  const texts = Object.fromEntries(
    Object.entries(wording).filter((entry): entry is [string, string] => typeof entry[1] === "string"),
  );
  const form = materialsLedeForm(wording);
  let lede: Pick<PackedPrintDocument, "materialsLedeSuffix" | "materialsLedeText">;
  if (form?.key !== undefined) {
    lede = { materialsLedeSuffix: form.suffix, materialsLedeText: { key: form.key, values: form.values ?? {} } };
  } else {
    const base = defaultWording(doc.pattern, words);
    const own = ledeOf(wording, EMPTY_PROBE);
    const start = ledeOf(base, EMPTY_PROBE);
    if (!own.startsWith(start)) throw new Error(LEDE_NOT_TRANSFERABLE);
    const suffix = own.slice(start.length).trimStart();
    // The default lede of no yarn text is empty, so a lede of another making passes the first probe.
    if (ledeOf(wording, YARN_PROBE) !== joinedLede(ledeOf(base, YARN_PROBE), suffix))
      throw new Error(LEDE_NOT_TRANSFERABLE);
    lede = { materialsLedeSuffix: suffix };
  }
  return {
    ...rest,
    wording: texts,
    ...lede,
    fractional: objects?.fractional ? objects.fractional.entries() : [],
    backstitch: objects?.backstitch ? [...objects.backstitch.lines()] : [],
  };
}

/** The result with its documents in the form that crosses to the interface; throws when a lede cannot be sent. */
export function packPrintResult(result: PrintPrepareResult, request: Wordings): PackedPrintResult {
  const words = wordsOf(request);
  return { ...result, documents: result.documents.map((doc) => packDocument(doc, words)) };
}

function unpackDocument(packed: PackedPrintDocument, words: Words, fonts: PrintFontSet): PrintDocument {
  const {
    wording: texts,
    materialsLedeSuffix: suffix,
    materialsLedeText: text,
    fractional,
    backstitch,
    ...rest
  } = packed;
  const base = defaultWording(packed.pattern, words);
  const form = { suffix, ...(text ? { key: text.key, values: text.values } : {}) };
  const wording: PrintWording = {
    ...base,
    ...texts,
    ...(suffix !== "" || text ? { materialsLede: formedLede(form, base.materialsLede, words.printed) } : {}),
  };
  const parts = new FractionalStitches();
  for (const [index, cell] of fractional) parts.set(index, cell);
  const lines = new BackstitchLines();
  lines.replaceAll(backstitch);
  return { ...rest, wording, fonts, objects: { fractional: parts, backstitch: lines } };
}

/** The prepared result on the interface thread: the fonts parsed once (unless given) and shared by every document. */
export function unpackPrintResult(
  result: PackedPrintResult,
  request: Wordings & Pick<PrintPrepareRequest, "fontBytes">,
  fonts: PrintFontSet = printFontSetFromBytes(request.fontBytes),
): PrintPrepareResult {
  const words = wordsOf(request);
  return { ...result, documents: result.documents.map((doc) => unpackDocument(doc, words, fonts)) };
}
