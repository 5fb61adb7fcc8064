import type { CellHit } from "../../render";
import type { EditorCore } from "../core/core";
import type { ContactStartEvent } from "../gestures";
import type { PointerSession } from "../paint";
import { gradientSession } from "../gradients/tool";
import { backstitchSession } from "./backstitch";
import { fractionalSession } from "./fractional";
import { noStitchSession } from "./no-stitch";
import { assertNever } from "../../base/never";

/**
 * The session a press starts with the fractional, backstitch, no-stitch or
 * gradient tool (Alt or a pen's eraser erases or unmarks); null for other
 * tools, and when the tool has nothing to start (no colour to draw with).
 */
export function stitchToolSession(core: EditorCore, hit: CellHit, event: ContactStartEvent): PointerSession | null {
  const erase = event.altKey || event.eraser;
  switch (core.ui.tool) {
    case "fractional":
      return fractionalSession(core, hit, erase);
    case "backstitch":
      return backstitchSession(core, hit, erase);
    case "noStitch":
      return noStitchSession(core, hit, erase);
    case "gradient":
      return gradientSession(core, hit, { x: event.clientX, y: event.clientY }, event.shiftKey);
    case "draw":
    case "fill":
    case "erase":
    case "select":
    case "pick":
    case "shapes":
    case "text":
    case "border":
      return null;
    default:
      return assertNever(core.ui.tool, "tool");
  }
}
