// A garment printed as a short series of print documents numbered as one
// file: the cover, materials and notes of the whole garment, one document
// per piece chart (and colourway), and the terms.
import type { RgbaPicture } from "../../base/services/types";
import { GARMENT_PIECE_KEY, noStitchOf, paletteKey, type PaletteEntry, type Pattern } from "../../document";
import { englishGarmentWording } from "../../garments";
import { enWording, type InstructionWording } from "../../instructions";
import { buildPrintDocument, type PrintDocumentRequest } from "../builder/build-document";
import { buildPrintInfo, type PrintInfo } from "../info/info";
import { readPrintLanguageChoice } from "../languages/languages";
import { printLanguagePack, type PrintLanguagePack } from "../languages/pack";
import { expandColorways, type Colorway } from "../legend/colorways";
import type { PrintDocument, PrintPage } from "../pages/document";
import { makingEssentialsLines } from "../pages/written/essentials";
import { instructionsForPrint } from "../pages/written/for-print";
import { refersToChart } from "../pages/written/refers-to-chart";
import { noSections, type PrintSettings } from "../settings/print-settings";
import { translatePrintEnglish } from "../wording/default-wording";
import {
  applyMaterialSymbols,
  assignMaterialSymbols,
  bustReplacementSpan,
  collectWrittenColorLabels,
  combineMaterials,
  cutYarnYards,
  materialIdentity,
  notesWithQuantity,
  writtenColorLabelsFor,
  type MaterialSymbols,
  type MaterialsChart,
} from "./materials";
import { field, pieceQuantity, recordOf } from "./pieces";
import { checkSavedGarment } from "./saved-check";
import { sameStable } from "./stable-form";

/** What a garment piece's document is built from: the builder's request, and the note on English construction. */
export type GarmentBuilderInput = PrintDocumentRequest & { readonly garmentConstructionNote?: string };

export interface GarmentDocumentRequest {
  readonly pieces: readonly Pattern[];
  /** Per piece, the name it prints under. */
  readonly pieceNames?: readonly string[];
  readonly title: string;
  readonly settings: PrintSettings;
  /** The builder input of a piece chart (fonts, language, brand, notice …). */
  readonly inputFor: (chart: Pattern) => GarmentBuilderInput;
  readonly makingNotes?: string;
  /** The symbols to print the materials with; assigned over the pieces without them. */
  readonly materialSymbols?: MaterialSymbols;
  readonly uniqueKeyLetters?: boolean;
  /** Charts whose colours the key must show. */
  readonly additionalKeyPatterns?: readonly Pattern[];
  /** Pages of earlier documents of the same file. */
  readonly pageOffset?: number;
  readonly coverPicture?: RgbaPicture | null;
  readonly coverSizeText?: string;
  readonly coverSizeLabel?: string;
  readonly coverDesignedText?: string;
  readonly coverKeyText?: string;
  readonly coverGridText?: string;
  readonly coverFinishedText?: string;
  /** The labels the written rows give each material, by material identity: the key shows them. */
  readonly writtenColorLabels?: ReadonlyMap<string, readonly string[]>;
}

export const CHARTS_INCLUDED_NOTE = "Charts are included because the making or assembly notes refer to them.";
const SLEEVE = englishGarmentWording.text("piece.sleeve");

const sideless = (record: Readonly<Record<string, unknown>>) => {
  const { pieceId: _id, qty: _qty, sleeveSide: _side, pieceName: _name, ...rest } = record;
  const sections = Array.isArray(rest.sectionByColumn) ? rest.sectionByColumn : [];
  const notches = Array.isArray(rest.notches) ? rest.notches : [];
  return {
    ...rest,
    sectionByColumn: sections.map((s) =>
      s === "sleeves_right" ? "sleeves" : s === "sleeves_right_back" ? "sleeves_back" : s,
    ),
    notches: notches.map((notch: { meets?: unknown }) =>
      typeof notch?.meets === "string" ? { ...notch, meets: notch.meets.replace(/_(left|right)$/, "_side") } : notch,
    ),
  };
};

/** The chart apart from its id, title, times, cells and piece record. */
const chartBody = (chart: Pattern) => {
  const { id: _id, cells: _cells, extensions, meta, ...rest } = chart;
  const { title: _title, createdAt: _created, updatedAt: _updated, ...text } = meta;
  const { [GARMENT_PIECE_KEY]: _record, "marrowlace.noStitch": _marks, ...others } = extensions;
  return { ...rest, meta: text, extensions: others };
};

