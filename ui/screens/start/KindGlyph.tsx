import type { KindGlyph as Glyph } from "../../photo";

/** A project kind's icon: its five-by-five squares, or the mosaic kinds' four bars. */
export function KindGlyph({ glyph }: { readonly glyph: Glyph }) {
  return (
    <svg className="vq-kind-glyph" viewBox="0 0 5 5" aria-hidden="true" focusable="false">
      {"squares" in glyph
        ? glyph.squares.flatMap((row, y) =>
            [...row].map((on, x) =>
              on === "#" ? <rect key={`${x},${y}`} x={x + 0.08} y={y + 0.08} width={0.84} height={0.84} /> : null,
            ),
          )
        : glyph.bars.map((on, i) => (on ? <rect key={i} x={0} y={i * 1.25 + 0.1} width={5} height={1.05} /> : null))}
    </svg>
  );
}
