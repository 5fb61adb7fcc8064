// Writes the clip-art library: the chosen Fluent Emoji drawings out of their
// npm packages, our own subjects in three styles, and the registry with every
// file's sha256 (ui/clipart/sets/ and ui/clipart/registry.json). Run it again
// after changing a list or a subject; the output is the same for the same input.
//   cd ui && npx tsx ../tools/clipart-sets.mts [folder holding @iconify-json]
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { inside, SUBJECTS, type Shape, type Subject } from "./clipart-originals.mts";

const UI = resolve(import.meta.dirname, "../ui");
const OUT = join(UI, "clipart");
const MODULES = resolve(process.argv[2] ?? join(UI, "node_modules"));
const RETRIEVED = "2026-12-17";
const LINE = "Hearthside";

interface IconifyJson {
  readonly width?: number;
  readonly height?: number;
  readonly icons: Record<string, { readonly body: string; readonly width?: number; readonly height?: number }>;
}
const readPackage = (name: string): { icons: IconifyJson; version: string } => ({
  icons: JSON.parse(readFileSync(join(MODULES, "@iconify-json", name, "icons.json"), "utf8")) as IconifyJson,
  version: (
    JSON.parse(readFileSync(join(MODULES, "@iconify-json", name, "package.json"), "utf8")) as { version: string }
  ).version,
});