const sameArray = (a: ArrayLike<number> | undefined, b: ArrayLike<number> | undefined) =>
  (a?.length ?? 0) === (b?.length ?? 0) && Array.prototype.every.call(a ?? [], (v: number, i: number) => v === b![i]);

/** Two sleeves of quantity 1 that are the same but for their side. */
function matchingSleeves(left: Pattern, right: Pattern): boolean {
  const a = recordOf(left);
  const b = recordOf(right);
  return (
    a !== undefined &&
    b !== undefined &&
    field(a, "sleeveSide") === "left" &&
    field(b, "sleeveSide") === "right" &&
    pieceQuantity(left) === 1 &&
    pieceQuantity(right) === 1 &&
    sameArray(left.cells, right.cells) &&
    sameArray(noStitchOf(left)?.mask, noStitchOf(right)?.mask) &&
    sameStable(chartBody(left), chartBody(right)) &&
    sameStable(sideless(a), sideless(b))
  );
}

/**
 * A left and a right sleeve that differ only in their side as one "Sleeve"
 * of quantity 2 in the left one's place; the right one and its name dropped.
 */
export function mergeMatchingSleeves(
  pieces: readonly Pattern[],
  names?: readonly string[],
): { pieces: Pattern[]; names?: string[] } {
  const side = (s: string) =>
    pieces.findIndex((chart) => recordOf(chart) && field(recordOf(chart)!, "sleeveSide") === s);
  const [l, r] = [side("left"), side("right")];
  const out = { pieces: [...pieces], ...(names ? { names: [...names] } : {}) };
  if (l < 0 || r < 0 || !matchingSleeves(pieces[l], pieces[r])) return out;
  const left = pieces[l];
  const record = recordOf(left)!;
  const { sleeveSide: _side, ...rest } = record;
  const pieceName = String(field(record, "pieceName") ?? "");
  const title = pieceName !== "" ? left.meta.title.replace(pieceName, SLEEVE) : left.meta.title;
  const make = englishGarmentWording.text("note.makeQty", { qty: 2 });
  out.pieces[l] = {
    ...left,
    meta: { ...left.meta, title, notes: `${left.meta.notes}\n${make}` },
    extensions: { ...left.extensions, [GARMENT_PIECE_KEY]: { ...rest, qty: 2, pieceName: SLEEVE } },
  };
  if (out.names) out.names[l] = SLEEVE;
  out.pieces.splice(r, 1);
  out.names?.splice(r, 1);
  return out;
}

interface ColorwaySet {
  readonly colorway: Colorway;
  readonly chart: Pattern;
}

interface Group {
  readonly name: string;
  /** Per piece, its set of this colourway (or its first). */
  readonly members: readonly ColorwaySet[];
}

const languageOf = (input: GarmentBuilderInput, chart: Pattern): PrintLanguagePack =>
  input.language ?? printLanguagePack(translatePrintEnglish, "en-US", chart, readPrintLanguageChoice(chart));

const inEnglish = (language: PrintLanguagePack) => (language.algorithmWording.language ?? "en") === "en";

/**
 * The lines under each abbreviations heading of the pieces' written rows
 * (or, with the rows not printed or not written, of the lines printed
 * beside their charts), each heading once with its lines once.
 */
function mergedAbbreviations(
  charts: readonly Pattern[],
  inputFor: (chart: Pattern) => GarmentBuilderInput,
  rowsPrinted: boolean,
): string {
  const blocks = new Map<string, string[]>();
  for (const chart of charts) {
    const language = languageOf(inputFor(chart), chart);
    const wording: InstructionWording = inEnglish(language) ? language.algorithmWording : enWording();
    const heading = `${wording.abbreviationsHeading}${wording.headingSuffix ?? ":"}`;
    const written = instructionsForPrint(chart, { section: rowsPrinted, wording });
    const lines =
      written.state === "included"
        ? written.text.split("\n")
        : makingEssentialsLines({ pattern: chart, wording: language.wording, algorithmWording: wording });
    const at = lines.findIndex((line) => line.trim() === heading);
    if (at < 0) continue;
    const list = blocks.get(heading) ?? [];
    for (const line of lines.slice(at + 1)) {
      if (line.trim() === "") break;
      if (!list.includes(line.trim())) list.push(line.trim());
    }
    blocks.set(heading, list);
  }
  return [...blocks]
    .filter(([, lines]) => lines.length > 0)
    .map(([heading, lines]) => [heading, ...lines].join("\n"))
    .join("\n\n");
}

