// The benchmark's page: a 700 × 600 preview of the women's varsity jacket, the
// lettered 5X hoodie with its hood up, the women's 3XL dress or the 5X lounge
// pants with their drawstring, redrawn from a new bust, chest or hip on call
// and saved as an SVG file of its own.
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import {
  dressLayers,
  hoodieLayers,
  loungePantsLayers,
  womensJacketLayers,
  type LayersGeometry,
} from "../../../garments";
import { themeById, THEME_TOKENS } from "../../../shell/theme";
import { SchematicPreview } from "../index";

const WIDTH = 700;
const HEIGHT = 600;

const linen = themeById("linen")!;
for (const token of THEME_TOKENS) {
  document.documentElement.style.setProperty(
    `--color-${token.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}`,
    linen.tokens[token]!,
  );
}
const host = document.body.appendChild(document.createElement("div"));
host.style.cssText = `width:${WIDTH}px;height:${HEIGHT}px`;
const root = createRoot(host);
const colours = { body: "#181846", sleeves: "#DDDBD0", stripeA: "#E6A04D", stripeB: "#EBECE4" };
/** The most letters the 5X hoodie takes: six on the chest, three on the hood's front and back, one on the sleeve. */
const HOODIE_LETTERS = { letterChest: "MARROW", letterHood: "ACE", letterHoodBack: "TOP", letterSleeve: "7" };

type BenchGarment = "jacket" | "hoodie" | "dress" | "pants";
const GEOMETRY: Readonly<Record<BenchGarment, (value: number) => LayersGeometry>> = {
  jacket: (bust) => womensJacketLayers({ size: "M", measurements: { bust } }),
  hoodie: (chest) => hoodieLayers({ size: "5X", measurements: { chest }, ...HOODIE_LETTERS }, "front", true),
  dress: (bust) => dressLayers("fit-flare-dress-womens", { size: "3XL", measurements: { bust } }),
  pants: (hip) => loungePantsLayers("lounge-pants-adult", { size: "5X", measurements: { hip }, drawstring: true }),
};

const draw = ([garment, value]: [BenchGarment, number]) =>
  flushSync(() =>
    root.render(<SchematicPreview geometry={GEOMETRY[garment](value)} colours={colours} scaleBar label="Jacket" />),
  );
const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

const page = window as unknown as Record<string, unknown>;
page.redraw = async (ask: [BenchGarment, number]) => {
  const started = performance.now();
  draw(ask);
  await painted();
  return performance.now() - started;
};
// The drawing as a file of its own: the theme's colours written in, the size in pixels.
page.saved = (ask: [BenchGarment, number]) => {
  draw(ask);
  const style = getComputedStyle(document.documentElement);
  const svg = host.querySelector("svg")!.cloneNode(true) as SVGSVGElement;
  svg.setAttribute("xmlns", "http://www.w3.org/2000/svg");
  svg.setAttribute("width", `${WIDTH}`);
  svg.setAttribute("height", `${HEIGHT}`);
  const text = new XMLSerializer().serializeToString(svg);
  return {
    text: text.replace(/var\((--[a-z-]+)\)/g, (_, name: string) => style.getPropertyValue(name).trim()),
    paths: host.querySelectorAll("svg path").length,
  };
};
