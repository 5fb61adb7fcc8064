// Line drawings on the screen: the outlining model's edge map while the chart
// kind asks for lines, and the fall back to full colour when they cannot be found.
import { useEffect, type Dispatch, type SetStateAction } from "react";
import { linesFellBack, linesInEffect, type PhotoSettings } from "../settings/state";
import { useOutlineEdges, type OutlineEdges, type OutlineEdgesOptions } from "./outline-edges";

export interface LinesStep {
  /** The run is a line drawing. */
  readonly on: boolean;
  readonly outline: OutlineEdges;
  /** The lines are being found: Make waits. */
  readonly finding: boolean;
}

export function useLinesStep(
  options: Omit<OutlineEdgesOptions, "wanted" | "rotation"> & {
    readonly offered: boolean;
    readonly settings: PhotoSettings;
    readonly onSettings: Dispatch<SetStateAction<PhotoSettings>>;
  },
): LinesStep {
  const { offered, settings, onSettings, ...edges } = options;
  const on = linesInEffect(settings, offered);
  const outline = useOutlineEdges({ ...edges, wanted: on, rotation: settings.rotation });
  useEffect(() => {
    if (outline.status === "unavailable") onSettings(linesFellBack);
  }, [outline.status, onSettings]);
  return { on, outline, finding: on && outline.status === "finding" };
}
