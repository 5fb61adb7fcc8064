export type LayoutSize = "regular" | "medium" | "compact";
export type InspectorPlacement = "docked" | "overlay" | "sheet";

/** Before the first measurement the editor assumes this size. */
export const ASSUMED_SIZE = { width: 1280, height: 800 } as const;

export interface EditorLayout {
  readonly size: LayoutSize;
  readonly short: boolean;
  readonly inspector: InspectorPlacement;
}

/**
 * The editor's layout from its own size divided by the interface scale:
 * regular from 1024, medium from 600, else compact; short under 500 high.
 * The inspector is a bottom sheet under 600, an overlay under 900, else
 * docked while pinned.
 */
export function layoutFor(width: number, height: number, uiScale: number, inspectorPinned: boolean): EditorLayout {
  const scale = uiScale > 0 ? uiScale : 1;
  const w = width / scale;
  const h = height / scale;
  const size: LayoutSize = w >= 1024 ? "regular" : w >= 600 ? "medium" : "compact";
  const inspector: InspectorPlacement = w < 600 ? "sheet" : w < 900 || !inspectorPinned ? "overlay" : "docked";
  return { size, short: h < 500, inspector };
}