const words = (s: string): string => s.trim().split(/\s+/).join(" ");
/** The flat set's picks by category, in the dialog's category order. */
const FLAT: Record<string, string> = {
  hearts: words(`heart-suit beating-heart black-heart blue-heart broken-heart brown-heart green-heart grey-heart
    growing-heart heart-decoration heart-exclamation heart-with-arrow heart-with-ribbon light-blue-heart love-letter
    mending-heart orange-heart pink-heart purple-heart red-heart revolving-hearts sparkling-heart two-hearts white-heart
    yellow-heart`),
  flowers: words(`blossom bouquet cherry-blossom hibiscus hyacinth lotus rose rosette sunflower tulip white-flower
    wilted-flower potted-plant`),
  animals: words(`ant badger bat bear beaver beetle bird bison black-cat blackbird blowfish butterfly camel cat cow
    crocodile deer dog dolphin donkey dove dragon duck eagle elephant ewe fish flamingo fox frog giraffe goat goose
    hamster hedgehog honeybee horse jellyfish kangaroo koala lady-beetle leopard lion lizard llama monkey
    moose mouse octopus orangutan otter owl ox panda parrot peacock penguin pig polar-bear poodle rabbit raccoon ram
    rhinoceros rooster seal shark sloth snail snake spouting-whale swan t-rex tiger tropical-fish turtle unicorn zebra`),
  holidays: words(`christmas-tree jack-o-lantern wrapped-gift balloon party-popper confetti-ball fireworks sparkler
    firecracker birthday-cake red-envelope pine-decoration tanabata-tree carp-streamer snowman candle ribbon bell`),
  baby: words(`baby-bottle teddy-bear baby-chick hatching-chick front-facing-baby-chick baby-symbol yo-yo kite
    nesting-dolls`),
  sports: words(`1st-place-medal american-football badminton baseball basketball bowling boxing-glove cricket-game
    curling-stone diving-mask field-hockey fishing-pole flag-in-hole flying-disc goal-net ice-hockey ice-skate lacrosse
    ping-pong pool-8-ball rugby-football running-shirt skis sled soccer-ball softball sports-medal tennis trophy
    volleyball`),
  food: words(`red-apple green-apple banana cherries grapes lemon mango melon peach pear pineapple strawberry tangerine
    watermelon kiwi-fruit blueberries coconut avocado tomato carrot broccoli ear-of-corn eggplant cucumber bell-pepper
    hot-pepper onion garlic potato pea-pod olive leafy-green bread croissant baguette-bread pretzel bagel pancakes waffle
    cheese-wedge egg cooking hamburger pizza hot-dog sandwich taco french-fries popcorn cupcake shortcake pie cookie
    doughnut chocolate-bar candy lollipop honey-pot ice-cream soft-ice-cream shaved-ice custard hot-beverage teapot
    glass-of-milk cup-with-straw`),
  nature: words(`cactus deciduous-tree evergreen-tree fallen-leaf feather four-leaf-clover herb leaf-fluttering-in-wind
    maple-leaf palm-tree seedling shamrock sheaf-of-rice spiral-shell coral nest-with-eggs mushroom cloud
    cloud-with-lightning cloud-with-rain cloud-with-snow crescent-moon droplet fire full-moon glowing-star high-voltage
    mountain rainbow ringed-planet rock snow-capped-mountain snowflake star sun sun-behind-cloud sun-with-face sunrise
    sunset tornado volcano water-wave wood comet cyclone fog milky-way shooting-star umbrella-with-rain-drops
    desert-island national-park sunrise-over-mountains`),
  "shapes-borders": words(`blue-circle blue-square brown-circle brown-square green-circle green-square orange-circle
    orange-square purple-circle purple-square red-circle red-square yellow-circle yellow-square white-circle
    large-blue-diamond large-orange-diamond small-blue-diamond small-orange-diamond diamond-with-a-dot red-triangle
    red-triangle-pointed-down diamond-suit club-suit spade-suit eight-pointed-star eight-spoked-asterisk sparkle sparkles
    dotted-six-pointed-star infinity curly-loop double-curly-loop wavy-dash fleur-de-lis yin-yang peace-symbol check-mark
    cross-mark plus minus multiply divide hollow-red-circle radio-button record-button stop-button`),
  "letters-numbers": words(`keycap-0 keycap-1 keycap-2 keycap-3 keycap-4 keycap-5 keycap-6 keycap-7 keycap-8 keycap-9
    keycap-10 keycap-asterisk keycap-hashtag a-button-blood-type b-button-blood-type ab-button-blood-type
    o-button-blood-type p-button circled-m input-latin-uppercase input-latin-lowercase input-numbers
    input-latin-letters input-symbols cl-button cool-button free-button new-button ok-button sos-button`),
};
const HIGH_CONTRAST: Record<string, string> = {
  "shapes-borders": words(`black-circle black-large-square black-medium-square black-medium-small-square
    black-small-square white-large-square white-medium-square white-medium-small-square white-small-square
    white-square-button black-square-button star glowing-star eight-pointed-star dotted-six-pointed-star heart-suit
    diamond-suit club-suit spade-suit large-blue-diamond small-blue-diamond diamond-with-a-dot red-triangle
    red-triangle-pointed-down latin-cross orthodox-cross star-of-david star-and-crescent hollow-red-circle
    white-circle`),
};
const CATEGORIES = Object.keys(FLAT);
/** Words too small to search by. */
const STOP = new Set(["a", "an", "and", "in", "of", "on", "with", "the", "o"]);
const CATEGORY_WORD: Record<string, string> = {
  hearts: "heart",
  flowers: "flower",
  animals: "animal",
  holidays: "holiday",
  baby: "baby",
  sports: "sport",
  food: "food",
  nature: "nature",
  "shapes-borders": "shape",
  "letters-numbers": "symbol",
};

interface Item {
  id: string;
  name: string;
  category: string;
  tags: string[];
  style: string;
  set: string;
  file: string;
  viewBox: { width: number; height: number };
  sha256: string;
}
interface SetRecord {
  id: string;
  name: string;
  licence: string;
  copyright: string;
  sourceUrl?: string;
  retrieved: string;
  licenceFile: string;
  modified: string;
  dir: string;
}

const sets: SetRecord[] = [];
const items: Item[] = [];
const digest = (text: string): string => createHash("sha256").update(text, "utf8").digest("hex");

function write(set: SetRecord, file: string, svg: string): string {
  writeFileSync(join(OUT, "sets", set.dir, file), svg);
  return digest(svg);
}

