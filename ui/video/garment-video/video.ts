// GarmentVideo: the frame source of the garment video. The pieces of a
// drafted garment lie on a table and fill in row by row in the order they
// are worked; then they rise into their places, the seams are sewn, the back
// view joins the front, the finished garment holds, and the end card and
// product card close the video. Like the time-lapse it knows its frame count
// and paints any frame on request.
import type { Rgb } from "../../base/vocabulary";
import { newRgbaImage, toByte, type RgbaPicture } from "../../render";
import {
  drawGarmentMarks,
  drawPlacement,
  drawPlacements,
  fitCamera,
  pairViewsCamera,
  paintPlacementStitches,
  placementBounds,
  poseOf,
  stitchesInRows,
  type GarmentScene,
  type PiecePlacement,
  type PlacementPose,
  type SceneBox,
  type SceneCamera,
} from "../garment";
import {
  clampFrame,
  closingFrames,
  copyPicture,
  DEFAULT_BACKDROP,
  drawPreviewLabel,
  VideoCards,
  videoFrameSize,
  type VideoOptions,
} from "../timelapse";
import { fillProgress, fillWindows, garmentPhases, rowsDone, type FillWindow, type GarmentPhases } from "./phases";
import { packPiecesOnTable } from "./table";

/** Garment units between pieces on the table. */
const TABLE_GAP = 0.9;
/** Garment units between the front and the back view. */
const VIEW_GAP = 3;

/** A piece on the table while it fills. */
interface TableEntry {
  readonly placement: PiecePlacement;
  readonly slot: PlacementPose;
  readonly window: FillWindow | undefined;
  /** Patch stitches and appliqués cover themselves: painted in parts they would differ from painted whole. */
  readonly overlaps: boolean;
  /** Worked rows on the canvas, or for a piece that overlaps itself its stitches. */
  drawn: number;
}

const smoothstep = (x: number) => {
  const c = Math.min(1, Math.max(0, x));
  return c * c * (3 - 2 * c);
};
const mix = (a: number, b: number, c: number) => a * (1 - c) + b * c;
const clamp01 = (x: number) => Math.min(1, Math.max(0, x));
const isFill = (p: PiecePlacement) => p.fillRgb !== null || p.pieceId === "";
const byZ = (placements: readonly PiecePlacement[]) =>
  placements
    .map((p, k) => ({ p, k }))
    .sort((a, b) => a.p.z - b.p.z || a.k - b.k)
    .map(({ p }) => p);

/** The camera between two by c: its centre and scale mixed. */
const cameraBetween = (a: SceneCamera, b: SceneCamera, c: number): SceneCamera => ({
  ...a,
  cx: mix(a.cx, b.cx, c),
  cy: mix(a.cy, b.cy, c),
  scale: mix(a.scale, b.scale, c),
});

export class GarmentVideo {
  readonly width: number;
  readonly height: number;
  readonly frameCount: number;
  readonly phases: GarmentPhases;
  /** When each piece fills, in scene order. */
  readonly fills: readonly FillWindow[];
  private readonly front: readonly PiecePlacement[];
  private readonly back: readonly PiecePlacement[];
  private readonly table: readonly TableEntry[];
  private readonly slots: ReadonlyMap<PiecePlacement, PlacementPose>;
  private readonly camFill: SceneCamera;
  private readonly camFront: SceneCamera;
  private readonly camBoth: SceneCamera;
  private readonly backShift: { readonly x: number; readonly y: number };
  private readonly backdrop: Rgb;
  private readonly cards: VideoCards;
  private fillCanvas: RgbaPicture | null = null;
  private lastFill = -1;
  private finished: RgbaPicture | null = null;

