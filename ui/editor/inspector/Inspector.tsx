import { useEffect, useRef, type ReactNode } from "react";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useShare, useUiState } from "../view-kit/use-store";
import { chartSummary } from "./chart-summary";
import { ChartPanel } from "./ChartPanel";
import { fitPanelLevels } from "./fit";
import { HistoryPanel } from "./HistoryPanel";
import { MaterialsPanel } from "./MaterialsPanel";
import { NotesPanel } from "./NotesPanel";
import {
  BACK_PANELS,
  closeInspector,
  closeShownPanel,
  currentPanel,
  openNotes,
  releaseSheet,
  type InspectorPanel,
} from "./panel";
import { BigActions } from "./BigActions";
import { SelectionPanel } from "./SelectionPanel";
import { ToolOptions } from "./ToolOptions";
import { InstructionsPanel } from "../panels/InstructionsPanel";
import { ProgressPanel } from "../panels/ProgressPanel";
import { LayersPanel, LayersSummaryRow } from "../layers/LayersPanel";
import { ColorPanel } from "../palette/ColorPanel";
import { isFinishedMode } from "../display";
import { FinishedLookPanel } from "./FinishedLookPanel";
import { TesterNotesPanel, TesterNotesPill } from "./TesterNotesPanel";
import { LibraryPanel } from "../objects/LibraryPanel";
import { ObjectDraftBar } from "../objects/ObjectDraftBar";
import { MakeItYours } from "../lettering/MakeItYours";
import "../panels/panels.css";
import { assertNever } from "../../base/never";

/** Levels of compaction the inspector body may use to fit its height. */
const INSPECTOR_FIT_LEVELS = 5;

/** Panels of parts this build does not have, with what the user is told instead. */
const ABSENT: Partial<Record<InspectorPanel, string>> = {
  shading: "inspector.absent.chartTools",
  closeLines: "inspector.absent.chartTools",
  enhance: "inspector.absent.chartTools",
  outline: "inspector.absent.chartTools",
  colorcheck: "inspector.absent.colorCheck",
};

/** The button at the foot of the default view that opens the chart settings. */
function ChartRow() {
  const { core } = useEditor();
  const summary = chartSummary(core);
  return (
    <button
      type="button"
      className="vqe-chart-row"
      aria-label={summary.label}
      onClick={() => core.store.set({ chartFocus: "show" })}
    >
      <strong>{core.t("chart.title")}</strong>
      <span>{summary.craft}</span>
      <span>
        {summary.size}
        {summary.finished ? ` · ${summary.finished}` : ""}
      </span>
    </button>
  );
}

/** The bottom sheet's handle: dragged up or down it moves the sheet a step, pressed it toggles. */
function SheetGrabber() {
  const { core } = useEditor();
  const start = useRef<number | null>(null);
  return (
    <button
      type="button"
      className="vqe-sheet-grabber"
      aria-label={core.t("inspector.grabber")}
      aria-expanded={core.ui.sheetDetent === "large"}
      onPointerDown={(e) => {
        start.current = e.clientY;
        e.currentTarget.setPointerCapture?.(e.pointerId);
      }}
      onPointerUp={(e) => {
        if (start.current === null) return;
        const dy = e.clientY - start.current;
        start.current = null;
        releaseSheet(core, dy);
      }}
      onPointerCancel={() => (start.current = null)}
      onKeyDown={(e) => {
        if (e.key === "Enter" || e.key === " ") {
          e.preventDefault();
          releaseSheet(core, 0);
        }
      }}
    />
  );
}

function PanelBody({ panel }: { readonly panel: InspectorPanel }): ReactNode {
  const { core } = useEditor();
  switch (panel) {
    case "default":
      return (
        <>
          <TesterNotesPill />
          {!core.ui.draftOpen && core.ui.tool !== "text" ? <MakeItYours /> : null}
          {isFinishedMode(core.ui.displayMode) ? <FinishedLookPanel /> : <ToolOptions />}
          <footer className="vqe-inspector-footer">
            <LayersSummaryRow />
            <ChartRow />
          </footer>
        </>
      );
    case "chart":
      return <ChartPanel />;
    case "history":
      return <HistoryPanel />;
    case "notes":
      return <NotesPanel />;
    case "instructions":
      return <InstructionsPanel />;
    case "progress":
      return <ProgressPanel />;
    case "testerNotes":
      return <TesterNotesPanel />;
    case "selection":
      return <SelectionPanel />;
    case "layers":
      return <LayersPanel />;
    case "library":
      return <LibraryPanel />;
    case "color":
      return <ColorPanel />;
    case "materials":
      return <MaterialsPanel />;
    case "shading":
    case "closeLines":
    case "enhance":
    case "outline":
    case "colorcheck":
      return <p className="vqe-reason">{core.t(ABSENT[panel] ?? "inspector.absent.chartTools")}</p>;
    default:
      return assertNever(panel, "inspector panel");
  }
}

/** The side panel (or bottom sheet): one panel at a time, chosen by the editor's state. */
export function Inspector({ placement }: { readonly placement: "docked" | "overlay" | "sheet" }) {
  const { core } = useEditor();
  const ui = useUiState(core);
  useDocumentRevision(core.doc);
  // The tester notes panel comes and goes with the chart's test.
  useShare(core.props.share);
  const t = core.t;
  const panel = currentPanel(core);
  const body = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!body.current) return;
    return fitPanelLevels(body.current, INSPECTOR_FIT_LEVELS, "reserve");
  }, []);
  const hasNotes = core.pattern.meta.notes.trim() !== "";
  const fill = panel === "notes" || panel === "instructions" || panel === "progress" || panel === "testerNotes";
  return (
    <aside
      className="vqe-inspector"
      data-placement={placement}
      data-frame-panel={placement === "docked" || undefined}
      data-panel={panel}
      data-detent={placement === "sheet" ? ui.sheetDetent : undefined}
      aria-label={t("inspector.label")}
    >
      {placement === "sheet" ? <SheetGrabber /> : null}
      {panel !== "shading" ? <BigActions /> : null}
      <div className="vqe-inspector-top">
        {BACK_PANELS.has(panel) ? (
          <button type="button" onClick={() => closeShownPanel(core)}>
            ‹ {t("inspector.back")}
          </button>
        ) : null}
        {panel !== "notes" ? (
          <button type="button" aria-pressed={ui.notesOpen} onClick={() => openNotes(core)}>
            {t("notes.title")}
            {hasNotes ? <span className="vqe-badge">{t("notes.hasNotes")}</span> : null}
          </button>
        ) : null}
        {placement !== "docked" ? (
          <button
            type="button"
            className="vqe-inspector-close"
            aria-label={t("inspector.close")}
            onClick={() => closeInspector(core)}
          >
            ×
          </button>
        ) : null}
      </div>
      <div ref={body} className="vqe-inspector-body" data-fill={fill || undefined}>
        <PanelBody panel={panel} />
        <ObjectDraftBar />
      </div>
    </aside>
  );
}