function emojiSet(
  set: SetRecord,
  style: string,
  pkg: ReturnType<typeof readPackage>,
  picks: Record<string, string>,
  expected: number,
): void {
  sets.push(set);
  mkdirSync(join(OUT, "sets", set.dir), { recursive: true });
  const before = items.length;
  for (const category of CATEGORIES) {
    for (const name of (picks[category] ?? "").split(" ").filter(Boolean)) {
      const icon = pkg.icons.icons[name];
      if (!icon) throw new Error(`${set.id}: no drawing "${name}"`);
      const width = icon.width ?? pkg.icons.width ?? 16;
      const height = icon.height ?? pkg.icons.height ?? 16;
      const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}">${icon.body}</svg>\n`;
      const file = `${name}.svg`;
      const label = name.replace(/-/g, " ");
      const tags = [
        ...new Set([...name.split("-").filter((w) => !STOP.has(w) && !/^\d+$/.test(w)), CATEGORY_WORD[category]]),
      ];
      items.push({
        id: `${set.id}.${name}`,
        name: label.charAt(0).toUpperCase() + label.slice(1),
        category,
        tags: tags.slice(0, 6),
        style,
        set: set.id,
        file,
        viewBox: { width, height },
        sha256: write(set, file, svg),
      });
    }
  }
  if (items.length - before !== expected)
    throw new Error(`${set.id}: ${items.length - before} drawings, not ${expected}`);
}

type Cells = (string | null)[][];
/** Samples the subject at the centres of an n × n grid over its 64 × 64 box; later shapes paint over earlier ones. */
function sample(shapes: readonly Shape[], n: number): Cells {
  return Array.from({ length: n }, (_, row) =>
    Array.from({ length: n }, (_, col) => {
      const x = ((col + 0.5) * 64) / n;
      const y = ((row + 0.5) * 64) / n;
      let fill: string | null = null;
      for (const shape of shapes) if (inside(shape, x, y)) fill = shape.fill;
      return fill;
    }),
  );
}

/** The folk colour of a drawing colour: warm colours red, light ones cream, the rest navy. */
function folkColour(hex: string): string {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255);
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  if (min > 0.8) return "#f4ead5";
  if (max - min > 0.25 && r === max) return "#c0272d";
  return "#1f3560";
}

/** One path per colour, in the order the colours first appear. */
function pathsByColour(
  cells: Cells,
  draw: (row: number, col: number, run: number) => string,
  colour = (c: string) => c,
): string {
  const paths = new Map<string, string>();
  cells.forEach((row, y) => {
    for (let x = 0; x < row.length; ) {
      const fill = row[x];
      if (fill === null) {
        x++;
        continue;
      }
      const key = colour(fill);
      let run = 1;
      while (x + run < row.length && row[x + run] !== null && colour(row[x + run]!) === key) run++;
      paths.set(key, (paths.get(key) ?? "") + draw(y, x, run));
      x += run;
    }
  });
  return [...paths].map(([fill, d]) => `<path fill="${fill}" d="${d}"/>`).join("");
}

function shapeSvg(shape: Shape): string {
  switch (shape.kind) {
    case "circle":
      return `<circle cx="${shape.cx}" cy="${shape.cy}" r="${shape.r}" fill="${shape.fill}"/>`;
    case "ellipse":
      return `<ellipse cx="${shape.cx}" cy="${shape.cy}" rx="${shape.rx}" ry="${shape.ry}" fill="${shape.fill}"/>`;
    case "rect":
      return `<rect x="${shape.x}" y="${shape.y}" width="${shape.w}" height="${shape.h}" fill="${shape.fill}"/>`;
    case "polygon":
      return `<polygon points="${shape.points.map((p) => p.join(",")).join(" ")}" fill="${shape.fill}"/>`;
  }
}

