import { useSyncExternalStore } from "react";
import type { ExternalStore } from "../../base/stores";
import type { TooltipShown } from "./tooltip";
import { tooltipPlacement } from "./tooltip";
import "./tooltip.css";

/** Draws the window's one tooltip next to its control. */
export function TooltipLayer({ store }: { readonly store: ExternalStore<TooltipShown | null> }) {
  const shown = useSyncExternalStore(store.subscribe, store.getSnapshot);
  if (!shown || !shown.anchor.isConnected) return null;
  const place = tooltipPlacement(shown.anchor.getBoundingClientRect(), {
    width: window.innerWidth,
    height: window.innerHeight,
  });
  return (
    <div
      role="tooltip"
      className="vq-tooltip"
      data-side={place.below ? "below" : "above"}
      style={{ top: place.top, left: place.left }}
    >
      <span className="vq-tooltip__label">{shown.content.label}</span>
      {shown.content.shortcut && <kbd className="vq-keycap">{shown.content.shortcut}</kbd>}
      {shown.content.hint && <span className="vq-tooltip__hint">{shown.content.hint}</span>}
    </div>
  );
}
