// The benchmark's page: a 700 × 600 preview of the women's varsity jacket,
// redrawn from a new bust on call and saved as an SVG file of its own.
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { womensJacketLayers } from "../../../garments";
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

const draw = (bust: number) =>
  flushSync(() =>
    root.render(
      <SchematicPreview
        geometry={womensJacketLayers({ size: "M", measurements: { bust } })}
        colours={colours}
        scaleBar
        label="Jacket"
      />,
    ),
  );
const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

const page = window as unknown as Record<string, unknown>;
page.redraw = async (bust: number) => {
  const started = performance.now();
  draw(bust);
  await painted();
  return performance.now() - started;
};
// The drawing as a file of its own: the theme's colours written in, the size in pixels.
page.saved = (bust: number) => {
  draw(bust);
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