const STYLES: readonly {
  readonly style: string;
  readonly words: string;
  readonly size: number;
  readonly body: (subject: Subject) => string;
}[] = [
  { style: "bold-geometric", words: "Bold geometric", size: 64, body: (s) => s.shapes.map(shapeSvg).join("") },
  {
    style: "folk-nordic",
    words: "Folk, Nordic",
    size: 17,
    // Diamonds touching at their corners, one per grid cell.
    body: (s) =>
      pathsByColour(
        sample(s.shapes, 17),
        (y, x, run) => Array.from({ length: run }, (_, i) => `M${x + i + 0.5} ${y}l.5 .5l-.5 .5l-.5-.5z`).join(""),
        folkColour,
      ),
  },
  {
    style: "stitch-pixel",
    words: "Stitch-native pixel",
    size: 22,
    body: (s) => pathsByColour(sample(s.shapes, 22), (y, x, run) => `M${x} ${y}h${run}v1h-${run}z`),
  },
];

function originalSets(): void {
  for (const { style, words: styleWords, size, body } of STYLES) {
    const set: SetRecord = {
      id: `originals-${style}`,
      name: `${styleWords} (${LINE})`,
      licence: "LicenseRef-Original-Artwork",
      copyright: "Copyright (c) Marrowlace",
      retrieved: RETRIEVED,
      licenceFile: "clipart/originals.txt",
      modified: "Drawn for Marrowlace.",
      dir: `originals-${style}`,
    };
    sets.push(set);
    mkdirSync(join(OUT, "sets", set.dir), { recursive: true });
    for (const subject of SUBJECTS) {
      const svg =
        `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 ${size} ${size}">` +
        `${body(subject)}</svg>\n`;
      const file = `${subject.file}.svg`;
      items.push({
        id: `${set.id}.${subject.file}`,
        name: subject.name,
        category: subject.category,
        tags: [...subject.tags],
        style,
        set: set.id,
        file,
        viewBox: { width: size, height: size },
        sha256: write(set, file, svg),
      });
    }
  }
}

rmSync(join(OUT, "sets"), { recursive: true, force: true });
const flat = readPackage("fluent-emoji-flat");
const contrast = readPackage("fluent-emoji-high-contrast");
const MICROSOFT = "Copyright (c) Microsoft Corporation.";
emojiSet(
  {
    id: "fluent-emoji-flat",
    name: "Fluent Emoji, Flat",
    licence: "MIT",
    copyright: MICROSOFT,
    sourceUrl: "https://github.com/microsoft/fluentui-emoji",
    retrieved: RETRIEVED,
    licenceFile: "clipart/fluent-emoji-MIT.txt",
    modified: `A chosen subset of @iconify-json/fluent-emoji-flat ${flat.version}, each drawing written as its own SVG file with its drawing box; the drawings themselves are unchanged.`,
    dir: "fluent-emoji-flat",
  },
  "flat",
  flat,
  FLAT,
  368,
);
emojiSet(
  {
    id: "fluent-emoji-hc",
    name: "Fluent Emoji, High Contrast",
    licence: "MIT",
    copyright: MICROSOFT,
    sourceUrl: "https://github.com/microsoft/fluentui-emoji",
    retrieved: RETRIEVED,
    licenceFile: "clipart/fluent-emoji-MIT.txt",
    modified: `As published in @iconify-json/fluent-emoji-high-contrast ${contrast.version}, each drawing written as its own SVG file with its drawing box.`,
    dir: "fluent-emoji-hc",
  },
  "high-contrast",
  contrast,
  HIGH_CONTRAST,
  30,
);
originalSets();
// Registry order: by category in the dialog's order, then by set.
const order = new Map(CATEGORIES.map((c, i) => [c, i]));
items.sort((a, b) => order.get(a.category)! - order.get(b.category)!);
writeFileSync(join(OUT, "registry.json"), JSON.stringify({ formatVersion: 1, sets, items }, null, 1) + "\n");
console.log(`${items.length} drawings in ${sets.length} sets`);
