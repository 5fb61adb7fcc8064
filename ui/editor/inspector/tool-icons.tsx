// The tool rail's line icons, drawn on a 24 × 24 grid like the shell's icons.
import { memo } from "react";

const PATHS: Readonly<Record<string, readonly string[]>> = {
  draw: ["M4 20l4-1 11-11-3-3L5 16z", "M14 6l3 3"],
  fill: ["M5 11l7-7 7 7-7 7z", "M5 11h14", "M20 15c0 2-1 3-1.5 3S17 17 17 15l1.5-2z"],
  erase: ["M8 20h12", "M4 15l9-9 6 6-8 8H8z", "M9 10l6 6"],
  noStitch: ["M9 15l-4 4h5l2-2", "M9 15l7-11 4 3-7 11z"],
  select: ["M4 8V4h4", "M12 4h0", "M16 4h4v4", "M20 12v0", "M20 16v4h-4", "M12 20h0", "M8 20H4v-4", "M4 12v0"],
  shapes: ["M4 10h7v7H4z", "M17 4a3.5 3.5 0 1 1 0 7a3.5 3.5 0 1 1 0-7z", "M14 20l3-6 3 6z"],
  gradient: ["M4 4h16v16H4z", "M4 16L16 4", "M8 20L20 8"],
  fractional: ["M4 20V4l16 16z"],
  backstitch: ["M3 17c4-8 6 4 9-4s6 0 9-6"],
  text: ["M5 6V4h14v2", "M12 4v16", "M9 20h6"],
  border: ["M3 3h18v18H3z", "M7 7h10v10H7z"],
  pick: ["M14 4l6 6-2 2-6-6z", "M13 7l-8 8v4h4l8-8"],
  clipArt: ["M4 4h16v16H4z", "M4 16l5-5 4 4 3-3 4 4", "M15 8.5a1.5 1.5 0 1 1 0 .1"],
  undo: ["M9 14L4 9l5-5", "M4 9h10a6 6 0 0 1 0 12h-3"],
  redo: ["M15 14l5-5-5-5", "M20 9H10a6 6 0 0 0 0 12h3"],
  more: ["M6 12h.01", "M12 12h.01", "M18 12h.01"],
  instructions: ["M6 3h9l4 4v14H6z", "M9 11h7", "M9 15h7", "M9 19h4"],
  progress: ["M4 6h2", "M9 6h11", "M4 12h2", "M9 12h11", "M4 18h2", "M9 18h11", "M3.5 6.5l1 1 2-2.5"],
  print: ["M7 9V3h10v6", "M7 17H4v-8h16v8h-3", "M7 14h10v7H7z"],
};

/** A tool's outline drawing; drawn again only for another name, not with every draw of its button. */
export const ToolIcon = memo(function ToolIcon({ name }: { readonly name: string }) {
  return (
    <svg
      className="vqe-tool-icon"
      viewBox="0 0 24 24"
      width="20"
      height="20"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.75}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      {(PATHS[name] ?? []).map((d) => (
        <path key={d} d={d} />
      ))}
    </svg>
  );
});