/** Pages of the document with the given fields added to every page of that kind. */
const marked = (doc: PrintDocument, kind: PrintPage["kind"], fields: object): PrintDocument =>
  Object.keys(fields).length === 0
    ? doc
    : { ...doc, pages: doc.pages.map((page) => (page.kind === kind ? ({ ...page, ...fields } as PrintPage) : page)) };

/**
 * The garment's print documents: the cover, materials and notes of the
 * whole garment; per piece (and colourway) its chart and written rows; the
 * terms. Page numbers run on over them from the request's offset, and
 * every document counts the pages of all of them. No pieces give none.
 */
export function buildGarmentDocuments(request: GarmentDocumentRequest): PrintDocument[] {
  request.pieces.forEach(pieceQuantity);
  const { pieces, names } = mergeMatchingSleeves(request.pieces, request.pieceNames);
  if (pieces.length === 0) return [];
  const firstInput = request.inputFor(pieces[0]);
  const making = firstInput.includeMakingEssentials === true;
  const essentials = making || firstInput.includeMaterialsEssentials === true;
  const language = languageOf(firstInput, pieces[0]);
  const asked = request.settings.sections;

  const pieceNotes = [request.makingNotes ?? "", ...pieces.map((chart) => chart.meta.notes)];
  const chartsNeeded = making && asked.instructions && !asked.chart && pieceNotes.some((text) => refersToChart(text));
  const settings = chartsNeeded ? { ...request.settings, sections: { ...asked, chart: true } } : request.settings;
  const sections = settings.sections;

  const expanded = pieces.map((chart) =>
    expandColorways(chart, settings.colorwayId).map(({ colorway, pattern }) => ({
      colorway,
      chart: making ? notesWithQuantity(pattern) : pattern,
    })),
  );
  const symbols =
    request.materialSymbols ??
    assignMaterialSymbols(
      expanded.flat().map((set) => set.chart),
      {
        uniqueKeyLetters: request.uniqueKeyLetters === true,
        ...(making ? { dedupeLabel: language.algorithmWording.dedupeLabel } : {}),
      },
    );
  const sets: ColorwaySet[][] = expanded.map((list) =>
    list.map((set) => ({ ...set, chart: applyMaterialSymbols(set.chart, symbols) })),
  );
  const pieceName = (i: number) => names?.[i] ?? request.inputFor(pieces[i]).info?.title ?? pieces[i].meta.title;

  const grouped = making && sets.some((list) => list.length > 1);
  const groups: Group[] = [];
  if (grouped) {
    const ids = [...new Set(sets.flatMap((list) => list.map((set) => set.colorway.id)))];
    for (const id of ids) {
      const members = sets.map((list) => list.find((set) => set.colorway.id === id) ?? list[0]);
      const same = members.every((m) => m.colorway.name === members[0].colorway.name);
      const name = same
        ? members[0].colorway.name
        : members.map((m, i) => `${pieceName(i)}: ${m.colorway.name}`).join(" / ");
      groups.push({ name, members });
    }
  }

  const draft = making
    ? checkSavedGarment(pieces, { allowRemovedPieces: true, allowQuantityEdits: true })?.made
    : undefined;
  /** The materials of one chart per piece (a group), or of every set of every piece. */
  const materialsOf = (members: readonly (readonly ColorwaySet[])[]): MaterialsChart => {
    const charts = members.flatMap((list) => list.map((set) => set.chart));
    const combined = combineMaterials(charts, {
      title: request.title,
      names: members.flatMap((list, i) => list.map(() => pieceName(i))),
      pieceOf: members.flatMap((list, i) => list.map(() => i)),
      essentials,
      extraYards: new Map(charts.map((chart) => [chart, cutYarnYards(chart, draft)])),
    });
    return withKeyColours(combined, request.additionalKeyPatterns ?? [], symbols);
  };
  const materials = materialsOf(grouped ? groups[0].members.map((m) => [m]) : sets);

  const abbreviations = making
    ? mergedAbbreviations(
        sets.flat().map((set) => set.chart),
        request.inputFor,
        sections.instructions,
      )
    : "";
  const documents: PrintDocument[] = [];
  let offset = request.pageOffset ?? 0;
  const add = (doc: PrintDocument) => {
    if (doc.pages.length === 0) return;
    documents.push(doc);
    offset += doc.pages.length;
  };
  const wantFirst =
    sections.cover || sections.materials || (sections.notes && pieces.some((chart) => chart.meta.notes.trim() !== ""));
  // What the first document prints, which the pieces' rows then leave out.
  let printedNotes = "";
  if (wantFirst || abbreviations !== "") {
    const notes = firstNotes(request, pieces, sets, materials, abbreviations, chartsNeeded, making, pieceName);
    printedNotes = notes;
    const info: Partial<PrintInfo> = {
      title: request.title,
      notes,
      sizeText: request.coverSizeText ?? "",
      gridText: request.coverGridText ?? "",
      finishedText: request.coverFinishedText ?? "",
      rowsText: "",
      ...(request.coverSizeText
        ? {
            exportSizes: {
              label: request.coverSizeLabel ?? language.wording.specFinished,
              text: request.coverSizeText,
              designed: request.coverDesignedText ?? "",
              key: request.coverKeyText ?? "",
            },
          }
        : {}),
    };
    const writtenLabels = request.writtenColorLabels
      ? writtenColorLabelsFor(materials, [], false, request.writtenColorLabels)
      : making && sections.instructions
        ? writtenColorLabelsFor(
            materials,
            [],
            false,
            collectWrittenColorLabels(
              sets.flatMap((list, i) =>
                list.map((set) => ({
                  pattern: set.chart,
                  scope: pieceName(i),
                  wording: wordingFor(set.chart, request),
                })),
              ),
              false,
            ),
          )
        : undefined;
    const doc = buildPrintDocument({
      ...firstInput,
      pattern: materials,
      settings: {
        ...settings,
        colorwayId: "active",
        sections: { ...sections, chart: false, instructions: false, terms: false },
      },
      includeMakingEssentials: false,
      includeMaterialsEssentials: essentials,
      ...(writtenLabels ? { writtenColorLabels: writtenLabels } : {}),
      written: undefined,
      coverPicture: request.coverPicture ?? null,
      info: { ...firstInput.info, ...info },
      pageOffset: offset,
    });
    const withNotes = chartsNeeded ? marked(doc, "notes", { mandatory: true }) : doc;
    add(marked(withNotes, "materials", grouped ? { colorwayName: groups[0].name } : {}));
  }
  if (sections.materials) {
    for (const group of groups.slice(1)) {
      const doc = buildPrintDocument({
        ...firstInput,
        pattern: materialsOf(group.members.map((m) => [m])),
        settings: { ...settings, colorwayId: "active", sections: { ...noSections, materials: true } },
        includeMakingEssentials: false,
        includeMaterialsEssentials: essentials,
        written: undefined,
        coverPicture: null,
        info: { ...firstInput.info, title: request.title },
        pageOffset: offset,
      });
      add(marked(doc, "materials", { colorwayName: group.name }));
    }
  }

  const pieceId = (chart: Pattern) => field(recordOf(chart) ?? {}, "pieceId");
  // A piece's bust schedule is printed by its companion's rows when those are written.
  const companionOf = (chart: Pattern) => {
    const id = `${String(pieceId(chart))}_bust`;
    return bustReplacementSpan(chart) ? pieces.find((other) => pieceId(other) === id) : undefined;
  };
  // Without rows the main piece's lines print the schedule, which its companion then leaves out.
  const bustPrinted = (chart: Pattern): boolean => {
    if (!sections.instructions) return pieces.some((other) => other !== chart && companionOf(other) === chart);
    const companion = companionOf(chart);
    if (!companion) return false;
    const wording = languageOf(request.inputFor(companion), companion).algorithmWording;
    return instructionsForPrint(companion, { section: true, wording }).state === "included";
  };
  const pieceDocument = (i: number, set: ColorwaySet, first: boolean, groupName?: string) => {
    const input = request.inputFor(set.chart);
    const several = grouped || sets[i].length > 1;
    const title = making
      ? groupName !== undefined
        ? `${pieceName(i)} · ${set.colorway.name}`
        : pieceName(i)
      : undefined;
    const doc = buildPrintDocument({
      ...input,
      pattern: set.chart,
      settings: {
        ...settings,
        colorwayId: "active",
        bwSheet: first && settings.bwSheet,
        sections: { ...noSections, chart: sections.chart, instructions: first && sections.instructions },
      },
      coverPicture: null,
      ...(title !== undefined ? { info: { ...input.info, title } } : {}),
      ...(making ? { alreadyPrintedNotes: printedNotes, bustScheduleAlreadyPrinted: bustPrinted(pieces[i]) } : {}),
      pageOffset: offset,
    });
    const chartFields = {
      ...(chartsNeeded ? { mandatory: true } : {}),
      ...(several ? { colorwayName: set.colorway.name } : {}),
    };
    add(marked(doc, "chart", chartFields));
  };
  if (grouped) {
    for (const group of groups) group.members.forEach((set, i) => pieceDocument(i, set, true, group.name));
  } else {
    sets.forEach((list, i) => list.forEach((set, j) => pieceDocument(i, set, j === 0)));
  }

  if (sections.terms) {
    add(
      buildPrintDocument({
        ...firstInput,
        pattern: pieces[0],
        settings: { ...settings, sections: { ...noSections, terms: true } },
        includeMakingEssentials: false,
        coverPicture: null,
        info: { ...firstInput.info, title: request.title },
        pageOffset: offset,
      }),
    );
  }
  const totalPages = documents.reduce((sum, doc) => sum + doc.pages.length, 0);
  return documents.map((doc) => ({ ...doc, totalPages }));
}

