// The tools' options (fill mode, what the eraser writes, the shapes' and
// the select tool's settings, the part stitches', backstitch's and the
// no-stitch tool's) and the one command that changes them. The inspector,
// keys and menus all run "tool.setOption", so a value they may not set
// never reaches the view state.
import type { CommandArgs } from "../../shell/commands";
import type { CommandBehaviour } from "../gateway/behaviour";
import type { EditorCore } from "../core/core";
import type { EditorUiState } from "../core/ui-state";
import { BRUSH_SIZES } from "../raster";
import type { FractionalKind, NoStitchMode } from "../core/stitch-state";
import {
  THING_GROW_MAX,
  THING_GROW_MIN,
  type EraseTo,
  type SelectMode,
  type SelectShape,
  type ThingLooksAt,
} from "../core/tool-state";

/** Each option and the type of its value. */
export interface ToolOptionValues {
  readonly fillEverywhere: boolean;
  readonly fillDiagonals: boolean;
  readonly eraseOnlyCurrent: boolean;
  readonly eraseTo: EraseTo;
  readonly pickReturn: boolean;
  readonly shapeFilled: boolean;
  readonly shapeKeepEven: boolean;
  readonly shapeFromCenter: boolean;
  readonly selectMode: SelectMode;
  readonly selectShape: SelectShape;
  readonly thingLooksAt: ThingLooksAt;
  readonly thingGrow: number;
  readonly straightLines: boolean;
  readonly fractionalKind: FractionalKind;
  readonly fractionalMerge: boolean;
  readonly backstitchChain: boolean;
  readonly noStitchMode: NoStitchMode;
  readonly noStitchSize: number;
}

export type ToolOption = keyof ToolOptionValues;

const ON_OFF: readonly boolean[] = [false, true];

/** The values each option takes; a switch (on and off) flips when the command is given no value. */
const VALUES: { readonly [K in ToolOption]: readonly ToolOptionValues[K][] } = {
  fillEverywhere: ON_OFF,
  fillDiagonals: ON_OFF,
  eraseOnlyCurrent: ON_OFF,
  eraseTo: ["auto", "background", "noStitch"],
  pickReturn: ON_OFF,
  shapeFilled: ON_OFF,
  shapeKeepEven: ON_OFF,
  shapeFromCenter: ON_OFF,
  selectMode: ["new", "add", "remove"],
  selectShape: ["box", "lasso", "wandTouching", "wandEverywhere", "thing"],
  thingLooksAt: ["photo", "chart"],
  thingGrow: Array.from({ length: THING_GROW_MAX - THING_GROW_MIN + 1 }, (_, i) => THING_GROW_MIN + i),
  straightLines: ON_OFF,
  fractionalKind: ["quarter", "half", "threeQuarter"],
  fractionalMerge: ON_OFF,
  backstitchChain: ON_OFF,
  noStitchMode: ["highlight", "unmark", "fillArea", "box"],
  noStitchSize: BRUSH_SIZES,
};

const isToolOption = (name: unknown): name is ToolOption => typeof name === "string" && Object.hasOwn(VALUES, name);

/** The arguments of "tool.setOption" that set an option to a value (a switch without a value flips). */
export function toolOptionArgs<K extends ToolOption>(option: K, value?: ToolOptionValues[K]): CommandArgs {
  return value === undefined ? { option } : { option, value };
}

/**
 * Sets an option from a command's arguments: an unknown option or a value
 * the option does not take changes nothing.
 */
export function setToolOption(core: EditorCore, args: CommandArgs | undefined): void {
  const option = args?.option;
  if (!isToolOption(option)) return;
  const allowed: readonly unknown[] = VALUES[option];
  const value = args?.value === undefined && allowed === ON_OFF ? !core.ui[option] : args?.value;
  if (!allowed.includes(value) || core.ui[option] === value) return;
  // "A thing" only where the host offers Smart Select.
  if (option === "selectShape" && value === "thing" && !core.props.smartSelect) return;
  core.store.set({ [option]: value } as Partial<EditorUiState>);
}

/** The behaviour of "tool.setOption". */
export const toolOptionBehaviour = (core: EditorCore): CommandBehaviour => ({
  run: (args) => setToolOption(core, args),
});
