// A gallery of the pattern maker's garment drawings, for looking at them in
// a real browser: `?garment=` one of the names of `GARMENTS` draws every
// view of that garment in colour, plain, with each of its parts outlined,
// and its measurement diagram with each number active. Not part of the program.
import { createRoot } from "react-dom/client";
import {
  childrensLayers,
  hoodieEngine,
  hoodieLayers,
  kidsJacketEngine,
  kidsPulloverEngine,
  mensCardiganEngine,
  mensCardiganLayers,
  mensJacketEngine,
  mensJacketLayers,
  mensPulloverEngine,
  mensPulloverLayers,
  sectionColor,
  womensJacketEngine,
  womensJacketLayers,
  type GarmentEngine,
  type LayersGeometry,
} from "../../garments";
import { MeasureDiagram, SchematicPreview } from "../../screens/pattern-maker";
import { themeById, THEME_TOKENS } from "../../shell/theme";

const kebab = (name: string) => name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
const linen = themeById("linen")!;
for (const token of THEME_TOKENS)
  document.documentElement.style.setProperty(`--color-${kebab(token)}`, linen.tokens[token]!);
document.body.style.cssText =
  "margin:0;padding:12px;font-family:system-ui,sans-serif;background:var(--color-bg);color:var(--color-ink)";

interface Garment {
  readonly engine: GarmentEngine;
  readonly views: readonly ("front" | "back")[];
  readonly draw: (view: "front" | "back") => LayersGeometry;
  readonly parts: Readonly<Record<string, readonly string[]>>;
  readonly numbers: readonly (readonly [number, string])[];
}

const JACKET_PARTS = {
  body: ["body"],
  sleeves: ["sleeves"],
  collar: ["collar"],
  cuffs: ["cuffs"],
  waistband: ["waistband"],
  stripes: ["stripeA", "stripeB"],
  pockets: ["pockets"],
};
const JACKET_NUMBERS = [
  [1, "chest"],
  [2, "waist"],
  [3, "hips"],
  [4, "crossBack"],
  [5, "upperArm"],
  [6, "armholeDepth"],
  [7, "neckToWrist"],
] as const;

const PULLOVER_PARTS = {
  body: ["body"],
  sleeves: ["sleeves"],
  hem: ["hem"],
  cuffs: ["cuffs"],
  neckband: ["neckband"],
};

const PULLOVER_NUMBERS = [
  [1, "chest"],
  [2, "hips"],
  [3, "crossBack"],
  [4, "upperArm"],
  [5, "armholeDepth"],
  [6, "neckToWrist"],
] as const;

const KIDS_PULLOVER_NUMBERS = [
  [1, "chest"],
  [2, "hips"],
  [3, "crossBack"],
  [4, "upperArm"],
  [5, "armholeDepth"],
  [6, "sleeveToUnderarm"],
  [7, "backWaistLength"],
] as const;

const HOODIE_LETTERS = { size: "M", letterChest: "GO", letterHood: "UP", letterHoodBack: "ACE", letterSleeve: "7" };
const HOODIE_PARTS = {
  body: ["body"],
  sleeves: ["sleeves"],
  hood: ["hood"],
  mask: ["mask"],
  pockets: ["pockets"],
  hem: ["hem"],
  cuffs: ["cuffs"],
  stripes: ["stripeA", "stripeB"],
  placket: ["placket"],
  lettering: ["letteringFill", "letteringOutline"],
};
const HOODIE_NUMBERS = [
  [1, "chest"],
  [2, "hips"],
  [3, "upperArm"],
  [4, "armholeDepth"],
  [5, "neckToWrist"],
  [6, "headCircumference"],
  [7, "backWaistLength"],
  [8, "maskHeight"],
  [9, "eyeGap"],
] as const;

const hoodie = (hoodUp: boolean): Garment => ({
  engine: hoodieEngine,
  views: ["front", "back"],
  draw: (view) => hoodieLayers(HOODIE_LETTERS, view, hoodUp),
  parts: HOODIE_PARTS,
  numbers: HOODIE_NUMBERS,
});

