// What the garment galleries share: the linen theme on the page, and a
// captioned tile for one drawing. Not part of the program.
import { themeById, THEME_TOKENS } from "../../shell/theme";

/** Puts the linen theme's colours on the page and lays the body out plainly. */
export function linenPage() {
  const kebab = (name: string) => name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
  const linen = themeById("linen")!;
  for (const token of THEME_TOKENS)
    document.documentElement.style.setProperty(`--color-${kebab(token)}`, linen.tokens[token]!);
  document.body.style.cssText =
    "margin:0;padding:12px;font-family:system-ui,sans-serif;background:var(--color-bg);color:var(--color-ink)";
}

/** One drawing in a 240 px panel with its caption, found by the tests through `data-tile`. */
export function Tile({ caption, children }: { caption: string; children: React.ReactNode }) {
  return (
    <figure style={{ margin: 0, display: "flex", flexDirection: "column", gap: 4 }} data-tile={caption}>
      <div style={{ blockSize: 240, background: "var(--color-panel)", borderRadius: 6 }}>{children}</div>
      <figcaption style={{ fontSize: 12 }}>{caption}</figcaption>
    </figure>
  );
}
