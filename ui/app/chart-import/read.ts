// The import's front end below the screens: classify a picked file, run the
// matching reader, and build the blank chart, the undoable import step and
// the report.
import {
  CHART_FILE_LIMIT,
  ChartReadError,
  PatReadError,
  createPattern,
  featureSnapshot,
  importChartCommand,
  isPcStitchFile,
  isScrambledChartFile,
  isYarnChartFile,
  readPcStitchChart,
  readYarnChart,
  type DocumentCommand,
  type Pattern,
  type SkippedSection,
  type Units,
} from "../../document/index";
import { symbolizePalette } from "../../render/index";
import { cautionsOf, PCSTITCH_CAUTIONS, YARN_CHART_CAUTIONS, type ImportCaution } from "./cautions";
import { pcStitchToPattern, yarnChartToPattern, type ConvertedChart } from "./convert";
import { ChartFileError, type ChartFileProblem, type Translate } from "./problems";

export type ChartFileKind = "chart" | "yarnChart" | "scrambledChart" | "photoshopPattern" | "unknown";
export interface ChartImportReport {
  readonly fileName: string;
  readonly cols: number;
  readonly rows: number;
  readonly colors: number;
  readonly unusedColorsDropped: number;
  readonly outlineLines: number;
  readonly partStitchSquares: number;
  readonly notes: boolean;
  readonly designer: string;
  readonly carriesCredits: boolean;
  readonly fabricCount?: number;
  readonly cautions: readonly ImportCaution[];
  readonly skippedSections: readonly SkippedSection[];
}

export interface ChartImport {
  readonly pattern: Pattern;
  readonly command: DocumentCommand;
  readonly baseName: string;
  readonly report: ChartImportReport;
}

const NOTES_KEPT = 262_144;
const PHOTOSHOP = [0x38, 0x42, 0x50, 0x54];

export function classifyChartFile(bytes: Uint8Array): ChartFileKind {
  if (isPcStitchFile(bytes)) return "chart";
  if (isYarnChartFile(bytes)) return "yarnChart";
  if (isScrambledChartFile(bytes)) return "scrambledChart";
  if (bytes.length >= 4 && PHOTOSHOP.every((c, i) => bytes[i] === c)) return "photoshopPattern";
  return "unknown";
}

const REFUSED_AS_IS = new Set(["tooBig", "notAChartFile", "badGrid"]);

function damaged(error: unknown): ChartFileError {
  if (error instanceof PatReadError || error instanceof ChartReadError) {
    if (REFUSED_AS_IS.has(error.kind)) return new ChartFileError(error.kind as ChartFileProblem);
    if (error.kind === "obfuscated") return new ChartFileError("lockedChartFile");
    return new ChartFileError("damaged", { reason: error.message.slice(0, 300) });
  }
  return new ChartFileError("damaged");
}

export function readChartForImport(
  bytes: Uint8Array,
  fileName: string,
  translate: Translate,
  units: Units,
): ChartImport {
  const kind = classifyChartFile(bytes);
  if (kind !== "chart" && kind !== "yarnChart") {
    if (kind === "scrambledChart") throw new ChartFileError("lockedChartFile");
    if (bytes.length > CHART_FILE_LIMIT) throw new ChartFileError("tooBig");
    throw new ChartFileError(kind === "photoshopPattern" ? "photoshopPattern" : "notAChartFile");
  }
  const dot = fileName.lastIndexOf(".");
  const baseName = (dot > 0 ? fileName.slice(0, dot) : fileName).trim() || translate("chartImport.untitled");
  const pcStitch = kind === "chart";
  let converted: ConvertedChart;
  try {
    converted = pcStitch ? pcStitchToPattern(readPcStitchChart(bytes)) : yarnChartToPattern(readYarnChart(bytes));
  } catch (error) {
    throw damaged(error);
  }
  const source = converted.pattern;
  const cautions = cautionsOf(converted.warnings, pcStitch ? PCSTITCH_CAUTIONS : YARN_CHART_CAUTIONS);
  const palette = symbolizePalette(source.palette, source.cells);

  const blank = createPattern({
    craft: source.craft,
    cols: source.grid.cols,
    rows: source.grid.rows,
    fabric: source.fabric,
    title: source.meta.title || baseName,
    units,
  });
  let notes = source.meta.notes;
  if (notes.length > NOTES_KEPT) {
    cautions.push({ key: "notesTrimmed", detail: `${notes.length} characters; kept ${NOTES_KEPT}` });
    notes = notes.slice(0, NOTES_KEPT);
  }
  const pattern: Pattern = {
    ...blank,
    meta: { ...blank.meta, notes, designer: source.meta.designer, copyright: source.meta.copyright },
  };
  const command = importChartCommand(
    {
      cols: source.grid.cols,
      rows: source.grid.rows,
      cells: source.cells,
      palette,
      fabric: source.fabric,
      layers: featureSnapshot(source),
    },
    translate("history.chartImport"),
  );
  const fabricCount = source.fabric?.count;
  const report: ChartImportReport = {
    fileName,
    cols: source.grid.cols,
    rows: source.grid.rows,
    colors: palette.length,
    unusedColorsDropped: converted.unusedColorsDropped,
    outlineLines: converted.backstitchLines,
    partStitchSquares: converted.fractionalCells,
    notes: notes.trim() !== "",
    designer: source.meta.designer,
    carriesCredits: pcStitch,
    ...(fabricCount !== undefined ? { fabricCount } : {}),
    cautions,
    skippedSections: converted.skippedSections,
  };
  return { pattern, command, baseName, report };
}