const wordingFor = (chart: Pattern, request: GarmentDocumentRequest): InstructionWording => {
  const language = languageOf(request.inputFor(chart), chart);
  return inEnglish(language) ? language.algorithmWording : enWording();
};

/** Colours of the additional key charts that the materials lack, added with the next keys; those without stitches print in the key alone. */
function withKeyColours(
  materials: MaterialsChart,
  extra: readonly Pattern[],
  symbols: MaterialSymbols,
): MaterialsChart {
  if (extra.length === 0) return materials;
  const known = new Set(materials.palette.map(materialIdentity));
  const palette: PaletteEntry[] = [...materials.palette];
  const keyOnly: number[] = [...(materials.materialTotals.keyOnlyColors ?? [])];
  let next = Math.max(0, ...palette.map((entry) => entry.key)) + 1;
  for (const chart of extra) {
    for (const entry of chart.palette) {
      const id = materialIdentity(entry);
      if (known.has(id)) continue;
      known.add(id);
      const given = symbols.get(id);
      const key = next++;
      palette.push({
        ...entry,
        key: paletteKey(key),
        order: palette.length,
        ...(given ? { symbolId: given.symbolId, abbrev: given.abbrev } : {}),
      });
      keyOnly.push(key);
    }
  }
  return { ...materials, palette, materialTotals: { ...materials.materialTotals, keyOnlyColors: keyOnly } };
}