  constructor(
    private readonly scene: GarmentScene,
    private readonly options: VideoOptions,
  ) {
    const size = videoFrameSize(options.shape, options.previewScale);
    this.width = size.width;
    this.height = size.height;
    this.backdrop = options.backdrop ?? DEFAULT_BACKDROP;
    this.front = byZ(scene.placements.front);
    this.back = scene.views.includes("back") ? byZ(scene.placements.back) : [];
    this.phases = garmentPhases(options, this.back.length > 0);
    this.frameCount = this.phases.frameCount;
    this.cards = new VideoCards(this.width, this.height, this.backdrop, options, closingFrames(options));

    const worked = new Set(this.front.filter((p) => p.n > 0).map((p) => p.pieceId));
    this.fills = fillWindows(scene.pieces.filter((piece) => piece.present && piece.rows > 0 && worked.has(piece.id)));
    const onTable = this.front.filter((p) => !isFill(p) && !(p.missing && p.hidden));
    const slots = packPiecesOnTable(
      onTable.map((p) => ({ id: p.id, w: p.w, h: p.h })),
      TABLE_GAP,
      (this.width / this.height) * 1.15,
    );
    this.slots = new Map(onTable.map((p, k) => [p, { angle: 0, x: slots[k].x, y: slots[k].y }]));
    this.table = onTable.map((placement, k) => ({
      placement,
      slot: { angle: 0, x: slots[k].x, y: slots[k].y },
      window: this.fills.find((w) => w.id === placement.pieceId),
      overlaps: !!placement.patch || !!placement.roundedApplique,
      drawn: 0,
    }));

    const tableBox: SceneBox =
      onTable.length === 0
        ? { minX: 0, minY: 0, maxX: 1, maxY: 1 }
        : onTable.reduce(
            (box, p, k) => ({
              minX: Math.min(box.minX, slots[k].x - p.w / 2),
              minY: Math.min(box.minY, slots[k].y - p.h / 2),
              maxX: Math.max(box.maxX, slots[k].x + p.w / 2),
              maxY: Math.max(box.maxY, slots[k].y + p.h / 2),
            }),
            { minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity },
          );
    const { width, height } = this;
    this.camFill = fitCamera(tableBox, width, height);
    const frontBox = placementBounds(this.front.filter((p) => !(p.missing && p.hidden)));
    this.camFront = fitCamera(frontBox, width, height);
    const shownBack = this.back.filter((p) => !(p.missing && p.hidden));
    if (this.back.length > 0) {
      const paired = pairViewsCamera(frontBox, placementBounds(shownBack), width, height, VIEW_GAP);
      this.camBoth = paired.camera;
      this.backShift = paired.shift;
    } else {
      this.camBoth = this.camFront;
      this.backShift = { x: 0, y: 0 };
    }
  }

  get seconds(): number {
    return this.frameCount / this.phases.fps;
  }

  /** A new picture of frame floor(index), clamped to the video; the caller may keep it. */
  frame(index: number): RgbaPicture {
    const { fillFrames, assemblyFrames, seamFrames, revealFrames, holdFrames } = this.phases;
    let e = clampFrame(index, this.frameCount);
    if (e < fillFrames) return this.labelled(this.fillFrame(e));
    e -= fillFrames;
    if (e < assemblyFrames) {
      const k = (e + 1) / assemblyFrames;
      return this.labelled(this.assembly(k, 0, cameraBetween(this.camFill, this.camFront, smoothstep(k)), false));
    }
    e -= assemblyFrames;
    if (e < seamFrames) return this.labelled(this.assembly(1, (e + 1) / seamFrames, this.camFront, false));
    e -= seamFrames;
    if (e < revealFrames) return this.labelled(this.revealFrame((e + 1) / revealFrames));
    e -= revealFrames;
    if (e < holdFrames) return this.labelled(copyPicture(this.finishedPicture()));
    return this.cards.frame(e - holdFrames, this.finishedPicture());
  }

  private labelled(picture: RgbaPicture): RgbaPicture {
    drawPreviewLabel(picture, this.options.previewLabel, this.options.fonts);
    return picture;
  }

