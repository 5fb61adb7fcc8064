// The sheet of garment drawings the tests-only program's page
// (tests/e2e-pages/garment-drawings.ts) shows in the web view: the men's
// pullover, the women's varsity jacket, the zip hoodie, the women's dress,
// the adult lounge pants with their drawstring and the women's circular
// poncho, each in colour, plain, with a part outlined and with one
// measurement active, laid out to fit the window in the linen theme.
import { createElement as h, type ReactNode } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import {
  dressLayers,
  findGarmentEngine,
  hoodieLayers,
  loungePantsLayers,
  mensPulloverLayers,
  ponchoLayers,
  sectionColor,
  type GarmentInput,
  type LayersGeometry,
  womensJacketLayers,
} from "../../garments";
import { MeasureDiagram, SchematicPreview } from "../../screens/pattern-maker";
import { themeById, THEME_TOKENS } from "../../shell/theme";
// A page bundled as a library keeps its styles apart: the drawings' own are adopted by the document.
import schematicStyles from "../../screens/pattern-maker/schematic/schematic.css?inline";

type Adapter = (engineId: string, input: GarmentInput) => LayersGeometry;

/** Each garment: its engine, adapter and input, the sections outlined and the number made active. */
const GARMENTS: readonly [string, Adapter, GarmentInput, readonly string[], string][] = [
  ["pullover-sweater-mens", (_id, input) => mensPulloverLayers(input), { size: "M" }, ["neckband"], "chest"],
  ["varsity-jacket-womens", (_id, input) => womensJacketLayers(input), { size: "M" }, ["collar"], "bust"],
  ["zip-hood-hoodie", (_id, input) => hoodieLayers(input), { size: "M" }, ["hood"], "chest"],
  ["fit-flare-dress-womens", dressLayers, { size: "M" }, ["neckband"], "bust"],
  ["lounge-pants-adult", loungePantsLayers, { size: "M", drawstring: true }, ["drawstring"], "inseam"],
  ["poncho-circular-womens", ponchoLayers, { size: "M" }, ["neck"], "headCircumference"],
];
const GAP = 8;
// Two garments a row, their four drawings side by side.
const COLUMNS = 8;
const ROWS = Math.ceil(GARMENTS.length / 2);

const kebab = (name: string) => name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);

function gallery(width: number, height: number): ReactNode {
  const tileWidth = Math.floor((width - (COLUMNS + 1) * GAP) / COLUMNS);
  const tileHeight = Math.floor((height - (ROWS + 1) * GAP) / ROWS);
  const tile = (key: string, child: ReactNode) =>
    h(
      "div",
      {
        key,
        "data-tile": key,
        style: { width: tileWidth, height: tileHeight, overflow: "hidden", background: "var(--color-panel)" },
      },
      child,
    );
  return h(
    "main",
    { style: { display: "grid", gridTemplateColumns: `repeat(${COLUMNS}, ${tileWidth}px)`, gap: GAP, padding: GAP } },
    GARMENTS.flatMap(([engineId, adapter, input, outlined, active]) => {
      const { sections } = findGarmentEngine(engineId)!;
      const colours = Object.fromEntries(sections.map((s) => [s.id, sectionColor(s.id, sections, {}).hex]));
      const geometry = adapter(engineId, input);
      return [
        tile(
          `${engineId} colour`,
          h(SchematicPreview, { geometry, colours, scaleBar: true, scaleLabel: "10 in", label: engineId }),
        ),
        tile(`${engineId} plain`, h(SchematicPreview, { geometry, colours, plain: true, label: engineId })),
        tile(`${engineId} outlined`, h(SchematicPreview, { geometry, colours, highlight: outlined, label: engineId })),
        tile(
          `${engineId} measure`,
          h(MeasureDiagram, { geometry, numbers: [{ n: 1, field: active }], active: 1, label: engineId }),
        ),
      ];
    }),
  );
}

/** Draws the sheet over the whole page, sized to the window. */
export function drawSheet(): void {
  const linen = themeById("linen")!;
  for (const token of THEME_TOKENS) {
    document.documentElement.style.setProperty(`--color-${kebab(token)}`, linen.tokens[token]!);
  }
  const styles = new CSSStyleSheet();
  styles.replaceSync(schematicStyles);
  document.adoptedStyleSheets = [styles];
  document.body.replaceChildren();
  document.body.style.cssText = "margin:0;background:var(--color-bg);color:var(--color-ink);font-family:sans-serif";
  const host = document.body.appendChild(document.createElement("div"));
  flushSync(() => createRoot(host).render(gallery(window.innerWidth, window.innerHeight)));
}
