// A gallery of the pattern maker's garment drawings, for looking at them in
// a real browser: `?garment=` one of the names of `GARMENTS` draws every
// view of that garment in colour, plain, with each of its parts outlined,
// and its measurement diagram with each number active. Not part of the program.
import { createRoot } from "react-dom/client";
import {
  childrensLayers,
  dressLayers,
  findGarmentEngine,
  hatLayers,
  loungePantsLayers,
  overallsLayers,
  ponchoLayers,
  scarfLayers,
  skirtLayers,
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
  type GarmentInput,
  type LayersGeometry,
} from "../../garments";
import { MeasureDiagram, SchematicPreview } from "../../screens/pattern-maker";
import { linenPage, Tile } from "./garment-gallery";

linenPage();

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

type Adapter = (engineId: string, input: GarmentInput, view?: "front" | "back") => LayersGeometry;

/** A garment drawn by one of the whole-garment adapters, from its engine's id. */
const drawn = (
  adapter: Adapter,
  engineId: string,
  input: GarmentInput,
  views: readonly ("front" | "back")[],
  parts: Garment["parts"],
  numbers: Garment["numbers"],
): Garment => ({
  engine: findGarmentEngine(engineId)!,
  views,
  draw: (view) => adapter(engineId, input, view),
  parts,
  numbers,
});

const FRONT = ["front"] as const;
const BOTH = ["front", "back"] as const;
const HEAD_NUMBERS = [[1, "headCircumference"]] as const;
const SCARF_NUMBERS = [
  [1, "width"],
  [2, "length"],
] as const;
const PONCHO_NUMBERS = [
  [1, "headCircumference"],
  [2, "crossBack"],
  [3, "neckToWrist"],
  [4, "backWaistLength"],
  [5, "chest"],
] as const;
const PANTS_NUMBERS = [
  [1, "waist"],
  [2, "hip"],
  [3, "rise"],
  [4, "inseam"],
  [5, "thigh"],
  [6, "knee"],
  [7, "ankle"],
] as const;
const PANTS_PARTS = { body: ["body"], casing: ["casing"], cuffs: ["cuffs"] };
const SKIRT_PARTS = { body: ["body"], waistband: ["waistband"] };
const SKIRT_NUMBERS = [
  [1, "waist"],
  [2, "hip"],
  [3, "hipDepth"],
] as const;
const DRESS_PARTS = { body: ["body"], skirt: ["skirt"], neckband: ["neckband"], armbands: ["armbands"] };
const DRESS_NUMBERS = [
  [1, "bust"],
  [2, "waist"],
  [3, "hips"],
  [4, "crossBack"],
  [5, "armholeDepth"],
  [6, "backWaistLength"],
  [7, "skirtLength"],
  [8, "hipDepth"],
] as const;
const OVERALLS_PARTS = {
  body: ["body"],
  waistband: ["waistband"],
  bib: ["bib"],
  straps: ["straps"],
  pockets: ["pockets"],
  cuffs: ["cuffs"],
};
const OVERALLS_NUMBERS = PANTS_NUMBERS.slice(0, 4);
const ponchos = Object.fromEntries(
  (["kids", "womens", "mens"] as const).flatMap((shape) => {
    const size = { kids: "6", womens: "M", mens: "L" }[shape];
    return [
      [
        `ponchoRectangle-${shape}`,
        drawn(ponchoLayers, `poncho-two-rectangle-${shape}`, { size }, FRONT, { body: ["body"] }, PONCHO_NUMBERS),
      ],
      [
        `ponchoCircle-${shape}`,
        drawn(
          ponchoLayers,
          `poncho-circular-${shape}`,
          { size },
          FRONT,
          { body: ["body"], neck: ["neck"] },
          PONCHO_NUMBERS,
        ),
      ],
    ];
  }),
);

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
  beanie: drawn(hatLayers, "beanie-hat", { size: "M" }, FRONT, { body: ["body"], brim: ["brim"] }, HEAD_NUMBERS),
  beanieFoldedDomed: drawn(
    hatLayers,
    "beanie-hat",
    { size: "M", brim: "folded", crown: "domed" },
    FRONT,
    { body: ["body"], brim: ["brim"] },
    HEAD_NUMBERS,
  ),
  slouchy: drawn(hatLayers, "slouchy-hat", { size: "M" }, FRONT, { body: ["body"], brim: ["brim"] }, HEAD_NUMBERS),
  earflap: drawn(
    hatLayers,
    "earflap-hat",
    { size: "M" },
    FRONT,
    { body: ["body"], earflaps: ["earflaps"], edging: ["edging"] },
    HEAD_NUMBERS,
  ),
  scarf: drawn(scarfLayers, "scarf", { size: "adult-m" }, FRONT, { body: ["body"] }, SCARF_NUMBERS),
  infinity: drawn(scarfLayers, "infinity", { size: "adult-m" }, FRONT, { body: ["body"] }, SCARF_NUMBERS),
  wrap: drawn(scarfLayers, "wrap", { size: "adult-m" }, FRONT, { body: ["body"] }, SCARF_NUMBERS),
  ...ponchos,
  pantsAdult: drawn(
    loungePantsLayers,
    "lounge-pants-adult",
    { size: "M", drawstring: true },
    FRONT,
    { ...PANTS_PARTS, drawstring: ["drawstring"] },
    PANTS_NUMBERS,
  ),
  pantsKids: drawn(loungePantsLayers, "lounge-pants-kids", { size: "6" }, FRONT, PANTS_PARTS, PANTS_NUMBERS),
  skirtWomens: drawn(skirtLayers, "skirt-womens", { size: "M" }, BOTH, SKIRT_PARTS, SKIRT_NUMBERS),
  skirtTiered: drawn(skirtLayers, "skirt-girls", { size: "8", skirtStyle: "tiered" }, BOTH, SKIRT_PARTS, SKIRT_NUMBERS),
  dressWomens: drawn(dressLayers, "fit-flare-dress-womens", { size: "M" }, BOTH, DRESS_PARTS, DRESS_NUMBERS),
  dressBell: drawn(
    dressLayers,
    "fit-flare-dress-womens",
    { size: "3XL", dressRevision: 2 },
    BOTH,
    DRESS_PARTS,
    DRESS_NUMBERS,
  ),
  dressGirls: drawn(dressLayers, "fit-flare-dress-girls", { size: "8" }, BOTH, DRESS_PARTS, DRESS_NUMBERS),
  overallsAdult: drawn(overallsLayers, "overalls-adult", { size: "M" }, BOTH, OVERALLS_PARTS, OVERALLS_NUMBERS),
  overallsKids: drawn(overallsLayers, "overalls-kids", { size: "6" }, BOTH, OVERALLS_PARTS, OVERALLS_NUMBERS),
};

const garment = GARMENTS[new URLSearchParams(location.search).get("garment") ?? "pullover"];
const colours = Object.fromEntries(
  garment.engine.sections.map((section) => [section.id, sectionColor(section.id, garment.engine.sections, {}).hex]),
);
const numbers = garment.numbers.map(([n, field]) => ({ n, field }));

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