  /**
   * The table at fill frame e. Whole rows are painted onto the kept canvas,
   * each row once and in order, so the canvas does not depend on the frames
   * asked before; a row still under way is painted onto the frame's copy.
   */
  private fillFrame(e: number): RgbaPicture {
    const progress = fillProgress(e, this.phases.fillFrames, this.options.speed);
    const targets = this.table.map(({ window, placement }) =>
      window ? rowsDone(window, progress) : progress >= 1 ? placement.rows : 0,
    );
    const restart =
      !this.fillCanvas ||
      e < this.lastFill ||
      this.table.some((t, k) => t.overlaps && stitchesInRows(t.placement, targets[k]) !== t.drawn);
    if (restart) this.blankTable();
    const canvas = this.fillCanvas as RgbaPicture;
    this.lastFill = e;
    const under: number[] = [];
    this.table.forEach((entry, k) => {
      const { placement } = entry;
      if (placement.missing) return;
      if (entry.overlaps) {
        const end = stitchesInRows(placement, targets[k]);
        if (end > entry.drawn) paint(canvas, entry, entry.drawn, targets[k], this.camFill);
        entry.drawn = end;
        return;
      }
      const whole = Math.min(placement.rows, Math.floor(targets[k]));
      for (; entry.drawn < whole; entry.drawn++)
        paint(canvas, entry, placement.rowEnds[entry.drawn], entry.drawn + 1, this.camFill);
      if (whole < placement.rows && stitchesInRows(placement, targets[k]) > placement.rowEnds[whole]) under.push(k);
    });
    const out = copyPicture(canvas);
    for (const k of under) {
      const entry = this.table[k];
      paint(out, entry, entry.placement.rowEnds[entry.drawn], targets[k], this.camFill);
    }
    return out;
  }

  /** A blank table: the backdrop with the dashed outlines of the missing pieces, nothing filled. */
  private blankTable(): void {
    const canvas = newRgbaImage(this.width, this.height, this.backdrop);
    this.fillCanvas = canvas;
    for (const entry of this.table) {
      entry.drawn = 0;
      if (entry.placement.missing) drawPlacement(canvas, entry.placement, this.camFill, entry.slot);
    }
  }

  /**
   * The garment with its pieces risen by k (each in turn by its rank) and its
   * seams sewn by t, fills fading in over the second half, the front marks at
   * opacity t, and the back view beside it when asked.
   */
  private assembly(k: number, t: number, camera: SceneCamera, withBack: boolean): RgbaPicture {
    const picture = newRgbaImage(this.width, this.height, this.backdrop);
    const n = this.front.length;
    this.front.forEach((placement, i) => {
      if (isFill(placement)) {
        const alpha = smoothstep((k - 0.55) / 0.45);
        if (alpha > 0) drawPlacement(picture, placement, camera, poseOf(placement), { alpha, seam: 0 });
        return;
      }
      const slot = this.slots.get(placement);
      if (!slot) return;
      const s = n > 1 ? i / (n - 1) : 0;
      const c = smoothstep(1.45 * k - 0.45 * s);
      const pose = {
        angle: mix(0, placement.theta, c),
        x: mix(slot.x, placement.fx, c),
        y: mix(slot.y, placement.fy, c),
      };
      drawPlacement(picture, placement, camera, pose, {
        shade: mix(1, placement.shade, c),
        seam: clamp01(1.45 * t - 0.45 * s),
      });
    });
    if (t > 0) drawGarmentMarks(picture, this.scene.marks.front, camera, t);
    if (withBack) this.drawBack(picture, camera);
    return picture;
  }

  private drawBack(picture: RgbaPicture, camera: SceneCamera): void {
    const moved = { ...camera, cx: camera.cx - this.backShift.x, cy: camera.cy - this.backShift.y };
    drawPlacements(picture, this.back, moved, { marks: this.scene.marks.back });
  }

  /** The back view joining the front: the camera widening and the back blended in by smoothstep(k). */
  private revealFrame(k: number): RgbaPicture {
    const c = smoothstep(k);
    const camera = cameraBetween(this.camFront, this.camBoth, c);
    const out = this.assembly(1, 1, camera, false);
    const withBack = copyPicture(out);
    this.drawBack(withBack, camera);
    const [a, b] = [out.data, withBack.data];
    for (let i = 0; i < a.length; i++) a[i] = toByte(a[i] * (1 - c) + b[i] * c);
    return out;
  }

  /** The finished garment, front and back in their places, made once. */
  private finishedPicture(): RgbaPicture {
    this.finished ??= this.assembly(1, 1, this.camBoth, this.back.length > 0);
    return this.finished;
  }
}

/** Stitches of a table piece from `from` up to `rows` worked rows, flat on the table at full brightness. */
function paint(picture: RgbaPicture, entry: TableEntry, from: number, rows: number, camera: SceneCamera): void {
  paintPlacementStitches(picture, entry.placement, camera, entry.slot, { from, rows, shade: 1 });
}
