// "Remove something" on the photo screen: whether it is offered, its card's
// state (brush or "Click a thing", brush size, edges), the removal hook, the
// object picker of "Click a thing" (whose first mask is what is removed), and
// the edited picture shown on the photo pane.
import { useEffect, useState } from "react";
import type { AiGroup } from "../../../base/services/types";
import type { Os } from "../../../base/services/types";
import type { PhotoEngine, RgbaPicture } from "../../../photo";
import { isTextField, undoRedoFromKey, type KeyLike } from "../../../shell/keys";
import { canvasOf, type DisplayPicture } from "../kit/picture";
import { useRemoveObject, type BrushSize, type RemoveEdges, type RemoveObject } from "./remove-object";
import { useSmartSelect, type SmartSelect } from "../pick/smart-select";

export type RemoveMode = "brush" | "thing";

export interface RemoveToolOptions {
  /** `services.ai`, or null where the host has no AI tools. */
  readonly ai: AiGroup | null;
  readonly engine: Pick<PhotoEngine, "picture" | "inpaint" | "patch" | "setSubjectMask">;
  /** "Remove something" is offered. */
  readonly offered: boolean;
  /** Removal fills by the model (else by the engine's inpainting). */
  readonly useModel: boolean;
  /** "Click a thing" is offered (Smart Select is). */
  readonly thingOffered: boolean;
  /** The crop step is shown. */
  readonly onCropStep: boolean;
  readonly rotation: number;
  readonly sourceReady: boolean;
  /** The picture without the removals' version. */
  readonly sourceKey: string;
}

export interface RemoveTool {
  readonly remove: RemoveObject;
  /** The object picker of "Click a thing", or null when that mode is not offered. */
  readonly thing: SmartSelect | null;
  readonly open: boolean;
  readonly mode: RemoveMode;
  readonly brush: BrushSize;
  readonly edges: RemoveEdges;
  /** The photo with the removals, or null while none was drawn. */
  readonly edited: DisplayPicture | null;
  /** "Hold to see before" is held. */
  readonly holding: boolean;
  readonly onOpen: (open: boolean) => void;
  readonly onMode: (mode: RemoveMode) => void;
  readonly onBrush: (brush: BrushSize) => void;
  readonly onEdges: (edges: RemoveEdges) => void;
  readonly onHold: (holding: boolean) => void;
}

/** The removal tool when offered, else null. */
export function useRemoveTool({
  ai,
  engine,
  offered,
  useModel,
  thingOffered,
  onCropStep,
  rotation,
  sourceReady,
  sourceKey,
}: RemoveToolOptions): RemoveTool | null {
  const [opened, setOpen] = useState(false);
  const [mode, setMode] = useState<RemoveMode>("brush");
  const [brush, setBrush] = useState<BrushSize>("M");
  const [edges, setEdges] = useState<RemoveEdges>("none");
  const [edited, setEdited] = useState<{ key: string; display: DisplayPicture } | null>(null);
  const [holding, setHolding] = useState(false);
  const open = offered && opened && onCropStep;
  const remove = useRemoveObject({
    ai,
    engine,
    open,
    useModel: useModel && ai !== null,
    rotation,
    sourceReady,
    sourceKey,
    edges,
    onDisplay: (display: RgbaPicture) => {
      const canvas = canvasOf(display);
      if (canvas) setEdited({ key: sourceKey, display: canvas });
    },
  });
  const thing = useSmartSelect({
    ai: thingOffered ? ai : null,
    engine,
    wanted: open && thingOffered && mode === "thing",
    sourceReady,
    rotation,
    sourceKey: `${sourceKey}|e${remove.version}`,
    toWorker: false,
  });

  // Leaving the crop step closes the card, and so does the tool's offer ending (a second picture).
  useEffect(() => {
    if (!onCropStep || !offered) setOpen(false);
  }, [onCropStep, offered]);

  // The thing clicked is what is removed; the picker starts afresh for the next.
  const { mask, clicks, reset } = thing;
  const { removeMask } = remove;
  useEffect(() => {
    if (!mask || clicks === 0) return;
    removeMask(mask);
    reset();
    // `removeMask` and `reset` are made anew each render; the mask is what triggers.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [mask]);

  if (!offered) return null;
  return {
    remove,
    thing: thingOffered ? thing : null,
    open,
    mode: thingOffered ? mode : "brush",
    brush,
    edges,
    edited: edited?.key === sourceKey ? edited.display : null,
    holding: holding && remove.count > 0,
    onOpen: (next) => {
      setOpen(next);
      if (next) setMode("brush");
    },
    onMode: setMode,
    onBrush: setBrush,
    onEdges: setEdges,
    onHold: setHolding,
  };
}

/** What the photo pane's keys reach of the brush or surface open over it. */
export interface PaneTool {
  readonly undo: () => void;
  readonly redo: () => void;
  readonly close: () => void;
}

/**
 * A key pressed on the photo pane while a tool is open over it: the command
 * key with Z undoes, with Shift and Z (or Y off the Mac) redoes, and Escape
 * closes the tool. Answers whether the key was taken; keys typed in a text
 * field are the field's own.
 */
export function paneToolKey(
  tool: PaneTool | null,
  event: KeyLike & { readonly target: EventTarget | null },
  platform: Os,
): boolean {
  if (!tool || isTextField(event.target as Element | null)) return false;
  const history = undoRedoFromKey(event, platform);
  if (history === "undo") tool.undo();
  else if (history === "redo") tool.redo();
  else if (event.key === "Escape" && !event.ctrlKey && !event.metaKey && !event.altKey && !event.shiftKey) tool.close();
  else return false;
  return true;
}