const GARMENTS: Readonly<Record<string, Garment>> = {
  pullover: {
    engine: mensPulloverEngine,
    views: ["front"],
    draw: (view) => mensPulloverLayers({ size: "M" }, view),
    parts: PULLOVER_PARTS,
    numbers: PULLOVER_NUMBERS,
  },
  cardigan: {
    engine: mensCardiganEngine,
    views: ["front"],
    draw: () => mensCardiganLayers({ size: "M" }),
    parts: {
      body: ["body"],
      sleeves: ["sleeves"],
      hem: ["hem"],
      cuffs: ["cuffs"],
      frontBand: ["frontBand"],
      pockets: ["pockets"],
    },
    numbers: PULLOVER_NUMBERS,
  },
  womensJacket: {
    engine: womensJacketEngine,
    views: ["front", "back"],
    draw: (view) => womensJacketLayers({ size: "M" }, { view }),
    parts: JACKET_PARTS,
    numbers: [[1, "bust"], ...JACKET_NUMBERS.slice(1), [8, "backWaistLength"], [9, "apexSpacing"]],
  },
  kidsPullover: {
    engine: kidsPulloverEngine,
    views: ["front"],
    draw: () => childrensLayers({ size: "6" }, "pullover"),
    parts: PULLOVER_PARTS,
    numbers: KIDS_PULLOVER_NUMBERS,
  },
  kidsPulloverEnvelope: {
    engine: kidsPulloverEngine,
    views: ["front"],
    draw: () => childrensLayers({ size: "2T" }, "pullover"),
    parts: PULLOVER_PARTS,
    numbers: KIDS_PULLOVER_NUMBERS,
  },
  kidsJacket: {
    engine: kidsJacketEngine,
    views: ["front"],
    draw: () => childrensLayers({ size: "6" }, "jacket"),
    parts: JACKET_PARTS,
    numbers: [...JACKET_NUMBERS.slice(0, 6), [7, "sleeveToUnderarm"], [8, "backWaistLength"]],
  },
  mensJacket: {
    engine: mensJacketEngine,
    views: ["front", "back"],
    draw: (view) => mensJacketLayers({ size: "M" }, view)!,
    parts: JACKET_PARTS,
    numbers: JACKET_NUMBERS,
  },
  hoodie: hoodie(false),
  hoodieHoodUp: hoodie(true),
};

const garment = GARMENTS[new URLSearchParams(location.search).get("garment") ?? "pullover"];
const colours = Object.fromEntries(
  garment.engine.sections.map((section) => [section.id, sectionColor(section.id, garment.engine.sections, {}).hex]),
);
const numbers = garment.numbers.map(([n, field]) => ({ n, field }));

function Tile({ caption, children }: { caption: string; children: React.ReactNode }) {
  return (
    <figure style={{ margin: 0, display: "flex", flexDirection: "column", gap: 4 }} data-tile={caption}>
      <div style={{ blockSize: 240, background: "var(--color-panel)", borderRadius: 6 }}>{children}</div>
      <figcaption style={{ fontSize: 12 }}>{caption}</figcaption>
    </figure>
  );
}

function Gallery() {
  return (
    <main style={{ display: "grid", gridTemplateColumns: "repeat(auto-fill, minmax(220px, 1fr))", gap: 12 }}>
      {garment.views.flatMap((view) => {
        const geometry = garment.draw(view);
        return [
          <Tile key={`${view}-colour`} caption={`${view}, colour`}>
            <SchematicPreview
              geometry={geometry}
              colours={colours}
              scaleBar
              scaleLabel="10 in"
              label={`${view}, colour`}
            />
          </Tile>,
          <Tile key={`${view}-plain`} caption={`${view}, plain`}>
            <SchematicPreview geometry={geometry} colours={colours} plain label={`${view}, plain`} />
          </Tile>,
          ...Object.entries(garment.parts).map(([part, sections]) => (
            <Tile key={`${view}-${part}`} caption={`${view}, ${part}`}>
              <SchematicPreview geometry={geometry} colours={colours} highlight={sections} label={`${view}, ${part}`} />
            </Tile>
          )),
          ...numbers.map(({ n, field }) => (
            <Tile key={`${view}-${n}`} caption={`${view}, ${n} ${field}`}>
              <MeasureDiagram geometry={geometry} numbers={numbers} active={n} label={`${view}, measurement ${n}`} />
            </Tile>
          )),
        ];
      })}
    </main>
  );
}

createRoot(document.body.appendChild(document.createElement("div"))).render(<Gallery />);
