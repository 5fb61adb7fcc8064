import type { CellRect } from "../../base/vocabulary";
import type {
  BackstitchPreview,
  C2CGuide,
  CellPoint,
  FrameOverlay,
  GhostOverlay,
  InsertionPreview,
  LatticePoint,
  LineHighlight,
  MarginPreview,
  PieceTagsOverlay,
  ProgressOverlay,
  ReferenceImage,
  ReviewOverlay,
  SelectionOverlay,
  SpotlightOverlay,
  StrokeOverlay,
} from "../overlays/types";
import { dropCachedContent, dropOverview, paletteTableOf, recountJoins, type RendererState } from "./state";

const sameCell = (a: CellPoint | null, b: CellPoint | null): boolean =>
  a === b || (!!a && !!b && a.col === b.col && a.row === b.row);
const sameRgb = (a: SpotlightOverlay["rgb"], b: SpotlightOverlay["rgb"]): boolean =>
  a === b || (!!a && !!b && a.r === b.r && a.g === b.g && a.b === b.b);

/** Smallest number of flashes and shortest flash period. */
const MIN_FLASH_TIMES = 1;
const MIN_FLASH_PERIOD_MS = 200;

/**
 * The overlay setters of the live renderer: each stores its record (or null)
 * and asks for one frame; setters that would change nothing ask for none.
 */
export abstract class ChartOverlaySetters {
  protected constructor(protected readonly s: RendererState) {}

  abstract requestRender(changedCells?: CellRect): void;

  private set<K extends keyof RendererState["overlays"]>(key: K, value: RendererState["overlays"][K]): void {
    this.s.overlays[key] = value;
    this.requestRender();
  }

  /** Clearing the margin preview also ends its fit. */
  setMarginPreview(preview: MarginPreview | null): void {
    if (!preview) this.s.marginFit = null;
    this.set("marginPreview", preview);
  }

  setInsertionPreview(preview: InsertionPreview | null): void {
    this.set("insertionPreview", preview);
  }

  /** Only the rulers and the corner-to-corner guide show the hovered cell: without them a hover asks for no frame. */
  setHover(cell: CellPoint | null): void {
    const s = this.s;
    if (sameCell(s.overlays.hover, cell)) return;
    s.overlays.hover = cell;
    if (s.display.rulers.show || s.overlays.c2c?.highlightHover) this.requestRender();
  }

  setCellCursor(cell: CellPoint | null): void {
    if (!sameCell(this.s.overlays.cellCursor, cell)) this.set("cellCursor", cell);
  }

  setPieceTags(tags: PieceTagsOverlay | null): void {
    this.set("pieceTags", tags);
  }

  setLineHighlight(highlight: LineHighlight | null): void {
    this.set("lineHighlight", highlight);
  }

  setSelectionPreview(selection: SelectionOverlay | null): void {
    this.set("selectionPreview", selection);
  }

  setSelection(selection: SelectionOverlay | null): void {
    this.s.layers.drop("selection");
    this.set("selection", selection);
  }

  /** Veils every colour but the key's. */
  setHighlight(key: number | null): void {
    if (this.s.overlays.highlight === key) return;
    this.s.layers.drop("highlight");
    this.set("highlight", key);
  }

  /** Shows one colour and fades the rest toward the backdrop; counts its diagonal-only joins. */
  setSpotlight(spotlight: SpotlightOverlay | null): void {
    const s = this.s;
    const now = s.overlays.spotlight;
    if (now === spotlight || (now && spotlight && now.key === spotlight.key && sameRgb(now.rgb, spotlight.rgb))) return;
    s.overlays.spotlight = spotlight;
    s.lut = paletteTableOf(s);
    dropCachedContent(s);
    dropOverview(s);
    s.layers.drop("highlight", "flash");
    recountJoins(s);
    s.cellsVersion++;
    this.requestRender();
  }

  /** The number of corners where the spotlit colour meets itself only diagonally; null without a spotlight. */
  getSpotlightJoinCount(): number | null {
    return this.s.overlays.spotlight ? (this.s.joins?.count ?? 0) : null;
  }

  /** Blinks a colour from now: shown in the first half of each period. */
  flashColor(key: number, options: { times?: number; periodMs?: number } = {}): void {
    const times = Math.max(MIN_FLASH_TIMES, Math.round(options.times ?? 3));
    const period = Math.max(MIN_FLASH_PERIOD_MS, options.periodMs ?? 700);
    this.s.layers.drop("flash");
    this.set("flash", { key, start: this.s.scheduler.now(), times, period });
  }

  stopFlash(): void {
    this.s.layers.drop("flash");
    this.set("flash", null);
  }

  setC2C(guide: C2CGuide | null): void {
    this.set("c2c", guide);
  }

  setProgress(progress: ProgressOverlay | null): void {
    this.s.layers.drop("progress");
    this.set("progress", progress);
  }

  setFrames(frames: readonly FrameOverlay[] | null): void {
    this.set("frames", frames ?? []);
  }

  setReferenceImages(images: readonly ReferenceImage[] | null): void {
    this.set("referenceImages", images ?? []);
  }

  setGhost(ghost: GhostOverlay | null): void {
    this.set("ghost", ghost);
  }

  setReview(review: ReviewOverlay | null): void {
    this.set("review", review);
  }

  setStroke(stroke: StrokeOverlay | null): void {
    this.set("stroke", stroke);
  }

  setBackstitchPreview(preview: BackstitchPreview | null): void {
    this.set("backstitchPreview", preview ? { ...preview } : null);
  }

  setLatticeSnap(point: LatticePoint | null): void {
    const now = this.s.overlays.latticeSnap;
    if (now === point || (now && point && now.x === point.x && now.y === point.y)) return;
    this.set("latticeSnap", point);
  }
}
