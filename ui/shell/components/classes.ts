import "./scroll.css";

/** A scrolling column of controls: it keeps room for the scroll bar at its end edge. */
export const SCROLL_COLUMN = "vq-scroll-column";

/** Joins the truthy class names. */
export const cx = (...names: readonly (string | false | null | undefined)[]): string => names.filter(Boolean).join(" ");
