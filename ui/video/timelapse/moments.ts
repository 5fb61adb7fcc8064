// Moments: a journal's content steps, each with the palette steps that belong
// to it, and what each cell change shows against the canvas of the replay.
import type {
  CellsStep,
  JournalCellChange,
  JournalStep,
  PaletteEntry,
  PaletteStep,
  ReplayState,
  WholeStep,
} from "../../document";
import { dominantOfCounts } from "./chunks";

/** Changes of this many visible cells may be built up in chunks; the moment remembers the canvas's dominant key for them. */
export const BUILD_MIN_CHANGES = 40;

export interface PlanMoment {
  steps: JournalStep[];
  /** The content step's time, or the first palette step's. */
  readonly t: number;
  /** The step that is not a palette step, or null. */
  content: Exclude<JournalStep, PaletteStep> | null;
  /** For cells content: changes whose colour shows, and those that only swap keys of one colour. */
  visible?: JournalCellChange[];
  hidden?: JournalCellChange[];
  /** For cells content of many visible changes: the canvas's grid and dominant key before the moment. */
  before?: { readonly cols: number; readonly rows: number; readonly dominant: number };
}

/**
 * Groups the steps into moments. A palette step is held for the next step
 * when that is a cells or snapshot step of its time, else joins the previous
 * moment of its time, else makes a moment without content.
 */
export function groupMoments(steps: readonly JournalStep[]): PlanMoment[] {
  const moments: PlanMoment[] = [];
  let held: PaletteStep[] = [];
  steps.forEach((step, i) => {
    if (step.kind !== "palette") {
      moments.push({ steps: [...held, step], t: step.t, content: step });
      held = [];
      return;
    }
    const next = steps[i + 1];
    const last = moments[moments.length - 1];
    if (next && (next.kind === "cells" || next.kind === "snapshot") && next.t === step.t) held.push(step);
    else if (held.length === 0 && last && last.t === step.t) last.steps.push(step);
    else {
      moments.push({ steps: [...held, step], t: held[0]?.t ?? step.t, content: null });
      held = [];
    }
  });
  return moments;
}

const sameColour = (a: PaletteEntry | undefined, b: PaletteEntry | undefined): boolean => {
  if (!a || !b) return a === b;
  if (a.rgb.r !== b.rgb.r || a.rgb.g !== b.rgb.g || a.rgb.b !== b.rgb.b) return false;
  const va = a.variegated ?? [];
  const vb = b.variegated ?? [];
  return va.length === vb.length && va.every((c, i) => c.r === vb[i].r && c.g === vb[i].g && c.b === vb[i].b);
};

/** The replay's canvas as the planner walks it: cells, the count of each key and the entries by key. */
export class PlanCanvas {
  readonly counts = new Uint32Array(65536);
  private entries = new Map<number, PaletteEntry>();

  constructor(private readonly state: ReplayState) {
    this.replace(state);
  }

  get cols(): number {
    return this.state.cols;
  }

  get rows(): number {
    return this.state.rows;
  }

  get palette(): readonly PaletteEntry[] {
    return this.state.palette;
  }

  sameGeometry(step: WholeStep): boolean {
    return step.cols === this.state.cols && step.rows === this.state.rows && step.cellAspect === this.state.cellAspect;
  }

  /** Applies a step; a cells step answers its changes sorted into visible and hidden (others answer nothing). */
  apply(step: JournalStep): { visible: JournalCellChange[]; hidden: JournalCellChange[] } | undefined {
    if (step.kind === "palette") {
      this.setPalette(step.palette);
      return undefined;
    }
    if (step.kind !== "cells") {
      this.replace({ ...step, cells: step.cells.slice() });
      return undefined;
    }
    const visible: JournalCellChange[] = [];
    const hidden: JournalCellChange[] = [];
    const { cells } = this.state;
    for (const change of step.changes) {
      const [index, key] = change;
      const old = cells[index];
      if (old === key) continue;
      const shows = old === 0 || key === 0 || !sameColour(this.entries.get(old), this.entries.get(key));
      (shows ? visible : hidden).push(change);
      this.counts[old]--;
      this.counts[key]++;
      cells[index] = key;
    }
    return { visible, hidden };
  }

  /** The cells that differ from a whole step of this geometry, as changes. */
  changesTo(step: WholeStep): JournalCellChange[] {
    const changes: JournalCellChange[] = [];
    const { cells } = this.state;
    for (let i = 0; i < cells.length; i++) if (cells[i] !== step.cells[i]) changes.push([i, step.cells[i]]);
    return changes;
  }

  dominant(): number {
    return dominantOfCounts(this.counts);
  }

  private setPalette(palette: readonly PaletteEntry[]): void {
    this.state.palette = palette;
    this.entries = new Map(palette.map((e) => [e.key as number, e]));
  }

  private replace(state: ReplayState): void {
    this.state.cols = state.cols;
    this.state.rows = state.rows;
    this.state.cellAspect = state.cellAspect;
    this.state.cells = state.cells;
    this.counts.fill(0);
    for (const key of state.cells) this.counts[key]++;
    this.setPalette(state.palette);
  }
}

/**
 * A whole step of the canvas's geometry told as cell changes: a palette step
 * with its palette plus the current colours still on the canvas, the cells
 * that differ, and (only when colours were added) its own palette again.
 */
function asCellEdit(canvas: PlanCanvas, step: WholeStep): { steps: JournalStep[]; content: CellsStep } {
  const listed = new Set<number>(step.palette.map((e) => e.key));
  const kept = canvas.palette.filter((e) => !listed.has(e.key) && e.key !== 0 && canvas.counts[e.key] > 0);
  const content: CellsStep = { kind: "cells", t: step.t, changes: canvas.changesTo(step) };
  const steps: JournalStep[] = [{ kind: "palette", t: step.t, palette: [...step.palette, ...kept] }, content];
  if (kept.length > 0) steps.push({ kind: "palette", t: step.t, palette: step.palette });
  return { steps, content };
}

/**
 * Walks the moments against the canvas: whole steps of the canvas's grid
 * become cell edits, every cells moment learns which of its changes show
 * and, when many do, the canvas's dominant key before it.
 */
export function walkMoments(canvas: PlanCanvas, moments: readonly PlanMoment[]): void {
  for (const moment of moments) {
    const whole = moment.content;
    if (whole && whole.kind !== "cells" && canvas.sameGeometry(whole)) {
      const edit = asCellEdit(canvas, whole);
      const at = moment.steps.indexOf(whole);
      moment.steps.splice(at, 1, ...edit.steps);
      moment.content = edit.content;
    }
    const before = { cols: canvas.cols, rows: canvas.rows };
    let dominant: number | undefined;
    for (const step of moment.steps) {
      if (step === moment.content && step.kind === "cells") {
        const dominantBefore = step.changes.length >= BUILD_MIN_CHANGES ? canvas.dominant() : 0;
        const sorted = canvas.apply(step)!;
        moment.visible = sorted.visible;
        moment.hidden = sorted.hidden;
        if (sorted.visible.length >= BUILD_MIN_CHANGES) dominant = dominantBefore;
      } else canvas.apply(step);
    }
    if (dominant !== undefined) moment.before = { ...before, dominant };
  }
}
