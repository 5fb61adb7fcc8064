// What one renderer draws: the source, its resolved options, the model, the
// palette state, which sides are fringed and the room the edge takes.
import type { RenderSource } from "../source/types";
import type { EdgeSide } from "../yarn/edges";
import type { YarnModel } from "../yarn/model";
import { edgeExtents, fringeOnEnds, isPresented, pieceGeometry, type PieceGeometry, type Sides } from "./geometry";
import { finishedModel, type FinishedLookOptions, type ResolvedOptions, resolveOptions } from "./options";
import { FinishedPalette } from "./palette";

export interface FinishedScene {
  readonly source: RenderSource;
  readonly options: ResolvedOptions;
  readonly model: YarnModel;
  readonly maskKey: number;
  readonly carries: boolean;
  readonly palette: FinishedPalette;
  readonly presented: boolean;
  readonly fringeSides: readonly EdgeSide[];
  readonly extentCells: Sides;
}

/** A grid the piece can be laid out on: whole non-negative counts and a finite positive cell aspect. */
function checkGrid({ cols, rows, cellAspect }: RenderSource["grid"]): void {
  const count = (n: number): boolean => Number.isInteger(n) && n >= 0;
  if (!(count(cols) && count(rows) && Number.isFinite(cellAspect) && cellAspect > 0))
    throw new RangeError(`finished look: a grid of ${cols} × ${rows} cells of aspect ${cellAspect} cannot be drawn`);
}

/** The scene of a source; a grid it cannot lay out is refused with a RangeError. */
export function makeScene(source: RenderSource, options: FinishedLookOptions): FinishedScene {
  checkGrid(source.grid);
  const resolved = resolveOptions(source, options);
  const chosen = finishedModel(source, resolved);
  const setting = { edge: resolved.edge, drape: resolved.drape };
  return {
    source,
    options: resolved,
    ...chosen,
    palette: new FinishedPalette(source),
    presented: isPresented(setting),
    fringeSides:
      resolved.edge.kind !== "fringe" ? [] : fringeOnEnds(source.grid) ? ["left", "right"] : ["top", "bottom"],
    extentCells: edgeExtents(setting, source.grid, resolved.padCells),
  };
}

export const sceneGeometry = (scene: FinishedScene, cellPx: number): PieceGeometry =>
  pieceGeometry(scene.source.grid, cellPx, scene.options.padCells, scene.extentCells, scene.model.ground === "fabric");
