/**
 * The view-state fields of tools and colours that the core does not read
 * itself: they join `EditorUiState` through `ToolUiState`.
 */

export type ToolId =
  | "draw"
  | "fill"
  | "erase"
  | "noStitch"
  | "select"
  | "pick"
  | "shapes"
  | "gradient"
  | "fractional"
  | "backstitch"
  | "text"
  | "border";

export type ShapeKind = "line" | "rectangle" | "oval";

/** What the eraser writes: "auto" (the background colour), "background", or "noStitch" (no stitch, advanced mode only). */
export type EraseTo = "auto" | "background" | "noStitch";

/** What a pick does with the picked colour. */
export type PickTarget =
  | { readonly kind: "current" }
  | { readonly kind: "add" }
  | { readonly kind: "replace"; readonly key: number }
  | { readonly kind: "merge"; readonly key: number }
  | { readonly kind: "recolor"; readonly key: number };

/** How a new selection meets the one before: replaces it, adds to it or takes from it. */
export type SelectMode = "new" | "add" | "remove";

/**
 * What the select tool's drag or click takes: a rectangle, a drawn outline,
 * the cells of one colour (touching or everywhere), or one thing the AI
 * tools find under a click.
 */
export type SelectShape = "box" | "lasso" | "wandTouching" | "wandEverywhere" | "thing";

/** What "A thing" picks from: the chart's source photo (when it still fits the grid) or the chart itself. */
export type ThingLooksAt = "photo" | "chart";
/** Where the Smart Select session stands; "unavailable" after a failure. */
export type ThingStatus = "off" | "preparing" | "ready" | "unavailable";
/** How far a thing's cells may be grown (or, below 0, shrunk). */
export const THING_GROW_MIN = -5;
export const THING_GROW_MAX = 10;

export const PICK_CURRENT: PickTarget = Object.freeze({ kind: "current" });

export interface ToolUiState {
  readonly toolBeforeErase: ToolId;
  readonly pickReturn: boolean;
  readonly pickTarget: PickTarget;
  readonly addColorOpen: boolean;
  readonly addColorSeed: number | null;
  readonly lastMirror: "leftRight" | "topBottom" | "both";
  readonly straightLines: boolean;
  readonly fillEverywhere: boolean;
  readonly fillDiagonals: boolean;
  readonly eraseOnlyCurrent: boolean;
  readonly eraseTo: EraseTo;
  readonly shapeKind: ShapeKind;
  readonly shapeFilled: boolean;
  readonly shapeKeepEven: boolean;
  readonly shapeFromCenter: boolean;
  readonly selectMode: SelectMode;
  readonly selectShape: SelectShape;
  readonly thingLooksAt: ThingLooksAt;
  /** Cells to grow a thing's selection by, negative to shrink. */
  readonly thingGrow: number;
  readonly thingStatus: ThingStatus;
}

export function initialToolState(): ToolUiState {
  return {
    toolBeforeErase: "draw",
    pickReturn: true,
    pickTarget: PICK_CURRENT,
    addColorOpen: false,
    addColorSeed: null,
    lastMirror: "leftRight",
    straightLines: false,
    fillEverywhere: false,
    fillDiagonals: false,
    eraseOnlyCurrent: false,
    eraseTo: "auto",
    shapeKind: "line",
    shapeFilled: false,
    shapeKeepEven: false,
    shapeFromCenter: false,
    selectMode: "new",
    selectShape: "box",
    thingLooksAt: "photo",
    thingGrow: 0,
    thingStatus: "off",
  };
}