/** The first document's notes: required charts, English construction, materials notes, tools, making notes, abbreviations. */
function firstNotes(
  request: GarmentDocumentRequest,
  pieces: readonly Pattern[],
  sets: readonly (readonly ColorwaySet[])[],
  materials: MaterialsChart,
  abbreviations: string,
  chartsNeeded: boolean,
  making: boolean,
  pieceName: (i: number) => string,
): string {
  const firstInput = request.inputFor(pieces[0]);
  const parts: string[] = [];
  if (chartsNeeded) parts.push(firstInput.requiredChartsNote ?? CHARTS_INCLUDED_NOTE);
  if (making) {
    const construction = new Set<string>();
    for (const chart of pieces) {
      const input = request.inputFor(chart);
      if (inEnglish(languageOf(input, chart))) continue;
      construction.add(
        input.garmentConstructionNote ??
          `Making and assembly instructions are provided in English using the pattern's ${chart.instructions.terms} terms. Materials and page labels use your selected language.`,
      );
    }
    parts.push(...construction);
  }
  parts.push(materials.meta.notes);
  if (making) {
    const infoOf = (i: number): PrintInfo => {
      const input = request.inputFor(sets[i][0].chart);
      return { ...buildPrintInfo(sets[i][0].chart, languageOf(input, sets[i][0].chart)), ...input.info };
    };
    const first = infoOf(0);
    const { wording } = languageOf(firstInput, pieces[0]);
    const tools: string[] = [];
    for (let i = 1; i < pieces.length; i++) {
      const info = infoOf(i);
      if (info.hookText === first.hookText && info.notionsText === first.notionsText) continue;
      tools.push(`${pieceName(i)}: ${wording.specTool(info.tool ?? "hook")} ${info.hookText}`);
      tools.push(`${pieceName(i)}: ${wording.specNotions}: ${info.notionsText}`);
    }
    if (tools.length > 0) parts.push(tools.join("\n"));
  }
  parts.push(request.makingNotes ?? "", abbreviations);
  return parts.filter((part) => part.trim() !== "").join("\n\n");
}
