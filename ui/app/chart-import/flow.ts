// The whole chart import as the user runs it: pick, read, open a new tab,
// report. It never throws; every failure ends in a dialog or a toast.
import type { FilesGroup, PickedFile } from "../../base/services/types";
import type { Units } from "../../document/index";
import type { CreateOptions, DocumentsManager, LogPort } from "../manager/index";
import { CHART_FILE_LIMIT, embroideryFileExtensions, isEmbroideryFileName } from "../../document/index";
import { ChartFileError, chartImportProblemText, type Translate } from "./problems";
import type { ChartImportReport } from "./read";

export const CHART_IMPORT_EXTENSIONS = ["pat", "chart"] as const;

/** What the import takes from the open dialog: chart files, and the designs it hands to `openDesign`. */
export const CHART_AND_DESIGN_EXTENSIONS = [...CHART_IMPORT_EXTENSIONS, ...embroideryFileExtensions] as const;

export interface ChartImportPorts {
  readonly files: Pick<FilesGroup, "pickFile" | "stat" | "read"> & Partial<Pick<FilesGroup, "pickImage">>;
  readonly documents: Pick<DocumentsManager, "active" | "createChart">;
  readonly t: Translate;
  readonly log: LogPort;
  readonly units: () => Units;
  readonly showReport: (report: ChartImportReport) => void;
  readonly showProblem: (text: string) => void;
  readonly toast: (message: string) => void;
  /**
   * Opens an embroidery design picked here on the photo screen, the one
   * place that reads designs; without it a design is refused as not a chart.
   */
  readonly openDesign?: (file: PickedFile) => Promise<void>;
}

async function readPicked(ports: ChartImportPorts, file: PickedFile): Promise<Uint8Array> {
  try {
    const status = await ports.files.stat(file.path);
    if (status && status.size > CHART_FILE_LIMIT) throw new ChartFileError("tooBig");
    const bytes = await ports.files.read(file.path);
    if (bytes.length > CHART_FILE_LIMIT) throw new ChartFileError("tooBig");
    return bytes;
  } catch (error) {
    throw error instanceof ChartFileError ? error : new ChartFileError("unreadable");
  }
}

function refuse(ports: ChartImportPorts, error: unknown): void {
  ports.log.warn("chart.import.refused", { problem: error instanceof ChartFileError ? error.problem : "other" });
  ports.showProblem(chartImportProblemText(ports.t, error));
}

/** Builds the import runner; one import runs at a time, a call meanwhile does nothing. */
export function createChartImportFlow(ports: ChartImportPorts): (file?: PickedFile) => Promise<void> {
  let running = false;
  const run = async (given?: PickedFile) => {
    const pick = ports.files.pickFile ?? ports.files.pickImage;
    const file =
      given ??
      (await pick({
        title: ports.t("chartImport.choose.title"),
        filterName: ports.t("chartImport.choose.filter"),
        extensions: [...CHART_IMPORT_EXTENSIONS],
        allFilesName: ports.t("shell.fileFilter.all"),
      }));
    if (!file) return;
    if (ports.openDesign && isEmbroideryFileName(file.name)) {
      await ports.openDesign(file);
      return;
    }
    // The other programs' readers are not part of the start: they load with the first import.
    const { readChartForImport } = await import("./read");
    let imported;
    try {
      imported = readChartForImport(await readPicked(ports, file), file.name, ports.t, ports.units());
    } catch (error) {
      refuse(ports, error);
      return;
    }
    const active = ports.documents.active;
    const options: CreateOptions = {
      pattern: imported.pattern,
      baseName: imported.baseName,
      numbered: false,
      initialCommand: imported.command,
      notesSourcePath: file.path,
    };
    const id = await ports.documents.createChart(options, active?.kind === "start" ? active.id : undefined);
    if (id === null) return;
    const { report } = imported;
    ports.log.info("chart.import.done", {
      cols: report.cols,
      rows: report.rows,
      colors: report.colors,
      outline: report.outlineLines,
      cautions: report.cautions.map((c) => c.key).join(","),
    });
    for (const c of report.cautions) ports.log.info("chart.import.caution", { key: c.key, detail: c.detail });
    for (const s of report.skippedSections)
      ports.log.info("chart.import.skipped", { type: s.type, offset: s.offset, size: s.size });
    ports.showReport(report);
  };
  return async (file) => {
    if (running) return;
    running = true;
    try {
      await run(file);
    } catch (error) {
      ports.log.error("chart.import.failed", {
        message: String(error instanceof Error ? error.message : error).slice(0, 120),
      });
      ports.toast(ports.t("error.unexpected"));
    } finally {
      running = false;
    }
  };
}
