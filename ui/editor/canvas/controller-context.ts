import { createContext, useContext } from "react";
import type { EditorController } from "../controller/controller";

/**
 * The controller facade for the canvas, which attaches the renderer, sets
 * the canvas hooks and reads the zoom and the row gutter through it. The
 * canvas sits above the controller; the other views read the core through
 * `EditorContext`.
 */
export const ControllerContext = createContext<EditorController | null>(null);

export function useController(): EditorController {
  const ctl = useContext(ControllerContext);
  if (!ctl) throw new Error("The canvas must render inside <Editor>");
  return ctl;
}
