import type { MarkVariant } from "./render-theme";

/** The mark's two colours in each variant: the tile and the stitches on it. */
const PAINT: Readonly<Record<MarkVariant, { readonly tile: string; readonly stitch: string }>> = {
  color: { tile: "#B23A26", stitch: "#FAF7F1" },
  reversed: { tile: "#F2ECE1", stitch: "#1F1B17" },
  black: { tile: "#000000", stitch: "#FFFFFF" },
};

// Three cross stitches on a rounded tile, the middle one raised: a chart's
// cells becoming lace.
const STITCHES = [
  [14, 40],
  [38, 22],
  [62, 40],
] as const;

/** The product mark, drawn as decoration (hidden from assistive technology). */
export function ProductMark({ variant, size }: { readonly variant: MarkVariant; readonly size: string }) {
  const { tile, stitch } = PAINT[variant];
  return (
    <svg
      className="vq-mark"
      viewBox="0 0 96 96"
      style={{ width: size, height: size }}
      aria-hidden="true"
      focusable="false"
      data-variant={variant}
    >
      <rect x="4" y="4" width="88" height="88" rx="20" fill={tile} />
      <g stroke={stitch} strokeWidth="7" strokeLinecap="round">
        {STITCHES.map(([x, y]) => (
          <path key={`${x}-${y}`} d={`M${x} ${y} L${x + 20} ${y + 20} M${x + 20} ${y} L${x} ${y + 20}`} />
        ))}
        <path d="M14 76 H82" />
      </g>
    </svg>
  );
}
